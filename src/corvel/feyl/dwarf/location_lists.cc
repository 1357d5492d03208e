// ".debug_loc": the lists that the units refer to, unit by unit.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/location_expression.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

/// The kinds of entry in the lists of a split unit.
enum class split_entry : uint8_t { end_of_list, base_address, start_end, start_length, offset_pair };

class location_list_printer {
public:
  location_list_printer(dwarf_object &dwarf, const dwarf_section &section, const unit_record &unit,
                        location_reference list)
      : context_{dwarf.out, section, dwarf.eh_addr_size, unit.cu_offset}, out_(dwarf.out), list_(list),
        in_(section.cursor(list.offset, unit.encoding)), base_(unit.base_address) {}

  /// Gives the offset behind the list.
  uint64_t print() {
    const bool split = context_.section.is_dwo();
    while (split ? print_split_entry() : print_entry()) continue;
    return in_.offset();
  }

private:
  // These two tell whether the list goes on.

  bool print_entry() {
    const uint8_t size = in_.encoding.address_size;
    if (!has_left(2 * size)) return false;
    out_.print("    %8.8lx ", in_.offset());
    const uint64_t begin = in_.address(), end = in_.address();
    if (begin == 0 && end == 0) return end_list();

    if (begin == in_.encoding.largest_address() && end != begin) {
      out_.print("%s %s (base address)\n", dwarf_vmatoa(begin, size), dwarf_vmatoa(end, size));
      base_ = end;
      return true;
    }
    const auto expression = read_expression();
    if (!expression) return false;
    print_dwarf_vma(out_, base_ + begin, size);
    print_dwarf_vma(out_, base_ + end, size);
    print_location(context_, *expression, list_.have_frame_base);
    out_.write(begin == end ? " (start == end)\n" : begin > end ? " (start > end)\n" : "\n");
    return true;
  }

  bool print_split_entry() {
    out_.print("    %8.8lx ", in_.offset());
    if (!has_left(1)) return false;
    switch (const auto kind = static_cast<split_entry>(in_.u8())) {
    case split_entry::end_of_list: return end_list();
    case split_entry::base_address:
      print_addr_index();
      out_.write("         (base address selection entry)\n");
      return true;
    case split_entry::start_end: print_addr_index(), print_addr_index(); break;
    case split_entry::start_length: print_addr_index(), print_word(); break;
    case split_entry::offset_pair: print_word(), print_word(); break;
    default: warn("Unknown location list entry type 0x%x.\n", kind); return false;
    }
    const auto expression = read_expression();
    if (!expression) return false;
    print_location(context_, *expression, list_.have_frame_base);
    out_.put('\n');
    return true;
  }

  bool end_list() {
    out_.write("<End of list>\n");
    return false;
  }

  void print_addr_index() { out_.print("%8s ", format("[%d]", static_cast<int32_t>(in_.uleb128()))); }
  void print_word() { out_.print("%08x ", in_.u32()); }

  std::optional<dwarf_cursor> read_expression() {
    if (!has_left(sizeof(uint16_t))) return std::nullopt;
    const uint16_t length = in_.u16();
    if (!has_left(length)) return std::nullopt;
    const dwarf_cursor expression = in_.until(in_.offset() + length);
    in_.skip(length);
    return expression;
  }

  bool has_left(size_t count) const {
    if (in_.remaining() < count) warn("Location list starting at offset 0x%lx is not terminated.\n", list_.offset);
    return in_.remaining() >= count;
  }

  expression_context context_;
  output_stream &out_;
  location_reference list_;
  dwarf_cursor in_;
  uint64_t base_;
};

std::vector<location_reference> distinct_lists(const unit_record &unit) {
  std::vector<location_reference> lists = unit.loc_offsets;
  std::ranges::stable_sort(lists, {}, &location_reference::offset);
  lists.erase(std::ranges::unique(lists, {}, &location_reference::offset).begin(), lists.end());
  return lists;
}

/// A unit need not refer to its lists in the order in which they are stored.
void check_first_list(const dwarf_section &section, std::span<const unit_record> units) {
  const auto first = std::ranges::find_if(units, [](const unit_record &unit) { return !unit.loc_offsets.empty(); });
  if (first == units.end())
    error("No location lists in .debug_info section!\n");
  else if (const uint64_t offset = std::ranges::min(first->loc_offsets, {}, &location_reference::offset).offset)
    warn("Location lists in %s section start at 0x%x\n", section.name, offset);
}

} // namespace

void display_debug_loc(dwarf_object &dwarf, const dwarf_section &section) {
  const auto units = dwarf.units_for(section);
  if (units.empty()) return;
  check_first_list(section, units);
  dwarf.print_heading(section);
  dwarf.out.write("    Offset   Begin    End      Expression\n");

  std::optional<uint64_t> reached;
  for (const unit_record &unit : units) {
    for (const location_reference &list : distinct_lists(unit)) {
      if (reached && *reached != list.offset)
        warn("There is %s [0x%lx - 0x%lx] in .debug_loc section.\n", *reached < list.offset ? "a hole" : "an overlap",
             *reached, list.offset);
      reached = list.offset;
      if (list.offset < section.size())
        reached = location_list_printer(dwarf, section, unit, list).print();
      else
        warn("Offset 0x%lx is bigger than .debug_loc section size.\n", list.offset);
    }
  }
  if (reached.value_or(0) < section.size())
    warn("There are %ld unused bytes at the end of section %s\n", section.size() - reached.value_or(0), section.name);
  dwarf.out.put('\n');
}

} // namespace corvel
