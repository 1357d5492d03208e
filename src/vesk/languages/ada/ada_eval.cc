// The Ada evaluator: Ada's semantics for what the standard evaluator would do otherwise (fixed point, division and
// remainder, array equality, slices with Ada bounds, subscripts that may be calls), Ada's attributes, membership
// tests and qualified expressions, aggregates in assignments, and every variable, component and dereferenced object
// fixed to its real shape. Everything else is handed to the standard evaluator.

#include "vesk/languages/ada/ada_eval.h"

#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_services.h"

#include <limits>
#include <vector>

namespace vesk {
namespace {

const builtin_type &builtins(const expression &exp) { return get_builtin_type(exp.veskarch); }

/// What a skipped subexpression yields.
value_ref_ptr nosideret(const expression &exp) { return value_from_longest(builtins(exp).builtin_int, 1); }

type *bool_type(const expression &exp) { return language_bool_type(exp.language_defn, exp.veskarch); }

value_ref_ptr bool_value(const expression &exp, bool truth) { return value_from_longest(bool_type(exp), truth); }

// Ranges count as discrete along with integers, enumerations and Booleans. Null is accepted and
// answers false.
bool discrete_type_p(type *t) {
  if (t == nullptr) return false;
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_BOOL: return true;
  default: return false;
  }
}

int nfields(type *t) { return int(t->main_type->fields.size()); }

// Pointers, references and floating types count as scalar too, since only the composite codes are
// excluded. The evaluator uses this to decide whether a literal may be cast to the expected type.
bool is_scalar_type(type *t) {
  switch (check_typedef(t)->code()) {
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_STRING: return false;
  default: return true;
  }
}

/// LOW <= ARG <= HIGH, after promotion.
bool in_range(const expression &exp, value_ref_ptr arg, value_ref_ptr low, value_ref_ptr high) {
  // Each bound is promoted in a pair with the argument, and the argument may change type in either
  // step. The handles are the function's own, so the caller's are not replaced.
  binop_promote(exp.language_defn, exp.veskarch, arg, low);
  binop_promote(exp.language_defn, exp.veskarch, arg, high);
  // Both ends belong to the range: 10 is in 1 .. 10. With low above high, as in 10 .. 1, no value
  // can pass both halves.
  return (value_less(*arg, *high) || value_equal(*arg, *high)) && (value_less(*low, *arg) || value_equal(*low, *arg));
}

/// A zero lvalue of type T, which must fit the variable-size limit.
value_ref_ptr checked_zero(type *t) {
  // The limit is checked before the value is made, so looking at the type of a huge object does
  // not allocate it.
  if (check_typedef(t)->length > unsigned(varsize_limit())) error("object size is larger than varsize-limit");
  return value_zero(t, lval_memory);
}

/// A count held in the element after an operator's opcode.
int element_int(const expression &exp, int pos) {
  // The position comes from the expression's own layout, so it is checked against the number of
  // elements before the read, and the 64-bit constant is checked before it is narrowed to int.
  if (pos < 0 || pos >= exp.nelts()) error("Invalid expression");
  const int64_t v = exp.elts[size_t(pos)].longconst;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) error("Value out of range.");
  return int(v);
}

// Handles 'first, 'last and 'length on either an object or a type. The prefix is followed by a
// literal OP_LONG that holds the dimension, and both must be stepped over in every mode so that
// the caller continues at the right element.
value_ref_ptr evaluate_attribute_bounds(type *expect_type, const expression &exp, int *pos, noside noside, int pc,
                                        exp_opcode op) {
  (void)expect_type;
  value_ref_ptr arg1;
  type *type_arg = nullptr;
  // A type name raises an error when evaluated normally, so the prefix is skipped and its type is
  // taken from the element after the OP_TYPE opcode at pc + 1.
  if (*pos < exp.nelts() && exp.opcode(*pos) == OP_TYPE) {
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    type_arg = check_typedef(exp.elts[size_t(pc) + 2].type);
  } else {
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
  }
  if (*pos >= exp.nelts() || exp.opcode(*pos) != OP_LONG) error("Invalid operand to '%s", ada_attribute_name(op));
  // The dimension lies two elements after the OP_LONG opcode and is read before the whole
  // four-element literal is passed.
  const int tem = element_int(exp, *pos + 2);
  *pos += 4;
  if (noside == EVAL_SKIP) return nosideret(exp);
  type *int_type = builtins(exp).builtin_int;

  if (type_arg == nullptr) {
    arg1 = ada_coerce_ref(*arg1);
    // A packed array is unpacked first so that the index type and the bounds come from an ordinary
    // array type.
    if (ada_is_constrained_packed_array_type(arg1->type)) arg1 = ada_coerce_to_simple_array(*arg1);
    type *index_type = ada_index_type(arg1->type, tem, ada_attribute_name(op));
    // A length counts elements whatever the index type.
    type *result_type = op == OP_ATR_LENGTH || index_type == nullptr ? int_type : index_type;
    // Only the type of the result matters in this mode, so the bounds are not read from the
    // object.
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return allocate_value(result_type);
    switch (op) {
    case OP_ATR_FIRST: return value_from_longest(result_type, ada_array_bound(*arg1, tem, 0));
    case OP_ATR_LAST: return value_from_longest(result_type, ada_array_bound(*arg1, tem, 1));
    default: return value_from_longest(result_type, ada_array_length(*arg1, tem));
    }
  }
  if (discrete_type_p(type_arg)) {
    type *range_type = nullptr;
    // A named type other than an enumeration may have its bounds fixed through its name; if that
    // yields nothing, the type's own bounds are used.
    if (!ada_type_name(type_arg).empty() && type_arg->code() != TYPE_CODE_ENUM)
      range_type = to_fixed_range_type(type_arg, nullptr);
    if (range_type == nullptr) range_type = type_arg;
    switch (op) {
    case OP_ATR_FIRST: return value_from_longest(range_type, ada_discrete_type_low_bound(range_type));
    case OP_ATR_LAST: return value_from_longest(range_type, ada_discrete_type_high_bound(range_type));
    default: error("the 'length attribute applies only to array types");
    }
  }
  if (type_arg->code() == TYPE_CODE_FLT) error("unimplemented type attribute");
  if (ada_is_constrained_packed_array_type(type_arg)) type_arg = decode_constrained_packed_array_type(type_arg);
  type *index_type = ada_index_type(type_arg, tem, ada_attribute_name(op));
  type *result_type = op == OP_ATR_LENGTH || index_type == nullptr ? int_type : index_type;
  if (noside == EVAL_AVOID_SIDE_EFFECTS) return allocate_value(result_type);
  const int64_t low = ada_array_bound_from_type(type_arg, tem, 0);
  const int64_t high = ada_array_bound_from_type(type_arg, tem, 1);
  switch (op) {
  case OP_ATR_FIRST: return value_from_longest(result_type, low);
  case OP_ATR_LAST: return value_from_longest(result_type, high);
  // Both bounds belong to the array, so 3 .. 7 has 7 - 3 + 1 = 5 elements and 1 .. 0 has none.
  default: return value_from_longest(result_type, high - low + 1);
  }
}

