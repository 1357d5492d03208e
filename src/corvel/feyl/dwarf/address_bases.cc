#include "corvel/feyl/dwarf/address_bases.h"

#include "formats/dwarf/forms.h"

namespace corvel {
namespace {

struct unit_links {
  std::optional<uint64_t> addr_base, dwo_id;
};

unit_links read_unit_links(dwarf_cursor in, const dwarf_abbreviation_table &abbreviations) {
  unit_links links;
  const dwarf_abbreviation *const entry = abbreviations.find(in.uleb128());
  if (!entry) return links;
  for (const auto &[name, form] : entry->attributes) {
    const uint64_t number = read_dwarf_value(in, form).number;
    if (name == DW_AT_GNU_addr_base) links.addr_base = number;
    if (name == DW_AT_GNU_dwo_id) links.dwo_id = number;
  }
  return links;
}

} // namespace

uint64_t address_bases::of_unit(const dwarf_cursor &in, const dwarf_abbreviation_table &abbreviations) {
  const auto [addr_base, dwo_id] = read_unit_links(in, abbreviations);
  if (addr_base || !dwo_id) return addr_base.value_or(0);
  if (!by_dwo_id_) read_skeletons();
  const auto skeleton = by_dwo_id_->find(*dwo_id);
  return skeleton == by_dwo_id_->end() ? 0 : skeleton->second;
}

void address_bases::read_skeletons() {
  by_dwo_id_.emplace();
  const dwarf_section *const info = dwarf_.load_debug_section(".debug_info");
  const dwarf_section *const abbrev = dwarf_.load_debug_section(".debug_abbrev");
  if (!info || !abbrev) return;

  abbreviation_sets sets(*abbrev);
  for (dwarf_cursor in = info->cursor(); !in.at_end();) {
    const dwarf_unit_header unit = read_dwarf_unit_header(in, read_dwarf_extent(in));
    if (dwarf_version_is_supported(unit.encoding.version)) {
      const auto [addr_base, dwo_id] =
          read_unit_links(in.until(unit.end()), sets.at(0, abbrev->size(), unit.abbrev_offset));
      if (addr_base && dwo_id) by_dwo_id_->emplace(*dwo_id, *addr_base);
    }
    in = in.at(unit.end());
  }
}

} // namespace corvel
