// Operators on values that need more than arithmetic: subscripts, concatenation, and the operators a C++ class
// defines for itself.
#pragma once

#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <cstdint>

namespace vesk {

value_ref_ptr value_subscript(value &array, int64_t index);
value_ref_ptr value_concat(value &a, value &b);
/// The class's `operator` function for OP (for `BINOP_ASSIGN_MODIFY`, OTHER_OP followed by "=").
value_ref_ptr value_x_binop(value &a, value &b, exp_opcode op, exp_opcode other_op, noside mode);
value_ref_ptr value_x_unop(value &v, exp_opcode op, noside mode);

} // namespace vesk
