// A fix-up: bytes already laid down that wait for a value. What the assembler cannot settle becomes a relocation.
#pragma once

#include "orx/core/relocation_code.h"
#include "sorna/expr/expression.h"
#include "sorna/model/fragment.h"
#include "sorna/model/linked_list.h"

namespace sorna {

class assembly;

/// The value is `fx_addsy` - `fx_subsy` + `fx_offset`.
struct fixup {
  /// The field's bytes, and its offset in the section once relaxation is over.
  byte_span field() const { return fx_frag->fr_literal(fx_where, fx_size); }
  uint64_t address() const { return fx_frag->fr_address + fx_where; }

  fragment *fx_frag = nullptr;
  symbol *fx_addsy = nullptr;
  symbol *fx_subsy = nullptr;
  int64_t fx_offset = 0;
  /// The value that `md_apply_fix` was given.
  int64_t fx_addnumber = 0;
  compact_position where;
  /// The field's offset in `fx_frag`, whose bytes no section can have more of than 32 bits count.
  uint32_t fx_where = 0;
  orx_reloc_code_real_type fx_r_type = ORX_RELOC_NONE;
  uint8_t fx_size = 0;
  bool fx_pcrel : 1 = false;
  /// The value is in the field; no relocation is needed.
  bool fx_done : 1 = false;
  /// The encoder checks the range itself.
  bool fx_no_overflow : 1 = false;
  /// The next of its subsection, or of its section once the subsections are joined.
  fixup *fx_next = nullptr;
};

/// Fix-ups in the order of their making, linked through `fx_next`.
class fixup_list {
public:
  using iterator = linked_iterator<fixup, &fixup::fx_next>;

  iterator begin() const { return iterator(fix_root_); }
  iterator end() const { return {}; }
  fixup *first() const { return fix_root_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  void push_back(fixup &fix) {
    (fix_tail_ ? fix_tail_->fx_next : fix_root_) = &fix;
    fix_tail_ = &fix;
    ++count_;
  }

  /// Lets go of the fix-ups, whose arena is being given back. `size` still tells how many there were.
  void release() { fix_root_ = fix_tail_ = nullptr; }

  /// Moves all of `other` to the end.
  void splice(fixup_list &other) {
    if (other.empty()) return;
    (fix_tail_ ? fix_tail_->fx_next : fix_root_) = other.fix_root_;
    fix_tail_ = other.fix_tail_;
    count_ += other.count_;
    other = {};
  }

private:
  fixup *fix_root_ = nullptr;
  fixup *fix_tail_ = nullptr;
  size_t count_ = 0;
};

/// These add a fix-up for the `size` bytes at `place` to the current subsection.
fixup &fix_new(assembly &as, frag_position place, unsigned size, symbol *add_symbol, int64_t offset, bool pcrel,
               orx_reloc_code_real_type code);
fixup &fix_new_exp(assembly &as, frag_position place, unsigned size, const expression &value, bool pcrel,
                   orx_reloc_code_real_type code);

constexpr bool is_vtable_code(orx_reloc_code_real_type code) {
  return code == ORX_RELOC_VTABLE_INHERIT || code == ORX_RELOC_VTABLE_ENTRY;
}

/// Whether `fix` must become a relocation wherever its symbol lies.
bool generic_force_reloc(const fixup &fix);

} // namespace sorna
