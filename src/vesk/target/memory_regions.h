// Memory regions in use, from the target's memory map or from the user's "mem" commands, and the memory-map
// document that a target sends.
#pragma once

#include "vesk/target/memory_region.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

/// The region that holds ADDRESS: a defined one, or the gap between them with the default attributes (no access
/// when "inaccessible-by-default" is on and regions exist).
mem_region lookup_mem_region(CORE_ADDR address);
/// Forgets the target's map; it is fetched again at the next lookup.
void invalidate_target_mem_regions();
/// The regions in use, in address order.
const std::vector<mem_region> &mem_regions_in_use();
/// Forgets the user's regions and the target's map, and numbers the next region 1, as at start-up.
void reset_mem_regions();

/// Parses a memory-map document; nothing, after a warning, on any error.
std::optional<std::vector<mem_region>> parse_memory_map(std::string_view document);

/// Sorts the ranges and merges those that overlap or touch.
void normalize_mem_ranges(std::vector<mem_range> &ranges);
bool mem_ranges_overlap(CORE_ADDR start1, int length1, CORE_ADDR start2, int length2);

/// Registers "mem", "info mem", "enable/disable/delete mem" and "set/show mem inaccessible-by-default".
void _initialize_mem();

} // namespace vesk
