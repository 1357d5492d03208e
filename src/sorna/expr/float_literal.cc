#include "sorna/expr/float_literal.h"

#include "libquarn/ascii.h"
#include "sorna/messages.h"

#include <bit>
#include <cstdlib>
#include <string>

namespace sorna {
namespace {

__extension__ using uint128 = unsigned __int128;

/// Far beyond the range of any format.
constexpr int64_t exponent_limit = 8192;

struct decimal_number {
  enum class kind { finite, infinite, not_a_number };

  /// The power of ten that the value lies just below.
  int64_t magnitude() const { return exponent + std::ssize(digits); }
  bool exponent_overflows() const { return !digits.empty() && std::abs(magnitude() - 1) >= exponent_limit; }

  kind sort = kind::finite;
  bool negative = false;
  /// The value is `digits`, which has no zeros at either end, times ten to the power `exponent`.
  std::string digits;
  int64_t exponent = 0;
};

bool accept_word(cursor &in, std::string_view word) {
  if (!ascii::equal_ignoring_case(in.rest().substr(0, word.size()), word)) return false;
  in.advance(word.size());
  return true;
}

bool take_sign(cursor &in) { return !in.accept('+') && in.accept('-'); }

int64_t take_exponent(cursor &in) {
  constexpr int64_t saturated = int64_t{1} << 48;
  if (!accept_word(in, "e")) return 0;
  const bool negative = take_sign(in);
  int64_t value = 0;
  for (const char digit : in.take_while(ascii::is_digit)) value = std::min(value * 10 + (digit - '0'), saturated);
  return negative ? -value : value;
}

decimal_number take_decimal(cursor &in) {
  decimal_number number{.negative = take_sign(in)};
  if (accept_word(in, "nan")) return {.sort = decimal_number::kind::not_a_number};
  if (accept_word(in, "infinity") || accept_word(in, "inf")) return {decimal_number::kind::infinite, number.negative};

  std::string &digits = number.digits;
  digits = in.take_while(ascii::is_digit);
  const std::string_view fraction = in.accept('.') ? in.take_while(ascii::is_digit) : "";
  digits += fraction;
  number.exponent = take_exponent(in) - std::ssize(fraction);

  // No tie between two numbers of the widest format has this many digits, so later ones cannot change the rounding.
  constexpr size_t enough_digits = 12000;
  digits.erase(0, digits.find_first_not_of('0'));
  const size_t kept = digits.find_last_not_of('0', enough_digits) + 1;
  number.exponent += static_cast<int64_t>(digits.size() - kept);
  digits.resize(kept);
  return number;
}

/// A natural number of any size, with the few operations that an exact conversion needs.
class natural {
public:
  explicit natural(std::string_view digits) {
    for (const char digit : digits) multiply_and_add(10, ascii::digit_value(digit));
  }

  int64_t bit_width() const {
    return limbs_.empty() ? 0 : 32 * (std::ssize(limbs_) - 1) + std::bit_width(limbs_.back());
  }