// Calls and subscripts are written alike in Ada, so the type of the evaluated callee decides
// between a function call, an internal function and the three ways of indexing an array.
value_ref_ptr evaluate_funcall(const expression &exp, int *pos, noside noside, int pc) {
  *pos += 2;
  const int nargs = element_int(exp, pc + 1);
  // The callee starts at pc + 3, and a variable keeps its symbol two elements further on. An
  // unresolved symbol is reported here by name, before anything is evaluated.
  if (pc + 3 < exp.nelts() && exp.opcode(pc + 3) == OP_VAR_VALUE && exp.elts[size_t(pc) + 5].symbol != nullptr &&
      exp.elts[size_t(pc) + 5].symbol->domain == UNDEF_DOMAIN)
    error("Unexpected unresolved symbol, %s, during evaluation", symbol_print_name(*exp.elts[size_t(pc) + 5].symbol));
  std::vector<value_ref_ptr> argvec;
  // The callee and the arguments follow one another, hence nargs + 1 rounds. The vector keeps the
  // references alive while args holds plain pointers to the same values.
  for (int i = 0; i <= nargs; ++i) argvec.push_back(evaluate_subexp(nullptr, exp, pos, noside));
  if (noside == EVAL_SKIP) return nosideret(exp);
  value_ref_ptr callee = argvec[0];
  std::vector<value *> args;
  for (int i = 1; i <= nargs; ++i) args.push_back(argvec[size_t(i)].get());

  type *callee_type = callee->type;
  type *resolved = ada_check_typedef(callee_type);
  if (ada_is_constrained_packed_array_type(desc_base_type(callee_type))) {
    callee = ada_coerce_to_simple_array(*callee);
  } else if (resolved->code() == TYPE_CODE_ARRAY && nfields(resolved) > 0 &&
             resolved->main_type->fields[0].bitsize != 0) {
    // A packed array is subscripted as it is.
  } else if (resolved->code() == TYPE_CODE_REF ||
             (resolved->code() == TYPE_CODE_ARRAY && callee->lval == lval_memory)) {
    // With the address in hand, the pointer case below can fetch one element without reading the
    // whole array.
    callee = value_addr(*callee);
  }
  type *t = ada_check_typedef(callee->type);
  while (t->code() == TYPE_CODE_TYPEDEF) t = ada_check_typedef(t->target());
  if (t->code() == TYPE_CODE_PTR) {
    type *target = ada_check_typedef(t->target());
    // A pointer to a function or record is replaced by its target, while a pointer to an array
    // stays a pointer because it is indexed through its address.
    switch (target->code()) {
    case TYPE_CODE_FUNC: t = target; break;
    case TYPE_CODE_ARRAY: break;
    case TYPE_CODE_STRUCT:
      if (noside != EVAL_AVOID_SIDE_EFFECTS) callee = ada_value_ind(*callee);
      t = target;
      break;
    default: error("cannot subscript or call something of type `%s'", ada_type_name(callee->type));
    }
  }
  switch (t->code()) {
  case TYPE_CODE_FUNC: {
    if (noside == EVAL_AVOID_SIDE_EFFECTS) {
      type *rtype = t->target();
      // An indirect function's own return type is that of its resolver, so the result type lies
      // one target further. With no return type known, int stands in.
      if (rtype != nullptr && rtype->main_type->flag_gnu_ifunc && rtype->target() != nullptr) rtype = rtype->target();
      if (rtype == nullptr) rtype = builtins(exp).builtin_int;
      return allocate_value(rtype);
    }
    return call_services().call_function_by_hand(*callee, args);
  }
  case TYPE_CODE_INTERNAL_FUNCTION: {
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(builtins(exp).builtin_int, not_lval);
    const builtin_type &b = builtins(exp);
    return call_internal_function({b.builtin_void, b.builtin_int, b.internal_fn}, *callee, args);
  }
  case TYPE_CODE_STRUCT: {
    const int arity = ada_array_arity(t);
    // A record can be indexed only when it stands for an array. A null element type shows that it
    // does not, and this is reported before the subscripts are counted.
    type *element = ada_array_element_type(t, nargs);
    if (element == nullptr) error("cannot subscript or call a record");
    if (arity != nargs) error("wrong number of subscripts; expecting %d", arity);
    // The type is aligned so that it agrees with what unwrap_value gives in a real evaluation.
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(ada_aligned_type(element), lval_memory);
    return unwrap_value(*ada_value_subscript(*callee, args));
  }
  case TYPE_CODE_ARRAY: {
    if (noside == EVAL_AVOID_SIDE_EFFECTS) {
      type *element = ada_array_element_type(t, nargs);
      if (element == nullptr) error("element type of array unknown");
      return value_zero(ada_aligned_type(element), lval_memory);
    }
    return unwrap_value(*ada_value_subscript(*ada_coerce_to_simple_array(*callee), args));
  }
  case TYPE_CODE_PTR: {
    // The pointer's target is fixed first, so that the subscripts are measured against the array's
    // real bounds.
    type *array_type = to_fixed_array_type(t->target(), nullptr);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) {
      type *element = ada_array_element_type(array_type, nargs);
      if (element == nullptr) error("element type of array unknown");
      return value_zero(ada_aligned_type(element), lval_memory);
    }
    return unwrap_value(*ada_value_ptr_subscript(*callee, array_type, args));
  }
  default: error("Attempt to index or call something other than an array or function");
  }
}

