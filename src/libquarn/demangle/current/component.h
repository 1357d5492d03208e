// The tree into which a name of the current C++ ABI is parsed, and from which it is printed.
#pragma once

#include "libquarn/demangle/current/tables.h"

#include <cstdint>
#include <string_view>
#include <variant>

enum ostrel_v3_ctor_kinds : uint8_t {
  ostrel_v3_complete_object_ctor = 1,
  ostrel_v3_base_object_ctor,
  ostrel_v3_complete_object_allocating_ctor,
  ostrel_v3_unified_ctor,
  ostrel_v3_object_ctor_group,
};

enum ostrel_v3_dtor_kinds : uint8_t {
  ostrel_v3_deleting_dtor = 1,
  ostrel_v3_complete_object_dtor,
  ostrel_v3_base_object_dtor,
  ostrel_v3_unified_dtor,
  ostrel_v3_object_dtor_group,
};

/// Where nothing is said, a kind applies to its left operand: the type that it points to, the function that it calls.
enum demangle_component_type : uint8_t {
  DEMANGLE_COMPONENT_NAME,           ///< `text()`.
  DEMANGLE_COMPONENT_QUAL_NAME,      ///< left::right
  DEMANGLE_COMPONENT_LOCAL_NAME,     ///< The entity right, local to the function left.
  DEMANGLE_COMPONENT_TYPED_NAME,     ///< The name left with the function type right.
  DEMANGLE_COMPONENT_TEMPLATE,       ///< The template left with the arguments right.
  DEMANGLE_COMPONENT_TEMPLATE_PARAM, ///< `number()` counts from 0.
  DEMANGLE_COMPONENT_FUNCTION_PARAM, ///< `number()` counts from 1; 0 is `this`.
  DEMANGLE_COMPONENT_CTOR,           ///< Of the class left; `number()` is the kind.
  DEMANGLE_COMPONENT_DTOR,           ///< Likewise.
  DEMANGLE_COMPONENT_VTABLE,
  DEMANGLE_COMPONENT_VTT,
  DEMANGLE_COMPONENT_CONSTRUCTION_VTABLE, ///< Of the base left in the derived class right.
  DEMANGLE_COMPONENT_TYPEINFO,
  DEMANGLE_COMPONENT_TYPEINFO_NAME,
  DEMANGLE_COMPONENT_TYPEINFO_FN,
  DEMANGLE_COMPONENT_THUNK,
  DEMANGLE_COMPONENT_VIRTUAL_THUNK,
  DEMANGLE_COMPONENT_COVARIANT_THUNK,
  DEMANGLE_COMPONENT_JAVA_CLASS,
  DEMANGLE_COMPONENT_GUARD,
  DEMANGLE_COMPONENT_TLS_INIT,
  DEMANGLE_COMPONENT_TLS_WRAPPER,
  DEMANGLE_COMPONENT_REFTEMP, ///< The temporary numbered right for the name left.
  DEMANGLE_COMPONENT_HIDDEN_ALIAS,
  DEMANGLE_COMPONENT_SUB_STD, ///< `text()` of a standard abbreviation.
  DEMANGLE_COMPONENT_RESTRICT,
  DEMANGLE_COMPONENT_VOLATILE,
  DEMANGLE_COMPONENT_CONST,
  DEMANGLE_COMPONENT_RESTRICT_THIS, ///< This and the next four qualify a member function.
  DEMANGLE_COMPONENT_VOLATILE_THIS,
  DEMANGLE_COMPONENT_CONST_THIS,
  DEMANGLE_COMPONENT_REFERENCE_THIS,
  DEMANGLE_COMPONENT_RVALUE_REFERENCE_THIS,
  DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL, ///< The type left with the qualifier right.
  DEMANGLE_COMPONENT_POINTER,
  DEMANGLE_COMPONENT_REFERENCE,
  DEMANGLE_COMPONENT_RVALUE_REFERENCE,
  DEMANGLE_COMPONENT_COMPLEX,
  DEMANGLE_COMPONENT_IMAGINARY,
  DEMANGLE_COMPONENT_BUILTIN_TYPE, ///< `builtin()`.
  DEMANGLE_COMPONENT_VENDOR_TYPE,
  DEMANGLE_COMPONENT_FUNCTION_TYPE,     ///< The return type left, if any, and the parameters right.
  DEMANGLE_COMPONENT_ARRAY_TYPE,        ///< The dimension left, if any, and the element type right.
  DEMANGLE_COMPONENT_PTRMEM_TYPE,       ///< The class left and the member type right.
  DEMANGLE_COMPONENT_FIXED_TYPE,        ///< The base type left, and `fixed()`.
  DEMANGLE_COMPONENT_VECTOR_TYPE,       ///< The dimension left and the element type right.
  DEMANGLE_COMPONENT_ARGLIST,           ///< A list cell: the item left, the rest right.
  DEMANGLE_COMPONENT_TEMPLATE_ARGLIST,  ///< Likewise; as an item of such a list, an argument pack.
  DEMANGLE_COMPONENT_INITIALIZER_LIST,  ///< The type left, if any, and the list right.
  DEMANGLE_COMPONENT_OPERATOR,          ///< `op()`.
  DEMANGLE_COMPONENT_EXTENDED_OPERATOR, ///< The name left, with `number()` operands.
  DEMANGLE_COMPONENT_CAST,              ///< Conversion to the type left.
  DEMANGLE_COMPONENT_NULLARY,           ///< The operator left.
  DEMANGLE_COMPONENT_UNARY,             ///< The operator left and its operand right.
  DEMANGLE_COMPONENT_BINARY,            ///< The operator left and its BINARY_ARGS right.
  DEMANGLE_COMPONENT_BINARY_ARGS,       ///< The two operands.
  DEMANGLE_COMPONENT_TRINARY,           ///< The operator left and its TRINARY_ARG1 right.
  DEMANGLE_COMPONENT_TRINARY_ARG1,      ///< The first operand left and a TRINARY_ARG2 right.
  DEMANGLE_COMPONENT_TRINARY_ARG2,      ///< The second operand left and the third, if any, right.
  DEMANGLE_COMPONENT_LITERAL,           ///< The type left and the digits right.
  DEMANGLE_COMPONENT_LITERAL_NEG,       ///< Likewise, negated.
  DEMANGLE_COMPONENT_JAVA_RESOURCE,
  DEMANGLE_COMPONENT_COMPOUND_NAME, ///< left and right run together.
  DEMANGLE_COMPONENT_CHARACTER,     ///< `number()` is its code.
  DEMANGLE_COMPONENT_NUMBER,        ///< `number()`.
  DEMANGLE_COMPONENT_DECLTYPE,
  DEMANGLE_COMPONENT_GLOBAL_CONSTRUCTORS,
  DEMANGLE_COMPONENT_GLOBAL_DESTRUCTORS,
  DEMANGLE_COMPONENT_LAMBDA,       ///< The parameters left; `number()` counts from 0.
  DEMANGLE_COMPONENT_DEFAULT_ARG,  ///< The name left within the default argument `number()`.
  DEMANGLE_COMPONENT_UNNAMED_TYPE, ///< `number()` counts from 0.
  DEMANGLE_COMPONENT_TRANSACTION_CLONE,
  DEMANGLE_COMPONENT_NONTRANSACTION_CLONE,
  DEMANGLE_COMPONENT_PACK_EXPANSION,
  DEMANGLE_COMPONENT_TAGGED_NAME, ///< The name left with the ABI tag right.
  DEMANGLE_COMPONENT_CLONE,       ///< The encoding left with the suffix right.
};

