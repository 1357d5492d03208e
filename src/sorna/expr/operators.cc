/*
 * Looks up the spelling and rank of an operator and computes its result on 64-bit values. Names
 * and ranks come from one table indexed by kind, while the arithmetic is in two switch-like
 * functions that wrap instead of overflowing. The parser and the folder both compute through these
 * functions, so an expression has the same value whenever it is folded.
 */
#include "sorna/expr/operators.h"

namespace sorna {
namespace {

struct operator_row {
  expression_kind kind;
  std::string_view name;
  int rank = 0;
};

// The rows follow the order of expression_kind from `O_uminus` on. Unary operators keep rank 0. By
// these ranks 1|2+4 is (1|2)+4, which is 7.
constexpr operator_row operators[] = {
    {O_uminus, "-"},
    {O_bit_not, "~"},
    {O_logical_not, "!"},
    {O_multiply, "*", 8},
    {O_divide, "/", 8},
    {O_modulus, "%", 8},
    {O_left_shift, "<<", 8},
    {O_right_shift, ">>", 8},
    {O_bit_inclusive_or, "|", 7},
    {O_bit_or_not, "|~", 7},
    {O_bit_exclusive_or, "^", 7},
    {O_bit_and, "&", 7},
    {O_add, "+", 5},
    {O_subtract, "-", 5},
    {O_eq, "==", 4},
    {O_ne, "!=", 4},
    {O_lt, "<", 4},
    {O_le, "<=", 4},
    {O_ge, ">=", 4},
    {O_gt, ">", 4},
    {O_logical_and, "&&", 3},
    {O_logical_or, "||", 2},
};

// Kinds before `O_uminus` have no row. op_rank checks for that, but operator_name leaves it to its
// caller.
constexpr const operator_row &row_of(expression_kind kind) { return operators[kind - O_uminus]; }

// A row out of place stops the build, where it would otherwise give an operator its neighbour's
// name and rank.
static_assert([] {
  for (const operator_row &row : operators)
    if (&row_of(row.kind) != &row) return false;
  return true;
}());

constexpr int64_t truth(bool holds) { return holds ? all_ones : 0; }

} // namespace

std::string_view operator_name(expression_kind kind) { return row_of(kind).name; }

int op_rank(expression_kind kind) { return is_binary(kind) ? row_of(kind).rank : 0; }

int64_t apply_unary(expression_kind kind, int64_t operand) {
  if (kind == O_uminus) return wrapping_subtract(0, operand);
  // Logical "not" gives 1 when it holds, not -1 as comparisons do.
  return kind == O_bit_not ? ~operand : operand == 0;
}

int64_t apply_binary(expression_kind kind, int64_t left, int64_t right) {
  // Read as unsigned, a negative shift count is huge, so it gives 0 like any other count of 64 or
  // more.
  const auto bits = static_cast<uint64_t>(left), count = static_cast<uint64_t>(right);
  switch (kind) {
  case O_multiply: return wrapping_multiply(left, right);
  // The lowest value has no opposite, and dividing it by -1 would trap.
  case O_divide: return right == -1 ? wrapping_subtract(0, left) : left / right;
  // Dividing the lowest value by -1 would trap for the remainder too, which is 0 for any value.
  case O_modulus: return right == -1 ? 0 : left % right;
  case O_left_shift: return count < 64 ? static_cast<int64_t>(bits << count) : 0;
  case O_right_shift: return count < 64 ? static_cast<int64_t>(bits >> count) : 0;
  case O_bit_inclusive_or: return left | right;
  case O_bit_or_not: return left | ~right;
  case O_bit_exclusive_or: return left ^ right;
  case O_bit_and: return left & right;
  case O_add: return wrapping_add(left, right);
  case O_subtract: return wrapping_subtract(left, right);
  case O_eq: return truth(left == right);
  case O_ne: return truth(left != right);
  case O_lt: return truth(left < right);
  case O_le: return truth(left <= right);
  case O_ge: return truth(left >= right);
  case O_gt: return truth(left > right);
  // Like logical "not", these two give 1 when they hold.
  case O_logical_and: return left != 0 && right != 0;
  default: return left != 0 || right != 0;
  }
}

} // namespace sorna
