/*
 * Turns the user's choice of DWARF displays, given as letters or as comma-separated names, into
 * flags in a dwarf_selection. Both forms look their items up in opts_table and hand the result to
 * select, which adds the flags of the row or warns, so one unknown item does not stop the rest.
 * Flags accumulate over several calls.
 */
#include "corvel/feyl/dwarf/selection.h"

#include "corvel/feyl/dwarf/messages.h"

namespace corvel {
namespace {

struct choice {
  std::string_view name;
  char letter; ///< NUL for none.
  dwarf_displays displays;
};

// Names are matched with their case: "Ranges" selects do_debug_ranges, but "ranges" selects
// do_debug_aranges.
constexpr choice opts_table[] = {
    {"Ranges", 'R', do_debug_ranges},
    {"abbrev", 'a', do_debug_abbrevs},
    {"addr", '\0', do_debug_addr},
    {"aranges", 'r', do_debug_aranges},
    {"cu_index", '\0', do_debug_cu_index},
    {"decodedline", 'L', do_debug_lines_decoded},
    {"frames", 'f', do_debug_frames},
    {"frames-interp", 'F', do_debug_frames | do_debug_frames_interp},
    {"vesk_index", '\0', do_vesk_index},
    {"info", 'i', do_debug_info},
    {"line", '\0', do_debug_lines_raw},
    {"loc", 'o', do_debug_loc},
    {"macro", 'm', do_debug_macinfo},
    {"pubnames", 'p', do_debug_pubnames},
    {"pubtypes", 't', do_debug_pubtypes},
    {"ranges", '\0', do_debug_aranges},
    {"rawline", 'l', do_debug_lines_raw},
    {"str", 's', do_debug_str},
    {"trace_abbrev", '\0', do_trace_abbrevs},
    {"trace_aranges", '\0', do_trace_aranges},
    {"trace_info", '\0', do_trace_info},
};

void select(dwarf_selection &selection, const choice *found, std::string_view quoted) {
  if (found == std::end(opts_table))
    warn("Unrecognized debug option '%s'\n", quoted);
  else
    selection.displays.set(found->displays);
}

} // namespace

void dwarf_select_sections_by_letters(dwarf_selection &selection, std::string_view letters) {
  for (const char letter : letters) select(selection, std::ranges::find(opts_table, letter, &choice::letter), letters);
}

void dwarf_select_sections_by_names(dwarf_selection &selection, std::string_view names) {
  while (!names.empty()) {
    const std::string_view name = names.substr(0, names.find(','));
    select(selection, std::ranges::find(opts_table, name, &choice::name), names);
    // The comma goes too, but the last name has none: for "info,line" this removes 5 characters,
    // then 4.
    names.remove_prefix(std::min(name.size() + 1, names.size()));
  }
}

void dwarf_select_sections_all(dwarf_selection &selection) {
  // Masking the two flags makes the "decodedline" row add nothing and the "frames-interp" row add
  // plain frames.
  for (const choice &row : opts_table)
    selection.displays.set(row.displays.without(do_debug_lines_decoded | do_debug_frames_interp));
}

} // namespace corvel
