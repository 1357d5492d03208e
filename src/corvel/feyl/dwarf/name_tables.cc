// ".debug_pubnames" and ".debug_pubtypes", and their variants that give each name a kind.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/wording.h"

#include <utility>

namespace corvel {
namespace {

/// The last byte of the section is taken for a terminator, whatever it is.
std::string_view read_name(dwarf_cursor &in) {
  // Leaves the last byte out of the search, so that even a name without a terminator has one byte
  // behind it for the skip of size + 1 to consume, and the cursor stays within the section.
  const std::string_view name = in.until(in.size() - 1).c_string();
  in.skip(name.size() + 1);
  return name;
}

// An entry offset of 0 ends the list. The end of the data is tested after the offset is read, so
// an offset with nothing behind it is dropped instead of being printed without a name.
void print_names(output_stream &out, dwarf_cursor &in, bool with_kinds) {
  out.write(with_kinds ? "\n    Offset  Kind          Name\n" : "\n    Offset\tName\n");
  for (uint64_t entry = 0; (entry = in.section_offset()) != 0 && !in.at_end();) {
    if (with_kinds) {
      const index_symbol_attributes symbol{in.u8()};
      out.print("    %-6lx  %s,%-10s  %s\n", entry, symbol.is_static() ? "s" : "g", symbol.kind_name(), read_name(in));
    } else {
      out.print("    %-6lx\t%s\n", entry, read_name(in));
    }
  }
}

/// `in` stands behind the length.
void print_name_set(dwarf_object &dwarf, const dwarf_section &section, dwarf_cursor in, uint64_t length,
                    bool with_kinds) {
  const uint16_t version = in.u16();
  const uint64_t info_offset = in.section_offset();
  dwarf.check_unit_offset(section, info_offset);
  const uint64_t info_size = in.section_offset();
  if (version != 2 && version != 3) {
    // The flag is kept in the run, so only the first set of an unsupported version is reported;
    // later ones are passed over silently.
    if (!std::exchange(dwarf.run.warned_of_name_table_version, true))
      warn("Only DWARF 2 and 3 pubnames are currently supported\n");
    return;
  }
  output_stream &out = dwarf.out;
  out.print("  Length:                              %ld\n", length);
  out.print("  Version:                             %d\n", version);
  out.print("  Offset into .debug_info section:     0x%lx\n", info_offset);
  out.print("  Size of area in .debug_info section: %ld\n", info_size);
  print_names(out, in, with_kinds);
}

void display_name_table(dwarf_object &dwarf, const dwarf_section &section, bool with_kinds) {
  dwarf.load_debug_info(section);
  dwarf.print_heading(section);
  for (dwarf_cursor in = section.cursor(); !in.at_end();) {
    const dwarf_extent set = read_dwarf_extent(in);
    if (!check_extent(section, set)) break;
    print_name_set(dwarf, section, in, set.length, with_kinds);
    // print_name_set works on a copy of the cursor, so this step alone leads to the next set,
    // whether the names were printed, ended early at a 0 or were skipped for their version.
    in.seek(set.end());
  }
  dwarf.out.put('\n');
}

} // namespace

void display_debug_pubnames(dwarf_object &dwarf, const dwarf_section &section) {
  display_name_table(dwarf, section, false);
}

void display_debug_gnu_pubnames(dwarf_object &dwarf, const dwarf_section &section) {
  display_name_table(dwarf, section, true);
}

} // namespace corvel
