// ".debug_addr": the addresses that split units refer to by number.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {

void display_debug_addr(dwarf_object &dwarf, const dwarf_section &section) {
  const auto units = dwarf.units_for(section);
  if (units.empty()) return;
  dwarf.print_heading(section);

  std::vector<const unit_record *> owners;
  for (const unit_record &unit : units)
    if (unit.addr_base) owners.push_back(&unit);
  std::ranges::stable_sort(owners, {}, &unit_record::addr_base);

  for (size_t i = 0; i < owners.size(); ++i) {
    const unit_record &unit = *owners[i];
    const uint64_t end = i + 1 < owners.size() ? *owners[i + 1]->addr_base : section.size();
    dwarf.out.print("  For compilation unit at offset 0x%x:\n\tIndex\tAddress\n", unit.cu_offset);
    dwarf_cursor in = section.cursor(*unit.addr_base, unit.encoding);
    for (size_t index = 0; !in.at_end() && in.offset() < end; ++index)
      dwarf.out.print("\t%d:\t%s \n", index, dwarf_vmatoa(in.address(), in.encoding.address_size));
  }
  dwarf.out.put('\n');
}

} // namespace corvel
