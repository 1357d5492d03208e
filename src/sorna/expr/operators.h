// The operators of expressions: how they are spelt, how tightly they bind and what they compute.
#pragma once

#include "sorna/expr/expression.h"

#include <string_view>

namespace sorna {

/// Deeper nesting, of brackets or of symbols defined by one another, is refused before it can exhaust the stack.
inline constexpr int max_expression_depth = 2500;

/// What a comparison that holds is worth.
inline constexpr int64_t all_ones = -1;

/// As messages show it.
std::string_view operator_name(expression_kind kind);

/// A larger rank binds tighter; what is no binary operator has 0. Unlike in C, the bitwise operators outrank addition.
int op_rank(expression_kind kind);

/// Whether the operator makes sense of two addresses in one section.
constexpr bool compares_places(expression_kind kind) { return kind == O_subtract || (kind >= O_lt && kind <= O_gt); }

int64_t apply_unary(expression_kind kind, int64_t operand);

/// The right shift is logical, and a shift by 64 or more gives 0. A divisor must not be 0.
int64_t apply_binary(expression_kind kind, int64_t left, int64_t right);

} // namespace sorna
