/*
 * Integer arithmetic on values held as a bit pattern cut to a given precision, with a flag for
 * signed overflow. Add, multiply and divide treat both operands as unsigned if either is. Signed
 * multiply and divide work on magnitudes and put the sign back afterwards. Division and comparison
 * use the raw bits, so operands must already be trimmed to the precision.
 */
#include "preproc/numbers.h"

namespace preprocessor_numbers {

cpp_num num_negate(cpp_num num, size_t precision) {
  const cpp_num original = num;
  cpp_num result = num_trim(with_bits(-bits_of(num), num.unsignedp), precision);
  // Only the most negative value is its own negation.
  result.overflow =
      !num.unsignedp && !num_zerop(original) && result.high == original.high && result.low == original.low;
  return result;
}

cpp_num num_add(cpp_num lhs, cpp_num rhs, size_t precision) {
  const bool unsignedp = lhs.unsignedp || rhs.unsignedp;
  cpp_num result = num_trim(with_bits(bits_of(lhs) + bits_of(rhs), unsignedp), precision);
  if (!unsignedp) {
    const bool left = num_positive(lhs, precision), right = num_positive(rhs, precision);
    // Only operands of equal sign can overflow: at precision 8, 100 + 100 gives 200, which reads
    // as -56.
    result.overflow = left == right && num_positive(result, precision) != left;
  }
  return result;
}

cpp_num num_subtract(cpp_num lhs, cpp_num rhs, size_t precision) {
  cpp_num negated = num_negate(rhs, precision);
  negated.overflow = false;
  return num_add(lhs, negated, precision);
}

cpp_num num_mul(cpp_num lhs, cpp_num rhs, size_t precision) {
  const bool unsignedp = lhs.unsignedp || rhs.unsignedp;
  bool negate = false;
  if (!unsignedp) {
    if (!num_positive(lhs, precision)) negate = !negate, lhs = num_negate(lhs, precision);
    if (!num_positive(rhs, precision)) negate = !negate, rhs = num_negate(rhs, precision);
  }
  pattern product;
  bool overflow = __builtin_mul_overflow(bits_of(lhs), bits_of(rhs), &product);
  cpp_num result = num_trim(with_bits(product, unsignedp), precision);
  overflow = overflow || bits_of(result) != product;
  if (negate) result = num_negate(result, precision);
  // Set last because num_negate overwrites the flag. A nonzero result with the wrong sign did not
  // fit: at precision 8, 16 * 8 gives 0x80, negative, and overflows, while -16 * 8 is a valid
  // -128.
  result.overflow = !unsignedp && (overflow || (!num_zerop(result) && num_positive(result, precision) == negate));
  return result;
}

division_result num_div(cpp_num lhs, cpp_num rhs, size_t precision, bool remainder) {
  const bool unsignedp = lhs.unsignedp || rhs.unsignedp;
  bool negate = false, left_negative = false;
  if (!unsignedp) {
    if (!num_positive(lhs, precision)) negate = !negate, left_negative = true, lhs = num_negate(lhs, precision);
    if (!num_positive(rhs, precision)) negate = !negate, rhs = num_negate(rhs, precision);
  }
  lhs.overflow = false;
  // The true flag marks a zero divisor; the value beside it is no quotient.
  if (num_zerop(rhs)) return {with_bits(bits_of(lhs), unsignedp), true};

  const pattern dividend = bits_of(lhs), divisor = bits_of(rhs);
  if (remainder) {
    cpp_num result = with_bits(dividend % divisor, unsignedp);
    // The remainder takes the dividend's sign: -7 % 2 gives -1.
    if (left_negative) result = num_negate(result, precision);
    result.overflow = false;
    return {result, false};
  }
  cpp_num result = with_bits(dividend / divisor, unsignedp);
  if (negate) result = num_negate(result, precision);
  // Catches the lowest value divided by -1, whose quotient still reads as negative.
  result.overflow = !unsignedp && !num_zerop(result) && num_positive(result, precision) == negate;
  return {result, false};
}

cpp_num num_rshift(cpp_num num, size_t precision, size_t count) {
  const bool fill = !num.unsignedp && !num_positive(num, precision);
  const pattern mask = precision_mask(precision);
  pattern bits;
  if (count >= precision) {
    bits = fill ? mask : 0;
  } else {
    bits = bits_of(num) >> count;
    // Copies the sign into the vacated top bits: at precision 8, 0xF8 >> 2 gives 0x3E, and or-ing
    // 0xC0 makes 0xFE, so -8 becomes -2.
    if (fill) bits |= mask & ~(mask >> count);
  }
  return with_bits(bits & mask, num.unsignedp);
}

cpp_num num_lshift(cpp_num num, size_t precision, size_t count) {
  if (count >= precision) return with_bits(0, num.unsignedp, !num.unsignedp && !num_zerop(num));
  const cpp_num original = num_trim(num, precision);
  cpp_num result = with_bits((bits_of(num) << count) & precision_mask(precision), num.unsignedp);
  if (!num.unsignedp) {
    // Shifting back must restore the operand, or significant bits were lost: at precision 8, 0x40
    // << 1 is 0x80, which returns as 0xC0.
    const cpp_num back = num_rshift(result, precision, count);
    result.overflow = back.high != original.high || back.low != original.low;
  }
  return result;
}

cpp_num num_shift(cpp_num lhs, cpp_num rhs, size_t precision, bool left) {
  // A negative count shifts the other way by its magnitude.
  if (!rhs.unsignedp && !num_positive(rhs, precision)) {
    left = !left;
    rhs = num_negate(rhs, precision);
  }
  // Saturates, so that a huge count isn't cut down to a small one.
  const size_t count = rhs.high != 0 ? ~size_t(0) : size_t(rhs.low);
  return left ? num_lshift(lhs, precision, count) : num_rshift(lhs, precision, count);
}

bool num_greater_eq(cpp_num lhs, cpp_num rhs, size_t precision) {
  if (!lhs.unsignedp && !rhs.unsignedp) {
    const bool left = num_positive(lhs, precision), right = num_positive(rhs, precision);
    if (left != right) return left;
  }
  // With equal signs, two's complement patterns sort like their values.
  return bits_of(lhs) >= bits_of(rhs);
}

cpp_num num_truth(bool value) { return with_bits(value ? 1 : 0, false); }

cpp_num num_complement(cpp_num num, size_t precision) {
  return with_bits(~bits_of(num) & precision_mask(precision), num.unsignedp);
}

} // namespace preprocessor_numbers

cpp_num cpp_num_sign_extend(cpp_num num, size_t precision) {
  using namespace preprocessor_numbers;
  // A nonnegative value already has zeros above the precision.
  if (num.unsignedp || precision >= 128 || num_positive(num, precision)) return num;
  const pattern bits = bits_of(num) | ~precision_mask(precision);
  return with_bits(bits, num.unsignedp, num.overflow);
}
