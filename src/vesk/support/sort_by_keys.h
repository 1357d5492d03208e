// Sorting records that are large to move: their keys are sorted, and each record is then moved once, to its place.
#pragma once

#include "libquarn/bytes.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vesk {

/// The first sixteen bytes of a text as two numbers whose order is the bytes' order, a text that ends sooner taken as
/// padded with zero bytes: where two texts' prefixes differ they order the texts as comparing their bytes does, so a
/// sort compares most pairs of names without reading the names, which lie all over memory. Equal prefixes tell
/// nothing (one text may be the other padded with NULs), and the texts are compared then.
class text_prefix {
public:
  text_prefix() = default;
  explicit text_prefix(std::string_view text) {
    uint8_t bytes[16] = {};
    if (!text.empty()) std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes));
    high_ = ::byte_access::load<uint64_t>(bytes, ::byte_order::big);
    low_ = ::byte_access::load<uint64_t>(bytes + 8, ::byte_order::big);
  }
  friend std::strong_ordering operator<=>(const text_prefix &, const text_prefix &) = default;

private:
  uint64_t high_ = 0, low_ = 0;
};

/// Orders two texts as comparing their bytes does, by their prefixes where those differ.
inline std::strong_ordering compare_texts(const text_prefix &a_prefix, std::string_view a, const text_prefix &b_prefix,
                                          std::string_view b) {
  if (const auto order = a_prefix <=> b_prefix; order != 0) return order;
  return a <=> b;
}

/// Orders no two records: the tie-break of a sort whose keys say all.
struct no_tie_break {
  template <class T> std::strong_ordering operator()(const T &, const T &) const { return std::strong_ordering::equal; }
};

namespace detail {

/// Moves each item once to its place: `from(at)` names the item that goes to place `at`, and `mark(at)` records that
/// the place is filled (from then on `from(at)` is `at`). Each cycle of the permutation is followed once.
template <class T, class From, class Mark> void move_to_places(std::span<T> items, From from, Mark mark) {
  for (size_t start = 0; start < items.size(); ++start) {
    if (from(start) == start) continue;
    T held = std::move(items[start]);
    size_t at = start;
    while (from(at) != start) {
      const size_t next = from(at);
      items[at] = std::move(items[next]);
      mark(at);
      at = next;
    }
    items[at] = std::move(held);
    mark(at);
  }
}

/// Sorts numbers by their high 32 bits, a byte at a time from the lowest, each pass stable: numbers of equal high
/// halves stay in the order they had. A pass over a byte that all share is left out.
inline void sort_by_high_half(std::vector<uint64_t> &numbers) {
  std::vector<uint64_t> other(numbers.size());
  for (unsigned shift = 32; shift < 64; shift += 8) {
    size_t starts[257] = {};
    for (uint64_t n : numbers) ++starts[(n >> shift & 0xff) + 1];
    if (std::ranges::find_if(starts, [&](size_t count) { return count != 0 && count != numbers.size(); }) ==
        std::end(starts))
      continue;
    for (size_t b = 1; b < 257; ++b) starts[b] += starts[b - 1];
    for (uint64_t n : numbers) other[starts[n >> shift & 0xff]++] = n;
    numbers.swap(other);
  }
}

} // namespace detail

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
  detail::move_to_places(
      items, [&](size_t at) { return size_t(entries[at].index); },
      [&](size_t at) { entries[at].index = uint32_t(at); });
}

/// The same for a key that is an unsigned number, in the numbers' order. Where every key fits in 32 bits, a key and
/// its item's place are sorted as one number, and `tie` is asked only within a run of equal keys.
template <class T, class KeyOf, class Tie = no_tie_break>
void sort_by_number(std::span<T> items, KeyOf key_of, Tie tie = {}) {
  using key = std::invoke_result_t<KeyOf &, const T &>;
  static_assert(std::is_unsigned_v<key>);
  const auto in_order = [](key a, key b) { return a <=> b; };
  if (uint64_t(items.size()) > UINT32_MAX) return sort_by_keys(items, key_of, in_order, tie);
  std::vector<uint64_t> packed;
  packed.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const key k = key_of(std::as_const(items[i]));
    if (uint64_t(k) > UINT32_MAX) return sort_by_keys(items, key_of, in_order, tie);
    packed.push_back(uint64_t(k) << 32 | i);
  }
  detail::sort_by_high_half(packed);
  if constexpr (!std::is_same_v<Tie, no_tie_break>) {
    // A run of equal keys is in the items' order: a stable sort by `tie` leaves alike items so.
    for (auto run = packed.begin(); run != packed.end();) {
      const auto end = std::find_if(run + 1, packed.end(), [&](uint64_t p) { return p >> 32 != *run >> 32; });
      if (end - run > 1)
        std::stable_sort(run, end, [&](uint64_t a, uint64_t b) {
          return tie(std::as_const(items[uint32_t(a)]), std::as_const(items[uint32_t(b)])) < 0;
        });
      run = end;
    }
  }
  detail::move_to_places(
      items, [&](size_t at) { return size_t(uint32_t(packed[at])); },
      [&](size_t at) { packed[at] = (packed[at] & ~uint64_t(UINT32_MAX)) | at; });
}

} // namespace vesk
