// Expressions parse and print before the evaluator lands; this file goes when it does.
#include "vesk/support/errors.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

vesk::value_ref_ptr vesk::evaluate_subexp_standard(struct type *, const expression &, int *, enum noside) {
  error("Expressions cannot be evaluated yet.");
}

#include "vesk/values/pending_services.h"

unsigned vesk::input_radix() { return 10; }

void vesk::decimal_from_string(uint8_t *, int, orx_endian, std::string_view) {
  error("Decimal floating point cannot be read yet.");
}
