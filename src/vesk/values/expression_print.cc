#include "vesk/support/errors.h"
#include "vesk/values/expression.h"

namespace vesk {

void print_subexp_standard(const expression &, int *, ui_file &, precedence) { error("Invalid expression"); }

int dump_subexp_body_standard(const expression &exp, ui_file &, int) { return exp.nelts(); }

} // namespace vesk
