// The sections named with -j, and whether any of them has been met.
#pragma once

#include "orx/core/types.h"

#include <span>
#include <vector>

namespace corvel {

class section_filter {
public:
  explicit section_filter(std::span<const std::string_view> names);

  /// Whether the displays are to show `section`.
  bool process_section_p(const asection &section);

  /// Complains of every name when not one of them was met, and then gives false.
  [[nodiscard]] bool check_any_seen() const;

private:
  std::vector<std::string_view> names_;
  bool seen_ = false;
};

} // namespace corvel
