// Overlays: sections stored at one address (their load address) and copied on demand to a run address that several
// of them share. The debugger keeps which of them is mapped, converts addresses between the two ranges, finds the
// overlay that holds a pc, and reads the program's own overlay table where an architecture asks for it.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vesk {

struct obj_section;

enum overlay_debugging_mode : int { ovly_off = 0, ovly_on = 1, ovly_auto = 2 };

/// The entries of the program's table: four target longs each, in this order.
enum ovly_index : int { VMA = 0, OSIZE = 1, LMA = 2, MAPPED = 3 };

struct overlay_state {
  overlay_debugging_mode overlay_debugging = ovly_off;
  /// The mapping may have changed since it was last read (after a load, or once the program ran).
  bool overlay_cache_invalid = false;
  /// The current architecture's way of reading the mapping of a section (all of them for null); none installs one.
  std::function<void(obj_section *section)> overlay_update;
  /// The copy of the program's table: four words an entry, its entry count and its address.
  std::vector<uint32_t> cache_ovly_table;
  CORE_ADDR cache_ovly_table_base = 0;
  bool has_cache = false;
};
overlay_state &overlays();

bool section_is_overlay(const obj_section *section);
bool section_is_mapped(obj_section *section);
bool pc_in_unmapped_range(CORE_ADDR pc, const obj_section *section);
bool pc_in_mapped_range(CORE_ADDR pc, const obj_section *section);
CORE_ADDR overlay_unmapped_address(CORE_ADDR pc, const obj_section *section);
CORE_ADDR overlay_mapped_address(CORE_ADDR pc, const obj_section *section);
CORE_ADDR symbol_overlayed_address(CORE_ADDR address, obj_section *section);
obj_section *find_pc_overlay(CORE_ADDR pc);
obj_section *find_pc_mapped_section(CORE_ADDR pc);
/// Reads the program's "_ovly_table" of "_novlys" entries and takes each overlay section's state from it.
void simple_overlay_update(obj_section *section);

/// Calls `visit` with every section of every record of the current program space, in order, until it gives true.
void for_each_section(const std::function<bool(obj_section &)> &visit);

} // namespace vesk
