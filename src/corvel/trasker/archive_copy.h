// Copying an archive member by member. The copies are made in memory, so no name in an archive ever becomes a path.
#pragma once

#include <memory>

#include "corvel/trasker/settings.h"
#include "orx/core/handle.h"

namespace corvel {

/// Holds the new members, so it must live until the output has been closed.
class archive_copy {
public:
  explicit archive_copy(const copy_settings &settings) : settings_(settings) {}

  /// False after a message.
  [[nodiscard]] bool copy(orx &input, orx &output);

private:
  bool add_member(orx &member, const orx &output);
  bool add_unchanged(const orx &member, const orx &output);
  void add(std::unique_ptr<orx> copy, const orx &member, uint32_t mode);

  const copy_settings &settings_;
  std::vector<std::unique_ptr<orx>> members_;
};

} // namespace corvel
