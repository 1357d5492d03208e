// The standard evaluator's operators, one case per opcode; calls, literals, sizeof and address-of are in
// evaluate_calls.cc.
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/evaluate_internal.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/register_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_history.h"
#include "vesk/values/value_services.h"

namespace vesk {

using namespace evaluation;

namespace {

// Gathers the builtin types that an internal variable's value may need. The braces fill the result
// by position, so the void, int, internal function order has to match the field order of
// `internalvar_types`.
internalvar_types internalvar_types_of(const expression &exp) {
  const builtin_type &b = builtins(exp);
  return {b.builtin_void, b.builtin_int, b.internal_fn};
}

// Typedefs are stripped before the test, so a typedef of an integer type counts as integral too.
bool is_integral_value(value &v) { return is_integral_type(check_typedef(v.type)); }

[[noreturn]] void unsupported() { error("VESK does not (yet) know how to evaluate that kind of expression"); }

/// The usual arithmetic of a binary operator after the user-defined test: promotion and `value_binop`.
value_ref_ptr arithmetic(const expression &exp, value_ref_ptr a, value_ref_ptr b, exp_opcode op, noside mode) {
  const language_defn *language = language_of(exp);
  const bool division = op == BINOP_DIV || op == BINOP_INTDIV || op == BINOP_REM || op == BINOP_MOD;
  if (op == BINOP_ADD && ptrmath_type_p(language, a->type) && is_integral_value(*b))
    return value_ptradd(*a, value_as_long(*b));
  // Addition also accepts the integer on the left: `3 + p` becomes `value_ptradd(p, 3)`.
  // Subtraction has no such mirrored case, so `3 - p` falls through to the general path.
  if (op == BINOP_ADD && ptrmath_type_p(language, b->type) && is_integral_value(*a))
    return value_ptradd(*b, value_as_long(*a));
  // The difference of two pointers is a number, not a pointer, and is given the builtin `long`
  // type.
  if (op == BINOP_SUB && ptrmath_type_p(language, a->type) && ptrmath_type_p(language, b->type))
    return value_from_longest(builtins(exp).builtin_long, value_ptrdiff(*a, *b));
  // Subtraction reuses the pointer addition with a negated count: `p - 2` becomes `value_ptradd(p,
  // -2)`.
  if (op == BINOP_SUB && ptrmath_type_p(language, a->type) && is_integral_value(*b))
    return value_ptradd(*a, -value_as_long(*b));
  // With an integral right operand, a shift or a power promotes the left operand alone, so the
  // type of the count has no say in the common type that `binop_promote` would otherwise pick.
  // With any other right operand both sides are promoted together.
  if ((op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP) && is_integral_value(*b)) {
    unop_promote(language, exp.veskarch, a);
  } else {
    binop_promote(language, exp.veskarch, a, b);
  }
  // `value_logical_not` serves as the zero test here. In normal mode the zero divisor is passed on
  // to `value_binop` unchanged.
  if (mode == EVAL_AVOID_SIDE_EFFECTS && division && value_logical_not(*b)) {
    // Only the result's type is wanted: a zero divisor must not stop `whatis 1/0`.
    value_ref_ptr one = value_one(b->type);
    return value_binop(*a, *one, op);
  }
  return value_binop(*a, *b, op);
}

// Applies one index to one array, pointer or string value; `BINOP_SUBSCRIPT` calls it once and
// `MULTI_SUBSCRIPT` once per index, feeding each result back in. An overloaded subscript operator
// is tried first, on the value as it came, before references are followed and the type is checked.
value_ref_ptr subscript_one(value_ref_ptr array, value &index, const expression &exp, noside mode) {
  if (binop_user_defined_p(BINOP_SUBSCRIPT, *array, index))
    return value_x_binop(*array, index, BINOP_SUBSCRIPT, OP_NULL, mode);
  array = coerce_ref(*array);
  struct type *t = check_typedef(array->type);
  if (t->code() != TYPE_CODE_ARRAY && t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_STRING) {
    // The named message needs a type name; an unnamed type, such as an anonymous struct, gets the
    // general wording instead.
    if (!t->name().empty()) error("cannot subscript something of type `%s'", t->name());
    error("cannot subscript requested type");
  }
  (void)exp;
  // The index is not looked at when only the type is wanted. The zero element takes over the
  // array's lvalue kind, so that an element of an array in memory still counts as being in memory.
  if (mode == EVAL_AVOID_SIDE_EFFECTS) return value_zero(t->target(), array->lval);
  return value_subscript(*array, value_as_long(index));
}

} // namespace

// Turns the left operand of `.*` or `->*` into a pointer to the object, so that the callers can
// treat both forms alike. For `.*` the operand must be a struct or union, whose address is taken;
// for `->*` it must already be a pointer, or an array that decays to one.
value_ref_ptr member_pointer_object(value &object, exp_opcode op, noside mode) {
  if (op == STRUCTOP_MEMBER) {
    // A pointer or a number on the left of `.*' would be read as if it were the object.
    value_ref_ptr whole = coerce_ref(object);
    struct type *t = check_typedef(whole->type);
    if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
      error("The left operand of `.*' must be a class object.");
    // Only the pointer's type matters in this mode, so a zero pointer stands in and no address is
    // computed. Objects that are not in memory do not take this shortcut and go on to
    // `value_addr`.
    if (mode == EVAL_AVOID_SIDE_EFFECTS && whole->lval == lval_memory)
      return value_zero(lookup_pointer_type(whole->type), not_lval);
    return value_addr(*whole);
  }
  value_ref_ptr pointer = coerce_array(object);
  if (check_typedef(pointer->type)->code() != TYPE_CODE_PTR) error("The left operand of `->*' must be a pointer.");
  return pointer;
}

// Reads the data member that a pointer to member selects. The member pointer's numeric value is a
// byte offset inside `owner`, the class the pointer was declared for, which may be a base of the
// object's own class. Both paths below therefore convert the object to `owner` before they use the
// offset.
value_ref_ptr data_member_value(value &object, value &member, exp_opcode op, noside mode) {
  struct type *t = check_typedef(member.type);
  struct type *owner = t->main_type->vptr_basetype();
  const int64_t offset = value_as_long(member);
  if (op == STRUCTOP_MEMBER) {
    // An object kept in registers, or in pieces, has no address: its member is taken out of its value, as one
    // named without its class is.
    value_ref_ptr whole = coerce_ref(object);
    struct type *class_type = check_typedef(whole->type);
    if (whole->lval != lval_memory &&
        (class_type->code() == TYPE_CODE_STRUCT || class_type->code() == TYPE_CODE_UNION)) {
      value_ref_ptr part = value_cast(owner, *whole);
      return value_component(*part, t->target(), int(offset));
    }
  }
  value_ref_ptr pointer = member_pointer_object(object, op, mode);
  // The cast has to come before the addition. If the object is at 0x1000, its `owner` base starts
  // 0x10 bytes in and the offset is 8, the cast gives 0x1010 and the member is read at 0x1018;
  // adding 8 to the uncast address would land in another part of the object.
  value_ref_ptr cast = value_cast_pointers(lookup_pointer_type(owner), *pointer, true);
  const CORE_ADDR address = value_as_address(*cast) + CORE_ADDR(offset);
  return value_ind(*value_from_pointer(lookup_pointer_type(t->target()), address));
}

value_ref_ptr evaluation::variable_value(const symbol *sym, const block *b, noside mode) {
  value_ref_ptr result;
  // The error is caught rather than passed on because a type-only evaluation can still answer from
  // `sym->type` when the variable has no readable value. In the other modes the same exception is
  // thrown again.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { result = value_of_variable(sym, b); })) {
    if (mode != EVAL_AVOID_SIDE_EFFECTS) throw_exception(*caught);
    result = value_zero(sym->type, not_lval);
  }
  return result;
}

