#include "formats/dwarf/abbreviations.h"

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

void dwarf_abbreviation_table::read_entry(dwarf_cursor &in, uint64_t code, uint64_t tag) {
  dwarf_abbreviation entry = {.code = code, .tag = tag, .has_children = in.u8() != 0};
  while (!entry.closing_form) {
    const dwarf_attribute_spec spec = {.name = in.uleb128(), .form = in.uleb128()};
    if (!in.ok()) break;
    if (spec.name == 0)
      entry.closing_form = spec.form;
    else
      specs_.push_back(spec);
  }
  entries_.push_back(entry);
}

const dwarf_abbreviation *dwarf_abbreviation_table::search(uint64_t code) const {
  const auto found = std::lower_bound(others_.begin(), others_.end(), std::pair(code, size_t{0}));
  return found != others_.end() && found->first == code ? &entries_[found->second] : nullptr;
}
