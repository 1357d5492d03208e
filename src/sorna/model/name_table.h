// Finding records by name, fast: one flat array, searched from the slot that the name hashes to.
#pragma once

#include "libquarn/hash_functions.h"

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorna {

/// Points at records that it does not own, each with a member `name` that stays the same while it is entered.
template <class Record> class name_table {
public:
  explicit name_table(size_t expected_count = 16) { reserve(expected_count); }

  Record *find(std::string_view name) const { return slots_[slot_of(name, hash_name(name))].record; }

  /// The record of that name; if there is none, the one that `make()` gives, which must leave the table alone.
  template <class Maker> Record &find_or_insert(std::string_view name, Maker make) {
    const uint64_t hash = hash_name(name);
    slot &found = slots_[slot_of(name, hash)];
    if (found.record) return *found.record;
    Record &record = make();
    found = {hash, &record};
    if (++count_ * 4 > slots_.size() * 3) reserve(count_);
    return record;
  }

  /// Enters `record` unless its name is taken, and says whether it did.
  bool insert(Record &record) {
    return &find_or_insert(record.name, [&]() -> Record & { return record; }) == &record;
  }

  /// Enters `record` in place of any other of its name.
  void jam(Record &record) {
    if (!insert(record)) slots_[slot_of(record.name, hash_name(record.name))].record = &record;
  }

  void reserve(size_t count) {
    // At most three quarters full: with many names, the room saved is worth the slightly longer searches.
    if (count * 4 <= slots_.size() * 3) return;
    std::vector<slot> old(std::bit_ceil(count * 2));
    old.swap(slots_);
    for (const slot &entry : old) {
      if (!entry.record) continue;
      size_t at = entry.hash & mask();
      while (slots_[at].record) at = (at + 1) & mask();
      slots_[at] = entry;
    }
  }

private:
  struct slot {
    uint64_t hash = 0;
    Record *record = nullptr;
  };

  size_t mask() const { return slots_.size() - 1; }

  size_t slot_of(std::string_view name, uint64_t hash) const {
    size_t at = hash & mask();
    while (slots_[at].record && (slots_[at].hash != hash || slots_[at].record->name != name)) at = (at + 1) & mask();
    return at;
  }

  std::vector<slot> slots_;
  size_t count_ = 0;
};

} // namespace sorna
