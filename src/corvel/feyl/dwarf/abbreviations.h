// The sets of abbreviations in a section, read once for all the units that share one.
#pragma once

#include "corvel/feyl/dwarf/dwarf_section.h"
#include "formats/dwarf/abbreviations.h"

#include <map>

namespace corvel {

class abbreviation_sets {
public:
  explicit abbreviation_sets(const dwarf_section &section) : section_(section) {}

  /// The set at `offset` of the `size` bytes at `base`; valid until the next call.
  const dwarf_abbreviation_table &at(uint64_t base, uint64_t size, uint64_t offset);

  uint64_t section_size() const { return section_.size(); }

private:
  const dwarf_section &section_;
  std::map<std::pair<uint64_t, uint64_t>, dwarf_abbreviation_table> sets_;
  uint64_t bytes_held_ = 0;
};

/// Reports a set whose last abbreviation has no end.
void check_termination(const dwarf_abbreviation_table &set);

} // namespace corvel
