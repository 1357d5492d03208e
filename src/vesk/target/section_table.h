// The sections that an executable or a library maps into the target's memory, one table for each program space.
#pragma once

#include "vesk/support/core_addr.h"

#include <variant>
#include <vector>

class orx;
struct asection;

namespace vesk {

class objfile;
class program_space;
struct so_list;

/// Whoever added a section entry: an object-file record, a shared library, or the program space's executable.
using section_owner = std::variant<std::monostate, const objfile *, const so_list *, const program_space *>;

struct target_section {
  /// [addr, endaddr) in the target's memory.
  CORE_ADDR addr = 0, endaddr = 0;
  asection *the_orx_section = nullptr;
  /// Whoever added the entry (an object-file record or the executable), so that it can remove its own.
  section_owner owner;
};

struct target_section_table {
  std::vector<target_section> sections;
};

} // namespace vesk
