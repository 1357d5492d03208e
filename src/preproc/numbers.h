// Numbers in the preprocessor: the integers of `#if` arithmetic (a 128-bit two's-complement pattern of which only the
// low `precision` bits count, with C's rules for signedness and overflow), and the classification of number tokens.
#pragma once

#include "preproc/token.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

struct cpp_reader;

using cpp_num_part = uint64_t;

/// A preprocessor integer. The bits above the precision are always zero.
struct cpp_num {
  cpp_num_part high = 0;
  cpp_num_part low = 0;
  bool unsignedp = false;
  bool overflow = false;

  friend bool operator==(const cpp_num &, const cpp_num &) = default;
};

namespace preprocessor_numbers {

using pattern = unsigned __int128;

inline pattern bits_of(const cpp_num &num) { return (pattern(num.high) << 64) | num.low; }
inline cpp_num with_bits(pattern bits, bool unsignedp, bool overflow = false) {
  return {.high = cpp_num_part(bits >> 64), .low = cpp_num_part(bits), .unsignedp = unsignedp, .overflow = overflow};
}

/// All ones in the low `precision` bits.
inline pattern precision_mask(size_t precision) {
  return precision >= 128 ? ~pattern(0) : (pattern(1) << precision) - 1;
}

inline cpp_num num_trim(cpp_num num, size_t precision) {
  const pattern bits = bits_of(num) & precision_mask(precision);
  return with_bits(bits, num.unsignedp, num.overflow);
}
inline bool num_zerop(const cpp_num &num) { return num.high == 0 && num.low == 0; }
/// Whether bit `precision - 1` is clear, whatever the signedness.
inline bool num_positive(const cpp_num &num, size_t precision) { return ((bits_of(num) >> (precision - 1)) & 1) == 0; }
/// Negative as a signed value.
inline bool num_negative(const cpp_num &num, size_t precision) {
  return !num.unsignedp && !num_positive(num, precision);
}

cpp_num num_negate(cpp_num num, size_t precision);
cpp_num num_add(cpp_num lhs, cpp_num rhs, size_t precision);
cpp_num num_subtract(cpp_num lhs, cpp_num rhs, size_t precision);
cpp_num num_mul(cpp_num lhs, cpp_num rhs, size_t precision);

/// The quotient or the remainder; a zero divisor yields the left operand made non-negative.
struct division_result {
  cpp_num value;
  bool by_zero = false;
};
division_result num_div(cpp_num lhs, cpp_num rhs, size_t precision, bool remainder);

cpp_num num_lshift(cpp_num num, size_t precision, size_t count);
cpp_num num_rshift(cpp_num num, size_t precision, size_t count);
/// A shift by another number: a negative signed count shifts the other way.
cpp_num num_shift(cpp_num lhs, cpp_num rhs, size_t precision, bool left);

bool num_greater_eq(cpp_num lhs, cpp_num rhs, size_t precision);
cpp_num num_truth(bool value);
cpp_num num_complement(cpp_num num, size_t precision);

} // namespace preprocessor_numbers

/// A signed value with bit `precision - 1` set gets all the bits above it set.
cpp_num cpp_num_sign_extend(cpp_num num, size_t precision);

/// The classification of a number token, a set of these bits; the values are part of the interface to clients.
enum : unsigned {
  CPP_NUM_CATEGORY = 0x000F,
  CPP_NUM_INVALID = 0x0000,
  CPP_NUM_INTEGER = 0x0001,
  CPP_NUM_FLOATING = 0x0002,

  CPP_NUM_WIDTH = 0x00F0,
  /// int, float, short fixed-point
  CPP_NUM_SMALL = 0x0010,
  /// long, double
  CPP_NUM_MEDIUM = 0x0020,
  /// long long, long double
  CPP_NUM_LARGE = 0x0040,
  CPP_NUM_MACHINE_W = 0x10000,
  CPP_NUM_MACHINE_Q = 0x20000,

  CPP_NUM_RADIX = 0x0F00,
  CPP_NUM_DECIMAL = 0x0100,
  CPP_NUM_HEX = 0x0200,
  CPP_NUM_OCTAL = 0x0400,
  CPP_NUM_BINARY = 0x0800,

  CPP_NUM_UNSIGNED = 0x1000,
  CPP_NUM_IMAGINARY = 0x2000,
  /// Decimal floating point.
  CPP_NUM_DFLOAT = 0x4000,
  /// Floating without a width suffix.
  CPP_NUM_DEFAULT = 0x8000,
  CPP_NUM_FRACT = 0x100000,
  CPP_NUM_ACCUM = 0x200000,
  /// A C++ user-defined literal suffix.
  CPP_NUM_USERDEF = 0x1000000,
};

/// `ud_suffix`, when given, receives the user-defined suffix, or stays empty. Messages go to `location`.
unsigned cpp_classify_number(cpp_reader *pfile, const cpp_token &token, std::string_view *ud_suffix,
                             source_location location);
cpp_num cpp_interpret_integer(cpp_reader *pfile, const cpp_token &token, unsigned classification);
/// The classification bits of a suffix; 0 when it is not one.
unsigned cpp_interpret_int_suffix(cpp_reader *pfile, std::string_view suffix);
unsigned cpp_interpret_float_suffix(cpp_reader *pfile, std::string_view suffix);

/// The text after a string or character literal's closing delimiter.
std::string_view cpp_get_userdef_suffix(const cpp_token &token);
bool cpp_userdef_string_p(cpp_ttype type);
bool cpp_userdef_char_p(cpp_ttype type);
cpp_ttype cpp_userdef_string_remove_type(cpp_ttype type);
cpp_ttype cpp_userdef_string_add_type(cpp_ttype type);
cpp_ttype cpp_userdef_char_remove_type(cpp_ttype type);
cpp_ttype cpp_userdef_char_add_type(cpp_ttype type);
