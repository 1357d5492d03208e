// Sorting records that are large to move: their keys are sorted, and each record is then moved once, to its place.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace vesk {

/// Sorts `items` by the key `key_of` gives each, in the order `compare` (a three-way comparison of two keys) tells;
/// items of equal keys stay in the order they had.
template <class T, class KeyOf, class Compare> void sort_by_keys(std::span<T> items, KeyOf key_of, Compare compare) {
  struct entry {
    std::invoke_result_t<KeyOf &, const T &> key;
    uint32_t index;
  };
  std::vector<entry> entries;
  entries.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) entries.push_back({key_of(std::as_const(items[i])), uint32_t(i)});
  std::ranges::sort(entries, [&](const entry &a, const entry &b) {
    if (const auto order = compare(a.key, b.key); order != 0) return order < 0;
    return a.index < b.index;
  });
  // Each cycle of the permutation is followed once; a place filled is marked by pointing at itself.
  std::vector<uint32_t> source(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) source[i] = entries[i].index;
  entries = {};
  for (size_t start = 0; start < source.size(); ++start) {
    if (source[start] == start) continue;
    T held = std::move(items[start]);
    size_t at = start;
    while (source[at] != start) {
      const size_t from = source[at];
      items[at] = std::move(items[from]);
      source[at] = uint32_t(at);
      at = from;
    }
    items[at] = std::move(held);
    source[at] = uint32_t(at);
  }
}

} // namespace vesk
