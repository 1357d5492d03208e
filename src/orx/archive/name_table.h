// Chooses what stands in the name field of each member's header, and collects the names that do not fit there.
#pragma once

#include <optional>
#include <string>

#include "orx/core/types.h"

class name_table {
public:
  explicit name_table(const orx &archive) : archive_(archive) {}

  /// The name field for the next member.
  std::optional<std::string> add(const orx &member);

  /// The long-name table; empty when the archive needs none.
  const std::string &text() const { return text_; }

private:
  std::optional<std::string> add_path(const orx &member);
  size_t append(std::string_view name);

  const orx &archive_;
  std::string text_;
  std::optional<std::string> last_path_;
  size_t last_offset_ = 0;
};
