// A map from section offsets to records, kept in one array with open addressing: the reader makes one entry for each
// entry of a unit and each type it reads, and a node and a heap block for each of them cost more than the work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vesk {

template <class T> class offset_map {
public:
  /// The record of an offset, or null.
  T *find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    for (size_t place = first_place(key);; place = (place + 1) & mask()) {
      const slot &at = slots_[place];
      if (at.value == nullptr) return nullptr;
      if (at.key == key) return at.value;
    }
  }

  /// Records `value` for an offset that has none; otherwise leaves the one there. Gives the slot's value and whether
  /// `value` went in. `value` is never null.
  std::pair<T *&, bool> try_emplace(uint64_t key, T *value) {
    if ((used_ + 1) * 4 > slots_.size() * 3) grow(slots_.empty() ? 64 : slots_.size() * 2);
    for (size_t place = first_place(key);; place = (place + 1) & mask()) {
      slot &at = slots_[place];
      if (at.value == nullptr) {
        at = {key, value};
        ++used_;
        return {at.value, true};
      }
      if (at.key == key) return {at.value, false};
    }
  }

  /// Makes room for `count` records without growing again.
  void reserve(size_t count) {
    size_t wanted = 64;
    while (wanted * 3 < count * 4) wanted *= 2;
    if (wanted > slots_.size()) grow(wanted);
  }

  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  void clear() {
    slots_.clear();
    used_ = 0;
  }

private:
  struct slot {
    uint64_t key = 0;
    T *value = nullptr; ///< Null in a free slot.
  };

  size_t mask() const { return slots_.size() - 1; }
  size_t first_place(uint64_t key) const {
    // Offsets of neighbouring entries differ in their low bits: a multiplication spreads them over the table.
    return size_t((key * 0x9e3779b97f4a7c15u) >> 32) & mask();
  }

  void grow(size_t count) {
    std::vector<slot> old(count);
    old.swap(slots_);
    for (const slot &at : old) {
      if (at.value == nullptr) continue;
      size_t place = first_place(at.key);
      while (slots_[place].value != nullptr) place = (place + 1) & mask();
      slots_[place] = at;
    }
  }

  std::vector<slot> slots_; ///< A power of two in number, at most three quarters of them used.
  size_t used_ = 0;
};

} // namespace vesk
