// A few answers kept by the address they were found for, in the set of two slots that the address falls in: a stop
// asks the same questions of the same few addresses (the pc, the caller's, the function's start) many times over,
// some of them with two keys at one address (with and without its section, say), and an answer found once holds
// until its owner forgets them all. A later answer for another address or key of the same set takes the slot
// that was filled longer ago; an answer counts only for the key it was found with (a program space, a generation of
// the symbols).
#pragma once

#include "vesk/support/core_addr.h"

#include <array>
#include <cstddef>
#include <utility>

namespace vesk {

template <typename Key, typename Answer, size_t Sets> class answers_by_address {
  static_assert(Sets > 0);

public:
  /// The answer kept for `pc` with `key`; null where none is.
  const Answer *find(CORE_ADDR pc, const Key &key) const {
    for (const slot &s : sets_[index(pc)].ways)
      if (s.kept && s.pc == pc && s.key == key) return &s.answer;
    return nullptr;
  }
  /// Keeps `answer` for `pc` with `key`, in place of what was kept for them or of the older of its set's two.
  void keep(CORE_ADDR pc, Key key, Answer answer) {
    set &in = sets_[index(pc)];
    size_t way = in.older;
    for (size_t w = 0; w < in.ways.size(); ++w)
      if (in.ways[w].kept && in.ways[w].pc == pc && in.ways[w].key == key) way = w;
    in.ways[way] = {pc, std::move(key), std::move(answer), true};
    in.older = 1 - way;
  }
  /// Forgets every answer.
  void clear() { sets_ = {}; }

private:
  struct slot {
    CORE_ADDR pc = 0;
    Key key{};
    Answer answer{};
    bool kept = false;
  };
  struct set {
    std::array<slot, 2> ways{};
    /// The way that the next new answer takes.
    size_t older = 0;
  };
  static size_t index(CORE_ADDR pc) { return size_t(pc ^ (pc >> 4) ^ (pc >> 8)) % Sets; }
  std::array<set, Sets> sets_{};
};

} // namespace vesk
