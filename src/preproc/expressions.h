// #if expressions and the classification of numbers.
#pragma once

#include "preproc/numbers.h"
#include "preproc/reader.h"

/// One entry of the operator stack: an operator with the operand to its right.
struct op {
  const cpp_token *token = nullptr;
  cpp_num value;
  source_location loc = unknown_location;
  /// A token type from `CPP_EQ` to `CPP_LESS_EQ`, or `CPP_UNARY_PLUS` or `CPP_UNARY_MINUS`.
  unsigned op = CPP_EOF;
};
inline constexpr unsigned CPP_UNARY_PLUS = CPP_LAST_CPP_OP + 1, CPP_UNARY_MINUS = CPP_LAST_CPP_OP + 2;

/// The truth of the expression on the rest of the directive's line; false after a syntax error.
bool _cpp_parse_expr(cpp_reader *pfile, bool is_if);
/// Makes the operator stack bigger, keeping what it holds; the first call makes it.
op *_cpp_expand_op_stack(cpp_reader *pfile);