// Evaluates array, low and high in that order, the order in which they are stored, and then
// prefers to slice through a pointer so that only the selected elements need to be read.
value_ref_ptr evaluate_slice(const expression &exp, int *pos, noside noside) {
  value_ref_ptr array = evaluate_subexp(nullptr, exp, pos, noside);
  value_ref_ptr low_val = evaluate_subexp(nullptr, exp, pos, noside);
  value_ref_ptr high_val = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return nosideret(exp);
  low_val = coerce_ref(*low_val);
  high_val = coerce_ref(*high_val);
  // Bounds are turned into positions, which lets a slice over an enumeration index use the same
  // integer arithmetic as any other.
  const int64_t low = pos_atr(*low_val), high = pos_atr(*high_val);

  type *array_type = array->type;
  if (array_type->code() == TYPE_CODE_REF && ada_is_aligner_type(array_type->target())) {
    // The reference is remade to the aligned type; the program's type stays as it is.
    value_ref_ptr copy = value_copy(*array);
    copy->type = lookup_reference_type(ada_aligned_type(array_type->target()));
    array = copy;
  }
  if (ada_is_constrained_packed_array_type(array->type)) error("cannot slice a packed array");
  const type_code code = check_typedef(array->type)->code();
  if (code == TYPE_CODE_REF || (code == TYPE_CODE_ARRAY && array->lval == lval_memory)) array = value_addr(*array);
  // When only the type is wanted, a descriptor's bounds do not matter, so an empty array of the
  // right type is enough.
  if (noside == EVAL_AVOID_SIDE_EFFECTS && ada_is_array_descriptor_type(ada_check_typedef(array->type)))
    return empty_array(ada_type_of_array(*array, false), low);
  array = ada_coerce_to_simple_array_ptr(*array);
  // Pointers to pointers are followed until one level is left, since the slice below is taken from
  // the address of the array itself.
  while (check_typedef(array->type)->code() == TYPE_CODE_PTR &&
         check_typedef(check_typedef(array->type)->target())->code() == TYPE_CODE_PTR)
    array = value_ind(*array);
  if (!ada_is_simple_array_type(array->type)) error("cannot take slice of non-array");
  type *type0 = ada_check_typedef(array->type);
  if (type0->code() == TYPE_CODE_PTR) {
    // A null slice such as 5 .. 4 reads no memory. The empty array still starts at low, so its
    // first bound is the one asked for.
    if (high < low || noside == EVAL_AVOID_SIDE_EFFECTS) return empty_array(type0->target(), low);
    type *arr_type0 = to_fixed_array_type(type0->target(), nullptr);
    return ada_value_slice_from_ptr(*array, arr_type0, int(low), int(high));
  }
  if (noside == EVAL_AVOID_SIDE_EFFECTS) return array;
  // The same rule for an array held as a value: a high below low is answered here, so
  // ada_value_slice gets no negative length.
  if (high < low) return empty_array(array->type, low);
  return ada_value_slice(*array, int(low), int(high));
}

