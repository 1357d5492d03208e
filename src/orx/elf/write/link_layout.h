// All that the ELF writer needs to know about a link.
#pragma once

#include "orx/core/types.h"

#include <functional>
#include <optional>

/// The writer's entry points take a pointer to one of these, and null when the file is not the output of a link.
struct elf_link_layout {
  /// The addresses that become read-only once the program has been relocated.
  struct relro_range {
    orx_vma start = 0;
    orx_vma end = 0;
  };

  bool relocatable = false;
  bool emit_relocations = false;
  bool position_independent_executable = false;
  std::optional<relro_range> relro;
  int64_t stacksize = 0; ///< When positive, the size of the stack segment.

  // Any of these may be left empty.

  /// Has the last word on whether `section` starts a new segment.
  std::function<bool(asection &section, asection &previous, bool proposed)> override_segment_assignment;
  /// The section that was kept in place of a discarded duplicate, or null.
  std::function<asection *(asection &discarded)> check_kept_section;
  /// The end of the last link order of an output section, which is the size of a `.tbss`.
  std::function<orx_size_type(asection &output)> end_of_link_orders;
};
