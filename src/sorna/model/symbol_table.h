// All the symbols of a run: found by name, and chained in the order in which the object lists them.
#pragma once

#include "libquarn/objalloc.h"
#include "sorna/model/name_table.h"
#include "sorna/model/symbol.h"

namespace sorna {

class assembly;

/// Whether a name is one that compilers give to labels which the object need not list.
constexpr bool is_local_label_name(std::string_view name) {
  return name.starts_with(".L") || name.starts_with("..") || name.starts_with("_.L_");
}

class symbol_table {
public:
  explicit symbol_table(assembly &as);

  /// Makes room for `count` names.
  void reserve(size_t count) { names_.reserve(count); }

  /// Null when there is none. Looking a symbol up counts as a direct reference to it.
  symbol *symbol_find(std::string_view name);
  symbol *symbol_find_noref(std::string_view name) const { return names_.find(name); }
  /// A new one is undefined.
  symbol &symbol_find_or_make(std::string_view name);
  /// Lets `entry` be found by its name, in place of any other symbol.
  void symbol_table_insert(symbol &entry) { names_.jam(entry); }

  /// A symbol that is neither chained nor found by name. The name is copied.
  symbol &symbol_create(std::string_view name, segment &section, frag_position position);
  /// A local label, which is neither chained nor found by name.
  symbol &local_symbol_make(std::string_view name, segment &section, frag_position position);
  /// These are chained, but not found by name.
  symbol &symbol_new(std::string_view name, segment &section, frag_position position);
  /// The same for a name that lives as long as the run, which is not copied.
  symbol &symbol_new_lasting(std::string_view name, segment &section, frag_position position);
  symbol &symbol_make(std::string_view name);
  symbol &symbol_temp_new(segment &section, frag_position position);
  symbol &symbol_temp_new_now();
  /// Undefined until `symbol_set_value_now`.
  symbol &symbol_temp_make();
  /// A value that is relative to no fragment.
  frag_position fixed_value(uint64_t value = 0) const;

  /// Defines a label at the current location, and gives the symbol that carries the definition.
  symbol &colon(std::string_view name);
  void symbol_set_value_now(symbol &label);

  /// Lets a local label take part in everything that other symbols do, and gives it its place in the chain.
  symbol &local_symbol_convert(symbol &label) {
    if (label.sy_local_symbol) convert(label);
    return label;
  }

  /// With `replace`, the copy takes over the name and the place in the chain; otherwise it is the copy that has
  /// neither.
  symbol &symbol_clone(symbol &original, bool replace);
  /// What a use of `used` means here and now: forward references are bound, everything else stays as it is.
  symbol &symbol_clone_if_forward_ref(symbol &used) { return has_forward_refs_ ? bind_references(used) : used; }

  void set_external(symbol &target);
  void set_weak(symbol &target);
  void set_thread_local(symbol &target);
  void set_forward_ref(symbol &target);
  void mark_used_in_reloc(symbol &target) { local_symbol_convert(target).sy_used_in_reloc = true; }
  /// Passes on the type, the size and all of `st_other` but the visibility.
  void copy_symbol_attributes(symbol &to, symbol &from);
  symbol_extras &extras_of(symbol &target);

  /// Whether the object can do without it.
  bool is_local(const symbol &target) const;
  bool can_be_redefined(const symbol &target) const;

  /// The start of the chain. A symbol that is taken out keeps its `sy_next`, so a walk can go on from it.
  symbol *symbol_rootP() const { return first_; }
  void symbol_remove(symbol &target);
  void move_to_front(symbol &target);

  /// Every local label that was made, converted or not.
  const std::vector<symbol *> &local_symbols() const { return local_symbols_; }
  const std::vector<symbol *> &shadows() const { return shadows_; }
  size_t local_symbol_conversion_count() const { return conversion_count_; }

  /// Stands for "." until an operand binds it to a location.
  symbol dot_symbol;
  /// Addresses are final: values are stored as they are worked out, and their faults reported.
  bool finalize_syms = false;

private:
  class reference_binder;

  symbol &bind_references(symbol &used);
  symbol &make_named(std::string_view name, segment &section, frag_position position);
  void convert(symbol &label);
  void link(symbol &target, symbol *previous, symbol *next);
  symbol &redefine_label(symbol &label);
  void define_over_common(symbol &label);
  bool is_here(const symbol &label) const;

  assembly &as_;
  /// The records and their names lie together, so that walks over them run through memory in order.
  objalloc records_;
  name_table<symbol> names_;
  symbol *first_ = nullptr, *last_ = nullptr;
  std::vector<symbol *> local_symbols_;
  std::vector<symbol *> shadows_;
  size_t conversion_count_ = 0;
  bool has_forward_refs_ = false;
};

} // namespace sorna
