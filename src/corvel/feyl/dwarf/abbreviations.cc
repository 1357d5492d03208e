#include "corvel/feyl/dwarf/abbreviations.h"

#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

/// A cursor for sets that lie before `end`. It stops a byte short, since the last byte can only be the zero that closes
/// a set: an abbreviation that needs it is unterminated.
dwarf_cursor set_cursor(const dwarf_section &section, uint64_t offset, uint64_t end) {
  return section.cursor(offset).until(std::min(end, section.size()) - 1);
}

void print_set(output_stream &out, uint64_t offset, const dwarf_abbreviation_table &set) {
  const auto print_attribute = [&](uint64_t name, uint64_t form) {
    out.print("    %-18s %s\n", get_AT_name(name), get_FORM_name(form));
  };
  out.print("  Number TAG (0x%lx)\n", offset);
  for (const dwarf_abbreviation &entry : set.entries()) {
    out.print("   %ld      %s    [%s]\n", entry.code, get_TAG_name(entry.tag),
              entry.has_children ? "has children" : "no children");
    for (const auto &[name, form] : entry.attributes) print_attribute(name, form);
    if (entry.closing_form) print_attribute(0, *entry.closing_form);
  }
}

} // namespace

const dwarf_abbreviation_table &abbreviation_sets::at(uint64_t base, uint64_t size, uint64_t offset) {
  const std::pair place(base + offset, base + size);
  if (const auto known = sets_.find(place); known != sets_.end()) return known->second;

  // Only sets that overlap can add up to more than the section.
  if (bytes_held_ > section_.size()) {
    sets_.clear();
    bytes_held_ = 0;
  }
  dwarf_cursor in = set_cursor(section_, place.first, place.second);
  const size_t before = in.remaining();
  const dwarf_abbreviation_table &set = sets_.try_emplace(place, in).first->second;
  bytes_held_ += before - in.remaining();
  return set;
}

void check_termination(const dwarf_abbreviation_table &set) {
  if (!set.entries().empty() && !set.entries().back().closing_form)
    error(".debug_abbrev section not zero terminated\n");
}

void display_debug_abbrev(dwarf_object &dwarf, const dwarf_section &section) {
  dwarf.print_heading(section);
  for (dwarf_cursor in = set_cursor(section, 0, section.size()); !in.at_end();) {
    const uint64_t offset = in.offset();
    const dwarf_abbreviation_table set(in);
    check_termination(set);
    if (!set.entries().empty()) print_set(dwarf.out, offset, set);
  }
  dwarf.out.put('\n');
}

} // namespace corvel
