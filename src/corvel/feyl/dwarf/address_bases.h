// Where each unit's share of ".debug_addr" begins. The unit's first entry says so; for a split unit, that of its
// skeleton does.
#pragma once

#include "corvel/feyl/dwarf/abbreviations.h"
#include "corvel/feyl/dwarf/dwarf_object.h"

namespace corvel {

class address_bases {
public:
  explicit address_bases(dwarf_object &dwarf) : dwarf_(dwarf) {}

  /// For the unit whose first entry is at `in`; 0 when nothing tells.
  uint64_t of_unit(const dwarf_cursor &in, const dwarf_abbreviation_table &abbreviations);

private:
  void read_skeletons();

  dwarf_object &dwarf_;
  std::optional<std::map<uint64_t, uint64_t>> by_dwo_id_;
};

} // namespace corvel
