// A few answers kept by the address they were found for, each in the one slot that its address falls in: a stop asks
// the same questions of the same few addresses (the pc, the caller's, the function's start) many times over, and an
// answer found once holds until its owner forgets them all. A later answer for another address of the same slot
// takes the slot; an answer counts only for the key it was found with (a program space, a generation of the symbols).
#pragma once

#include "vesk/support/core_addr.h"

#include <array>
#include <cstddef>
#include <utility>

namespace vesk {

template <typename Key, typename Answer, size_t Slots> class answers_by_address {
  static_assert(Slots > 0);

public:
  /// The answer kept for `pc` with `key`; null where none is.
  const Answer *find(CORE_ADDR pc, const Key &key) const {
    const slot &s = slots_[index(pc)];
    return s.kept && s.pc == pc && s.key == key ? &s.answer : nullptr;
  }
  /// Keeps `answer` for `pc` with `key`, in place of what its slot held.
  void keep(CORE_ADDR pc, Key key, Answer answer) { slots_[index(pc)] = {pc, std::move(key), std::move(answer), true}; }
  /// Forgets every answer.
  void clear() { slots_ = {}; }

private:
  struct slot {
    CORE_ADDR pc = 0;
    Key key{};
    Answer answer{};
    bool kept = false;
  };
  static size_t index(CORE_ADDR pc) { return size_t(pc ^ (pc >> 4) ^ (pc >> 8)) % Slots; }
  std::array<slot, Slots> slots_{};
};

} // namespace vesk
