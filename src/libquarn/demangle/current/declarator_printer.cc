// The printing of functions, arrays, pointers and qualifiers, which wrap around one another.
#include "libquarn/demangle/current/printer.h"

#include "libquarn/demangle/scoped_value.h"

#include <array>

namespace demangling {
namespace {

bool is_pointer_or_reference(node type) {
  return is(type, DEMANGLE_COMPONENT_POINTER, DEMANGLE_COMPONENT_REFERENCE, DEMANGLE_COMPONENT_RVALUE_REFERENCE);
}

bool is_worded_modifier(node type) {
  return is_cv_qualifier(type) || is(type, DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL, DEMANGLE_COMPONENT_COMPLEX,
                                     DEMANGLE_COMPONENT_IMAGINARY, DEMANGLE_COMPONENT_PTRMEM_TYPE);
}

/// The entity that a local name stands for, which carries the qualifiers of a local class's member function.
node local_entity(node name) {
  if (!is(name, DEMANGLE_COMPONENT_LOCAL_NAME)) return nullptr;
  return is(name->right, DEMANGLE_COMPONENT_DEFAULT_ARG) ? name->right->left : name->right;
}

} // namespace

/// The name and its qualifiers are left pending, for the function type to place.
void d_print_info::print_typed_name(node dc) {
  const scoped_value no_modifiers(modifiers_, nullptr);
  std::array<d_print_mod, most_grouped_modifiers> group;
  size_t count = 0;
  const auto push = [&](node piece) {
    if (!piece || count == group.size()) return fail();
    group[count] = {piece, templates_, modifiers_};
    modifiers_ = &group[count++];
  };
  const auto push_qualifiers = [&](node name) {
    for (; is_function_qualifier(name) && !failed_; name = name->left) push(name);
    return name;
  };
  const node name = push_qualifiers(dc->left);
  const node entity = push_qualifiers(local_entity(name));
  push(name);

  {
    // The arguments of a function template, local or not, are in scope for its function type.
    const node instance = is(name, DEMANGLE_COMPONENT_TEMPLATE) ? name : entity;
    const scoped_value scope(templates_, is(instance, DEMANGLE_COMPONENT_TEMPLATE) ? scope_of(instance) : templates_);
    write(dc->right);
  }
  while (count-- > 0) {
    if (group[count].printed) continue;
    write(" ");
    print_modifier(group[count].mod);
  }
}

void d_print_info::print_modified(node modifier, node inner) {
  d_print_mod entry = {modifier, templates_, modifiers_};
  {
    const scoped_value pending(modifiers_, &entry);
    write(inner);
  }
  if (!entry.printed) print_modifier(modifier);
}

/// A qualifier can arrive twice, through a template argument or an array; it is written once.
void d_print_info::print_qualified(node dc) {
  for (const d_print_mod *entry = modifiers_; entry && budget_.spend(); entry = entry->next) {
    if (entry->printed) continue;
    if (!is_cv_qualifier(entry->mod)) break;
    if (entry->mod->type == dc->type) return write(dc->left);
  }
  print_modified(dc, dc->left);
}

/// A reference to a reference collapses: the result is an rvalue reference only if both are.
void d_print_info::print_reference(node dc) {
  const bool to_parameter = is(dc->left, DEMANGLE_COMPONENT_TEMPLATE_PARAM);
  const scoped_value scope(templates_, to_parameter ? scope_for_reference(dc) : templates_);
  const node referent = to_parameter ? argument_for(dc->left) : dc->left;
  if (!referent) return fail();
  if (is(referent, DEMANGLE_COMPONENT_REFERENCE, dc->type)) return print_modified(referent, referent->left);
  print_modified(dc, is(referent, DEMANGLE_COMPONENT_RVALUE_REFERENCE) ? referent->left : dc->left);
}

/// When a substitution brings a parameter back somewhere else, it still means what it meant where it was first met.
const d_print_info::d_print_template *d_print_info::scope_for_reference(node dc) {
  const auto [saved, is_new] = saved_scopes_.try_emplace(dc->left, templates_);
  if (is_new || saved->second == templates_) return templates_;
  for (const d_component_stack *frame = component_stack_->parent; frame && budget_.spend(); frame = frame->parent)
    if (frame->dc == dc || frame->dc == dc->left) return templates_;
  return saved->second;
}

void d_print_info::print_function(node dc) {
  // These two options concern the outermost function only.
  const bool postfix = options_.any(DEMANGLE_OPT_RET_POSTFIX);
  const bool drop = options_.any(DEMANGLE_OPT_RET_DROP);
  const scoped_value inner_options(options_, options_.without(DEMANGLE_OPT_RET_POSTFIX | DEMANGLE_OPT_RET_DROP));

  if (dc->left && !postfix && !drop) {
    // A return type that is a pointer to a function or array takes this whole function into its middle.
    d_print_mod entry = {dc, templates_, modifiers_};
    const scoped_value pending(modifiers_, &entry);
    write(dc->left);
    if (entry.printed) return;
    write(" ");
  }
  d_print_function_type(dc, modifiers_);
  if (dc->left && postfix) write(dc->left);
}

void d_print_info::print_array(node dc) {
  // The qualifiers of an array are those of its elements, so they move inside it.
  std::array<d_print_mod, most_grouped_modifiers> group = {{{dc, templates_, modifiers_}}};
  size_t count = 1;
  for (d_print_mod *entry = modifiers_; entry && is_cv_qualifier(entry->mod); entry = entry->next) {
    if (std::exchange(entry->printed, true)) continue;
    if (count == group.size()) return fail();
    group[count] = {entry->mod, entry->templates, &group[count - 1]};
    ++count;
  }
  {
    const scoped_value pending(modifiers_, &group[count - 1]);
    write(dc->right);
  }
  if (group.front().printed) return;
  while (count-- > 1) print_modifier(group[count].mod);
  d_print_array_type(dc, modifiers_);
}

void d_print_info::print_modifier(node modifier) {
  switch (modifier->type) {
  case DEMANGLE_COMPONENT_RESTRICT:
  case DEMANGLE_COMPONENT_RESTRICT_THIS: return write(" restrict");
  case DEMANGLE_COMPONENT_VOLATILE:
  case DEMANGLE_COMPONENT_VOLATILE_THIS: return write(" volatile");
  case DEMANGLE_COMPONENT_CONST:
  case DEMANGLE_COMPONENT_CONST_THIS: return write(" const");
  case DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL: return write(" ", modifier->right);
  case DEMANGLE_COMPONENT_POINTER: return write(java() ? "" : "*");
  case DEMANGLE_COMPONENT_REFERENCE_THIS: return write(" &");
  case DEMANGLE_COMPONENT_REFERENCE: return write("&");
  case DEMANGLE_COMPONENT_RVALUE_REFERENCE_THIS: return write(" &&");
  case DEMANGLE_COMPONENT_RVALUE_REFERENCE: return write("&&");
  // Written like the qualifiers, after the type: "double complex".
  case DEMANGLE_COMPONENT_COMPLEX: return write(" complex");
  case DEMANGLE_COMPONENT_IMAGINARY: return write(" imaginary");
  case DEMANGLE_COMPONENT_PTRMEM_TYPE: return write(last_char() == '(' ? "" : " ", modifier->left, "::*");
  case DEMANGLE_COMPONENT_TYPED_NAME: return write(modifier->left);
  case DEMANGLE_COMPONENT_VECTOR_TYPE: return write(" __vector(", modifier->left, ")");
  default: return write(modifier);
  }
}

/// Its qualifiers are pending on their own.
void d_print_info::print_pending_local_name(node name) {
  {
    const scoped_value no_modifiers(modifiers_, nullptr);
    write(name->left);
  }
  write(without_function_qualifiers(print_scope_separator(name->right)));
}

/// The qualifiers of a member function wait for the `suffix` pass, which follows the parameter list.
void d_print_info::d_print_mod_list(d_print_mod *mods, bool suffix) {
  const auto level = budget_.descend();
  for (; mods && !failed_; mods = mods->next) {
    if (!budget_.spend()) return fail();
    if (mods->printed || (!suffix && is_function_qualifier(mods->mod))) continue;
    mods->printed = true;
    const scoped_value scope(templates_, mods->templates);
    switch (mods->mod->type) {
    case DEMANGLE_COMPONENT_FUNCTION_TYPE: return d_print_function_type(mods->mod, mods->next);
    case DEMANGLE_COMPONENT_ARRAY_TYPE: return d_print_array_type(mods->mod, mods->next);
    case DEMANGLE_COMPONENT_LOCAL_NAME: return print_pending_local_name(mods->mod);
    default: print_modifier(mods->mod);
    }
  }
}

void d_print_info::d_print_function_type(node dc, d_print_mod *mods) {
  // A modifier that would otherwise bind to the return type needs parentheses.
  node binding = nullptr;
  for (const d_print_mod *entry = mods; entry && !entry->printed && !binding; entry = entry->next)
    if (is_pointer_or_reference(entry->mod) || is_worded_modifier(entry->mod)) binding = entry->mod;

  const scoped_value no_modifiers(modifiers_, nullptr);
  if (binding) {
    const bool apart = is_worded_modifier(binding) || (last_char() != '(' && last_char() != '*');
    write(apart && last_char() != ' ' ? " (" : "(");
  }
  d_print_mod_list(mods, false);
  write(binding ? ")(" : "(");
  if (dc->right) write(dc->right);
  write(")");
  d_print_mod_list(mods, true);
}

void d_print_info::d_print_array_type(node dc, d_print_mod *mods) {
  while (mods && mods->printed && budget_.spend()) mods = mods->next;
  if (!mods) {
    write(" ");
  } else if (is(mods->mod, DEMANGLE_COMPONENT_ARRAY_TYPE)) {
    d_print_mod_list(mods, false);
  } else {
    write(" (");
    d_print_mod_list(mods, false);
    write(") ");
  }
  write("[");
  if (dc->left) write(dc->left);
  write("]");
}

} // namespace demangling
