// Address ranges, sorted so that one inside another comes after it.
#pragma once

#include "formats/dwarf/range_list.h"

#include <algorithm>
#include <memory_resource>
#include <tuple>
#include <vector>

/// An `Owner` has a `tie_break()` that orders those with equal ranges.
template <class Owner> class range_table {
public:
  explicit range_table(std::pmr::memory_resource &memory) : entries_(&memory) {}

  void add(dwarf_range range, Owner &owner) {
    if (range.low >= range.high) return;
    if (!entries_.empty() && entries_.back().owner == &owner && range.low - entries_.back().range.high <= 1)
      entries_.back().range.high = std::max(entries_.back().range.high, range.high);
    else
      entries_.push_back({range, &owner});
  }

  void sort() {
    std::ranges::sort(entries_, {},
                      [](const entry &e) { return std::tuple(e.range.low, ~e.range.high, e.owner->tie_break()); });
  }

  /// After `sort`: the owner of the last range that holds `pc` and that `accept` agrees to, or null.
  template <class Predicate> Owner *find(uint64_t pc, Predicate accept) const {
    auto place = std::ranges::upper_bound(entries_, pc, {}, [](const entry &e) { return e.range.low; });
    while (place != entries_.begin())
      if (--place; place->range.contains(pc) && accept(*place->owner)) return place->owner;
    return nullptr;
  }
  Owner *find(uint64_t pc) const {
    return find(pc, [](const Owner &) { return true; });
  }

private:
  struct entry {
    dwarf_range range;
    Owner *owner;
  };

  std::pmr::vector<entry> entries_;
};
