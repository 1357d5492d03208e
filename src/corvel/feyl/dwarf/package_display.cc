// ".debug_cu_index" and ".debug_tu_index".
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/package_layout.h"

namespace corvel {
namespace {

// Subtracting first lets one unsigned comparison reject both ends, since a kind below DW_SECT_INFO
// wraps to a huge value. Kind 3, for example, gives "abbrev", while 0 and 9 come out as plain
// numbers.
std::string get_DW_SECT_short_name(uint32_t kind) {
  constexpr std::string_view names[] = {"info", "types", "abbrev", "line", "loc", "str_off", "macinfo", "macro"};
  return kind - DW_SECT_INFO < std::size(names) ? std::string(names[kind - DW_SECT_INFO]) : format("%d", kind);
}

bool print_section_lists(output_stream &out, const package_layout &layout) {
  for (const package_slot &slot : layout.used_slots()) {
    out.print("  [%3d] Signature:  0x%x  Sections: ", slot.number, slot.signature);
    // read_section_numbers appends, so each slot needs a fresh vector. Numbers found before the
    // data ran out are still printed, but their line is left open.
    std::vector<uint32_t> numbers;
    const bool ended = layout.read_section_numbers(slot, numbers);
    for (const uint32_t number : numbers) out.print(" %d", number);
    if (!ended) return false;
    out.put('\n');
  }
  return true;
}

void print_tables(output_stream &out, const package_layout &layout) {
  // Fetched once for both tables, because used_slots repeats its warnings about bad rows each time
  // it runs.
  const std::vector<package_slot> slots = layout.used_slots();
  const auto print_table = [&](std::string_view title, auto row_of) {
    out.print("%s\n  slot  %-16s  ", title, layout.indexes_types() ? "signature" : "dwo_id");
    for (byte_reader kinds = layout.column_kinds(); !kinds.at_end();)
      out.print(" %8s", get_DW_SECT_short_name(kinds.u32()));
    out.put('\n');
    for (const package_slot &slot : slots) {
      out.print("  [%3d] 0x%x", slot.number, slot.signature);
      for (byte_reader row = (layout.*row_of)(slot); !row.at_end();) out.print(" %8d", row.u32());
      out.put('\n');
    }
  };
  print_table("  Offset table", &package_layout::offsets);
  print_table("\n  Size table", &package_layout::sizes);
}

} // namespace

void display_cu_index(dwarf_object &dwarf, const dwarf_section &section) {
  output_stream &out = dwarf.out;
  const package_layout layout(section);
  dwarf.print_heading(section);
  out.print("  Version:                 %d\n", layout.version);
  if (layout.version >= 2) out.print("  Number of columns:       %d\n", layout.columns);
  out.print("  Number of used entries:  %d\n", layout.used_entries);
  out.print("  Number of slots:         %d\n\n", layout.slots);
  // The tables may be read only after this check; the header fields above are printed even for a
  // section that fails it.
  if (!layout.check_size()) return;

  if (layout.version == 2)
    print_tables(out, layout);
  else if (layout.version != 1)
    out.write("  Unsupported version\n");
  else if (!print_section_lists(out, layout))
    return warn_of_short_pool(section);
  // Reached for an unsupported version too, but not after a list that has no end.
  out.put('\n');
}

} // namespace corvel
