/*
 * Gives symbols their values and binding, through assignments, weak references and global marks.
 * An assignment finds or makes the symbol, reads the value, picks the instance that receives it,
 * and has `pseudo_set` choose a section by the kind of value. A volatile symbol is cloned when it
 * is defined again, so that earlier uses keep the old value. `fresh_instance` offers the same
 * succession to other kinds of definition, and `.weakref` uses it for its alias.
 */
#include "sorna/directives/symbols.h"

#include "sorna/assembly.h"
#include "sorna/directives/space.h"
#include "sorna/expr/parser.h"
#include "sorna/expr/resolution.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

// The second test covers symbols equated to something undefined, which `equate_to_symbol` puts in
// the undefined section.
bool has_definition(const symbol &target) { return target.is_defined() || target.is_equated(); }

/// Gives `target` a value that is relative to no fragment.
void equate(assembly &as, symbol &target, segment &section, const expression &value) {
  // A fragment without bytes only tells the listing where the symbol was defined.
  if (target.frag->storage || target.frag == &as.sections.predefined_address_frag)
    target.frag = &as.sections.zero_address_frag;
  target.section = &section;
  target.set_value(value);
}

void equate_to_symbol(assembly &as, symbol &target, const expression &value) {
  symbol &base = *value.X_add_symbol;
  if (target.sy_forward_ref || !base.is_defined()) {
    equate(as, target, as.sections.undefined_section, value);
  } else if (base.section->is_expression()) {
    equate(as, target, as.sections.expr_section, value);
  } else {
    if (base.is_common()) as_bad(as, "`%s' can't be equated to common symbol '%s'", target.name, base.name);
    // A base that has a place is copied, not referred to: with a base whose value is 16, `base+4`
    // gives the target the same section and the value 20, and a later redefinition of the base
    // doesn't reach it.
    target.place(*base.section, base.position());
    target.value.X_add_number = wrapping_add(target.value.X_add_number, value.X_add_number);
  }
  as.symbols.copy_symbol_attributes(target, base);
}

expression read_value(assembly &as, assignment_mode mode) {
  expression value = read_expression(as, as.in, mode == assign_forward ? expr_defer : expr_normal);
  if (value.X_op == O_absent || value.X_op == O_big) {
    as_bad(as, "%s",
           value.X_op == O_absent ? "missing expression"
           : value.is_bignum()    ? "bignum invalid"
                                  : "floating point number invalid");
    return expression::constant(0);
  }
  // A symbol that stands for an expression is worked out now, except for `.eqv`, which keeps the
  // expression for later.
  if (mode != assign_forward && value.X_op == O_symbol && value.X_add_symbol->section->is_expression())
    resolve_expression(as, value);
  return value;
}

void pseudo_set(assembly &as, symbol &target, const expression &value) {
  if (value.is_constant())
    equate(as, target, as.sections.absolute_section, value);
  else if (value.X_op == O_symbol)
    equate_to_symbol(as, target, value);
  else if (value.X_op != O_register)
    equate(as, target, as.sections.expr_section, value);
  else if (target.is_external())
    as_bad(as, "can't equate global symbol `%s' with register name", target.name);
  else
    equate(as, target, as.sections.reg_section, value);
}

symbol &find_or_make_assigned(assembly &as, std::string_view name) {
  if (symbol *known = as.symbols.symbol_find(name)) return as.symbols.local_symbol_convert(*known);
  symbol &made = as.symbols.local_symbol_convert(as.symbols.symbol_find_or_make(name));
  // This fragment marks where the symbol was made, and `equate` keeps it as long as it has no
  // bytes.
  if (as.options.listing.any(list_symbols)) made.frag = &as.sections.detached_frag();
  return made;
}

/// The instance of `named` that a new definition goes to.
symbol &instance_to_assign(assembly &as, symbol &named, assignment_mode mode) {
  if (!has_definition(named)) return named;
  // `.set` may redefine what `.set` defined; in other cases `can_be_redefined` decides. On refusal
  // the new value goes to a clone, so the first definition is left alone.
  if ((mode != assign_volatile || !named.sy_volatile) && !as.symbols.can_be_redefined(named)) {
    as_bad(as, "symbol `%s' is already defined", named.name);
    return as.symbols.symbol_clone(named, false);
  }
  // After `.set n, 1`, the value of `.set n, 2` goes to a clone that takes over the name, and uses
  // in between keep 1.
  return named.sy_volatile ? as.symbols.symbol_clone(named, true) : named;
}

/// Reads "NAME," and gives the name.
std::optional<std::string_view> read_name_and_comma(assembly &as) {
  const auto name = read_symbol_name(as);
  if (!name || accept_comma(as.in)) return name;
  refuse_statement(as, "expected comma after \"%s\"", *name);
  return std::nullopt;
}

void s_set(assembly &as, int mode) {
  const auto name = read_name_and_comma(as);
  if (!name) return;
  assign_symbol(as, *name, static_cast<assignment_mode>(mode));
  demand_empty_rest_of_line(as);
}