// In a real evaluation the variable is read, freed of its aligners and fixed to its actual shape.
// When only the type is wanted, a static type will do, except for tagged objects.
value_ref_ptr evaluate_var_value(type *expect_type, const expression &exp, int *pos, noside noside, int pc) {
  if (noside == EVAL_SKIP) {
    *pos += 3;
    return nosideret(exp);
  }
  const symbol *sym = exp.elts[size_t(pc) + 2].symbol;
  if (sym->domain == UNDEF_DOMAIN)
    error("Unexpected unresolved symbol, %s, during evaluation", symbol_print_name(*sym));
  if (noside == EVAL_AVOID_SIDE_EFFECTS) {
    type *t = static_unwrap_type(sym->type);
    // A tagged object, or a reference to one; an access value to a tagged type is not read here.
    type *resolved = ada_check_typedef(t);
    const bool reference = resolved != nullptr && resolved->code() == TYPE_CODE_REF;
    if (ada_is_tagged_type(t, false) || (reference && ada_is_tagged_type(resolved->target(), false))) {
      // The object's tag gives its type, so the variable is read.
      *pos = pc;
      // The position was set back to the opcode because the standard evaluator reads the whole
      // operation itself. It runs in normal mode here even though the caller asked for no side
      // effects.
      value_ref_ptr arg1 = evaluate_subexp_standard(nullptr, exp, pos, EVAL_NORMAL);
      if (check_typedef(t)->code() != TYPE_CODE_REF) {
        type *actual = type_from_tag(*ada_value_tag(*arg1));
        // If the tag gives no type, the declared one is used.
        return value_zero(actual != nullptr ? actual : t, not_lval);
      }
      arg1 = ada_coerce_ref(*arg1);
      // A reference stays a reference: the object is fetched in its real type and a new reference
      // to it is made.
      return value_ref(*arg1);
    }
    *pos += 3;
    return value_zero(to_static_fixed_type(t), not_lval);
  }
  *pos = pc;
  value_ref_ptr arg1 = unwrap_value(*evaluate_subexp_standard(expect_type, exp, pos, noside));
  return ada_to_fixed_value(*arg1);
}

// Dereferences pointers, references, array descriptors and plain integers, which are taken as
// addresses. In the mode without side effects it builds a value of the type a real dereference
// would give.
value_ref_ptr evaluate_ind(type *expect_type, const expression &exp, int *pos, noside noside) {
  value_ref_ptr arg1 = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return nosideret(exp);
  type *t = ada_check_typedef(arg1->type);
  type *int_type = builtins(exp).builtin_int;
  if (noside == EVAL_AVOID_SIDE_EFFECTS) {
    if (ada_is_array_descriptor_type(t)) {
      type *array_type = ada_type_of_array(*arg1, false);
      if (array_type == nullptr) error("Attempt to dereference null array pointer.");
      // The value is lazy, so address 0 is a placeholder that is not read as long as only the type
      // is used.
      return value_at_lazy(array_type, 0);
    }
    // The target is aligned and made static because no object is at hand to fix it by, and
    // checked_zero refuses one larger than the limit.
    if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF || t->code() == TYPE_CODE_ARRAY)
      return checked_zero(to_static_fixed_type(ada_aligned_type(ada_check_typedef(t->target()))));
    if (t->code() == TYPE_CODE_INT) {
      if (expect_type == nullptr) return value_zero(int_type, lval_memory);
      return value_zero(to_static_fixed_type(ada_aligned_type(expect_type)), lval_memory);
    }
    error("Attempt to take contents of a non-pointer value.");
  }
  arg1 = ada_coerce_ref(*arg1);
  t = ada_check_typedef(arg1->type);
  if (t->code() == TYPE_CODE_INT) {
    // An integer carries no target type, so the expected type supplies it; without one the address
    // is read as an int.
    if (expect_type != nullptr) return ada_value_ind(*value_cast(lookup_pointer_type(expect_type), *arg1));
    return value_at_lazy(int_type, value_as_address(*arg1));
  }
  // Dereferencing an array descriptor gives the array it describes, not the descriptor record.
  if (ada_is_array_descriptor_type(t)) return ada_coerce_to_simple_array(*arg1);
  return ada_value_ind(*arg1);
}

value_ref_ptr evaluate_assign(const expression &exp, int *pos, noside noside) {
  value_ref_ptr arg1 = evaluate_subexp(nullptr, exp, pos, noside);
  if (*pos < exp.nelts() && exp.opcode(*pos) == OP_AGGREGATE) {
    // An aggregate is no value of its own. Its components are stored into the left side, which is
    // passed both as the container and as the part being filled.
    arg1 = assign_aggregate(*arg1, *arg1, exp, pos, noside);
    if (noside == EVAL_SKIP || noside == EVAL_AVOID_SIDE_EFFECTS) return arg1;
    return ada_value_assign(*arg1, *arg1);
  }
  // An internal variable takes on whatever type is assigned to it, so its present type must not
  // steer the right side. For any other target the type is passed down, which lets a literal adopt
  // it.
  type *expected = arg1->lval == lval_internalvar ? nullptr : arg1->type;
  value_ref_ptr arg2 = evaluate_subexp(expected, exp, pos, noside);
  if (noside == EVAL_SKIP || noside == EVAL_AVOID_SIDE_EFFECTS) return arg1;
  // A fixed-point target rescales the right side by its own small step, while a fixed-point value
  // going to any other type is refused, as its stored integer would be taken for the number.
  if (ada_is_fixed_point_type(arg1->type))
    arg2 = cast_to_fixed(arg1->type, *arg2);
  else if (ada_is_fixed_point_type(arg2->type))
    error("Fixed-point values must be assigned to fixed-point variables");
  else
    arg2 = coerce_for_assign(arg1->type, *arg2);
  return ada_value_assign(*arg1, *arg2);
}

