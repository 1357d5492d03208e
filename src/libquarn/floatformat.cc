#include "libquarn/floatformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// The most that `get_field` and `put_field` move at once.
constexpr unsigned chunk_bits = 32;

size_t byte_index(const floatformat &format, unsigned position) {
  return format.byteorder == floatformat_little ? format.byte_size() - 1 - position / 8 : position / 8;
}

constexpr uint8_t bit_mask(unsigned position) { return static_cast<uint8_t>(0x80 >> position % 8); }

bool get_bit(const floatformat &format, byte_view bytes, unsigned position) {
  return (bytes[byte_index(format, position)] & bit_mask(position)) != 0;
}

uint32_t get_field(const floatformat &format, byte_view bytes, floatformat_field field) {
  uint32_t value = 0;
  for (unsigned i = 0; i < field.length; ++i) value = value << 1 | (get_bit(format, bytes, field.start + i) ? 1 : 0);
  return value;
}

/// The field must be zero beforehand.
void put_field(const floatformat &format, byte_span bytes, floatformat_field field, uint32_t value) {
  for (unsigned position = field.start + field.length; position-- > field.start; value >>= 1)
    if ((value & 1) != 0) bytes[byte_index(format, position)] |= bit_mask(position);
}

floatformat_field mantissa_chunk(const floatformat &format, unsigned offset) {
  return {format.mantissa.start + offset, std::min(chunk_bits, format.mantissa.length - offset)};
}

/// The offset in the mantissa of its first set bit at or after `from`.
std::optional<unsigned> first_mantissa_bit(const floatformat &format, byte_view bytes, unsigned from = 0) {
  for (unsigned offset = from; offset < format.mantissa.length; ++offset)
    if (get_bit(format, bytes, format.mantissa.start + offset)) return offset;
  return std::nullopt;
}

double magnitude_of(const floatformat &format, byte_view bytes) {
  const uint32_t exponent = get_field(format, bytes, format.exponent);
  if (exponent == format.exp_nan)
    return first_mantissa_bit(format, bytes) ? std::numeric_limits<double>::quiet_NaN()
                                             : std::numeric_limits<double>::infinity();

  int power = static_cast<int>(std::max<uint32_t>(exponent, 1)) - format.exp_bias;
  double value = 0;
  if (exponent != 0 && format.intbit == floatformat_intbit_no) value = std::ldexp(1.0, power);
  if (exponent != 0 && format.intbit == floatformat_intbit_yes) ++power;
  for (unsigned offset = 0; offset < format.mantissa.length; offset += chunk_bits) {
    const floatformat_field chunk = mantissa_chunk(format, offset);
    power -= static_cast<int>(chunk.length);
    value += std::ldexp(get_field(format, bytes, chunk), power);
  }
  return value;
}

void store_finite(const floatformat &format, byte_span bytes, double magnitude) {
  int power = 0;
  double fraction = std::frexp(magnitude, &power);
  const int exponent = power + format.exp_bias - 1;
  if (exponent <= 0) {
    fraction = std::ldexp(fraction, exponent);
  } else if (exponent >> format.exponent.length != 0 || static_cast<unsigned>(exponent) == format.exp_nan) {
    return put_field(format, bytes, format.exponent, format.exp_nan);
  } else {
    put_field(format, bytes, format.exponent, static_cast<uint32_t>(exponent));
    if (format.intbit == floatformat_intbit_no) fraction = fraction * 2 - 1;
  }
  for (unsigned offset = 0; offset < format.mantissa.length; offset += chunk_bits) {
    const floatformat_field chunk = mantissa_chunk(format, offset);
    double bits = 0;
    fraction = std::modf(std::ldexp(fraction, static_cast<int>(chunk.length)), &bits);
    put_field(format, bytes, chunk, static_cast<uint32_t>(bits));
  }
}

/// Of a pair only the high half counts, and it comes first whatever the order of the bytes within it.
const floatformat &leading_format(const floatformat &format) { return format.split_half ? *format.split_half : format; }

} // namespace

double floatformat_to_double(const floatformat &format, byte_view bytes) {
  const floatformat &leading = leading_format(format);
  const double magnitude = magnitude_of(leading, bytes);
  return get_bit(leading, bytes, leading.sign_start) ? -magnitude : magnitude;
}

byte_vector floatformat_from_double(const floatformat &format, double value) {
  const floatformat &leading = leading_format(format);
  byte_vector bytes(format.byte_size());
  if (value < 0) put_field(leading, bytes, {leading.sign_start, 1}, 1);
  if (!std::isfinite(value)) {
    put_field(leading, bytes, leading.exponent, leading.exp_nan);
    if (std::isnan(value)) put_field(leading, bytes, mantissa_chunk(leading, 0), 1);
  } else if (value != 0) {
    store_finite(leading, bytes, std::fabs(value));
  }
  return bytes;
}

bool floatformat_i387_ext_is_valid(const floatformat &format, byte_view bytes) {
  return (get_field(format, bytes, format.exponent) != 0) == get_bit(format, bytes, format.mantissa.start);
}

bool floatformat_ibm_long_double_is_valid(const floatformat &format, byte_view bytes) {
  const floatformat &half = *format.split_half;
  const byte_view high = bytes.first(half.byte_size());
  const byte_view low = bytes.subspan(half.byte_size());
  const uint32_t high_exponent = get_field(half, high, half.exponent);
  const uint32_t low_exponent = get_field(half, low, half.exponent);
  const auto first_low_bit = first_mantissa_bit(half, low);

  if (high_exponent == half.exp_nan && first_mantissa_bit(half, high)) return true;
  if (low_exponent == 0 && !first_low_bit) return true;
  if (high_exponent == half.exp_nan || high_exponent == 0) return false;

  // The low half may not exceed half a unit in the last place of the high one, and on a tie the high one is even.
  const int half_unit = static_cast<int>(high_exponent) - static_cast<int>(half.mantissa.length) - 1;
  const int low_scale = low_exponent != 0 ? static_cast<int>(low_exponent) : -static_cast<int>(*first_low_bit);
  if (low_scale != half_unit) return low_scale < half_unit;
  const bool low_is_power_of_two = !first_mantissa_bit(half, low, low_exponent != 0 ? 0 : *first_low_bit + 1);
  return low_is_power_of_two && !get_bit(half, high, half.mantissa.start + half.mantissa.length - 1);
}
