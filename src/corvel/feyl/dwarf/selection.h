// Which DWARF displays the user wants, and in what form.
#pragma once

#include "libquarn/flag_set.h"

#include <string_view>

namespace corvel {

using dwarf_displays = flag_set<struct dwarf_displays_tag>;

inline constexpr dwarf_displays do_debug_info{0x1};
inline constexpr dwarf_displays do_debug_abbrevs{0x2};
inline constexpr dwarf_displays do_debug_lines_raw{0x4};
inline constexpr dwarf_displays do_debug_lines_decoded{0x8};
inline constexpr dwarf_displays do_debug_lines = do_debug_lines_raw | do_debug_lines_decoded;
inline constexpr dwarf_displays do_debug_pubnames{0x10};
inline constexpr dwarf_displays do_debug_pubtypes{0x20};
inline constexpr dwarf_displays do_debug_aranges{0x40};
inline constexpr dwarf_displays do_debug_ranges{0x80};
inline constexpr dwarf_displays do_debug_frames{0x100};
inline constexpr dwarf_displays do_debug_frames_interp{0x200}; ///< Frames as tables of rules, not as instructions.
inline constexpr dwarf_displays do_debug_macinfo{0x400};
inline constexpr dwarf_displays do_debug_str{0x800};
inline constexpr dwarf_displays do_debug_loc{0x1000};
inline constexpr dwarf_displays do_vesk_index{0x2000};
inline constexpr dwarf_displays do_trace_info{0x4000};
inline constexpr dwarf_displays do_trace_abbrevs{0x8000};
inline constexpr dwarf_displays do_trace_aranges{0x10000};
inline constexpr dwarf_displays do_debug_addr{0x20000};
inline constexpr dwarf_displays do_debug_cu_index{0x40000};

struct dwarf_selection {
  static constexpr int no_cutoff = -1;

  dwarf_displays displays;
  bool do_wide = false;
  bool dwarf_check = false;           ///< Also warn of what is merely unusual.
  int dwarf_cutoff_level = no_cutoff; ///< Entries this deep are not shown.
  uint64_t dwarf_start_die = 0;       ///< The offset of the first entry to show.
};

/// These two warn of what they do not know, and go on.
void dwarf_select_sections_by_letters(dwarf_selection &selection, std::string_view letters);
void dwarf_select_sections_by_names(dwarf_selection &selection, std::string_view names);

/// Every section, in its raw form.
void dwarf_select_sections_all(dwarf_selection &selection);

} // namespace corvel
