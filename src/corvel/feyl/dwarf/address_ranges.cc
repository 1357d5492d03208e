// ".debug_aranges": the addresses that each unit covers.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/wording.h"

#include <bit>

namespace corvel {
namespace {

/// The pairs of address and length, which begin at a multiple of their size from the start of the set.
void print_ranges(output_stream &out, dwarf_cursor in, const dwarf_extent &set, unsigned width) {
  out.write(width > sizeof(uint32_t) ? "\n    Address            Length\n" : "\n    Address    Length\n");
  const size_t tuple_size = 2 * size_t{width};
  in.seek(set.offset + align_up(in.offset() - set.offset, tuple_size));
  for (in = in.until(set.end()); in.remaining() >= tuple_size;) {
    out.write("    ");
    print_dwarf_vma(out, in.unsigned_of(width), width);
    print_dwarf_vma(out, in.unsigned_of(width), width);
    out.put('\n');
  }
}

/// `in` stands behind the length. False when the display cannot go on.
bool print_range_set(dwarf_object &dwarf, const dwarf_section &section, dwarf_cursor in, const dwarf_extent &set) {
  const uint16_t version = in.u16();
  const uint64_t info_offset = in.section_offset();
  dwarf.check_unit_offset(section, info_offset);
  const uint8_t pointer_size = in.u8(), segment_size = in.u8();
  if (version != 2 && version != 3) {
    warn("Only DWARF 2 and 3 aranges are currently supported.\n");
    return false;
  }

  output_stream &out = dwarf.out;
  out.print("  Length:                   %ld\n", set.length);
  out.print("  Version:                  %d\n", version);
  out.print("  Offset into .debug_info:  0x%lx\n", info_offset);
  out.print("  Pointer Size:             %d\n", pointer_size);
  out.print("  Segment Size:             %d\n", segment_size);
  const unsigned width = pointer_size + segment_size;
  if (width == 0 || width > sizeof(uint64_t)) {
    error("Invalid address size in %s section!\n", section.name);
    return false;
  }
  if (!std::has_single_bit(width)) {
    warn("Pointer size + Segment size is not a power of two.\n");
    return false;
  }

  print_ranges(out, in, set, width);
  return true;
}

} // namespace

void display_debug_aranges(dwarf_object &dwarf, const dwarf_section &section) {
  dwarf.print_heading(section);
  dwarf.load_debug_info(section);
  for (dwarf_cursor in = section.cursor(); !in.at_end();) {
    const dwarf_extent set = read_dwarf_extent(in);
    if (!check_extent(section, set) || !print_range_set(dwarf, section, in, set)) break;
    in.seek(set.end());
  }
  dwarf.out.put('\n');
}

} // namespace corvel
