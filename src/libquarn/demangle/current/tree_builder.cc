/*
 * Fills component nodes that the caller owns, so that a tree can be built by hand and not only by
 * parsing. Each entry checks its arguments for the kind of node asked for and passes the verdict
 * to one helper, which overwrites the target only if it is favourable. A false result therefore
 * means that the target is unchanged. Operands are kept as pointers and must live as long as the
 * tree is used, while operators and built-in types point into the constant tables.
 */
#include "libquarn/demangle/current/tree_builder.h"

namespace {

// Either operand may still be null, as neither is tested: an argument list, for one, ends with a
// cell whose right operand is null.
bool takes_two_operands(demangle_component_type type) {
  switch (type) {
  case DEMANGLE_COMPONENT_QUAL_NAME:
  case DEMANGLE_COMPONENT_LOCAL_NAME:
  case DEMANGLE_COMPONENT_TYPED_NAME:
  case DEMANGLE_COMPONENT_TEMPLATE:
  case DEMANGLE_COMPONENT_CONSTRUCTION_VTABLE:
  case DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL:
  case DEMANGLE_COMPONENT_FUNCTION_TYPE:
  case DEMANGLE_COMPONENT_ARRAY_TYPE:
  case DEMANGLE_COMPONENT_PTRMEM_TYPE:
  case DEMANGLE_COMPONENT_ARGLIST:
  case DEMANGLE_COMPONENT_TEMPLATE_ARGLIST:
  case DEMANGLE_COMPONENT_UNARY:
  case DEMANGLE_COMPONENT_BINARY:
  case DEMANGLE_COMPONENT_BINARY_ARGS:
  case DEMANGLE_COMPONENT_TRINARY:
  case DEMANGLE_COMPONENT_TRINARY_ARG1:
  case DEMANGLE_COMPONENT_TRINARY_ARG2:
  case DEMANGLE_COMPONENT_LITERAL:
  case DEMANGLE_COMPONENT_LITERAL_NEG: return true;
  default: return false;
  }
}

// For these a right operand is an error, but a missing left one is not noticed here. The printer
// fails when it meets a null operand that it has to write.
bool takes_one_operand(demangle_component_type type) {
  switch (type) {
  case DEMANGLE_COMPONENT_VTABLE:
  case DEMANGLE_COMPONENT_VTT:
  case DEMANGLE_COMPONENT_TYPEINFO:
  case DEMANGLE_COMPONENT_TYPEINFO_NAME:
  case DEMANGLE_COMPONENT_TYPEINFO_FN:
  case DEMANGLE_COMPONENT_THUNK:
  case DEMANGLE_COMPONENT_VIRTUAL_THUNK:
  case DEMANGLE_COMPONENT_COVARIANT_THUNK:
  case DEMANGLE_COMPONENT_JAVA_CLASS:
  case DEMANGLE_COMPONENT_GUARD:
  case DEMANGLE_COMPONENT_REFTEMP:
  case DEMANGLE_COMPONENT_RESTRICT:
  case DEMANGLE_COMPONENT_VOLATILE:
  case DEMANGLE_COMPONENT_CONST:
  case DEMANGLE_COMPONENT_RESTRICT_THIS:
  case DEMANGLE_COMPONENT_VOLATILE_THIS:
  case DEMANGLE_COMPONENT_CONST_THIS:
  case DEMANGLE_COMPONENT_POINTER:
  case DEMANGLE_COMPONENT_REFERENCE:
  case DEMANGLE_COMPONENT_COMPLEX:
  case DEMANGLE_COMPONENT_IMAGINARY:
  case DEMANGLE_COMPONENT_VENDOR_TYPE:
  case DEMANGLE_COMPONENT_CAST: return true;
  default: return false;
  }
}

// The whole node is replaced, so nothing from an earlier use of the target remains.
bool fill_if(bool acceptable, demangle_component &target, const demangle_component &value) {
  if (acceptable) target = value;
  return acceptable;
}

} // namespace

// An empty name is refused, just as the parser refuses one in make_text.
bool cplus_demangle_fill_name(demangle_component &target, std::string_view text) {
  return fill_if(!text.empty(), target, {.type = DEMANGLE_COMPONENT_NAME, .payload = text});
}

bool cplus_demangle_fill_extended_operator(demangle_component &target, int args, const demangle_component *name) {
  // Zero operands are allowed, a negative count is not.
  return fill_if(name && args >= 0, target,
                 {.type = DEMANGLE_COMPONENT_EXTENDED_OPERATOR, .left = name, .payload = int64_t{args}});
}

bool cplus_demangle_fill_ctor(demangle_component &target, ostrel_v3_ctor_kinds kind, const demangle_component *name) {
  // The test by range relies on the enumerators being consecutive, with these two as the first and
  // the last. The kind is stored, though the printer writes all constructors alike.
  const bool known = kind >= ostrel_v3_complete_object_ctor && kind <= ostrel_v3_object_ctor_group;
  return fill_if(name && known, target, {.type = DEMANGLE_COMPONENT_CTOR, .left = name, .payload = int64_t{kind}});
}

bool cplus_demangle_fill_dtor(demangle_component &target, ostrel_v3_dtor_kinds kind, const demangle_component *name) {
  // The deleting destructor is the lowest kind here, so the range starts with it.
  const bool known = kind >= ostrel_v3_deleting_dtor && kind <= ostrel_v3_object_dtor_group;
  return fill_if(name && known, target, {.type = DEMANGLE_COMPONENT_DTOR, .left = name, .payload = int64_t{kind}});
}

bool cplus_demangle_fill_component(demangle_component &target, demangle_component_type type,
                                   const demangle_component *left, const demangle_component *right) {
  // Kinds in neither list are refused. A name or an operator, for example, needs a payload, which
  // this entry cannot supply, and has an entry of its own.
  return fill_if(takes_two_operands(type) || (takes_one_operand(type) && !right), target, {type, left, right});
}

bool cplus_demangle_fill_builtin_type(demangle_component &target, std::string_view name) {
  // The search is by C++ name, so "bool" is found and "boolean" is not. An empty name matches the
  // placeholder row for k, and the test for emptiness then turns it down.
  for (const demangle_builtin_type_info &row : cplus_demangle_builtin_types)
    if (row.name == name)
      return fill_if(!name.empty(), target, {.type = DEMANGLE_COMPONENT_BUILTIN_TYPE, .payload = &row});
  return false;
}

bool cplus_demangle_fill_operator(demangle_component &target, std::string_view name, int args) {
  // Name and count must both match: "-" with 2 gives the row "mi", with 1 the row "ng". Where two
  // rows agree in both, as "st" and "sz" do for "sizeof ", the first one is taken.
  for (const demangle_operator_info &row : cplus_demangle_operators)
    if (fill_if(row.name == name && row.args == args, target, {.type = DEMANGLE_COMPONENT_OPERATOR, .payload = &row}))
      return true;
  return false;
}
