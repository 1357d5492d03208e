// Prologue values: symbolic register arithmetic with a model of stack memory, for analysers that simulate a
// function's prologue to learn where it saved the caller's registers.
#pragma once

#include "vesk/support/core_addr.h"

#include <functional>
#include <map>

namespace vesk {

class veskarch;

enum prologue_value_kind : int { pvk_unknown, pvk_constant, pvk_register };

/// Nothing known; a constant `k`; or the content of register `reg` on entry plus `k`.
struct prologue_value {
  prologue_value_kind kind = pvk_unknown;
  int reg = 0;
  CORE_ADDR k = 0;
};
using pv_t = prologue_value;

pv_t pv_unknown();
pv_t pv_constant(CORE_ADDR k);
pv_t pv_register(int reg, CORE_ADDR k);
pv_t pv_add(pv_t a, pv_t b);
pv_t pv_add_constant(pv_t v, CORE_ADDR k);
pv_t pv_subtract(pv_t a, pv_t b);
pv_t pv_logical_and(pv_t a, pv_t b);
bool pv_is_identical(pv_t a, pv_t b);
bool pv_is_constant(pv_t a);
bool pv_is_register(pv_t a, int r);
bool pv_is_register_k(pv_t a, int r, CORE_ADDR k);

enum pv_boolean : int { pv_maybe, pv_definite_yes, pv_definite_no };
/// Whether an access of `size` bytes at `addr` is an element of the array at `array_addr`, and which.
pv_boolean pv_is_array_ref(pv_t addr, CORE_ADDR size, pv_t array_addr, CORE_ADDR array_len, CORE_ADDR elt_size,
                           int *index);

/// Stack memory as offsets from one register's value on entry, each entry a value of some size; entries never
/// overlap, and offsets wrap at the width of an address.
class pv_area {
public:
  pv_area(int base_reg, int addr_bit);

  /// True when a store through `addr` cannot be placed among the entries.
  bool store_would_trash(pv_t addr) const;
  void store(pv_t addr, CORE_ADDR size, pv_t value);
  pv_t fetch(pv_t addr, CORE_ADDR size);
  /// Whether some entry holds exactly register `reg`'s value on entry, with the register's size; its offset.
  bool find_reg(veskarch *arch, int reg, CORE_ADDR *offset);
  /// Every entry, in offset order from the current one round.
  void scan(const std::function<void(pv_t addr, CORE_ADDR size, pv_t value)> &func);

private:
  struct area_entry {
    CORE_ADDR size;
    pv_t value;
  };
  using entries = std::map<CORE_ADDR, area_entry>;

  bool overlaps(CORE_ADDR entry_offset, CORE_ADDR entry_size, CORE_ADDR offset, CORE_ADDR size) const;
  /// The entry nearest above `offset`, going round; it becomes the current one.
  entries::iterator find_entry(CORE_ADDR offset);
  /// The entries in ring order from the current one.
  template <class F> void for_each_from_current(F &&f);

  int base_reg_;
  CORE_ADDR addr_mask_;
  entries entries_;
  /// Where searches start; the offset of an entry, or none when the area is empty.
  CORE_ADDR current_ = 0;
};

} // namespace vesk
