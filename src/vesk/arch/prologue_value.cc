#include "vesk/arch/prologue_value.h"

#include "vesk/arch/regcache.h"
#include "vesk/support/errors.h"

#include <vector>

namespace vesk {

pv_t pv_unknown() { return {}; }
pv_t pv_constant(CORE_ADDR k) { return {pvk_constant, -1, k}; }
pv_t pv_register(int reg, CORE_ADDR k) { return {pvk_register, reg, k}; }

pv_t pv_add(pv_t a, pv_t b) {
  if (a.kind == pvk_constant && b.kind == pvk_constant) return pv_constant(a.k + b.k);
  if (a.kind == pvk_register && b.kind == pvk_constant) return pv_register(a.reg, a.k + b.k);
  if (a.kind == pvk_constant && b.kind == pvk_register) return pv_register(b.reg, a.k + b.k);
  return pv_unknown();
}

pv_t pv_add_constant(pv_t v, CORE_ADDR k) { return pv_add(v, pv_constant(k)); }

pv_t pv_subtract(pv_t a, pv_t b) {
  if (a.kind == pvk_constant && b.kind == pvk_constant) return pv_constant(a.k - b.k);
  if (a.kind == pvk_register && b.kind == pvk_constant) return pv_register(a.reg, a.k - b.k);
  if (a.kind == pvk_register && b.kind == pvk_register && a.reg == b.reg) return pv_constant(a.k - b.k);
  // A constant minus a register would be a negated register, which has no form here.
  return pv_unknown();
}

pv_t pv_logical_and(pv_t a, pv_t b) {
  if (a.kind == pvk_constant && b.kind != pvk_constant) std::swap(a, b);
  if (a.kind == pvk_constant && b.kind == pvk_constant) return pv_constant(a.k & b.k);
  if (b.kind == pvk_constant && b.k == 0) return pv_constant(0);
  if (b.kind == pvk_constant && b.k == ~CORE_ADDR(0)) return a;
  if (a.kind == pvk_register && b.kind == pvk_register && a.reg == b.reg && a.k == b.k) return a;
  return pv_unknown();
}

bool pv_is_identical(pv_t a, pv_t b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
  case pvk_unknown: return true;
  case pvk_constant: return a.k == b.k;
  case pvk_register: return a.reg == b.reg && a.k == b.k;
  }
  internal_error(__FILE__, __LINE__, "unexpected prologue value kind");
}

bool pv_is_constant(pv_t a) { return a.kind == pvk_constant; }
bool pv_is_register(pv_t a, int r) { return a.kind == pvk_register && a.reg == r; }
bool pv_is_register_k(pv_t a, int r, CORE_ADDR k) { return pv_is_register(a, r) && a.k == k; }

pv_boolean pv_is_array_ref(pv_t addr, CORE_ADDR size, pv_t array_addr, CORE_ADDR array_len, CORE_ADDR elt_size,
                           int *index) {
  const pv_t offset = pv_subtract(addr, array_addr);
  if (offset.kind != pvk_constant) return pv_maybe;
  const CORE_ADDR o = offset.k;
  if (o >= array_len * elt_size && o <= CORE_ADDR(0) - size) return pv_definite_no;
  if (o % elt_size == 0 && size == elt_size) {
    *index = int(o / elt_size);
    return pv_definite_yes;
  }
  return pv_maybe;
}

pv_area::pv_area(int base_reg, int addr_bit)
    : base_reg_(base_reg), addr_mask_(addr_bit >= 64 ? ~CORE_ADDR(0) : (CORE_ADDR(1) << addr_bit) - 1) {}

bool pv_area::store_would_trash(pv_t addr) const { return addr.kind != pvk_register || addr.reg != base_reg_; }

bool pv_area::overlaps(CORE_ADDR entry_offset, CORE_ADDR entry_size, CORE_ADDR offset, CORE_ADDR size) const {
  return ((entry_offset - offset) & addr_mask_) < size || ((offset - entry_offset) & addr_mask_) < entry_size;
}

pv_area::entries::iterator pv_area::find_entry(CORE_ADDR offset) {
  if (entries_.empty()) return entries_.end();
  // The entry at or just above the offset, going round the ring.
  auto found = entries_.lower_bound(offset);
  if (found == entries_.end()) found = entries_.begin();
  current_ = found->first;
  return found;
}

template <class F> void pv_area::for_each_from_current(F &&f) {
  if (entries_.empty()) return;
  auto start = entries_.lower_bound(current_);
  if (start == entries_.end()) start = entries_.begin();
  auto it = start;
  do {
    f(it->first, it->second);
    if (++it == entries_.end()) it = entries_.begin();
  } while (it != start);
}

void pv_area::store(pv_t addr, CORE_ADDR size, pv_t value) {
  if (store_would_trash(addr)) {
    entries_.clear();
  } else {
    const CORE_ADDR offset = addr.k & addr_mask_;
    std::vector<CORE_ADDR> doomed;
    for (const auto &[entry_offset, entry] : entries_)
      if (overlaps(entry_offset, entry.size, offset, size)) doomed.push_back(entry_offset);
    for (CORE_ADDR o : doomed) entries_.erase(o);
    // Unknown is what the area holds anywhere it says nothing.
    if (value.kind != pvk_unknown) entries_[offset] = {size, value};
    find_entry(offset);
  }
}

pv_t pv_area::fetch(pv_t addr, CORE_ADDR size) {
  if (entries_.empty() || store_would_trash(addr)) return pv_unknown();
  const CORE_ADDR offset = addr.k & addr_mask_;
  const auto found = find_entry(offset);
  if (found != entries_.end() && found->first == offset && found->second.size == size) return found->second.value;
  return pv_unknown();
}

bool pv_area::find_reg(veskarch *arch, int reg, CORE_ADDR *offset) {
  bool found = false;
  for_each_from_current([&](CORE_ADDR entry_offset, const area_entry &entry) {
    if (!found && entry.value.kind == pvk_register && entry.value.reg == reg && entry.value.k == 0 &&
        entry.size == CORE_ADDR(register_size(arch, reg))) {
      found = true;
      if (offset != nullptr) *offset = entry_offset;
    }
  });
  return found;
}

void pv_area::scan(const std::function<void(pv_t addr, CORE_ADDR size, pv_t value)> &func) {
  for_each_from_current([&](CORE_ADDR entry_offset, const area_entry &entry) {
    func(pv_register(base_reg_, entry_offset), entry.size, entry.value);
  });
}

} // namespace vesk
