/*
 * Creates symbols, hands them out by name and keeps the doubly linked chain that runs from
 * `first_` to `last_`. A local label starts as a record outside the chain, and operations that
 * need more of it call `local_symbol_convert` first. Defining a name again may place the symbol,
 * clone it or report an error, so callers must go on with the symbol returned. Binding an
 * expression clones the nodes that depend on the place of use.
 */
#include "sorna/model/symbol_table.h"

#include "formats/elf/constants.h"
#include "sorna/assembly.h"
#include "sorna/debug/line_table.h"
#include "sorna/expr/operators.h"

#include <map>

namespace sorna {
namespace {

/// A name that only weak references have used is weak; the first direct use ends that.
void note_direct_reference(symbol &target) {
  // Clearing the mark makes this happen once: a weakness set later with `set_weak` survives
  // further lookups.
  if (!target.sy_weakrefd) return;
  target.sy_weakrefd = false;
  if (target.flags.any(BSF_WEAK)) target.flags = target.flags.without(BSF_WEAK) | BSF_LOCAL;
}

} // namespace

symbol_table::symbol_table(assembly &as) : as_(as), names_(256) {
  dot_symbol.name = ".";
  dot_symbol.place(as.sections.absolute_section, fixed_value());
  dot_symbol.sy_forward_ref = true;
}

frag_position symbol_table::fixed_value(uint64_t value) const { return {&as_.sections.zero_address_frag, value}; }

symbol *symbol_table::symbol_find(std::string_view name) {
  symbol *found = names_.find(name);
  if (found) note_direct_reference(*found);
  return found;
}

symbol &symbol_table::symbol_find_or_make(std::string_view name) {
  symbol &found = names_.find_or_insert(
      name, [&]() -> symbol & { return make_named(name, as_.sections.undefined_section, fixed_value()); });
  note_direct_reference(found);
  return found;
}

symbol &symbol_table::symbol_create(std::string_view name, segment &section, frag_position position) {
  symbol &created = *records_.make<symbol>();
  // Compared by address, not by text: temporaries share the one constant, while any other name is
  // copied.
  created.name = name.data() == temporary_name.data() ? name : records_.copy(name);
  created.place(section, position);
  return created;
}

symbol &symbol_table::symbol_new(std::string_view name, segment &section, frag_position position) {
  symbol &created = symbol_create(name, section, position);
  link(created, last_, nullptr);
  return created;
}

symbol &symbol_table::symbol_new_lasting(std::string_view name, segment &section, frag_position position) {
  symbol &created = *records_.make<symbol>();
  created.name = name;
  created.place(section, position);
  link(created, last_, nullptr);
  return created;
}

symbol &symbol_table::symbol_make(std::string_view name) {
  return symbol_new(name, as_.sections.undefined_section, fixed_value());
}

symbol &symbol_table::symbol_temp_new(segment &section, frag_position position) {
  return symbol_new(temporary_name, section, position);
}

symbol &symbol_table::symbol_temp_new_now() { return symbol_temp_new(as_.sections.now_seg(), as_.sections.here()); }

symbol &symbol_table::symbol_temp_make() { return symbol_make(temporary_name); }

symbol &symbol_table::make_named(std::string_view name, segment &section, frag_position position) {
  // `.L5` becomes an unchained record and `main` a chained symbol; with `flag_keep_locals` both
  // are chained at once.
  if (as_.options.flag_keep_locals || !is_local_label_name(name)) return symbol_new(name, section, position);
  return local_symbol_make(name, section, position);
}

symbol &symbol_table::local_symbol_make(std::string_view name, segment &section, frag_position position) {
  symbol &label = symbol_create(name, section, position);
  label.sy_local_symbol = true;
  local_symbols_.push_back(&label);
  return label;
}

// The test in `local_symbol_convert` keeps a label from being linked twice. Its place in the chain
// reflects when it was converted, not when it was made.
void symbol_table::convert(symbol &label) {
  ++conversion_count_;
  label.sy_local_symbol = false;
  label.sy_used = true;
  link(label, last_, nullptr);
}

// ---- Labels.

void symbol_table::symbol_set_value_now(symbol &label) { label.place(as_.sections.now_seg(), as_.sections.here()); }

symbol &symbol_table::colon(std::string_view name) {
  if (!is_local_label_name(name)) as_.labels.dollar_label_clear();
  symbol &label = redefine_label(symbol_find_or_make(name));

  if (symbol *block = as_.sections.mri_common_symbol) {
    // Inside an MRI common block the label becomes the block plus an offset, such as block+8 when
    // the block's `X_add_number` is 8. `place` overwrites `value`, so the expression is stored
    // after it.
    local_symbol_convert(label).place(as_.sections.expr_section, fixed_value());
    label.value = expression::of(*block, block->value.X_add_number);
    label.sy_mri_common = true;
  }
  as_.lines->dwarf2_emit_label(label);
  return label;
}

bool symbol_table::is_here(const symbol &label) const {
  // Only a constant value makes `position` meaningful: in an equate, `X_add_number` is an addend,
  // not an offset.
  return label.section == &as_.sections.now_seg() && label.value.is_constant() &&
         label.position() == as_.sections.here();
}

symbol &symbol_table::redefine_label(symbol &label) {
  label.sy_weakrefr = false;
  // Earlier uses keep the old instance. The successor is no longer volatile, so defining it again
  // elsewhere is an error.
  if (label.sy_volatile) {
    symbol &successor = symbol_clone(label, true);
    successor.sy_volatile = false;
    symbol_set_value_now(successor);
    return successor;
  }

  if (label.is_common() && label.value.X_add_number != 0) {
    define_over_common(label);
  } else if (label.is_common() || (!label.is_defined() && !label.is_equated())) {
    symbol_set_value_now(label);
  } else if (!is_here(label)) {
    // Defining a label again at the same place is accepted silently. Elsewhere, the first
    // definition keeps the name and the caller gets a shadow copy placed here. A local label is
    // returned unchanged, because cloning would convert it.
    as_bad(as_, "symbol `%s' is already defined", label.name);
    if (label.sy_local_symbol) return label;
    symbol &stand_in = symbol_clone(label, false);
    symbol_set_value_now(stand_in);
    return stand_in;
  }
  return label;
}

/// A label in `.data` gives a common symbol its initial value; one in `.bss` can only enlarge it.
void symbol_table::define_over_common(symbol &label) {
  const section_table &sections = as_.sections;
  const int64_t size = label.value.X_add_number;
  // In `.data` the symbol stops being common and becomes a label here. In `.bss` it stays common:
  // size 16 with `frag_now_fix()` at 24 gives 24, and at 8 stays 16.
  if (label.is_external() && &sections.now_seg() == &sections.data_section())
    symbol_set_value_now(label);
  else if (label.is_external() && &sections.now_seg() == &sections.bss_section())
    label.set_value(std::max(size, static_cast<int64_t>(sections.frag_now_fix())));
  else
    as_bad(as_, "symbol `%s' is already defined as \"%s\"/%ld", label.name, label.section->name, size);
}

// ---- Copies.

symbol &symbol_table::symbol_clone(symbol &original, bool replace) {
  // The original is converted before it is copied, so neither is a bare local label afterwards.
  // The copy also inherits the neighbour pointers, hence the reset of `sy_chained`.
  symbol &copy = *records_.make<symbol>(local_symbol_convert(original));
  copy.flags.clear(BSF_SECTION_SYM);
  copy.sy_chained = false;
  if (original.extras) copy.extras = as_.notes.make<symbol_extras>(*original.extras);
  if (replace) {
    if (original.sy_chained) {
      // Linking before removing turns A, original, B into A, copy, B. The original's `sy_next` now
      // points at the copy, so a walk standing on the original still goes on.
      link(copy, &original, original.sy_next);
      symbol_remove(original);
    }
    names_.jam(copy);
  }

  symbol &shadow = replace ? original : copy;
  shadow.clear_external();
  shadow.sy_shadow = true;
  shadows_.push_back(&shadow);
  return copy;
}

/// Copies as much of a symbol's expression as depends on where it is used.
class symbol_table::reference_binder {
public:
  explicit reference_binder(symbol_table &table) : table_(table) {}