struct demangle_fixed_point {
  bool accum; ///< _Accum, not _Fract.
  bool sat;
};

/// A node owns neither its operands nor its text. Substitutions share nodes, so a tree is really an acyclic graph.
struct demangle_component {
  demangle_component_type type = DEMANGLE_COMPONENT_NAME;
  const demangle_component *left = nullptr;
  const demangle_component *right = nullptr;
  std::variant<std::string_view, int64_t, const demangle_operator_info *, const demangle_builtin_type_info *,
               demangle_fixed_point>
      payload = {};

  std::string_view text() const { return std::get<std::string_view>(payload); }
  int64_t number() const { return std::get<int64_t>(payload); }
  const demangle_operator_info &op() const { return *std::get<const demangle_operator_info *>(payload); }
  const demangle_builtin_type_info &builtin() const { return *std::get<const demangle_builtin_type_info *>(payload); }
  demangle_fixed_point fixed() const { return std::get<demangle_fixed_point>(payload); }
};

namespace demangling {

using node = const demangle_component *;

/// These tests accept null.
template <class... Kinds> bool is(node candidate, Kinds... kinds) {
  return candidate && ((candidate->type == kinds) || ...);
}

inline bool is_cv_qualifier(node candidate) {
  return is(candidate, DEMANGLE_COMPONENT_RESTRICT, DEMANGLE_COMPONENT_VOLATILE, DEMANGLE_COMPONENT_CONST);
}

inline bool is_ref_qualifier(node candidate) {
  return is(candidate, DEMANGLE_COMPONENT_REFERENCE_THIS, DEMANGLE_COMPONENT_RVALUE_REFERENCE_THIS);
}

inline bool is_function_qualifier(node candidate) {
  return is_ref_qualifier(candidate) || is(candidate, DEMANGLE_COMPONENT_RESTRICT_THIS,
                                           DEMANGLE_COMPONENT_VOLATILE_THIS, DEMANGLE_COMPONENT_CONST_THIS);
}

inline node without_function_qualifiers(node name) {
  while (is_function_qualifier(name)) name = name->left;
  return name;
}

/// The two-letter code of an operator; empty for any other node.
inline std::string_view operator_code(node candidate) {
  return is(candidate, DEMANGLE_COMPONENT_OPERATOR) ? candidate->op().code : std::string_view();
}

/// const_cast and its kin, whose first operand is a type.
inline bool op_is_new_cast(node op) {
  const std::string_view code = operator_code(op);
  return code == "cc" || code == "dc" || code == "rc" || code == "sc";
}

} // namespace demangling
