// Sorting records that are large to move: their keys are sorted, and each record is then moved once, to its place.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace vesk {

/// Orders no two records: the tie-break of a sort whose keys say all.
struct no_tie_break {
  template <class T> std::strong_ordering operator()(const T &, const T &) const { return std::strong_ordering::equal; }
};

/// Sorts `items` by the key `key_of` gives each, in the order `compare` (a three-way comparison of two keys) tells; of
/// equal keys, `tie` (a three-way comparison of two items) decides, and items it finds equal stay in the order they
/// had. A key small beside its item keeps the sort's own memory small: what the keys do not tell, `tie` reads from the
/// items themselves.
template <class T, class KeyOf, class Compare, class Tie = no_tie_break>
void sort_by_keys(std::span<T> items, KeyOf key_of, Compare compare, Tie tie = {}) {
  struct entry {
    std::invoke_result_t<KeyOf &, const T &> key;
    uint32_t index;
  };
  std::vector<entry> entries;
  entries.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) entries.push_back({key_of(std::as_const(items[i])), uint32_t(i)});
  std::ranges::sort(entries, [&](const entry &a, const entry &b) {
    if (const auto order = compare(a.key, b.key); order != 0) return order < 0;
    if (const auto order = tie(std::as_const(items[a.index]), std::as_const(items[b.index])); order != 0)
      return order < 0;
    return a.index < b.index;
  });
  // The entry at each place names the item that goes there. Each cycle of that permutation is followed once; a place
  // filled is marked by naming itself.
  for (size_t start = 0; start < entries.size(); ++start) {
    if (entries[start].index == start) continue;
    T held = std::move(items[start]);
    size_t at = start;
    while (entries[at].index != start) {
      const size_t from = entries[at].index;
      items[at] = std::move(items[from]);
      entries[at].index = uint32_t(at);
      at = from;
    }
    items[at] = std::move(held);
    entries[at].index = uint32_t(at);
  }
}

} // namespace vesk
