// ".debug_ranges": the lists that the units refer to, in the order of their offsets.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

// Points into the units that display_debug_ranges holds, so it must not outlive them.
struct range_entry {
  uint64_t ranges_offset;
  const unit_record *unit;
};

/// Gives the offset behind the list.
uint64_t print_range_list(output_stream &out, const dwarf_section &section, const range_entry &list) {
  dwarf_cursor in = section.cursor(list.ranges_offset, list.unit->encoding);
  const uint8_t size = in.encoding.address_size;
  // Pairs are relative to the unit's base address until an entry whose begin is the largest
  // address replaces it. With base 0x1000 the pair 0x10, 0x20 prints as 0x1010 and 0x1020; after a
  // new base of 0x2000 it prints as 0x2010 and 0x2020.
  for (uint64_t base = list.unit->base_address;;) {
    const uint64_t begin = in.address();
    if (in.at_end()) break;
    const uint64_t end = in.address();
    out.print("    %8.8lx ", list.ranges_offset);
    if (begin == 0 && end == 0) {
      out.write("<End of list>\n");
      break;
    }
    if (begin == in.encoding.largest_address() && end != begin) {
      out.print("%s %s (base address)\n", dwarf_vmatoa(begin, size), dwarf_vmatoa(end, size));
      base = end;
    } else {
      print_dwarf_vma(out, base + begin, size);
      print_dwarf_vma(out, base + end, size);
      out.write(begin == end ? "(start == end)\n" : begin > end ? "(start > end)\n" : "\n");
    }
  }
  // Never less than the list's own offset, so the caller's idea of how far it got does not fall
  // behind the list.
  return std::max(in.offset(), list.ranges_offset);
}

} // namespace

void display_debug_ranges(dwarf_object &dwarf, const dwarf_section &section) {
  const auto units = dwarf.units_for(section);
  if (units.empty()) return;
  std::vector<range_entry> lists;
  for (const unit_record &unit : units)
    for (const uint64_t offset : unit.range_lists) lists.push_back({offset, &unit});
  if (lists.empty()) return dwarf.out.write("No range lists in .debug_info section.\n");
  std::ranges::stable_sort(lists, {}, &range_entry::ranges_offset);

  const bool check = dwarf.selection.dwarf_check;
  uint64_t previous = lists.front().ranges_offset, reached = previous;
  if (check && previous != 0) warn("Range lists in %s section start at 0x%lx\n", section.name, previous);
  dwarf.print_heading(section);
  dwarf.out.write("    Offset   Begin    End\n");
  for (const range_entry &list : lists) {
    const uint64_t offset = list.ranges_offset;
    // With the check on, a list that several units share is normally shown once. Say lists start
    // at 0, 0 and 0x40, and the first ends at 0x30: the second is skipped, and the third is
    // reported as following a hole from 0x30 to 0x40. With the check off all three are printed.
    if (check && offset != reached) {
      if (offset == previous) continue;
      warn("There is %s [0x%lx - 0x%lx] in %s section.\n", reached < offset ? "a hole" : "an overlap", reached, offset,
           section.name);
    }
    previous = offset;
    reached = print_range_list(dwarf.out, section, list);
  }
  dwarf.out.put('\n');
}

} // namespace corvel
