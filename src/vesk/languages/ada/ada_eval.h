// The Ada evaluator: the evaluation slot of the Ada expression descriptor, and the operations with Ada semantics it
// uses (integer division and remainder, array equality, slices, 'VAL, 'POS and 'LENGTH).
#pragma once

#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <cstdint>

namespace vesk {

struct type;

value_ref_ptr ada_evaluate_subexp(struct type *expect_type, const expression &exp, int *pos, noside mode);

/// Ada's "/", "rem" and "mod" on integers; other operators and operands go to `value_binop`.
value_ref_ptr ada_value_binop(value &arg1, value &arg2, exp_opcode op);
/// Ada equality: arrays compare by length and contents.
bool ada_value_equal(value &arg1, value &arg2);
value_ref_ptr ada_value_slice(value &array, int low, int high);
value_ref_ptr ada_value_slice_from_ptr(value &array_ptr, struct type *type, int low, int high);
value_ref_ptr value_val_atr(struct type *t, value &arg);
value_ref_ptr value_pos_atr(struct type *t, value &arg);
/// 'LENGTH of dimension N (from 1) of an array value.
int64_t ada_array_length(value &arr, int n);

} // namespace vesk
