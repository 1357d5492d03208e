// Expressions: what an operand is read into, and what every symbol has for a value.
#pragma once

#include <array>
#include <cstdint>

namespace sorna {

struct segment;
struct symbol;

enum expression_kind : uint8_t {
  O_illegal,
  O_absent,
  O_constant,
  O_symbol,
  O_register,
  O_big,

  O_uminus,
  O_bit_not,
  O_logical_not,

  O_multiply,
  O_divide,
  O_modulus,
  O_left_shift,
  O_right_shift,
  O_bit_inclusive_or,
  O_bit_or_not,
  O_bit_exclusive_or,
  O_bit_and,
  O_add,
  O_subtract,
  O_eq,
  O_ne,
  O_lt,
  O_le,
  O_ge,
  O_gt,
  O_logical_and,
  O_logical_or,
};

constexpr bool is_unary(expression_kind kind) { return kind >= O_uminus && kind <= O_logical_not; }
constexpr bool is_binary(expression_kind kind) { return kind >= O_multiply; }

/// An operator over one or two symbols, plus a number. Deeper trees are made of symbols whose values are expressions.
struct expression {
  static expression constant(int64_t value) { return {.X_add_number = value, .X_op = O_constant}; }
  static expression of(symbol &base, int64_t addend = 0) {
    return {.X_add_symbol = &base, .X_add_number = addend, .X_op = O_symbol};
  }
  static expression difference(symbol &to, symbol &from, int64_t addend = 0) {
    return {.X_add_symbol = &to, .X_op_symbol = &from, .X_add_number = addend, .X_op = O_subtract};
  }

  bool is_constant() const { return X_op == O_constant; }
  bool is_bignum() const { return X_op == O_big && X_add_number > 0; }
  bool is_float() const { return X_op == O_big && X_add_number <= 0; }

  symbol *X_add_symbol = nullptr;
  symbol *X_op_symbol = nullptr;
  /// The constant, register number or addend. For `O_big`, the count of littlenums, or 0 for a floating-point literal.
  int64_t X_add_number = 0;
  expression_kind X_op = O_absent;
  /// The constant is widened with zeros, not with its sign.
  bool X_unsigned = false;
  /// A 65th bit of the constant, which tells a large positive value from a negative one.
  bool X_extrabit = false;
};

/// An expression and the section that its value lies in.
struct located_expression {
  expression value;
  segment *section;
};

/// The 16-bit digits ("littlenums") of an integer too large for a constant, least significant first.
using bignum = std::array<uint16_t, 20>;

/// Arithmetic on the target's values wraps.
constexpr int64_t wrapping_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t wrapping_subtract(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t wrapping_multiply(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

} // namespace sorna
