// Reading expressions, and folding what is already known.
#pragma once

#include "sorna/expr/expression.h"
#include "sorna/source/cursor.h"

namespace sorna {

class assembly;

enum expr_mode {
  expr_evaluate, ///< Also looks through symbols whose values are known by now.
  expr_normal,
  expr_defer, ///< Keeps every name symbolic.
};

/// Reads a whole expression, and leaves `in` on the first character that is not part of it, which is no blank.
/// Faults are reported and replaced by 0; where no expression starts, the result is `O_absent`.
located_expression expr(assembly &as, cursor &in, expr_mode mode = expr_normal);

inline expression read_expression(assembly &as, cursor &in, expr_mode mode = expr_normal) {
  return expr(as, in, mode).value;
}

/// The number of one operand.
int64_t get_single_number(assembly &as, cursor &in);

/// A nameless symbol with the value `value`; for a bare symbol, that symbol.
symbol &make_expr_symbol(assembly &as, const expression &value);

} // namespace sorna