value_ref_ptr evaluate_add_sub(const expression &exp, int *pos, noside noside, exp_opcode op) {
  value_ref_ptr arg1 = evaluate_subexp_with_coercion(exp, pos, noside);
  value_ref_ptr arg2 = evaluate_subexp_with_coercion(exp, pos, noside);
  if (noside == EVAL_SKIP) return nosideret(exp);
  if (check_typedef(arg1->type)->code() == TYPE_CODE_PTR) {
    // Address arithmetic in Ada counts bytes, not elements.
    const int64_t a = value_as_long(*arg1), b = value_as_long(*arg2);
    return value_from_longest(arg1->type, op == BINOP_ADD ? a + b : a - b);
  }
  // Fixed-point values are stored as scaled integers, so adding two with different scales would
  // give a meaningless sum.
  if ((ada_is_fixed_point_type(arg1->type) || ada_is_fixed_point_type(arg2->type)) && arg1->type != arg2->type)
    error("Operands of fixed-point %s must have the same type", op == BINOP_ADD ? "addition" : "subtraction");
  // The left operand's type is noted before promotion, because promotion may widen it and the
  // result has to be cast back. References are removed so that the cast goes to the object's type.
  type *t = arg1->type;
  while (t->code() == TYPE_CODE_REF) t = t->target();
  binop_promote(exp.language_defn, exp.veskarch, arg1, arg2);
  return value_cast(t, *value_binop(*arg1, *arg2, op));
}

value_ref_ptr evaluate_mul_div(const expression &exp, int *pos, noside noside, exp_opcode op) {
  value_ref_ptr arg1 = evaluate_subexp(nullptr, exp, pos, noside);
  value_ref_ptr arg2 = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return nosideret(exp);
  // No division takes place in this mode, so a zero divisor cannot raise an error while only the
  // type is being found.
  if (noside == EVAL_AVOID_SIDE_EFFECTS) {
    binop_promote(exp.language_defn, exp.veskarch, arg1, arg2);
    return value_zero(arg1->type, not_lval);
  }
  type *double_type = builtins(exp).builtin_double;
  // Products and quotients of fixed-point values change scale, so the operands are turned into
  // floating-point numbers before the operation.
  if (ada_is_fixed_point_type(arg1->type)) arg1 = cast_from_fixed(double_type, *arg1);
  if (ada_is_fixed_point_type(arg2->type)) arg2 = cast_from_fixed(double_type, *arg2);
  binop_promote(exp.language_defn, exp.veskarch, arg1, arg2);
  return ada_value_binop(*arg1, *arg2, op);
}

/// The aggregate pieces outside an assignment: errors when evaluated, stepped over otherwise.
value_ref_ptr evaluate_aggregate_piece(const expression &exp, int *pos, noside noside, int pc, exp_opcode op) {
  if (noside == EVAL_NORMAL) {
    switch (op) {
    case OP_NAME:
      error("Undefined name, ambiguous name, or renaming used in component association: %s.", exp.text(pc + 1));
    case OP_AGGREGATE: error("Aggregates only allowed on the right of an assignment");
    default: internal_error(__FILE__, __LINE__, "aggregate apparently mangled");
    }
  }
  int oplen = 0, nargs = 0;
  // The operator's length and argument count let each piece be passed over, nested ones included,
  // so that the position ends after the whole aggregate.
  ada_forward_operator_length(exp, pc, &oplen, &nargs);
  *pos = pc + oplen;
  for (int i = 0; i < nargs; ++i) ada_evaluate_subexp(nullptr, exp, pos, noside);
  return nosideret(exp);
}

} // namespace

