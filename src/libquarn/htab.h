// A hash table with open addressing and double hashing, for where the order of traversal has to be reproducible.
#pragma once

#include "libquarn/hash_functions.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

/// One of the table sizes, with what it takes to reduce a hash by it without dividing.
struct prime_ent {
  uint32_t prime;
  uint32_t inv;    ///< Reciprocal of `prime`.
  uint32_t inv_m2; ///< Reciprocal of `prime - 2`.
  uint32_t shift;

  /// The first slot to probe.
  constexpr uint32_t htab_mod(hashval_t hash) const { return remainder(hash, prime, inv); }
  /// The distance between probes.
  constexpr uint32_t htab_mod_m2(hashval_t hash) const { return 1 + remainder(hash, prime - 2, inv_m2); }

private:
  constexpr uint32_t remainder(uint32_t x, uint32_t divisor, uint32_t reciprocal) const {
    const auto high = static_cast<uint32_t>(uint64_t{x} * reciprocal >> 32);
    return x - ((high + ((x - high) >> 1)) >> shift) * divisor;
  }
};

/// The smallest table size that is not below `count`. Ends the program when there is none.
const prime_ent &higher_prime(size_t count);

/// A set of `Entry` values, which it owns. `Hash` gives a `hashval_t` for an entry and for whatever is looked up;
/// `Equal` compares an entry with what is looked up. Slot order follows from the hashes and the sequence of operations
/// alone. Inserting, `traverse` and `empty` may move the entries.
template <class Entry, class Hash, class Equal = std::equal_to<>> class htab {
public:
  explicit htab(size_t initial_size = 0, Hash hash = {}, Equal equal = {})
      : prime_(higher_prime(initial_size)), slots_(prime_.prime), hash_(std::move(hash)), equal_(std::move(equal)) {}
  htab(htab &&) = default;
  htab &operator=(htab &&) = default;
  ~htab() { destroy_entries(); }

  /// The number of slots.
  size_t size() const { return slots_.size(); }
  size_t elements() const { return used_ - deleted_; }
  /// Extra probes for each search so far.
  double collisions() const { return searches_ == 0 ? 0.0 : static_cast<double>(collisions_) / searches_; }

  template <class Key> Entry *find(const Key &key) { return find_with_hash(key, hash_(key)); }
  template <class Key> Entry *find_with_hash(const Key &key, hashval_t hash) {
    slot &found = probe(key, hash);
    return found.entry ? &*found.entry : nullptr;
  }

  /// The entry that matches `key`; when there is none, what `make()` returns is stored first.
  template <class Key, class Make> Entry &find_slot(const Key &key, Make make) {
    return find_slot_with_hash(key, hash_(key), make);
  }
  template <class Key, class Make> Entry &find_slot_with_hash(const Key &key, hashval_t hash, Make make) {
    if (used_ * 4 >= size() * 3) expand();
    slot &found = probe(key, hash);
    if (found.entry) return *found.entry;
    found.entry.emplace(make());
    if (std::exchange(found.deleted, false))
      --deleted_;
    else
      ++used_;
    return *found.entry;
  }

  /// Adds `entry` unless an equal one is there, and gives the one in the table.
  Entry &insert(Entry entry) {
    return find_slot(entry, [&] { return std::move(entry); });
  }

  template <class Key> void remove_elt(const Key &key) { remove_elt_with_hash(key, hash_(key)); }
  template <class Key> void remove_elt_with_hash(const Key &key, hashval_t hash) {
    if (slot &found = probe(key, hash); found.entry) vacate(found);
  }

  /// Removes an entry given by its place in the table, which is allowed during a traversal.
  void clear_slot(const Entry &entry) {
    const size_t index =
        (reinterpret_cast<uintptr_t>(&entry) - reinterpret_cast<uintptr_t>(slots_.data())) / sizeof(slot);
    if (index >= size() || !slots_[index].entry) throw std::invalid_argument("not an entry of this table");
    vacate(slots_[index]);
  }

  /// Calls `visit(entry)` in slot order until it returns false.
  template <class Visit> void traverse_noresize(Visit visit) {
    for (slot &each : slots_)
      if (each.entry && !visit(*each.entry)) return;
  }
  /// The same, after shrinking a sparse table.
  template <class Visit> void traverse(Visit visit) {
    if (is_sparse()) expand();
    traverse_noresize(visit);
  }

  /// Removes every entry.
  void empty() {
    destroy_entries();
    if (size() > largest_size_kept) prime_ = higher_prime(size_after_emptying);
    slots_ = std::vector<slot>(prime_.prime);
    used_ = deleted_ = 0;
  }

private:
  struct slot {
    std::optional<Entry> entry;
    bool deleted = false; ///< Held an entry once, so a search must go on past it.
  };

  static constexpr size_t smallest_size_shrunk = 33;
  static constexpr size_t largest_size_kept = 131072;
  static constexpr size_t size_after_emptying = 128;

  bool is_sparse() const { return elements() * 8 < size() && size() >= smallest_size_shrunk; }

  size_t next_index(size_t index, hashval_t hash) const {
    index += prime_.htab_mod_m2(hash);
    return index >= size() ? index - size() : index;
  }

  /// The slot that holds `key`, or else the first one on its probe sequence that could take it.
  template <class Key> slot &probe(const Key &key, hashval_t hash) {
    ++searches_;
    slot *first_deleted = nullptr;
    for (size_t index = prime_.htab_mod(hash);; index = next_index(index, hash), ++collisions_) {
      slot &each = slots_[index];
      if (each.entry) {
        if (equal_(*each.entry, key)) return each;
      } else if (!each.deleted) {
        return first_deleted ? *first_deleted : each;
      } else if (!first_deleted) {
        first_deleted = &each;
      }
    }
  }

  void vacate(slot &occupied) {
    occupied.entry.reset();
    occupied.deleted = true;
    ++deleted_;
  }

  /// Rehashes, into another size when the table is over half full or sparse.
  void expand() {
    const prime_ent prime = elements() * 2 > size() || is_sparse() ? higher_prime(elements() * 2) : prime_;
    std::vector<slot> old = std::exchange(slots_, std::vector<slot>(prime.prime));
    prime_ = prime;
    used_ -= std::exchange(deleted_, 0);
    for (slot &each : old) {
      if (!each.entry) continue;
      const hashval_t hash = hash_(*each.entry);
      size_t index = prime_.htab_mod(hash);
      while (slots_[index].entry) index = next_index(index, hash);
      slots_[index].entry.emplace(std::move(*each.entry));
    }
  }

  void destroy_entries() {
    std::for_each(slots_.rbegin(), slots_.rend(), [](slot &each) { each.entry.reset(); });
  }

  prime_ent prime_;
  std::vector<slot> slots_;
  size_t used_ = 0; ///< Entries and deleted slots.
  size_t deleted_ = 0;
  uint32_t searches_ = 0;
  uint32_t collisions_ = 0;
  [[no_unique_address]] Hash hash_;
  [[no_unique_address]] Equal equal_;
};
