// Address maps: every target address maps to one object, or to none. A symbol reader builds a mutable map by claiming
// the still unclaimed parts of address ranges, then freezes it into a fixed map that answers lookups by binary search.
// Both live in an arena and go with it. The objects are the map's user's: the map only compares their addresses.
// `T` is the type of object that the map points at.
#pragma once

#include "libquarn/objalloc.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/errors.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

/// The map is a sequence of transitions: from a transition's address up to the next one's, addresses map to its
/// value. Addresses below the first transition map to null.
template <class T> class addrmap {
public:
  /// Called for each transition in ascending order; a true result stops the walk.
  using foreach_fn = std::function<bool(CORE_ADDR start, T *object)>;

  virtual ~addrmap() = default;

  /// Gives `object` every address of [start, end_inclusive] that maps to null now. Only for mutable maps.
  virtual void set_empty(CORE_ADDR start, CORE_ADDR end_inclusive, T *object) = 0;
  /// The object at `address`, or null. Only for fixed maps.
  virtual T *find(CORE_ADDR address) const = 0;
  /// A fixed copy of a mutable map, in `arena`; the mutable map stays as it is.
  virtual addrmap<T> *create_fixed(objalloc &arena) const = 0;
  /// Moves every transition by `offset`, wrapping. Only for fixed maps.
  virtual void relocate(CORE_ADDR offset) = 0;
  /// The first true result of `fn` stops the walk; the result says whether one did.
  virtual bool foreach (const foreach_fn &fn) const = 0;
};

/// A frozen map. Its first transition is always (0, null).
template <class T> class addrmap_fixed final : public addrmap<T> {
public:
  using typename addrmap<T>::foreach_fn;

  struct transition {
    CORE_ADDR addr;
    T *value;
  };
  explicit addrmap_fixed(std::span<transition> transitions) : transitions_(transitions) {}

  void set_empty(CORE_ADDR, CORE_ADDR, T *) override {
    internal_error(__FILE__, __LINE__, "addrmap_fixed_set_empty: fixed addrmaps can't be changed\n");
  }

  T *find(CORE_ADDR address) const override {
    // Rounding the middle toward the top makes progress with two entries left, and finds the later of two
    // transitions at one address.
    size_t bottom = 0, top = transitions_.size() - 1;
    while (bottom < top) {
      const size_t mid = top - (top - bottom) / 2;
      if (transitions_[mid].addr == address) return transitions_[mid].value;
      if (transitions_[mid].addr < address)
        bottom = mid;
      else
        top = mid - 1;
    }
    return transitions_[bottom].value;
  }

  addrmap<T> *create_fixed(objalloc &) const override {
    internal_error(__FILE__, __LINE__, "addrmap_create_fixed is not implemented yet for fixed addrmaps");
  }

  void relocate(CORE_ADDR offset) override {
    for (auto &t : transitions_) t.addr += offset;
  }

  bool foreach (const foreach_fn &fn) const override {
    for (const auto &t : transitions_)
      if (fn(t.addr, t.value)) return true;
    return false;
  }

  std::span<const transition> transitions() const { return transitions_; }

private:
  std::span<transition> transitions_;
};

/// A map being built.
template <class T> class addrmap_mutable final : public addrmap<T> {
public:
  using typename addrmap<T>::foreach_fn;

  void set_empty(CORE_ADDR start, CORE_ADDR end_inclusive, T *object) override {
    vesk_assert(object);
    constexpr CORE_ADDR max = std::numeric_limits<CORE_ADDR>::max();
    force_transition(start);
    if (end_inclusive != max) force_transition(end_inclusive + 1);

    auto first = tree_.find(start);
    vesk_assert(first != tree_.end());
    for (auto n = first; n != tree_.end() && n->first <= end_inclusive; ++n)
      if (!n->second) n->second = object;

    // Drop the transitions that no longer change the value, within the range and at its borders.
    T *previous = first == tree_.begin() ? nullptr : std::prev(first)->second;
    for (auto n = first; n != tree_.end() && (end_inclusive == max || n->first <= end_inclusive + 1);) {
      auto next = std::next(n);
      T *value = n->second;
      if (value == previous) tree_.erase(n);
      previous = value;
      n = next;
    }
  }

  T *find(CORE_ADDR) const override {
    internal_error(__FILE__, __LINE__, "addrmap_find is not implemented yet for mutable addrmaps");
  }

  addrmap<T> *create_fixed(objalloc &arena) const override {
    using transition = typename addrmap_fixed<T>::transition;
    auto transitions = arena.make_array<transition>(tree_.size() + 1);
    size_t filled = 0;
    transitions[filled++] = {0, nullptr};
    for (const auto &[addr, value] : tree_) transitions[filled++] = {addr, value};
    vesk_assert(filled == transitions.size());
    return arena.make<addrmap_fixed<T>>(transitions);
  }

  void relocate(CORE_ADDR) override {
    internal_error(__FILE__, __LINE__, "addrmap_relocate is not implemented yet for mutable addrmaps");
  }

  bool foreach (const foreach_fn &fn) const override {
    for (const auto &[addr, value] : tree_)
      if (fn(addr, value)) return true;
    return false;
  }

private:
  /// Makes a transition at `address` without changing what the map means.
  void force_transition(CORE_ADDR address) {
    auto after = tree_.upper_bound(address);
    if (after != tree_.begin() && std::prev(after)->first == address) return;
    T *value = after == tree_.begin() ? nullptr : std::prev(after)->second;
    tree_.emplace_hint(after, address, value);
  }

  std::map<CORE_ADDR, T *> tree_;
};

/// A new, empty mutable map in `arena`.
template <class T> addrmap<T> *addrmap_create_mutable(objalloc &arena) { return arena.make<addrmap_mutable<T>>(); }

/// An address range that a map's object claims.
template <class T> struct claimed_range {
  CORE_ADDR start, end_inclusive;
  T *object;
};

/// The fixed map, in `arena`, that claiming each of `ranges` in turn in a mutable map would give, made in one pass;
/// null unless the ranges ascend without overlapping and none reaches the last address.
template <class T>
addrmap<T> *fixed_map_of_ascending_ranges(objalloc &arena, std::span<const claimed_range<T>> ranges) {
  using transition = typename addrmap_fixed<T>::transition;
  std::vector<transition> transitions{{0, nullptr}};
  transitions.reserve(ranges.size() * 2 + 1);
  std::optional<CORE_ADDR> previous_end;
  for (const claimed_range<T> &range : ranges) {
    if (range.end_inclusive < range.start || range.end_inclusive == std::numeric_limits<CORE_ADDR>::max() ||
        (previous_end && range.start <= *previous_end))
      return nullptr;
    previous_end = range.end_inclusive;
    // A range that starts where the one before ended takes over its end; with the same object, the two are one.
    if (transitions.size() > 1 && transitions.back().addr == range.start) {
      transitions.pop_back();
      if (transitions.back().value != range.object) transitions.push_back({range.start, range.object});
    } else {
      transitions.push_back({range.start, range.object});
    }
    transitions.push_back({range.end_inclusive + 1, nullptr});
  }
  const std::span<transition> kept = arena.make_array<transition>(transitions.size());
  std::ranges::copy(transitions, kept.begin());
  return arena.make<addrmap_fixed<T>>(kept);
}

} // namespace vesk