// On entry the position is at the opcode, and on return it is past the whole subexpression, in
// every mode, since the caller reads its next operand from there. Cases that hand over to the
// standard evaluator first set the position back to pc.
value_ref_ptr ada_evaluate_subexp(type *expect_type, const expression &exp, int *pos, noside noside) {
  const int pc = *pos;
  if (pc < 0 || pc >= exp.nelts()) error("Invalid expression");
  const exp_opcode op = exp.opcode(pc);
  *pos += 1;
  type *int_type = builtins(exp).builtin_int;
  value_ref_ptr arg1, arg2, arg3;

  switch (op) {
  default: {
    *pos = pc;
    arg1 = evaluate_subexp_standard(expect_type, exp, pos, noside);
    // Wrappers are removed only from values that were really read.
    if (noside == EVAL_NORMAL) arg1 = unwrap_value(*arg1);
    // A literal takes the type expected of it; only a scalar can be expected of a number.
    if ((op == OP_LONG || op == OP_DOUBLE) && expect_type != nullptr && is_scalar_type(expect_type))
      arg1 = ada_value_cast(expect_type, *arg1);
    return arg1;
  }
  case OP_STRING: {
    *pos = pc;
    arg1 = evaluate_subexp_standard(expect_type, exp, pos, noside);
    type *t = arg1->type;
    if (t->code() == TYPE_CODE_STRING) {
      // A string literal is an array of characters in Ada.
      value_ref_ptr copy = value_copy(*arg1);
      // The new array type reuses the string's element type and index range. It is put on a copy,
      // so the value returned by the standard evaluator keeps its own type.
      copy->type = create_array_type(nullptr, t->target(), t->main_type->fields[0].type);
      copy->enclosing_type = copy->type;
      arg1 = copy;
    }
    return arg1;
  }
  case UNOP_CAST: {
    *pos += 2;
    type *t = exp.elts[size_t(pc) + 1].type;
    // The target type is also the expected type of the operand, so a literal or an integer
    // dereference can be read as that type before the cast.
    arg1 = evaluate_subexp(t, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    return ada_value_cast(t, *arg1);
  }
  case UNOP_QUAL: {
    *pos += 2;
    type *t = exp.elts[size_t(pc) + 1].type;
    // A qualified expression does no conversion of its own. The type is only passed down as the
    // expected one, which the operand may use.
    return evaluate_subexp(t, exp, pos, noside);
  }
  case BINOP_ASSIGN: return evaluate_assign(exp, pos, noside);
  case BINOP_ADD:
  case BINOP_SUB: return evaluate_add_sub(exp, pos, noside, op);
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_MOD: return evaluate_mul_div(exp, pos, noside, op);
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL: {
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    // The left operand's type is expected of the right one, so a literal there is compared in that
    // type.
    arg2 = evaluate_subexp(arg1->type, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    bool equal = false;
    if (noside != EVAL_AVOID_SIDE_EFFECTS) {
      binop_promote(exp.language_defn, exp.veskarch, arg1, arg2);
      equal = ada_value_equal(*arg1, *arg2);
    }
    // When nothing was compared, equal is still false; the result then serves only for its Boolean
    // type.
    return bool_value(exp, op == BINOP_EQUAL ? equal : !equal);
  }
  case UNOP_NEG:
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    // Fixed-point values skip promotion, and the cast puts the result back into the operand's own
    // type.
    if (ada_is_fixed_point_type(arg1->type)) return value_cast(arg1->type, *value_neg(*arg1));
    unop_promote(exp.language_defn, exp.veskarch, arg1);
    return value_neg(*arg1);
  case BINOP_LOGICAL_AND:
  case BINOP_LOGICAL_OR:
  case UNOP_LOGICAL_NOT: {
    *pos = pc;
    value_ref_ptr val = evaluate_subexp_standard(expect_type, exp, pos, noside);
    if (noside == EVAL_SKIP) return val;
    // The standard evaluator's truth value is recast to the Boolean type of the language.
    return value_cast(bool_type(exp), *val);
  }
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR: {
    // The first pass looks only at the left operand's type. The position is then set back and the
    // operation done properly, and its result is cast to that type, so and on Booleans stays
    // Boolean.
    arg1 = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS);
    *pos = pc;
    value_ref_ptr val = evaluate_subexp_standard(expect_type, exp, pos, noside);
    if (noside == EVAL_SKIP) return val;
    return value_cast(arg1->type, *val);
  }
  case OP_VAR_VALUE: return evaluate_var_value(expect_type, exp, pos, noside, pc);
  case OP_FUNCALL: return evaluate_funcall(exp, pos, noside, pc);
  case TERNOP_SLICE: return evaluate_slice(exp, pos, noside);
  case UNOP_IN_RANGE: {
    *pos += 2;
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    type *t = check_typedef(exp.elts[size_t(pc) + 1].type);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (t->code() != TYPE_CODE_RANGE) {
      lim_warning("Membership test incompletely implemented; always returns true");
      return bool_value(exp, true);
    }
    const range_bounds *bounds = t->main_type->bounds();
    // The bounds are read straight from the range type, and a type without any is treated as 0 ..
    // 0.
    arg2 = value_from_longest(t, bounds != nullptr ? bounds->low : 0);
    arg3 = value_from_longest(t, bounds != nullptr ? bounds->high : 0);
    return bool_value(exp, in_range(exp, arg1, arg2, arg3));
  }
  case BINOP_IN_BOUNDS: {
    *pos += 2;
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    arg2 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(bool_type(exp), not_lval);
    const int tem = element_int(exp, pc + 1);
    type *t = ada_index_type(arg2->type, tem, "range");
    if (t == nullptr) t = arg1->type;
    // The upper bound has to be taken first, because the next line replaces the array in arg2 by
    // its lower bound.
    arg3 = value_from_longest(t, ada_array_bound(*arg2, tem, 1));
    arg2 = value_from_longest(t, ada_array_bound(*arg2, tem, 0));
    return bool_value(exp, in_range(exp, arg1, arg2, arg3));
  }
  case TERNOP_IN_RANGE:
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    arg2 = evaluate_subexp(nullptr, exp, pos, noside);
    arg3 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    return bool_value(exp, in_range(exp, arg1, arg2, arg3));
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH: return evaluate_attribute_bounds(expect_type, exp, pos, noside, pc, op);
  case OP_ATR_MIN:
  case OP_ATR_MAX:
    // The type prefix is stepped over without being evaluated; the two operands after it decide
    // the result type.
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    arg2 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(arg1->type, not_lval);
    binop_promote(exp.language_defn, exp.veskarch, arg1, arg2);
    return value_binop(*arg1, *arg2, op == OP_ATR_MIN ? BINOP_MIN : BINOP_MAX);
  case OP_ATR_MODULUS: {
    if (*pos >= exp.nelts() || exp.opcode(*pos) != OP_TYPE) error("Invalid operand to '%s", ada_attribute_name(op));
    type *type_arg = check_typedef(exp.elts[size_t(pc) + 2].type);
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (!ada_is_modular_type(type_arg)) error("'modulus must be applied to modular type");
    // The result has the type beneath the modular type where there is one, since the modulus lies
    // one above the modular type's largest value.
    type *result_type = type_arg->target() != nullptr ? type_arg->target() : type_arg;
    return value_from_longest(result_type, int64_t(ada_modulus(type_arg)));
  }
  case OP_ATR_POS:
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(int_type, not_lval);
    return value_pos_atr(int_type, *arg1);
  case OP_ATR_SIZE: {
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    type *t = arg1->type;
    // For a reference, the size is that of the object it refers to and not of the reference.
    if (check_typedef(t)->code() == TYPE_CODE_REF) t = check_typedef(t)->target();
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(int_type, not_lval);
    // Lengths are held in bytes and 'size counts bits, so an object of 12 bytes gives 96.
    return value_from_longest(int_type, 8 * int64_t(check_typedef(t)->length));
  }
  case OP_ATR_TAG:
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(ada_tag_type(*arg1), not_lval);
    return ada_value_tag(*arg1);
  case OP_ATR_VAL: {
    if (*pos >= exp.nelts() || exp.opcode(*pos) != OP_TYPE) error("Invalid operand to '%s", ada_attribute_name(op));
    type *t = exp.elts[size_t(pc) + 2].type;
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(t, not_lval);
    return value_val_atr(t, *arg1);
  }
  case BINOP_EXP:
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    arg2 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(arg1->type, not_lval);
    // An integral exponent does not affect the result type, so only the base is promoted. Any
    // other exponent is brought to a common type with the base.
    if (is_integral_type(arg2->type))
      unop_promote(exp.language_defn, exp.veskarch, arg1);
    else
      binop_promote(exp.language_defn, exp.veskarch, arg1, arg2);
    return value_binop(*arg1, *arg2, op);
  case UNOP_PLUS:
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    return arg1;
  case UNOP_ABS:
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    unop_promote(exp.language_defn, exp.veskarch, arg1);
    // The zero is made in the promoted type so that the comparison needs no further conversion: -7
    // is below it and comes back as 7, while 7 is returned as it is.
    if (value_less(*arg1, *value_zero(arg1->type, not_lval))) return value_neg(*arg1);
    return arg1;
  case UNOP_IND: return evaluate_ind(expect_type, exp, pos, noside);
  case STRUCTOP_STRUCT: {
    // The component's name is stored in the expression ahead of the record operand, so its length
    // is needed to find where the operand starts.
    const std::string name(exp.text(pc + 1));
    *pos = pc + 2 + text_run_elements(int64_t(name.size()));
    arg1 = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return nosideret(exp);
    if (noside == EVAL_AVOID_SIDE_EFFECTS) {
      type *t = nullptr;
      if (ada_is_tagged_type(arg1->type, true)) {
        t = ada_lookup_struct_elt_type(arg1->type, name.c_str(), true, true, nullptr);
        // The component may belong to an extension of the type: void matches any formal.
        if (t == nullptr) return value_zero(builtins(exp).builtin_void, lval_memory);
      } else {
        t = ada_lookup_struct_elt_type(arg1->type, name.c_str(), true, false, nullptr);
      }
      return value_zero(ada_aligned_type(t), lval_memory);
    }
    // The component is first freed of its aligners and then fixed to its real shape, the same
    // order as for a variable.
    arg1 = ada_value_struct_elt(*arg1, name.c_str(), false);
    arg1 = unwrap_value(*arg1);
    return ada_to_fixed_value(*arg1);
  }
  case OP_TYPE:
    *pos += 2;
    if (noside == EVAL_SKIP) return nosideret(exp);
    // Naming a type is allowed when only a type is asked for, and the empty value carries it.
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return allocate_value(exp.elts[size_t(pc) + 1].type);
    error("Attempt to use a type name as an expression");
  case OP_AGGREGATE:
  case OP_CHOICES:
  case OP_OTHERS:
  case OP_DISCRETE_RANGE:
  case OP_POSITIONAL:
  case OP_NAME: return evaluate_aggregate_piece(exp, pos, noside, pc, op);
  }
}

// Does signed integer division and remainder itself and leaves everything else to value_binop. A
// zero divisor is refused for all integer operands, mod and unsigned types included, before that
// choice is made.
value_ref_ptr ada_value_binop(value &arg1, value &arg2, exp_opcode op) {
  value_ref_ptr a = coerce_ref(arg1), b = coerce_ref(arg2);
  const auto base_type = [](type *t) {
    t = check_typedef(t);
    // Integer subtypes are ranges over a base type, so they are followed down to it. The last test
    // stops at a range that targets itself, which would otherwise loop.
    while (t->code() == TYPE_CODE_RANGE && t->target() != nullptr && check_typedef(t->target()) != t)
      t = check_typedef(t->target());
    return t;
  };
  type *type1 = base_type(a->type), *type2 = base_type(b->type);
  if (type1->code() != TYPE_CODE_INT || type2->code() != TYPE_CODE_INT ||
      (op != BINOP_DIV && op != BINOP_REM && op != BINOP_MOD))
    return value_binop(*a, *b, op);
  const int64_t v2 = value_as_long(*b);
  if (v2 == 0) error("second operand of %s must not be zero.", op_string(op));
  if (type1->is_unsigned() || op == BINOP_MOD) return value_binop(*a, *b, op);
  const int64_t v1 = value_as_long(*a);
  int64_t v = 0;
  // The one quotient that does not fit wraps, as the target's own division would.
  const bool overflow = v1 == std::numeric_limits<int64_t>::min() && v2 == -1;
  switch (op) {
  case BINOP_DIV: v = overflow ? v1 : v1 / v2; break;
  // Division truncates toward zero and the remainder takes the sign of the left operand, as Ada's
  // rem does: -7 / 2 is -3 and -7 rem 2 is -1.
  default: v = overflow ? 0 : v1 % v2; break;
  }
  value_ref_ptr result = allocate_value(type1);
  pack_long(value_contents_raw(*result).data(), type1, v);
  return result;
}

// Compares arrays by length and contents and hands other values to value_equal. If either side is
// an array, both must be, or the call raises an error.
bool ada_value_equal(value &arg1, value &arg2) {
  if (ada_is_direct_array_type(arg1.type) || ada_is_direct_array_type(arg2.type)) {
    value_ref_ptr a = ada_coerce_ref(arg1), b = ada_coerce_ref(arg2);
    a = ada_coerce_to_simple_array(*a);
    b = ada_coerce_to_simple_array(*b);
    if (check_typedef(a->type)->code() != TYPE_CODE_ARRAY || check_typedef(b->type)->code() != TYPE_CODE_ARRAY)
      error("Attempt to compare array with non-array");
    const std::span<const uint8_t> ca = value_contents(*a), cb = value_contents(*b);
    // The bounds play no part: an array over 1 .. 3 equals one over 5 .. 7 when their bytes agree.
    return check_typedef(a->type)->length == check_typedef(b->type)->length && ca.size() == cb.size() &&
           std::equal(ca.begin(), ca.end(), cb.begin());
  }
  return value_equal(arg1, arg2);
}

value_ref_ptr ada_value_slice(value &array, int low, int high) {
  type *t = ada_check_typedef(array.type);
  type *slice_type = lookup_array_over(t->target(), t->main_type->fields[0].type, low, high, TYPE_CODE_ARRAY);
  // The count is worked out in 64 bits so that extreme bounds cannot overflow an int. The cast
  // then gives the slice its Ada bounds: 3 .. 5 yields three elements numbered from 3.
  return value_cast(slice_type, *value_slice(array, low, int64_t(high) - low + 1));
}

value_ref_ptr ada_value_slice_from_ptr(value &array_ptr, type *t, int low, int high) {
  type *type0 = ada_check_typedef(t);
  type *index = type0->main_type->fields[0].type;
  // The index of the array is itself a range, so the slice's new range is built over the type
  // beneath it where there is one.
  type *base_index_type = index->target() != nullptr ? index->target() : index;
  type *slice_type = lookup_array_over(type0->target(), base_index_type, low, high, TYPE_CODE_ARRAY);
  const int64_t base_low = ada_discrete_type_low_bound(index);
  // The slice starts as many elements into the array as low lies above the array's first index:
  // with base 0x1000, first index 1, low 3 and 4-byte elements, it starts at 0x1008. The elements
  // are read only when the value is used.
  const CORE_ADDR base = value_as_address(array_ptr) +
                         CORE_ADDR((int64_t(low) - base_low) * int64_t(check_typedef(type0->target())->length));
  return value_at_lazy(slice_type, base);
}

// Turns a position into a value. For an enumeration the position selects the literal and its
// stored representation is returned: with representations 1, 2 and 4, position 2 gives 4.
value_ref_ptr value_val_atr(type *t, value &arg) {
  if (!discrete_type_p(t)) error("'VAL only defined on discrete types");
  if (!integer_type_p(arg.type)) error("'VAL requires integral argument");
  type *resolved = check_typedef(t);
  if (resolved->code() == TYPE_CODE_ENUM) {
    const int64_t pos = value_as_long(arg);
    // Positions count from zero, so the last valid one is the number of literals less one.
    if (pos < 0 || pos >= nfields(resolved)) error("argument to 'VAL out of range");
    return value_from_longest(t, resolved->main_type->fields[size_t(pos)].loc.enumval);
  }
  return value_from_longest(t, value_as_long(arg));
}

value_ref_ptr value_pos_atr(type *t, value &arg) { return value_from_longest(t, pos_atr(arg)); }

int64_t ada_array_length(value &arr0, int n) {
  value_ref_ptr arr(&arr0);
  // A packed array is decoded first, because its bounds are read from the ordinary array type that
  // decoding yields.
  if (ada_is_constrained_packed_array_type(ada_check_typedef(arr->type))) arr = decode_constrained_packed_array(*arr);
  const int64_t low = ada_array_bound(*arr, n, 0), high = ada_array_bound(*arr, n, 1);
  return high - low + 1;
}

} // namespace vesk