  symbol *bind(symbol *used, bool is_forward) {
    if (used == &table_.dot_symbol) return &table_.symbol_temp_new_now();
    // A symbol already being resolved is returned as it is, which ends the recursion on a circular
    // definition.
    if (!used || used->sy_resolving || !(used->sy_forward_ref || used->section->is_expression())) return used;
    is_forward |= used->sy_forward_ref;
    // The key includes `is_forward` because the same node can bind differently below a forward
    // reference. The entry starts as `used`, the answer if nothing changes, and stays valid while
    // the recursion inserts others into the `std::map`.
    const auto [entry, is_new] = bound_.try_emplace({used, is_forward}, used);
    if (!is_new) return entry->second;
    if (depth_ == max_expression_depth) {
      as_bad(table_.as_, "expression is nested too deeply");
      return used;
    }

    expression value = used->value;
    used->sy_resolving = true;
    ++depth_;
    for (symbol **operand : {&value.X_add_symbol, &value.X_op_symbol}) {
      // Below a forward reference, a volatile operand means the instance that now has the name,
      // not the one stored in the expression.
      if (is_forward && *operand && (*operand)->sy_volatile) *operand = table_.symbol_find((*operand)->name);
      *operand = bind(*operand, is_forward);
    }
    --depth_;
    // Must come before the clone, which would otherwise copy the flag and look as if it were still
    // being resolved.
    used->sy_resolving = false;

    if (used->sy_forward_ref || value.X_add_symbol != used->value.X_add_symbol ||
        value.X_op_symbol != used->value.X_op_symbol) {
      entry->second = &table_.symbol_clone(*used, false);
      entry->second->value = value;
      // What has been bound stays bound, also inside the value of another symbol.
      entry->second->sy_forward_ref = false;
    }
    return entry->second;
  }

private:
  symbol_table &table_;
  /// An operand that is shared stays shared.
  std::map<std::pair<symbol *, bool>, symbol *> bound_;
  int depth_ = 0;
};

symbol &symbol_table::bind_references(symbol &used) { return *reference_binder(*this).bind(&used, false); }

// ---- Attributes.

void symbol_table::set_external(symbol &target) {
  if (local_symbol_convert(target).flags.any(BSF_WEAK)) return;
  if (target.is_section_symbol())
    as_warn(as_, "section symbols are already global");
  else if (target.section->is_register())
    as_bad(as_, "can't make register symbol `%s' global", target.name);
  else
    target.flags = target.flags.without(BSF_LOCAL) | BSF_GLOBAL;
}

void symbol_table::set_weak(symbol &target) {
  local_symbol_convert(target).flags = target.flags.without(BSF_GLOBAL | BSF_LOCAL) | BSF_WEAK;
}

void symbol_table::set_thread_local(symbol &target) {
  if (local_symbol_convert(target).is_common() && target.flags.any(BSF_THREAD_LOCAL)) return;
  target.flags.set(BSF_THREAD_LOCAL);
  if (target.flags.any(BSF_FUNCTION))
    as_bad(as_, "Accessing function `%s' as thread-local object", target.name);
  else if (target.is_defined() && !target.section->has(SEC_THREAD_LOCAL))
    as_bad(as_, "Accessing `%s' as thread-local object", target.name);
}

void symbol_table::set_forward_ref(symbol &target) {
  local_symbol_convert(target).sy_forward_ref = true;
  has_forward_refs_ = true;
}

void symbol_table::copy_symbol_attributes(symbol &to, symbol &from) {
  local_symbol_convert(to);
  local_symbol_convert(from);
  to.flags |= from.flags & (BSF_FUNCTION | BSF_OBJECT | BSF_IFUNC);
  to.st_size = from.st_size;
  // ELF visibility is the low two bits: 0x02 in `to` and 0x61 in `from` give 0x62.
  to.st_other = (to.st_other & STV_MASK) | (from.st_other & ~STV_MASK);
  if (from.extras || to.extras) extras_of(to).pending_size = extras_of(from).pending_size;
}

symbol_extras &symbol_table::extras_of(symbol &target) {
  if (!target.extras) target.extras = as_.notes.make<symbol_extras>();
  return *target.extras;
}

bool symbol_table::is_local(const symbol &target) const {
  const assembler_options &options = as_.options;
  if (target.sy_local_symbol || target.section->is_register()) return true;
  if (options.flag_strip_local_absolute && target.section->is_absolute() && target.flags.none(BSF_GLOBAL | BSF_FILE))
    return true;
  // Tested before `flag_keep_locals`, so temporaries such as `L0\001` count as local even when
  // local labels are kept.
  if (std::ranges::any_of(target.name, [](char c) { return c == '\001' || c == '\002'; })) return true;
  if (options.flag_keep_locals) return false;
  if (options.flag_mri && target.name.starts_with("??")) return true;
  return target.flags.none(BSF_GLOBAL | BSF_WEAK | BSF_SECTION_SYM | BSF_FILE) && is_local_label_name(target.name);
}

bool symbol_table::can_be_redefined(const symbol &target) const {
  return target.section->is_register() || target.frag == &as_.sections.predefined_address_frag;
}

// ---- The chain.

void symbol_table::link(symbol &target, symbol *previous, symbol *next) {
  // A null neighbour means an end of the chain, so `first_` or `last_` is updated instead. The
  // target must not be chained already.
  target.sy_previous = previous;
  target.sy_next = next;
  (previous ? previous->sy_next : first_) = &target;
  (next ? next->sy_previous : last_) = &target;
  target.sy_chained = true;
}

// Only for a chained symbol: one with both neighbours null sets `first_` and `last_` to null,
// which empties the chain.
void symbol_table::symbol_remove(symbol &target) {
  (target.sy_previous ? target.sy_previous->sy_next : first_) = target.sy_next;
  (target.sy_next ? target.sy_next->sy_previous : last_) = target.sy_previous;
  target.sy_chained = false;
}

void symbol_table::move_to_front(symbol &target) {
  // Removal comes first because it may change `first_`, which `link` must not receive while it is
  // still the target itself.
  symbol_remove(target);
  link(target, nullptr, first_);
}

} // namespace sorna
