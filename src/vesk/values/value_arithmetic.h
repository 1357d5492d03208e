// The debugger's arithmetic on values: integers, booleans and binary floating point, pointer arithmetic, and the
// equality and ordering that comparisons and the printers' repeat detection use. The result types are the
// debugger's rules, not any one language's.
#pragma once

#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <cstdint>

namespace vesk {

value_ref_ptr value_binop(value &a, value &b, exp_opcode op);
/// A vector of VECTOR_TYPE holding SCALAR, cast to the element type, in every element.
value_ref_ptr value_vector_widen(value &scalar, struct type *vector_type);
/// A pointer ADDed N elements; the pointed-to type must have a size (void counts as 1).
value_ref_ptr value_ptradd(value &pointer, int64_t n);
/// The number of elements between two pointers.
int64_t value_ptrdiff(value &a, value &b);
/// Element INDEX of an array that is not in memory (or is lazy in memory), whose index starts at LOWER_BOUND.
value_ref_ptr value_subscripted_rvalue(value &array, int64_t index, int64_t lower_bound);
bool value_equal(value &a, value &b);
bool value_less(value &a, value &b);
/// Same type code and length, and identical bytes.
bool value_equal_contents(value &a, value &b);
value_ref_ptr value_pos(value &v);
value_ref_ptr value_neg(value &v);
value_ref_ptr value_complement(value &v);
/// -1, 0 or 1 as the bytes of two strings compare, unsigned; a string that is a prefix of the other is less.
int value_strcmp(value &a, value &b);
/// The bit (0 or 1) of set member INDEX in the bytes of a value of SET_TYPE; -1 when INDEX is outside the set's
/// bounds, -2 when they cannot be had.
int value_bit_index(struct type *set_type, const uint8_t *bytes, int64_t index);
/// Whether ELEMENT is a member of the set value SET.
bool value_in(value &element, value &set);
/// Whether an operator on such operands goes to a user-defined operator function: one of them is a class object.
bool binop_types_user_defined_p(exp_opcode op, struct type *a, struct type *b);
bool binop_user_defined_p(exp_opcode op, const value &a, const value &b);
bool unop_user_defined_p(exp_opcode op, const value &v);
/// Whether the value is zero or false.
bool value_logical_not(value &v);

} // namespace vesk
