// The debugging sections that the dumper knows, and the display of each.
#pragma once

#include "corvel/feyl/dwarf/dwarf_object.h"

namespace corvel {

/// Stands for ".debug_" in the name of a compressed section.
inline constexpr std::string_view compressed_prefix = ".zdebug_";

/// Damage is reported as it is met, and ends no more than the display.
using dwarf_display = void(dwarf_object &dwarf, const dwarf_section &section);

struct dwarf_section_display {
  std::string_view name;
  dwarf_display *display = nullptr; ///< Null for a section that only serves the others.
  dwarf_displays enabled = {};
  bool relocate = false;
};

/// The row for a section of that name, or null.
const dwarf_section_display *find_debug_display(std::string_view section_name);

dwarf_display display_debug_abbrev, display_debug_addr, display_debug_aranges, display_debug_frames,
    display_debug_gnu_pubnames, display_debug_info, display_debug_lines, display_debug_loc, display_debug_macinfo,
    display_debug_macro, display_debug_pubnames, display_debug_ranges, display_debug_str, display_debug_types,
    display_cu_index, display_vesk_index;

} // namespace corvel
