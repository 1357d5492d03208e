// The sections that an executable or a library maps into the target's memory, one table for each program space.
#pragma once

#include "vesk/support/core_addr.h"

#include <vector>

class orx;
struct asection;

namespace vesk {

struct target_section {
  /// [addr, endaddr) in the target's memory.
  CORE_ADDR addr = 0, endaddr = 0;
  asection *the_orx_section = nullptr;
  /// Whoever added the entry (an object-file record or the executable), so that it can remove its own.
  const void *owner = nullptr;
};

struct target_section_table {
  std::vector<target_section> sections;
};

} // namespace vesk
