// #if expressions and the classification of numbers.
#pragma once

#include "preproc/reader.h"

/// The truth of the expression on the rest of the directive's line; false after a syntax error.
bool _cpp_parse_expr(cpp_reader *pfile, bool is_if);
/// Makes the operator stack bigger, keeping what it holds; the first call makes it.
op *_cpp_expand_op_stack(cpp_reader *pfile);
