// Writes a component tree as C++ or Java source text.
#pragma once

#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/current/component.h"
#include "libquarn/demangle/demangle.h"

#include <forward_list>
#include <string>
#include <unordered_map>

namespace demangling {

/// The state of one printing. The tree may be a caller's, so any operand may be null or of an unexpected kind.
///
/// A declarator is written inside out: in "int (*f())[3]" the name and the pointer stand in the middle of the array
/// type. On the way down each such piece is therefore pushed as a pending modifier. A function or array type further
/// down prints the pending pieces in its middle; what nobody took is printed on the way back up.
class d_print_info {
public:
  d_print_info(demangle_options options, budget &allowance) : options_(options), budget_(allowance) {}

  /// Call it once. `estimate` is the expected length of the text.
  std::optional<std::string> print(node root, size_t estimate);

private:
  /// The templates whose arguments are in scope, innermost first.
  struct d_print_template {
    node template_decl;
    const d_print_template *next;
  };

  /// The pending modifiers, innermost first. Each lives in the frame of the call that pushed it.
  struct d_print_mod {
    node mod = nullptr;
    const d_print_template *templates = nullptr; ///< What was in scope when it was pushed.
    d_print_mod *next = nullptr;
    bool printed = false;
  };

  /// The nodes being printed, innermost first.
  struct d_component_stack {
    node dc;
    const d_component_stack *parent;
  };

  /// A name or an array with all the qualifiers that can apply to it.
  static constexpr size_t most_grouped_modifiers = 4;

  // printer.cc
  void fail() { failed_ = true; }
  bool java() const { return options_.any(DEMANGLE_OPT_JAVA); }
  char last_char() const { return out_.empty() ? '\0' : out_.back(); }
  void put(std::string_view text);
  void put(int64_t number);
  void put(node component);
  /// Appends texts, numbers and components in turn.
  template <class... Pieces> void write(const Pieces &...pieces) { (put(pieces), ...); }
  void d_print_comp_inner(node dc);
  void print_name(std::string_view name);
  node print_scope_separator(node member);
  void print_template(node dc);
  void print_template_arguments(node arguments);
  void print_template_param(node dc);
  void print_list(node list);
  void print_pack_expansion(node dc);
  void print_operator(const demangle_operator_info &op);
  void print_fixed_type(node dc);
  void d_print_cast(node dc);
  const d_print_template *scope_of(node template_decl);
  node list_item(node list, int64_t index);
  node d_lookup_template_argument(node parameter);
  node argument_for(node parameter);
  node d_find_pack(node pattern);

  // declarator_printer.cc
  void print_typed_name(node dc);
  void print_modified(node modifier, node inner);
  void print_qualified(node dc);
  void print_reference(node dc);
  const d_print_template *scope_for_reference(node dc);
  void print_function(node dc);
  void print_array(node dc);
  void print_modifier(node modifier);
  void print_pending_local_name(node name);
  void d_print_mod_list(d_print_mod *mods, bool suffix);
  void d_print_function_type(node dc, d_print_mod *mods);
  void d_print_array_type(node dc, d_print_mod *mods);

  // expression_printer.cc
  void print_expression(node dc);
  void print_unary(node op, node operand);
  void print_binary(node op, node left, node right);
  void print_trinary(node op, node first, node second, node third);
  void print_literal(node dc);
  void d_print_expr_op(node op);
  void d_print_subexpr(node dc);

  demangle_options options_;
  budget &budget_;
  std::string out_;
  bool failed_ = false;

  const d_print_template *templates_ = nullptr;
  d_print_mod *modifiers_ = nullptr;
  const d_component_stack *component_stack_ = nullptr;
  /// The innermost template being printed, which a conversion operator's type refers to.
  node current_template_ = nullptr;
  int64_t pack_index_ = 0;

  /// Scopes last as long as the printing, so that one can be returned to.
  std::forward_list<d_print_template> scopes_;
  /// For a template parameter under a reference, the scope in which it was first met.
  std::unordered_map<node, const d_print_template *> saved_scopes_;
};

} // namespace demangling
