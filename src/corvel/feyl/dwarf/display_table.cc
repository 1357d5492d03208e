/*
 * Chooses, by section name, how a debugging section is displayed, and runs the selected displays
 * over an object file. dump_dwarf takes the sections in file order, looks up the row of each,
 * loads the contents through one shared dwarf_object and hands both to the row's display function.
 * Because that object outlives the loop, a section loaded for one display is reused by those that
 * follow.
 */
#include "corvel/feyl/dwarf/display_table.h"

#include "corvel/feyl/displays.h"

namespace corvel {
namespace {

constexpr bool relocated = true;

// A row that leaves out the last field is loaded without relocation. The two .debug_str_offsets
// rows have a null display and an empty `enabled`; dump_dwarf relies on the latter to pass them
// over before it would call the former.
constexpr dwarf_section_display debug_displays[] = {
    {".debug_abbrev", display_debug_abbrev, do_debug_abbrevs},
    {".debug_aranges", display_debug_aranges, do_debug_aranges, relocated},
    {".debug_frame", display_debug_frames, do_debug_frames, relocated},
    {".debug_info", display_debug_info, do_debug_info, relocated},
    {".debug_line", display_debug_lines, do_debug_lines, relocated},
    {".debug_pubnames", display_debug_pubnames, do_debug_pubnames},
    {".debug_gnu_pubnames", display_debug_gnu_pubnames, do_debug_pubnames},
    {".eh_frame", display_debug_frames, do_debug_frames, relocated},
    {".debug_macinfo", display_debug_macinfo, do_debug_macinfo},
    {".debug_macro", display_debug_macro, do_debug_macinfo, relocated},
    {".debug_str", display_debug_str, do_debug_str},
    {".debug_loc", display_debug_loc, do_debug_loc, relocated},
    {".debug_pubtypes", display_debug_pubnames, do_debug_pubtypes},
    {".debug_gnu_pubtypes", display_debug_gnu_pubnames, do_debug_pubtypes},
    {".debug_ranges", display_debug_ranges, do_debug_ranges, relocated},
    {".debug_types", display_debug_types, do_debug_info, relocated},
    {".vesk_index", display_vesk_index, do_vesk_index},
    {".trace_info", display_debug_info, do_trace_info, relocated},
    {".trace_abbrev", display_debug_abbrev, do_trace_abbrevs},
    {".trace_aranges", display_debug_aranges, do_trace_aranges},
    {".debug_info.dwo", display_debug_info, do_debug_info, relocated},
    {".debug_abbrev.dwo", display_debug_abbrev, do_debug_abbrevs},
    {".debug_types.dwo", display_debug_types, do_debug_info, relocated},
    {".debug_line.dwo", display_debug_lines, do_debug_lines, relocated},
    {".debug_loc.dwo", display_debug_loc, do_debug_loc, relocated},
    {".debug_macro.dwo", display_debug_macro, do_debug_macinfo, relocated},
    {".debug_macinfo.dwo", display_debug_macinfo, do_debug_macinfo},
    {".debug_str.dwo", display_debug_str, do_debug_str, relocated},
    {".debug_str_offsets"},
    {".debug_str_offsets.dwo"},
    {".debug_addr", display_debug_addr, do_debug_addr, relocated},
    {".debug_cu_index", display_cu_index, do_debug_cu_index},
    {".debug_tu_index", display_cu_index, do_debug_cu_index},
};

} // namespace

const dwarf_section_display *find_debug_display(std::string_view section_name) {
  // A link-once section carries a suffix of its own, so the prefix alone decides:
  // ".gnu.linkonce.wi.f" is looked up as ".debug_info". For a compressed name, erasing the
  // character at index 1 turns ".zdebug_line" into ".debug_line".
  std::string name(section_name.starts_with(".gnu.linkonce.wi.") ? ".debug_info" : section_name);
  // The indexes of a package have no compressed form.
  if (name.starts_with(compressed_prefix) && !name.ends_with("_index")) name.erase(1, 1);
  // The search over an array yields a pointer into it, and the table is static, so callers may
  // keep the row.
  const auto row = std::ranges::find(debug_displays, name, &dwarf_section_display::name);
  return row == std::end(debug_displays) ? nullptr : row;
}

void dump_dwarf(dumped_object &object, const dwarf_selection &selection) {
  // Without a known byte order no number in the sections could be read.
  if (!object.file.big_endian() && !object.file.little_endian())
    return warn("File %s does not contain any dwarf debug information\n", object.file.filename);

  dwarf_object dwarf(object, selection);
  for (asection &section : object.file.sections) {
    const dwarf_section_display *const row = find_debug_display(section.name);
    // Tested before loading, so that a section nobody asked for is neither read nor relocated, and
    // cannot fail the run.
    if (!row || selection.displays.none(row->enabled)) continue;
    // Null means that the failure has been reported already; the remaining sections are still
    // shown.
    if (const dwarf_section *loaded = dwarf.load_specific_debug_section(section)) row->display(dwarf, *loaded);
  }
}

} // namespace corvel
