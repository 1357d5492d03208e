// The walk over the entries of one unit, which shows them, gathers the unit's record, or does both.
#pragma once

#include "corvel/feyl/dwarf/attribute_values.h"
#include "formats/dwarf/abbreviations.h"

#include <algorithm>

namespace corvel {

/// What the units of one section have in common.
struct section_walk {
  dwarf_object &dwarf;
  const dwarf_section &section;
  bool silent;
  value_sources sources = {};
  /// The function met last declares a frame base.
  bool have_frame_base = false;

  /// Where the zeros begin that end the section, if it ends in any.
  uint64_t padding_start() {
    if (!padding_start_) {
      const auto last =
          std::ranges::find_if(section.bytes.rbegin(), section.bytes.rend(), [](uint8_t byte) { return byte != 0; });
      padding_start_ = section.bytes.rend() - last;
    }
    return *padding_start_;
  }

  std::optional<uint64_t> padding_start_ = {}; ///< Found once, since every end marker may ask.
};

struct walked_unit {
  const dwarf_unit_header &header;
  const dwarf_abbreviation_table &abbreviations;
  value_bases bases;
  uint64_t loc_base;   ///< Of the unit's share of a package's location lists.
  unit_record *record; ///< Null when none is wanted.
};

/// False when the rest of the section is not to be walked: an entry is damaged, or those asked for have been shown.
[[nodiscard]] bool walk_entries(section_walk &walk, const walked_unit &unit);

} // namespace corvel
