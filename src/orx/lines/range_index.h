// Finding the address ranges that hold an address, among ranges that may overlap and that arrive one by one.
#pragma once

#include "formats/dwarf/range_list.h"

#include <bit>
#include <map>

/// Ranges are filed by the power of two that bounds their size. One that holds an address cannot begin further below it
/// than that bound, so a query looks at a short stretch of each size in use.
template <class Value> class range_index {
public:
  void add(dwarf_range range, Value value) {
    if (range.low >= range.high) return;
    const int size_class = std::bit_width(range.size()) - 1;
    classes_in_use_ |= uint64_t{1} << size_class;
    entries_.emplace_hint(entries_.end(), key{size_class, range.low}, entry{range.high, value});
  }

  /// Calls `visit(range, value)` for each range that holds `address`, in no particular order.
  template <class Visitor> void for_each_holding(uint64_t address, Visitor visit) const {
    for (uint64_t classes = classes_in_use_; classes != 0; classes &= classes - 1) {
      const int size_class = std::countr_zero(classes);
      const uint64_t reach = (uint64_t{2} << size_class) - 1;
      const key last = {size_class, address};
      auto place = entries_.lower_bound({size_class, address > reach ? address - reach : 0});
      for (; place != entries_.end() && place->first <= last; ++place)
        if (address < place->second.high)
          visit(dwarf_range{place->first.second, place->second.high}, place->second.value);
    }
  }

private:
  using key = std::pair<int, uint64_t>; ///< The size class and the lowest address.
  struct entry {
    uint64_t high;
    Value value;
  };

  std::multimap<key, entry> entries_;
  uint64_t classes_in_use_ = 0;
};
