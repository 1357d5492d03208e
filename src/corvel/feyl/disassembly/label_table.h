// The symbols by which a disassembly names addresses.
#pragma once

#include "orx/core/symbol.h"

#include <span>

namespace corvel {

struct label {
  orx_vma address;
  const asymbol *symbol;
  int section_id;
};

/// Labels in the order of their addresses, one to an address.
using label_list = std::span<const label>;

/// The last label at or below `address`, or else the first; null when there are none.
const label *nearest_label(label_list labels, orx_vma address);

/// Of several symbols at one address it keeps the most telling: once for the whole object, and once for each section,
/// since the sections of a relocatable object all lie at the same addresses.
class label_table {
public:
  label_table(const orx_symbol_table &symbols, const orx_symbol_table &synthetic);

  label_list all() const { return by_address_; }
  label_list of_section(const asection &section) const;

private:
  std::vector<label> by_address_, by_section_;
};

} // namespace corvel