// Evaluates the right operand of `.*` and `->*`. A qualified name written directly there, as in
// `obj.*C::m`, must give a pointer to member, while the general `OP_SCOPE` case would look up the
// member itself. So that opcode is decoded here, and `*pos` has to advance by the same amount as
// in that case. Other operands, and skip mode, use the ordinary evaluator.
value_ref_ptr evaluate_member_operand(const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  if (mode == EVAL_SKIP || exp.elts[size_t(pc)].opcode != OP_SCOPE) return evaluate_subexp(nullptr, exp, pos, mode);
  const std::string_view name = expression_text(exp, pc + 2);
  *pos += 3 + text_run_elements(int64_t(name.size()));
  struct type *scope = exp.elts[size_t(pc + 1)].type;
  value_ref_ptr v = value_qualified_member_pointer(scope, name, mode);
  if (!v) scoped_member_not_found(scope, name);
  return v;
}

namespace {

// Both operands are evaluated before the skip test, because `*pos` has to move past both of them
// even when their values are not wanted. The member's type then decides between a method pointer
// and a data member pointer.
value_ref_ptr evaluate_member_pointer(const expression &exp, int *pos, exp_opcode op, noside mode) {
  value_ref_ptr object = evaluate_subexp(nullptr, exp, pos, mode);
  value_ref_ptr member = evaluate_member_operand(exp, pos, mode);
  if (mode == EVAL_SKIP) return skip_result(exp);
  struct type *t = check_typedef(member->type);
  if (t->code() == TYPE_CODE_METHODPTR) {
    object = member_pointer_object(*object, op, mode);
    // The type of the method is known from the pointer's target, so the ABI is not asked to find
    // the function.
    if (mode == EVAL_AVOID_SIDE_EFFECTS) return value_zero(t->target(), not_lval);
    value_ref_ptr function = cplus_abi().method_ptr_to_value(object, *member);
    if (check_typedef(function->type)->code() != TYPE_CODE_PTR)
      internal_error(__FILE__, __LINE__, "TYPE_CODE (value_type (arg1)) == TYPE_CODE_PTR");
    return value_ind(*function);
  }
  if (t->code() == TYPE_CODE_MEMBERPTR) return data_member_value(*object, *member, op, mode);
  error("non-pointer-to-member value used in pointer-to-member construct");
}

// Applies overloaded `operator->` repeatedly, as C++ does for `a->b`: a wrapper that returns
// another wrapper is followed until a value without such an operator, normally a plain pointer, is
// reached.
value_ref_ptr follow_arrow_operators(value_ref_ptr pointer, noside mode) {
  while (unop_user_defined_p(STRUCTOP_PTR, *pointer)) {
    try {
      pointer = value_x_unop(*pointer, STRUCTOP_PTR, mode);
    } catch (const vesk_exception &e) {
      // If the operator turns out not to exist after all, the last value obtained is kept and used
      // as the pointer. Other errors, such as one raised by the operator's own code, still reach
      // the user.
      if (e.error == NOT_FOUND_ERROR) break;
      throw;
    }
  }
  return pointer;
}

// Operators are stored in prefix order in `exp.elts`. Each case moves `*pos` past its own
// elements, then evaluates the operands, which move it past theirs, so that the caller finds the
// next operand at `*pos`. For `1+2` the add is at 0 and takes one element, the first `OP_LONG`
// covers 1 to 4, the second 5 to 8, and `*pos` ends at 9. A case that returns early without
// walking its operands would make its parent read the wrong elements.
value_ref_ptr evaluate(struct type *expect_type, const expression &exp, int *pos, noside mode) {
  const int pc = *pos;
  const exp_opcode op = exp.elts[size_t(pc)].opcode;
  // `elt` stays on the operator while `*pos` moves on, so `elt[1]` and `elt[2]` remain this
  // operator's own operands after subexpressions have been evaluated.
  const exp_element *elt = &exp.elts[size_t(pc)];
  // Evaluates the operand at `*pos`, by default in the current mode. The order of these calls is
  // the order of the operands in the expression, so they must not be swapped or placed as two
  // arguments of one call, where C++ leaves the order open.
  auto next = [&](struct type *expect = nullptr, noside m = EVAL_NORMAL, bool same = true) {
    return evaluate_subexp(expect, exp, pos, same ? mode : m);
  };
  // Walks over one operand without wanting its value, for an arm or operand that must not take
  // effect.
  auto skip = [&] { return evaluate_subexp(nullptr, exp, pos, EVAL_SKIP); };

  switch (op) {
  case OP_SCOPE: {
    const std::string_view name = expression_text(exp, pc + 2);
    *pos += 3 + text_run_elements(int64_t(name.size()));
    if (mode == EVAL_SKIP) return skip_result(exp);
    value_ref_ptr v = value_aggregate_elt(elt[1].type, name, expect_type, false, mode);
    if (!v) scoped_member_not_found(elt[1].type, name);
    return v;
  }
  case OP_LONG: *pos += 4; return value_from_longest(elt[1].type, elt[2].longconst);
  case OP_DOUBLE: *pos += 4; return value_from_double(elt[1].type, elt[2].doubleconst);
  case OP_DECFLOAT: *pos += 4; return value_from_decfloat(elt[1].type, elt[2].decfloatconst);
  case OP_ADL_FUNC:
  case OP_VAR_VALUE: {
    const block *b = elt[1].block;
    const symbol *sym = elt[2].symbol;
    if (op == OP_ADL_FUNC) {
      const std::string_view name = expression_text(exp, pc + 3);
      *pos += 4 + text_run_elements(int64_t(name.size()));
      // A name that had no symbol is reported even in skip mode, since this test comes before the
      // one for the mode.
      if (sym == nullptr) error("No symbol \"%s\" in current context.", name);
    } else {
      *pos += 4;
    }
    if (mode == EVAL_SKIP) return skip_result(exp);
    return variable_value(sym, b, mode);
  }
  case OP_VAR_ENTRY_VALUE: {
    const symbol *sym = elt[1].symbol;
    *pos += 3;
    if (mode == EVAL_SKIP) return skip_result(exp);
    // The type comes from the symbol, so no frame is needed. The checks below apply only when the
    // real value at function entry is read.
    if (mode == EVAL_AVOID_SIDE_EFFECTS) return value_zero(sym->type, not_lval);
    const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
    if (ops == nullptr) error("Symbol \"%s\" does not have any specific entry value", symbol_print_name(*sym));
    return value_ref_ptr(ops->read_variable_at_entry(sym, frame_services().selected_frame()));
  }
  case OP_LAST: *pos += 3; return access_value_history(int(elt[1].longconst));
  case OP_REGISTER: {
    const std::string_view name = expression_text(exp, pc + 1);
    *pos += 2 + text_run_elements(int64_t(name.size()));
    value_frame_services &frames = frame_services();
    const int regnum = frames.user_reg_map_name_to_regnum(exp.veskarch, name);
    if (regnum == -1) error("Register $%s not available.", name);
    // A raw or pseudo register has a type that depends on the architecture alone, so it can be
    // given without a frame. Higher numbers fall through and need a selected frame even when only
    // the type is wanted, because their type comes with the value.
    if (mode == EVAL_AVOID_SIDE_EFFECTS && regnum < frames.num_raw_and_pseudo_registers(exp.veskarch))
      return value_zero(frames.register_type(exp.veskarch, regnum), not_lval);
    frame_info *frame = frames.selected_frame();
    if (frame == nullptr) error("No registers.");
    value_ref_ptr v = value_of_register(regnum, frame);
    if (!v) error("Value of register %s not available.", name);
    return v;
  }
  case OP_BOOL: *pos += 3; return value_from_longest(language_bool_type(exp), elt[1].longconst);
  case OP_INTERNALVAR: *pos += 3; return value_of_internalvar(elt[1].internalvar, internalvar_types_of(exp));
  case OP_STRING: {
    const std::string_view text = expression_text(exp, pc + 1);
    *pos += 2 + text_run_elements(int64_t(text.size()));
    if (mode == EVAL_SKIP) return skip_result(exp);
    return value_string(reinterpret_cast<const uint8_t *>(text.data()), text.size(), language_string_char_type(exp));
  }
  case OP_ARRAY: return evaluate_array_literal(expect_type, exp, pos, mode);
  case OP_FUNCALL: return evaluate_funcall(expect_type, exp, pos, mode);
  case OP_F77_UNDETERMINED_ARGLIST: return evaluate_f77_arglist(exp, pos, mode);
  case TYPE_INSTANCE: return evaluate_type_instance(expect_type, exp, pos, mode);
  case OP_COMPLEX: {
    *pos += 3;
    value_ref_ptr re = next(), im = next();
    return value_literal_complex(*re, *im, elt[1].type);
  }
  case TERNOP_SLICE: {
    *pos += 1;
    value_ref_ptr array = next(), low = next(), high = next();
    // Both bounds are inclusive, while `value_slice` takes a start and a length: bounds 2 and 5
    // give start 2 and length 4.
    const int64_t low_bound = value_as_long(*low), high_bound = value_as_long(*high);
    if (mode == EVAL_SKIP) return skip_result(exp);
    return value_slice(*array, low_bound, high_bound - low_bound + 1);
  }
  case TERNOP_COND: {
    *pos += 1;
    value_ref_ptr condition = next();
    // The arms follow the condition as true arm, then false arm. Both must be walked to bring
    // `*pos` to the end, but only the chosen one is evaluated in the current mode, so `c ? f() :
    // g()` calls just one function.
    if (value_logical_not(*condition)) {
      skip();
      return next();
    }
    value_ref_ptr chosen = next();
    skip();
    return chosen;
  }
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    const std::string_view name = expression_text(exp, pc + 1);
    *pos += 2 + text_run_elements(int64_t(name.size()));
    value_ref_ptr object = next();
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (op == STRUCTOP_PTR) {
      object = follow_arrow_operators(object, mode);
      struct type *t = check_typedef(object->type);
      // With object printing on, a pointer to a struct is cast to the type its run-time
      // information names, so that members of the derived class can be named through a base
      // pointer. Without such information the declared type is kept.
      if (get_user_print_options().objectprint && t->target() &&
          check_typedef(t->target())->code() == TYPE_CODE_STRUCT) {
        if (struct type *real = value_rtti_indirect_type(*object, nullptr, nullptr, nullptr))
          object = value_cast(real, *object);
      }
    }
    value_ref_ptr member =
        value_struct_elt(object, nullptr, name, nullptr, op == STRUCTOP_PTR ? "structure pointer" : "structure");
    // The member keeps its lvalue kind, so that the address of a member still has a type (`whatis &s.m`).
    if (mode == EVAL_AVOID_SIDE_EFFECTS) member = value_zero(member->type, member->lval);
    return member;
  }
  case STRUCTOP_MEMBER:
  case STRUCTOP_MPTR: *pos += 1; return evaluate_member_pointer(exp, pos, op, mode);
  case BINOP_CONCAT: {
    *pos += 1;
    value_ref_ptr a = evaluate_subexp_with_coercion(exp, pos, mode), b = evaluate_subexp_with_coercion(exp, pos, mode);
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (binop_user_defined_p(op, *a, *b)) return value_x_binop(*a, *b, op, OP_NULL, mode);
    return value_concat(*a, *b);
  }
  case BINOP_ASSIGN: {
    *pos += 1;
    value_ref_ptr left = next();
    // The left side's type is passed down as the expected type, which lets an operand that has no
    // type of its own, such as an array literal, take its shape from the target.
    value_ref_ptr right = next(left->type);
    // In type-only mode the left operand already has the type of the result, so nothing is written
    // to the program.
    if (mode == EVAL_SKIP || mode == EVAL_AVOID_SIDE_EFFECTS) return left;
    if (binop_user_defined_p(op, *left, *right)) return value_x_binop(*left, *right, op, OP_NULL, mode);
    return value_assign(*left, *right);
  }
  case BINOP_ASSIGN_MODIFY: {
    *pos += 3;
    const exp_opcode modify = elt[1].opcode;
    value_ref_ptr left = next();
    value_ref_ptr right = next(left->type);
    if (mode == EVAL_SKIP || mode == EVAL_AVOID_SIDE_EFFECTS) return left;
    if (binop_user_defined_p(op, *left, *right)) return value_x_binop(*left, *right, op, modify, mode);
    // The sum is computed from a non-lvalue version of `left`, while `left` itself stays the
    // target of the store. For `x += 3` with `x` equal to 4, the arithmetic gives 7 and the
    // assignment writes it to `x`.
    value_ref_ptr updated = arithmetic(exp, value_non_lval(*left), right, modify, mode);
    return value_assign(*left, *updated);
  }
  case BINOP_ADD:
  case BINOP_SUB: {
    *pos += 1;
    value_ref_ptr a = evaluate_subexp_with_coercion(exp, pos, mode), b = evaluate_subexp_with_coercion(exp, pos, mode);
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (binop_user_defined_p(op, *a, *b)) return value_x_binop(*a, *b, op, OP_NULL, mode);
    return arithmetic(exp, a, b, op, mode);
  }
  case BINOP_EXP:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_INTDIV:
  case BINOP_REM:
  case BINOP_MOD:
  case BINOP_LSH:
  case BINOP_RSH:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR: {
    *pos += 1;
    value_ref_ptr a = next(), b = next();
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (binop_user_defined_p(op, *a, *b)) return value_x_binop(*a, *b, op, OP_NULL, mode);
    return arithmetic(exp, a, b, op, mode);
  }
  case BINOP_RANGE:
    *pos += 1;
    // The operands are walked only to advance `*pos`. A range has no value of its own, so outside
    // skip mode this ends in the error.
    next(), next();
    if (mode == EVAL_SKIP) return skip_result(exp);
    error("':' operator used in invalid context");
  case BINOP_SUBSCRIPT: {
    *pos += 1;
    value_ref_ptr array = next(), index = next();
    if (mode == EVAL_SKIP) return skip_result(exp);
    return subscript_one(array, *index, exp, mode);
  }
  case BINOP_IN: {
    *pos += 1;
    value_ref_ptr a = evaluate_subexp_with_coercion(exp, pos, mode), b = evaluate_subexp_with_coercion(exp, pos, mode);
    if (mode == EVAL_SKIP) return skip_result(exp);
    return boolean(exp, value_in(*a, *b));
  }
  // One node holds the array followed by `elt[1]` indices, applied from left to right. In skip
  // mode the loop just walks over the indices.
  case MULTI_SUBSCRIPT: {
    *pos += 3;
    int count = int(elt[1].longconst);
    value_ref_ptr array = evaluate_subexp_with_coercion(exp, pos, mode);
    while (count-- > 0) {
      if (mode == EVAL_SKIP) {
        evaluate_subexp_with_coercion(exp, pos, mode);
        continue;
      }
      if (mode == EVAL_AVOID_SIDE_EFFECTS) {
        struct type *t = check_typedef(array->type);
        if (t->target() == nullptr) error("cannot subscript something of type `%s'", t->name());
        // No index has been consumed when this point is reached, but the loop test has already
        // lowered `count` by one. That is why the inner loop runs down to zero inclusive: with two
        // indices `count` is 1 here, and the tests at 1 and 0 skip exactly two operands.
        value_ref_ptr zero = value_zero(t->target(), array->lval);
        while (count-- >= 0) evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
        return zero;
      }
      value_ref_ptr index = evaluate_subexp_with_coercion(exp, pos, mode);
      array = subscript_one(array, *index, exp, mode);
    }
    if (mode == EVAL_SKIP) return skip_result(exp);
    return array;
  }
  case BINOP_LOGICAL_AND:
  case BINOP_LOGICAL_OR: {
    *pos += 1;
    value_ref_ptr left = next();
    if (mode == EVAL_SKIP) {
      skip();
      return skip_result(exp);
    }
    const int right_start = *pos;
    // An overloaded `&&` or `||` can only be found with the right operand's type, yet that operand
    // must not take effect before the left one is tested. So it is evaluated once for its type,
    // `*pos` is put back, and it is then walked again for real. An overloaded operator does not
    // short-circuit, so its right operand is evaluated in full.
    value_ref_ptr right_type = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS);
    *pos = right_start;
    if (binop_user_defined_p(op, *left, *right_type)) {
      value_ref_ptr right = next();
      return value_x_binop(*left, *right, op, OP_NULL, mode);
    }
    // `t` is true when the left operand is zero. For `&&` a zero left side settles the result, for
    // `||` a nonzero one does; the right side is then only skipped. Its placeholder value cannot
    // change the answer, because the `!t` term below already decides it.
    const bool t = value_logical_not(*left);
    const bool short_circuit = op == BINOP_LOGICAL_AND ? t : !t;
    value_ref_ptr right = evaluate_subexp(nullptr, exp, pos, short_circuit ? EVAL_SKIP : mode);
    if (op == BINOP_LOGICAL_AND) return boolean(exp, !t && !value_logical_not(*right));
    return boolean(exp, !t || !value_logical_not(*right));
  }
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ: {
    *pos += 1;
    value_ref_ptr a = next();
    value_ref_ptr b = next(a->type);
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (binop_user_defined_p(op, *a, *b)) return value_x_binop(*a, *b, op, OP_NULL, mode);
    binop_promote(language_of(exp), exp.veskarch, a, b);
    bool truth;
    switch (op) {
    case BINOP_EQUAL: truth = value_equal(*a, *b); break;
    case BINOP_NOTEQUAL: truth = !value_equal(*a, *b); break;
    case BINOP_LESS: truth = value_less(*a, *b); break;
    // Ordering is built from `value_less` and `value_equal` alone: `a > b` is tested as `b < a`,
    // and the inclusive forms add the equality test.
    case BINOP_GTR: truth = value_less(*b, *a); break;
    case BINOP_LEQ: truth = value_less(*a, *b) || value_equal(*a, *b); break;
    default: truth = value_less(*b, *a) || value_equal(*a, *b); break;
    }
    return boolean(exp, truth);
  }
  case BINOP_REPEAT: {
    *pos += 1;
    value_ref_ptr a = next(), b = next();
    if (mode == EVAL_SKIP) return skip_result(exp);
    struct type *t = check_typedef(b->type);
    if (t->code() != TYPE_CODE_INT && t->code() != TYPE_CODE_ENUM)
      error("Non-integral right operand for \"@\" operator.");
    const int64_t count = value_as_long(*b);
    // The range check has to precede the conversions to `int` below, which would otherwise cut a
    // larger count down to a wrong one. Zero and negative counts are refused as well, so `x@1` is
    // the smallest repeat.
    if (count < 1 || count > INT32_MAX) error("Invalid number %d of repetitions.", count);
    if (mode == EVAL_AVOID_SIDE_EFFECTS) return allocate_repeat_value(a->type, int(count));
    return value_repeat(*a, int(count));
  }
  case BINOP_COMMA: {
    *pos += 1;
    // The left operand is evaluated for its effects and its value dropped.
    next();
    return next();
  }
  case UNOP_PLUS:
  case UNOP_NEG:
  case UNOP_COMPLEMENT:
  case UNOP_LOGICAL_NOT: {
    *pos += 1;
    value_ref_ptr v = next();
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (unop_user_defined_p(op, *v)) return value_x_unop(*v, op, mode);
    if (op == UNOP_LOGICAL_NOT) return boolean(exp, value_logical_not(*v));
    unop_promote(language_of(exp), exp.veskarch, v);
    return op == UNOP_PLUS ? value_pos(*v) : op == UNOP_NEG ? value_neg(*v) : value_complement(*v);
  }
  case UNOP_IND: {
    *pos += 1;
    struct type *expect = nullptr;
    if (expect_type && expect_type->code() == TYPE_CODE_PTR) expect = check_typedef(expect_type->target());
    value_ref_ptr v = next(expect);
    struct type *t = check_typedef(v->type);
    if (t->code() == TYPE_CODE_METHODPTR || t->code() == TYPE_CODE_MEMBERPTR)
      error("Attempt to dereference pointer to member without an object");
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (unop_user_defined_p(op, *v)) return value_x_unop(*v, op, mode);
    if (mode == EVAL_AVOID_SIDE_EFFECTS) {
      if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF || t->code() == TYPE_CODE_ARRAY)
        return value_zero(t->target(), lval_memory);
      // An integer operand is treated as the address of an `int`, matching the normal-mode rule
      // below, so the type reported without side effects agrees with the type of the value read.
      if (t->code() == TYPE_CODE_INT) return value_zero(builtins(exp).builtin_int, lval_memory);
      error("Attempt to take contents of a non-pointer value.");
    }
    // An integer is taken as an address, as C's *(int *) would.
    if (t->code() == TYPE_CODE_INT) return value_at_lazy(builtins(exp).builtin_int, value_as_address(*v));
    return value_ind(*v);
  }
  case UNOP_ADDR: {
    *pos += 1;
    if (mode == EVAL_SKIP) {
      skip();
      return skip_result(exp);
    }
    // The operand goes to its own routine instead of through `next()`, since what is wanted is
    // where it lies and not its value.
    return evaluate_subexp_for_address(exp, pos, mode);
  }
  case UNOP_SIZEOF: {
    *pos += 1;
    if (mode == EVAL_SKIP) {
      skip();
      return skip_result(exp);
    }
    return evaluate_subexp_for_sizeof(exp, pos);
  }
  case UNOP_PREINCREMENT:
  case UNOP_PREDECREMENT:
  case UNOP_POSTINCREMENT:
  case UNOP_POSTDECREMENT: {
    *pos += 1;
    value_ref_ptr v = next(expect_type);
    if (mode == EVAL_SKIP || mode == EVAL_AVOID_SIDE_EFFECTS) return v;
    if (unop_user_defined_p(op, *v)) return value_x_unop(*v, op, mode);
    const bool increment = op == UNOP_PREINCREMENT || op == UNOP_POSTINCREMENT;
    // The old value is set aside before the store, for the postfix forms to return. With `i` equal
    // to 5, `i++` stores 6 and gives 5, while `++i` stores 6 and gives the assigned value.
    value_ref_ptr old = value_non_lval(*v);
    value_ref_ptr updated;
    // A pointer moves by one element rather than by one byte. Other types add or subtract a one of
    // their own type through `arithmetic`, whose result is converted back by the assignment.
    if (ptrmath_type_p(language_of(exp), v->type)) {
      updated = value_ptradd(*v, increment ? 1 : -1);
    } else {
      value_ref_ptr one = value_one(v->type);
      updated = arithmetic(exp, v, one, increment ? BINOP_ADD : BINOP_SUB, mode);
    }
    value_ref_ptr assigned = value_assign(*v, *updated);
    return op == UNOP_PREINCREMENT || op == UNOP_PREDECREMENT ? assigned : old;
  }
  case UNOP_CAST: {
    *pos += 3;
    struct type *t = elt[1].type;
    value_ref_ptr v = next(t);
    if (mode == EVAL_SKIP) return skip_result(exp);
    // This compares type identity, not equivalence: a value already of exactly this type is
    // returned untouched, and a typedef of the same type still goes through the cast.
    if (v->type == t) return v;
    return value_cast(t, *v);
  }
  case UNOP_CAST_TYPE:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST: {
    *pos += 1;
    // The target type is itself an operand, stored ahead of the value. It is evaluated without
    // side effects because a type name raises an error in normal mode.
    struct type *t = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS)->type;
    value_ref_ptr v = next(t);
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (op == UNOP_DYNAMIC_CAST) return value_dynamic_cast(t, *v);
    if (op == UNOP_REINTERPRET_CAST) return value_reinterpret_cast(t, *v);
    if (v->type == t) return v;
    return value_cast(t, *v);
  }
  case UNOP_MEMVAL:
  case UNOP_MEMVAL_TYPE:
  case UNOP_MEMVAL_TLS: {
    struct type *t;
    objfile *obj = nullptr;
    if (op == UNOP_MEMVAL) {
      *pos += 3, t = elt[1].type;
    } else if (op == UNOP_MEMVAL_TLS) {
      *pos += 4, obj = elt[1].objfile, t = elt[2].type;
    } else {
      *pos += 1;
      t = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS)->type;
    }
    value_ref_ptr address = next(expect_type);
    if (mode == EVAL_SKIP) return skip_result(exp);
    // Marking the zero as being in memory keeps its address meaningful, and the address operand
    // has been walked but is not used.
    if (mode == EVAL_AVOID_SIDE_EFFECTS) return value_zero(t, lval_memory);
    if (op == UNOP_MEMVAL_TLS) {
      (void)obj;
      error("Cannot access thread-local variables on this target");
    }
    return value_at_lazy(t, value_as_address(*address));
  }
  case OP_THIS: {
    *pos += 2;
    const language_defn *language = language_of(exp);
    // The null test must come before the dereference below.
    if (language == nullptr) error("no `this' in current language");
    return value_of_this(*language);
  }
  case OP_TYPE: {
    *pos += 3;
    if (mode == EVAL_SKIP) return skip_result(exp);
    if (mode == EVAL_AVOID_SIDE_EFFECTS) {
      struct type *t = elt[1].type;
      check_typedef(t);
      // One typedef layer is removed, not all of them: for `B`, a typedef of `A`, itself a typedef
      // of `int`, the result has type `A`.
      if (t->code() == TYPE_CODE_TYPEDEF) t = t->target();
      return allocate_value(t);
    }
    error("Attempt to use a type name as an expression");
  }
  case OP_TYPEOF:
  case OP_DECLTYPE: {
    *pos += 1;
    if (mode == EVAL_SKIP) {
      skip();
      return skip_result(exp);
    }
    if (mode == EVAL_AVOID_SIDE_EFFECTS) {
      // The operand's opcode has to be read before it is evaluated, since evaluation moves `*pos`
      // beyond it.
      const exp_opcode sub_op = exp.elts[size_t(*pos)].opcode;
      value_ref_ptr result = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS);
      // For `decltype`, an operand whose operator yields an lvalue gets a reference type: with
      // `int *p`, `decltype(*p)` is `int &`, while `typeof(*p)` stays `int`. An operand that is a
      // reference already is left alone, so references are not stacked.
      if (op == OP_DECLTYPE &&
          (sub_op == BINOP_SUBSCRIPT || sub_op == STRUCTOP_MEMBER || sub_op == STRUCTOP_MPTR || sub_op == UNOP_IND ||
           sub_op == STRUCTOP_STRUCT || sub_op == STRUCTOP_PTR || sub_op == OP_SCOPE) &&
          check_typedef(result->type)->code() != TYPE_CODE_REF)
        result = allocate_value(lookup_reference_type(result->type));
      return result;
    }
    error("Attempt to use a type as an expression");
  }
  case OP_TYPEID: {
    *pos += 1;
    const exp_opcode sub_op = exp.elts[size_t(*pos)].opcode;
    const noside sub_mode =
        sub_op == OP_TYPE || sub_op == OP_TYPEOF || sub_op == OP_DECLTYPE ? EVAL_AVOID_SIDE_EFFECTS : mode;
    value_ref_ptr v = evaluate_subexp(nullptr, exp, pos, sub_mode);
    // Outside normal mode an empty value of the ABI's type information class is enough; the
    // operand has been walked already, so `*pos` is right.
    if (mode != EVAL_NORMAL) return allocate_value(cplus_abi().typeid_type(exp.veskarch));
    return cplus_abi().typeid_of(*v);
  }
  default: unsupported();
  }
}

} // namespace

value_ref_ptr evaluate_subexp_standard(struct type *expect_type, const expression &exp, int *pos, enum noside mode) {
  // The negative test comes first because a negative position converted to `size_t` would wrap to
  // a huge number. It runs before `evaluate` reads the opcode, and so guards against an expression
  // that ends where an operand was expected.
  if (*pos < 0 || size_t(*pos) >= exp.elts.size()) error("Invalid expression");
  value_ref_ptr result = evaluate(expect_type, exp, pos, mode);
  // The values an evaluation makes are kept for whoever asked to see them (watchpoints).
  keep_on_chain(result);
  return result;
}

} // namespace vesk