  void scale_by_ten(int64_t power) {
    for (; power >= 9; power -= 9) multiply_and_add(1'000'000'000, 0);
    for (; power > 0; --power) multiply_and_add(10, 0);
  }

  void scale_by_two(int64_t power) {
    if (power <= 0 || limbs_.empty()) return;
    multiply_and_add(1U << power % 32, 0);
    limbs_.insert(limbs_.begin(), power / 32, 0);
  }

  /// Subtracts `other` unless it is larger, and says whether it did.
  bool take_away(const natural &other) {
    if (is_less_than(other)) return false;
    int64_t borrow = 0;
    for (size_t at = 0; at < limbs_.size(); ++at) {
      const int64_t difference = borrow + limbs_[at] - (at < other.limbs_.size() ? other.limbs_[at] : 0);
      limbs_[at] = static_cast<uint32_t>(difference);
      borrow = difference >> 32;
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    return true;
  }

  bool is_less_than(const natural &other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size();
    return std::lexicographical_compare(limbs_.rbegin(), limbs_.rend(), other.limbs_.rbegin(), other.limbs_.rend());
  }

private:
  void multiply_and_add(uint32_t factor, uint64_t carry) {
    for (uint32_t &limb : limbs_) {
      carry += uint64_t{limb} * factor;
      limb = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  /// Least significant first; the last is not zero.
  std::vector<uint32_t> limbs_;
};

/// The binary digits of a positive decimal number, from its leading 1 on.
class binary_expansion {
public:
  explicit binary_expansion(const decimal_number &number) : remainder_(number.digits), divisor_("1") {
    remainder_.scale_by_ten(number.exponent);
    divisor_.scale_by_ten(-number.exponent);
    exponent_ = remainder_.bit_width() - divisor_.bit_width();
    remainder_.scale_by_two(-exponent_);
    divisor_.scale_by_two(exponent_);
    if (remainder_.is_less_than(divisor_)) {
      remainder_.scale_by_two(1);
      --exponent_;
    }
  }

  /// The power of two that the leading 1 stands for.
  int64_t exponent() const { return exponent_; }

  uint128 next_bits(int64_t count) {
    uint128 bits = 0;
    for (; count > 0; --count, remainder_.scale_by_two(1)) bits = bits << 1 | remainder_.take_away(divisor_);
    return bits;
  }

private:
  natural remainder_, divisor_;
  int64_t exponent_;
};

struct ieee_format {
  constexpr unsigned mantissa_bits() const { return 8 * size - 1 - exponent_bits; }
  constexpr unsigned fraction_bits() const { return mantissa_bits() - stores_leading_bit; }
  constexpr unsigned top_exponent() const { return (1U << exponent_bits) - 1; }
  constexpr uint128 sign_bit() const { return uint128{1} << (8 * size - 1); }

  /// Without the sign. Of `significand` only the fraction is used: the exponent implies its leading bit.
  constexpr uint128 pack(int64_t biased_exponent, uint128 significand) const {
    const uint128 leading_bit = uint128{1} << fraction_bits();
    return static_cast<uint128>(biased_exponent) << mantissa_bits() | (significand & (leading_bit - 1)) |
           (stores_leading_bit && biased_exponent != 0 ? leading_bit : 0);
  }

  unsigned size, exponent_bits;
  bool stores_leading_bit = false;
};

constexpr ieee_format single_format{4, 8}, double_format{8, 11}, extended_format{10, 15, true};

/// Ties go away from zero. Nothing when the number would become infinite, or zero.
std::optional<uint128> round_to(const ieee_format &format, const decimal_number &number) {
  if (number.exponent_overflows()) return std::nullopt;
  binary_expansion bits(number);
  const int64_t unrounded = bits.exponent() + format.top_exponent() / 2;
  // A subnormal number has the scale of the smallest normal one, and fewer bits.
  const int64_t scale = std::max<int64_t>(unrounded, 1), precision = format.fraction_bits() + 1 - (scale - unrounded);
  const uint128 significand = (bits.next_bits(precision + 1) + 1) >> 1;
  // The bits above the fraction are 0 for a subnormal number, 1 for a normal one, and 2 when rounding has carried.
  const int64_t biased_exponent = scale - 1 + static_cast<int64_t>(significand >> format.fraction_bits());
  if (significand == 0 || biased_exponent >= format.top_exponent()) return std::nullopt;
  return format.pack(biased_exponent, significand);
}

std::optional<uint128> encode(const ieee_format &format, const decimal_number &number) {
  const uint128 sign = number.negative ? format.sign_bit() : 0;
  if (number.sort == decimal_number::kind::not_a_number) return format.sign_bit() - 1;
  if (number.sort == decimal_number::kind::infinite) return sign | format.pack(format.top_exponent(), 0);
  if (number.digits.empty()) return sign;
  const auto magnitude = round_to(format, number);
  return magnitude ? std::optional(sign | *magnitude) : std::nullopt;
}

} // namespace

float_extent scan_float(std::string_view text) {
  cursor in(text);
  const bool overflows = take_decimal(in).exponent_overflows();
  return {text.size() - in.rest().size(), overflows};
}

byte_vector md_atof(assembly &as, cursor &in, char kind) {
  const ieee_format &format = kind == 'f' ? single_format : kind == 'd' ? double_format : extended_format;
  const auto encoded = encode(format, take_decimal(in));
  if (!encoded) as_bad(as, "cannot create floating-point number");

  uint128 bits = encoded.value_or(format.sign_bit() - 1);
  byte_vector bytes(format.size);
  for (size_t at = bytes.size(); at-- > 0; bits >>= 8) bytes[at] = static_cast<uint8_t>(bits);
  return bytes;
}

} // namespace sorna
