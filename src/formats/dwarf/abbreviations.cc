#include "formats/dwarf/abbreviations.h"

#include "formats/dwarf/entry_constants.h"

#include <algorithm>
#include <map>

dwarf_abbreviation_table::dwarf_abbreviation_table(dwarf_cursor &in, dwarf_repeated_code repeated,
                                                   std::pmr::memory_resource *memory)
    : entries_(memory), specs_(memory), others_(memory) {
  std::pmr::map<uint64_t, size_t> others(memory);
  std::pmr::vector<size_t> spec_ends(memory);
  while (!in.at_end()) {
    const uint64_t code = in.uleb128();
    if (code == 0) break;
    const uint64_t tag = in.uleb128();
    if (!in.ok()) break;
    if (numbered_in_order_ == entries_.size() && code == numbered_in_order_ + 1) {
      ++numbered_in_order_;
    } else {
      const bool is_new = code > numbered_in_order_ && others.emplace(code, entries_.size()).second;
      if (!is_new && repeated == dwarf_repeated_code::ends_table) break;
    }
    read_entry(in, code, tag);
    spec_ends.push_back(specs_.size());
  }
  others_.assign(others.begin(), others.end());

  // Only now have the specifications stopped moving.
  for (size_t i = 0, start = 0; i < entries_.size(); start = spec_ends[i++])
    entries_[i].attributes = std::span(specs_).subspan(start, spec_ends[i] - start);
}

namespace {

/// What a form adds to an entry of fixed size; false for a form whose size is in the entry, or that is not known.
bool add_fixed_size(dwarf_fixed_size &size, uint64_t form) {
  switch (form) {
  case DW_FORM_flag_present: return true;
  case DW_FORM_data1:
  case DW_FORM_ref1:
  case DW_FORM_flag: size.bytes += 1; return true;
  case DW_FORM_data2:
  case DW_FORM_ref2: size.bytes += 2; return true;
  case DW_FORM_data4:
  case DW_FORM_ref4: size.bytes += 4; return true;
  case DW_FORM_data8:
  case DW_FORM_ref8:
  case DW_FORM_ref_sig8: size.bytes += 8; return true;
  case DW_FORM_addr: ++size.addresses; return true;
  case DW_FORM_strp:
  case DW_FORM_GNU_strp_alt:
  case DW_FORM_sec_offset:
  case DW_FORM_GNU_ref_alt: ++size.offsets; return true;
  case DW_FORM_ref_addr: ++size.references; return true;
  default: return false;
  }
}

} // namespace

void dwarf_abbreviation_table::read_entry(dwarf_cursor &in, uint64_t code, uint64_t tag) {
  dwarf_abbreviation entry = {.code = code, .tag = tag, .has_children = in.u8() != 0};
  dwarf_fixed_size size;
  bool fixed = true;
  while (!entry.closing_form) {
    const dwarf_attribute_spec spec = {.name = in.uleb128(), .form = in.uleb128()};
    if (!in.ok()) break;
    if (spec.name == 0) {
      entry.closing_form = spec.form;
    } else {
      specs_.push_back(spec);
      entry.names_sibling = entry.names_sibling || spec.name == DW_AT_sibling;
      fixed = fixed && add_fixed_size(size, spec.form);
    }
  }
  if (fixed) entry.fixed_size = size;
  entries_.push_back(entry);
}

const dwarf_abbreviation *dwarf_abbreviation_table::search(uint64_t code) const {
  const auto found = std::lower_bound(others_.begin(), others_.end(), std::pair(code, size_t{0}));
  return found != others_.end() && found->first == code ? &entries_[found->second] : nullptr;
}
