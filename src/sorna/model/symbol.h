// A symbol: a label, an equate, a name used in an operand, or a nameless node of an expression.
#pragma once

#include "orx/core/symbol.h"
#include "sorna/expr/expression.h"
#include "sorna/model/segment.h"

namespace sorna {

/// The name of the symbols that the assembler makes for itself. It is always local.
inline constexpr std::string_view temporary_name = "L0\001";

/// What few symbols have.
struct symbol_extras {
  /// A `.size` that was not constant when it was read.
  std::optional<expression> pending_size;
  /// Of a common symbol; 0 leaves the choice to the object writer.
  uint64_t alignment = 0;
  /// From `.symver`.
  std::optional<std::string_view> versioned_name;
  /// What the object calls the symbol, when that is not its name.
  std::optional<std::string_view> output_name;
  /// Where an expression symbol was made.
  source_position origin;
};

struct symbol {
  bool is_defined() const { return !section->is_undefined(); }
  bool is_common() const { return section->is_common(); }
  bool is_external() const { return flags.any(BSF_GLOBAL); }
  /// A weak-reference alias answers for what it names.
  bool is_weak() const;
  bool is_section_symbol() const { return flags.any(BSF_SECTION_SYM); }
  /// Stands for another symbol plus an offset.
  bool is_equated() const { return value.X_op == O_symbol; }
  /// Is an equate whose relocations must be made against the symbol that it names.
  bool is_equated_reloc() const {
    return is_equated() && ((sy_resolved && value.X_op_symbol) || !is_defined() || is_common());
  }
  /// Whether only the linker can know the value. With `strict`, that includes what another object may override.
  bool forces_reloc(bool strict) const {
    return !is_defined() || is_common() || flags.any(strict ? BSF_IFUNC | BSF_WEAK | BSF_GLOBAL : BSF_IFUNC);
  }
  /// The place of a label.
  frag_position position() const { return {frag, static_cast<uint64_t>(value.X_add_number)}; }

  void set_value(int64_t number) { set_value(expression::constant(number)); }
  void set_value(const expression &new_value) {
    value = new_value;
    sy_weakrefr = false;
  }
  void place(segment &new_section, frag_position position) {
    section = &new_section;
    frag = position.frag;
    set_value(static_cast<int64_t>(position.offset));
  }
  /// Marks whatever it is a weak-reference alias of, too.
  void mark_used();
  /// A weak symbol stays weak.
  void clear_external() {
    if (flags.none(BSF_WEAK)) flags = flags.without(BSF_GLOBAL) | BSF_LOCAL;
  }

  std::string_view name;
  /// A label's is its offset in `frag`; a common symbol's, its size.
  expression value;
  segment *section = nullptr;
  fragment *frag = nullptr;
  /// Its neighbours in the order of the object's symbol table.
  symbol *sy_next = nullptr, *sy_previous = nullptr;
  /// Its counterpart in the object, once it has been chosen for that.
  asymbol *bsym = nullptr;
  symbol_extras *extras = nullptr;
  symbol_flags flags;
  uint32_t st_size = 0;
  uint8_t st_other = 0;

  /// A local label that nothing has asked more of than its place. It is in no chain and cannot reach the object.
  bool sy_local_symbol : 1 = false;
  /// In the chain of symbols for the object.
  bool sy_chained : 1 = false;
  /// A superseded instance, or a copy, that earlier uses still refer to.
  bool sy_shadow : 1 = false;
  bool sy_resolved : 1 = false;
  bool sy_resolving : 1 = false;
  bool sy_used : 1 = false;
  bool sy_used_in_reloc : 1 = false;
  /// Each assignment makes a new instance.
  bool sy_volatile : 1 = false;
  /// Its expression is worked out afresh wherever it is used.
  bool sy_forward_ref : 1 = false;
  bool sy_mri_common : 1 = false;
  /// Is a weak-reference alias.
  bool sy_weakrefr : 1 = false;
  /// Has so far been named only by such aliases.
  bool sy_weakrefd : 1 = false;
  /// Declared by `.local`: its common storage is allocated in `.bss`.
  bool declared_local : 1 = false;
};

} // namespace sorna
