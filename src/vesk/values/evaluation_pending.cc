// Expressions parse and print before the evaluator lands; this file goes when it does.
#include "vesk/support/errors.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

vesk::value_ref_ptr vesk::evaluate_subexp_standard(struct type *, const expression &, int *, enum noside) {
  error("Expressions cannot be evaluated yet.");
}