void s_lsym(assembly &as, int) {
  const auto name = read_name_and_comma(as);
  if (!name) return;
  const expression value = read_expression(as, as.in, expr_evaluate);
  if (!value.is_constant() && value.X_op != O_register) return refuse_statement(as, "bad expression");
  if (symbol &target = as.symbols.symbol_find_or_make(*name); target.is_defined())
    as_bad(as, "symbol `%s' is already defined", *name);
  else
    equate(as, target, value.is_constant() ? as.sections.absolute_section : as.sections.reg_section, value);
  demand_empty_rest_of_line(as);
}

/// The names from `alias` round to itself, if making it an alias of `target` would close a loop.
std::optional<std::string> weakref_loop(const symbol &alias, const symbol &target) {
  // Follows the chain of weak references from `target`. The walk ends because a link that would
  // close a loop is refused before it is made. With a => b in place, `.weakref b, a` gets from a
  // to b and reports b => a => b.
  const symbol *end = &target;
  while (end != &alias && end->sy_weakrefr) end = end->value.X_add_symbol;
  if (end != &alias) return std::nullopt;
  std::string names(alias.name);
  for (const symbol *link = &target; link != &alias; link = link->value.X_add_symbol)
    format_to(names, " => %s", link->name);
  return format("%s => %s", names, alias.name);
}

symbol &weakref_target(assembly &as, std::string_view name) {
  // A target that is known already keeps its binding; one made here starts out weak.
  if (symbol *known = as.symbols.symbol_find_noref(name)) return *known;
  symbol &made = as.symbols.symbol_find_or_make(name);
  as.symbols.set_weak(made);
  made.sy_weakrefd = true;
  return made;
}

void s_weakref(assembly &as, int) {
  const auto name = read_name_and_comma(as);
  if (!name) return;
  symbol *alias = fresh_instance(as, as.symbols.symbol_find_or_make(*name));
  if (!alias) return refuse_statement(as, "symbol `%s' is already defined", *name);
  const auto target_name = read_symbol_name(as);
  if (!target_name) return;

  symbol &target = weakref_target(as, *target_name);
  if (const auto loop = weakref_loop(*alias, target))
    return refuse_statement(as, "%s: would close weakref loop: %s", alias->name, *loop);
  equate(as, *alias, as.sections.undefined_section, expression::of(target));
  alias->sy_weakrefr = true;
  // Uses of the alias so far count as uses of the target too.
  if (alias->sy_used) target.mark_used();
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op rows[] = {
    {"set", s_set, assign_volatile},
    {"equ", s_set, assign_volatile},
    {"equiv", s_set, assign_once},
    {"eqv", s_set, assign_forward},
    {"lsym", s_lsym},
    {"weakref", s_weakref},
    {"globl", s_globl},
    {"xdef", s_globl},
};

} // namespace

pseudo_table symbol_directives() { return rows; }

void assign_symbol(assembly &as, std::string_view name, assignment_mode mode) {
  if (name == ".") return do_org(as, get_known_segmented_expression(as), 0);

  // The value is read first, so that the name in it means the old instance.
  symbol &named = find_or_make_assigned(as, name);
  const expression value = read_value(as, mode);
  // `.set n, n+4` would otherwise equate n to itself. Instead 4 is added to the value that the
  // target already has, so 8 becomes 12.
  const bool moves_itself = value.X_op == O_symbol && value.X_add_symbol == &named && has_definition(named);
  symbol &target = instance_to_assign(as, named, mode);
  if (target.is_section_symbol()) return as_bad(as, "attempt to set value of section symbol");

  target.sy_volatile |= mode == assign_volatile;
  // Has to come before the value is set, as `equate_to_symbol` tests the forward mark to keep the
  // expression as it is.
  if (mode == assign_forward) as.symbols.set_forward_ref(target);
  if (moves_itself)
    target.value.X_add_number = wrapping_add(target.value.X_add_number, value.X_add_number);
  else
    pseudo_set(as, target, value);
}

// Gives null when the symbol is defined and not volatile, which the caller has to report. A
// volatile one gets a successor that is put back to undefined and not volatile, ready for its new
// definition.
symbol *fresh_instance(assembly &as, symbol &named) {
  if (!has_definition(named)) return &as.symbols.local_symbol_convert(named);
  if (!named.sy_volatile) return nullptr;
  symbol &successor = as.symbols.symbol_clone(named, true);
  successor.place(as.sections.undefined_section, as.symbols.fixed_value());
  successor.sy_volatile = false;
  return &successor;
}

void s_globl(assembly &as, int) {
  // A comma at the end of the list is accepted, and names before a bad one stay external.
  do {
    const auto name = read_symbol_name(as);
    if (!name) return;
    as.symbols.set_external(as.symbols.symbol_find_or_make(*name));
  } while (accept_comma(as.in) && !as.in.at_end_of_statement());
  demand_empty_rest_of_line(as);
}

} // namespace sorna
