// Turns the parameters in a name of the current C++ ABI into types.
#include "corvel/debuginfo/model/failure.h"
#include "corvel/debuginfo/stabs/method_arguments.h"
#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/current/current_abi.h"

namespace corvel {
namespace {

using demangling::node;

constexpr demangle_options options = DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI;

// A builtin is matched by its exact spelling, and a name without a row here ends the reading. The
// last value marks an unsigned type.
constexpr debug_basic_type builtin_types[] = {
    {"signed char", DEBUG_KIND_INT, 1},
    {"bool", DEBUG_KIND_BOOL, 1},
    {"char", DEBUG_KIND_INT, 1},
    {"double", DEBUG_KIND_FLOAT, 8},
    {"long double", DEBUG_KIND_FLOAT, 8},
    {"float", DEBUG_KIND_FLOAT, 4},
    {"__float128", DEBUG_KIND_FLOAT, 16},
    {"unsigned char", DEBUG_KIND_INT, 1, true},
    {"int", DEBUG_KIND_INT, 4},
    {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"long", DEBUG_KIND_INT, 4},
    {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"__int128", DEBUG_KIND_INT, 16},
    {"unsigned __int128", DEBUG_KIND_INT, 16, true},
    {"short", DEBUG_KIND_INT, 2},
    {"unsigned short", DEBUG_KIND_INT, 2, true},
    {"void", DEBUG_KIND_VOID},
    {"wchar_t", DEBUG_KIND_INT, 4, true},
    {"long long", DEBUG_KIND_INT, 8},
    {"unsigned long long", DEBUG_KIND_INT, 8, true},
};

bool is_ellipsis(node component) {
  return demangling::is(component, DEMANGLE_COMPONENT_BUILTIN_TYPE) && component->builtin().name == "...";
}

// Walks the demangler's tree and builds the matching types in the model from the innermost
// outwards. One budget, sized by the length of the name, is shared by the nested calls.
class parameter_converter {
public:
  parameter_converter(stab_type_table &table, std::string_view physname)
      : table_(table), model_(table.model), physname_(physname), budget_(physname.size()) {}

  debug_arguments stab_demangle_v3_arglist(node list) {
    debug_arguments arguments;
    // The list is a chain: left holds one parameter and right leads to the rest, so (int, char) is
    // two nodes. A node without a parameter ends it, which leaves the list of types empty when it
    // comes first.
    for (; list; list = list->right) {
      if (list->type != DEMANGLE_COMPONENT_ARGLIST) debug_fail("Unexpected type in v3 arglist demangling");
      if (!list->left) break;
      if (is_ellipsis(list->left))
        arguments.varargs = true;
      else
        arguments.types.push_back(stab_demangle_v3_arg(list->left));
    }
    return arguments;
  }

private:
  /// `context` is the class that a name is qualified with.
  debug_type stab_demangle_v3_arg(node component, debug_type context = nullptr) {
    // The level is held until this call returns, so nesting beyond the budget ends in a failure. A
    // missing child fails here too, which is why the cases below pass left on without checking it.
    const auto level = budget_.descend();
    if (!level || !component) stab_bad_demangle(physname_);
    const node left = component->left;
    switch (component->type) {
    case DEMANGLE_COMPONENT_NAME:
      if (const debug_type nested = find_nested_type(context, component->text())) return nested;
      [[fallthrough]];
    case DEMANGLE_COMPONENT_SUB_STD: return table_.stab_find_tagged_type(component->text(), DEBUG_KIND_ILLEGAL);
    // For A::B the left side yields the type A, and B is then sought among the types of A's
    // fields. Without a match there, the case for a plain name looks up the tag B without its
    // qualifier.
    case DEMANGLE_COMPONENT_QUAL_NAME: return stab_demangle_v3_arg(component->right, stab_demangle_v3_arg(left));
    case DEMANGLE_COMPONENT_TEMPLATE: return template_type(component);
    // The qualifier is dropped, and the result is the type under it.
    case DEMANGLE_COMPONENT_RESTRICT: return stab_demangle_v3_arg(left);
    case DEMANGLE_COMPONENT_VOLATILE: return model_.debug_make_volatile_type(stab_demangle_v3_arg(left));
    case DEMANGLE_COMPONENT_CONST: return model_.debug_make_const_type(stab_demangle_v3_arg(left));
    case DEMANGLE_COMPONENT_POINTER: return model_.debug_make_pointer_type(stab_demangle_v3_arg(left));
    case DEMANGLE_COMPONENT_REFERENCE: return model_.debug_make_reference_type(stab_demangle_v3_arg(left));
    case DEMANGLE_COMPONENT_BUILTIN_TYPE: return builtin_type(component);
    case DEMANGLE_COMPONENT_FUNCTION_TYPE: {
      // A function type in the tree may lack a return type, which then counts as void.
      const debug_type return_type = left ? stab_demangle_v3_arg(left) : model_.debug_make_void_type();
      return model_.debug_make_function_type(return_type, stab_demangle_v3_arglist(component->right));
    }
    default: debug_fail("Unrecognized demangle component %d", component->type);
    }
  }

  debug_type template_type(node component) {
    const auto name = cplus_demangle_print(options, component);
    // The class is looked up by its printed name, such as List<int>. That text is charged to the
    // budget because it can be much longer than the mangled form.
    if (!name || !budget_.spend(name->size())) debug_fail("Failed to print demangled template");
    return table_.stab_find_tagged_type(*name, DEBUG_KIND_CLASS);
  }

  debug_type builtin_type(node component) {
    // The list walk takes an ellipsis out, so one that gets here stands where a type is needed,
    // such as under a pointer.
    if (is_ellipsis(component)) debug_fail("Unexpected demangled varargs");
    const auto *builtin = std::ranges::find(builtin_types, component->builtin().name, &debug_basic_type::name);
    if (builtin == std::end(builtin_types)) debug_fail("Unrecognized demangled builtin type");
    return model_.debug_make_basic_type(*builtin);
  }

  stab_type_table &table_;
  debug_handle &model_;
  std::string_view physname_;
  demangling::budget budget_;
};

} // namespace

debug_arguments stab_demangle_v3_argtypes(stab_type_table &table, std::string_view physname) {
  const auto tree = cplus_demangle_v3_components(physname, options);
  if (!tree) stab_bad_demangle(physname);
  const node root = tree->root;
  // For _ZN3Foo3barEi the root pairs the name Foo::bar with a function type, whose right child is
  // the parameter list (int). A name without parameters, such as a variable's, is refused.
  if (root->type != DEMANGLE_COMPONENT_TYPED_NAME || !demangling::is(root->right, DEMANGLE_COMPONENT_FUNCTION_TYPE))
    debug_fail("Demangled name is not a function");
  return parameter_converter(table, physname).stab_demangle_v3_arglist(root->right->right);
}

} // namespace corvel
