// The lists of ".debug_ranges", which give the addresses of code that does not lie in one piece.
#pragma once

#include "formats/dwarf/cursor.h"

/// The addresses from `low` up to, but without, `high`.
struct dwarf_range {
  uint64_t low = 0;
  uint64_t high = 0;

  constexpr bool contains(uint64_t address) const { return low <= address && address < high; }
  constexpr uint64_t size() const { return high - low; }
  constexpr bool operator==(const dwarf_range &) const = default;
};

/// Hands each range of the list at `in` to `visit`, empty ones too. `base` is the unit's address, until an entry whose
/// first address is all ones, and whose second is not, selects another. False when the list has no end.
template <class Visitor> bool read_dwarf_range_list(dwarf_cursor &in, uint64_t base, Visitor visit) {
  const uint64_t selects_base = in.encoding.largest_address();
  for (;;) {
    const dwarf_range entry = {.low = in.address(), .high = in.address()};
    if (!in.ok() || entry == dwarf_range{}) return in.ok();
    if (entry.low == selects_base && entry.high != selects_base)
      base = entry.high;
    else
      visit(dwarf_range{base + entry.low, base + entry.high});
  }
}
