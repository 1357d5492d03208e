// The Ada evaluator.

#include "vesk/languages/ada/ada_eval.h"

#include "vesk/support/errors.h"

namespace vesk {

value_ref_ptr ada_evaluate_subexp(type *expect_type, const expression &exp, int *pos, noside mode) {
  return evaluate_subexp_standard(expect_type, exp, pos, mode); // pending-body
}
value_ref_ptr ada_value_binop(value &, value &, exp_opcode) {
  error("ada_value_binop is not available yet"); // pending-body
}
bool ada_value_equal(value &, value &) { error("ada_value_equal is not available yet"); }           // pending-body
value_ref_ptr ada_value_slice(value &, int, int) { error("ada_value_slice is not available yet"); } // pending-body
value_ref_ptr ada_value_slice_from_ptr(value &, type *, int, int) {
  error("ada_value_slice_from_ptr is not available yet"); // pending-body
}
value_ref_ptr value_val_atr(type *, value &) { error("value_val_atr is not available yet"); } // pending-body
value_ref_ptr value_pos_atr(type *, value &) { error("value_pos_atr is not available yet"); } // pending-body
int64_t ada_array_length(value &, int) { error("ada_array_length is not available yet"); }    // pending-body

} // namespace vesk
