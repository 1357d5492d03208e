// What the units of ".debug_info" tell about the sections that have no structure of their own.
#pragma once

#include "formats/dwarf/cursor.h"

namespace corvel {

struct location_reference {
  uint64_t offset;
  bool have_frame_base; ///< The entry that refers to the list lies in a function that declares one.
};

struct unit_record {
  uint64_t cu_offset = 0;
  dwarf_encoding encoding;
  uint64_t base_address = 0;
  std::optional<uint64_t> addr_base;
  std::vector<location_reference> loc_offsets;
  std::vector<uint64_t> range_lists;
};

} // namespace corvel
