/*
 * Converts floating-point numbers between target formats and the host's long double. Plain formats
 * go through one pipeline: read_big puts the bytes in most-significant-first order, decode splits
 * them into sign, significand and exponent, and encode rounds these into the destination's fields
 * for write_big to store. Split formats, whose value is the sum of two halves, are handled a half
 * at a time through DOUBLEST instead. The typed functions at the end pick a format from a type and
 * its architecture, then use the same pipeline.
 */
#include "vesk/types/target_float.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace vesk {

namespace {

using u128 = unsigned __int128;

// Shifting a 128-bit value by 128 is undefined, so a full-width count is answered separately.
// low_bits(3) is 7.
constexpr u128 low_bits(unsigned count) { return count >= 128 ? ~u128(0) : (u128(1) << count) - 1; }

// Callers run this before decoding, because big_bytes has a fixed buffer that a larger totalsize
// would overrun.
void check_format(const floatformat *format) {
  vesk_assert(format != nullptr);
  vesk_assert(format->totalsize <= FLOATFORMAT_LARGEST_BYTES * 8);
}

// The number's bytes with the most significant first, whatever the format's own order.
struct big_bytes {
  uint8_t bytes[FLOATFORMAT_LARGEST_BYTES] = {};
  unsigned size = 0;

  // Bits are numbered from the top bit of the first byte, as the format's start positions are.
  // With bytes 3F 80, field(1, 8) gathers 0111111 and then 1, which is 127.
  u128 field(unsigned start, unsigned length) const {
    u128 result = 0;
    for (unsigned bit = start; bit < start + length; ++bit)
      result = result << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
    return result;
  }
  // Works from the field's last bit upwards, so value bits above `length` are dropped and
  // neighbouring bits are kept. encode relies on this to lose an implied leading one.
  void set_field(unsigned start, unsigned length, u128 value) {
    for (unsigned i = 0; i < length; ++i) {
      const unsigned bit = start + length - 1 - i;
      const uint8_t mask = uint8_t(1u << (7 - bit % 8));
      bytes[bit / 8] = (value >> i) & 1 ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask;
    }
  }
};

// The word-swapped orders rearrange the bytes of each 32-bit word; both rearrangements are their own inverses.
void rearrange_words(uint8_t *bytes, unsigned size, floatformat_byteorders order) {
  // The VAX order turns 01 02 03 04 into 02 01 04 03; the other turns it into 04 03 02 01. A tail
  // shorter than four bytes stays as it is.
  for (unsigned word = 0; word + 4 <= size; word += 4) {
    uint8_t *b = bytes + word;
    if (order == floatformat_vax) {
      std::swap(b[0], b[1]);
      std::swap(b[2], b[3]);
    } else {
      std::swap(b[0], b[3]);
      std::swap(b[1], b[2]);
    }
  }
}

// Only the format's own bytes are taken: 80 bits give 10, even from a 16-byte object. Reversing
// the whole object would bring its padding to the front and shift every field.
big_bytes read_big(const floatformat &format, byte_view bytes) {
  big_bytes number;
  number.size = (format.totalsize + 7) / 8;
  vesk_assert(bytes.size() >= number.size);
  std::memcpy(number.bytes, bytes.data(), number.size);
  if (format.byteorder == floatformat_little)
    std::reverse(number.bytes, number.bytes + number.size);
  else if (format.byteorder != floatformat_big)
    rearrange_words(number.bytes, number.size, format.byteorder);
  return number;
}

// The number is passed by value because it is reordered in place before being copied out.
void write_big(const floatformat &format, big_bytes number, byte_span out) {
  vesk_assert(out.size() >= number.size);
  if (format.byteorder == floatformat_little)
    std::reverse(number.bytes, number.bytes + number.size);
  else if (format.byteorder != floatformat_big)
    rearrange_words(number.bytes, number.size, format.byteorder);
  std::memcpy(out.data(), number.bytes, number.size);
}

// A number taken apart: (-1)^negative × significand × 2^exponent for a finite one; for a NaN the payload is its
// fraction, aligned to the top of the 128 bits.
struct float_parts {
  float_kind kind = float_zero;
  bool negative = false;
  u128 significand = 0;
  int exponent = 0;
};

// An explicit integer bit is part of the mantissa field but not of the fraction: a 64-bit mantissa
// with one has 63 fraction bits, while a 52-bit mantissa without one has 52.
unsigned fraction_bits(const floatformat &format) {
  return format.intbit == floatformat_intbit_yes ? format.mantissa.length - 1 : format.mantissa.length;
}

float_parts decode(const floatformat &format, byte_view bytes) {
  const big_bytes number = read_big(format, bytes);
  float_parts parts;
  parts.negative = number.field(format.sign_start, 1) != 0;
  const unsigned exponent = unsigned(number.field(format.exponent.start, format.exponent.length));
  const u128 mantissa = number.field(format.mantissa.start, format.mantissa.length);
  const unsigned fraction_length = fraction_bits(format);
  const u128 fraction = mantissa & low_bits(fraction_length);
  // The fraction alone separates infinity from NaN, since an explicit integer bit may be set in
  // both. The payload is aligned to the top so that its leading bits keep their place when encode
  // moves it to a fraction of another width.
  if (format.exp_nan != 0 && exponent == format.exp_nan) {
    parts.kind = fraction == 0 ? float_infinite : float_nan;
    if (fraction != 0) parts.significand = fraction << (128 - fraction_length);
    return parts;
  }
  // Formats without NaNs have no subnormals either: a zero exponent is zero.
  if (format.exp_nan == 0 && exponent == 0) return parts;
  u128 significand = mantissa;
  // Subnormals share the scale of exponent 1 but have no implied leading one. For a 23-bit
  // fraction and bias 127, exponent 127 with mantissa 0x400000 gives significand 0xC00000 and
  // scale -23, which is 1.5.
  int scale = exponent == 0 ? 1 - format.exp_bias : int(exponent) - format.exp_bias;
  if (format.intbit == floatformat_intbit_no) {
    if (exponent != 0) significand |= u128(1) << format.mantissa.length;
    scale -= int(format.mantissa.length);
  } else {
    scale -= int(format.mantissa.length) - 1;
  }
  // A finite result with a zero significand keeps the kind float_zero, so encode can count leading
  // zeros without meeting zero. The sign is already recorded.
  if (significand == 0) return parts;
  parts.kind = exponent == 0 ? float_subnormal : float_normal;
  parts.significand = significand;
  parts.exponent = scale;
  return parts;
}

// The significand without its low `drop` bits, rounded to nearest, ties to even; rounding may carry into a new top
// bit.
u128 round_top(u128 significand, unsigned drop) {
  if (drop == 0) return significand;
  if (drop > 128) return 0;
  // A shift by 128 is undefined, so this case is worked out directly: half is 2^127, and an exact
  // tie goes to the even result, 0.
  if (drop == 128) return significand > (u128(1) << 127) ? 1 : 0;
  const u128 kept = significand >> drop;
  const u128 rest = significand & low_bits(drop);
  const u128 half = u128(1) << (drop - 1);
  // Dropping one bit of binary 1011 is a tie with kept 5, which is odd and becomes 6; binary 1001
  // is a tie with kept 4, which stays.
  return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
}

/// With `quiet`, a NaN is stored with the top bit of its fraction set, the quiet one of IEEE formats: a program that
/// traps on the invalid operation does so on a signalling NaN that it merely loads or moves.
void encode(const floatformat &format, const float_parts &parts, byte_span out, bool quiet = false) {
  big_bytes number;
  number.size = (format.totalsize + 7) / 8;
  const unsigned fraction_length = fraction_bits(format);
  // Formats that store the integer bit need it set in infinities, NaNs and normal numbers; for the
  // rest this is zero and the ORs below change nothing.
  const u128 intbit = format.intbit == floatformat_intbit_yes ? u128(1) << fraction_length : 0;
  const unsigned max_exponent = unsigned((u128(1) << format.exponent.length) - 1);
  // Each path through encode ends in one call of this, so the sign is stored for zeros and NaNs
  // too.
  auto finish = [&](unsigned exponent, u128 mantissa) {
    number.set_field(format.sign_start, 1, parts.negative ? 1 : 0);
    number.set_field(format.exponent.start, format.exponent.length, exponent);
    number.set_field(format.mantissa.start, format.mantissa.length, mantissa);
    write_big(format, number, out);
  };
  auto overflow = [&] {
    if (format.exp_nan != 0) return finish(format.exp_nan, intbit);
    // Without infinities the largest number stands for every larger one.
    finish(max_exponent, low_bits(format.mantissa.length));
  };
  switch (parts.kind) {
  case float_zero: return finish(0, 0);
  case float_infinite: return overflow();
  case float_nan: {
    // A format without NaNs has no pattern for one, so zero is stored.
    if (format.exp_nan == 0) return finish(0, 0);
    u128 fraction = parts.significand >> (128 - fraction_length);
    if (quiet) fraction |= u128(1) << (fraction_length - 1);
    // Narrowing can shift out the whole payload, and a zero fraction would then read back as
    // infinity.
    if (fraction == 0) fraction = 1;
    return finish(format.exp_nan, intbit | fraction);
  }
  case float_normal:
  case float_subnormal: break;
  }
  const uint64_t high = uint64_t(parts.significand >> 64);
  // The builtin is undefined for zero, hence the split on the high half. Significand 1 with
  // exponent 0 gives leading 127, normalized 2^127 and top 0.
  const int leading = high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(uint64_t(parts.significand));
  // `leading` counts the zero bits above the significand's top bit.
  const u128 normalized = parts.significand << leading;
  // The value is normalized × 2^(exponent - leading), with its leading one at 2^(exponent - leading + 127).
  const long long top = (long long)parts.exponent - leading + 127;
  const unsigned precision = fraction_length + 1;
  long long biased = top + format.exp_bias;
  if (biased >= 1) {
    u128 kept = round_top(normalized, 128 - precision);
    // Rounding an all-ones significand up carries into a new bit. Halving it and raising the
    // exponent keeps the value, and must come before the overflow test, since the carry itself may
    // overflow.
    if (kept >> precision != 0) {
      kept >>= 1;
      ++biased;
    }
    // The NaN exponent is reserved where there is one; otherwise the highest exponent is still an
    // ordinary number.
    const unsigned limit = format.exp_nan != 0 ? format.exp_nan : max_exponent + 1;
    if (biased >= limit) return overflow();
    return finish(unsigned(biased), (kept & low_bits(fraction_length)) | intbit);
  }
  if (format.exp_nan == 0) return finish(0, 0);
  // Subnormal: multiples of 2^(1 - bias - fraction_length).
  const long long drop = 128 - precision + (1 - biased);
  // The range is tested before the cast, as drop grows without regard to 128 for tiny values. With
  // a 52-bit fraction and biased 0, drop is 128 - 53 + 1 = 76, which leaves 52 bits.
  const u128 kept = drop > 128 ? 0 : round_top(normalized, unsigned(drop));
  // Rounding up to 2^fraction_length reaches the smallest normal number, so the exponent becomes
  // 1.
  if (kept >> fraction_length != 0) return finish(1, kept | intbit);
  finish(0, kept);
}

// The host's long double, as a format of the table, so that it too is read and written field by field.
const floatformat &host_long_double_format() {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host's long double is taken as little-endian");
  if constexpr (LDBL_MANT_DIG == 64)
    return floatformat_i387_ext;
  else if constexpr (LDBL_MANT_DIG == 113)
    return floatformat_ia64_quad_little;
  else
    return floatformat_ieee_double_little;
}

} // namespace

void floatformat_convert(const floatformat *from, byte_view bytes, const floatformat *to, byte_span out) {
  check_format(from);
  check_format(to);
  // A split format has no single exponent and mantissa to decode, so a conversion with one on
  // either side passes through DOUBLEST and is limited to its precision.
  if (from->split_half != nullptr) {
    DOUBLEST value;
    floatformat_to_doublest(from, bytes, value);
    return floatformat_from_doublest(to, value, out);
  }
  if (to->split_half != nullptr) {
    DOUBLEST value;
    floatformat_to_doublest(from, bytes, value);
    return floatformat_from_doublest(to, value, out);
  }
  encode(*to, decode(*from, bytes), out);
}

void floatformat_to_doublest(const floatformat *format, byte_view bytes, DOUBLEST &out) {
  check_format(format);
  const floatformat &host = host_long_double_format();
  // Zeroed because a long double may be larger than its format; the padding copied out is then
  // always the same.
  uint8_t buffer[sizeof(DOUBLEST)] = {};
  if (format->split_half != nullptr) {
    // The value is the sum of its two halves.
    DOUBLEST high, low;
    floatformat_to_doublest(format->split_half, bytes, high);
    const float_kind kind = floatformat_classify(format->split_half, bytes);
    // The first half alone settles these kinds. Adding the second could turn negative zero into
    // positive zero, or infinity into NaN.
    if (kind == float_zero || kind == float_nan || kind == float_infinite) {
      out = high;
      return;
    }
    // totalsize is in bits, so dividing by 16 gives half the size in bytes: 128 bits put the
    // second half at byte 8.
    floatformat_to_doublest(format->split_half, bytes.subspan(format->totalsize / 16), low);
    out = high + low;
    return;
  }
  encode(host, decode(*format, bytes), byte_span(buffer));
  std::memcpy(&out, buffer, sizeof out);
}

void floatformat_from_doublest(const floatformat *format, DOUBLEST value, byte_span out) {
  check_format(format);
  std::fill_n(out.begin(), (format->totalsize + 7) / 8, uint8_t(0));
  if (format->split_half != nullptr) {
    // Rounded through memory, so that no extra precision remains.
    volatile double top = double(value);
    const double high = top;
    // Only an infinity passes both tests, and subtracting it from itself would give NaN, so its
    // low half is zero. For finite values the low half holds what rounding to double left out.
    const double low = high != 0 && high + high == high ? 0.0 : double(value - high);
    floatformat_from_doublest(format->split_half, high, out);
    floatformat_from_doublest(format->split_half, low, out.subspan(format->totalsize / 16));
    return;
  }
  uint8_t buffer[sizeof(DOUBLEST)] = {};
  std::memcpy(buffer, &value, sizeof value);
  // This path quiets NaNs, while floatformat_convert between two plain formats leaves a signalling
  // NaN signalling.
  encode(*format, decode(host_long_double_format(), byte_view(buffer)), out, true);
}

// Reads the raw sign bit, so negative zero and NaNs with the sign set count as negative. For a
// split format the first half carries the sign.
bool floatformat_is_negative(const floatformat *format, byte_view bytes) {
  check_format(format);
  if (format->split_half != nullptr) format = format->split_half;
  return read_big(*format, bytes).field(format->sign_start, 1) != 0;
}

float_kind floatformat_classify(const floatformat *format, byte_view bytes) {
  check_format(format);
  if (format->split_half != nullptr) format = format->split_half;
  const big_bytes number = read_big(*format, bytes);
  const unsigned exponent = unsigned(number.field(format->exponent.start, format->exponent.length));
  const bool mantissa_zero =
      (number.field(format->mantissa.start, format->mantissa.length) & low_bits(fraction_bits(*format))) == 0;
  if (!mantissa_zero) {
    if (format->exp_nan == 0) return float_normal;
    if (exponent == 0) return float_subnormal;
    if (exponent == format->exp_nan) return float_nan;
    return float_normal;
  }
  if (format->exp_nan != 0 && exponent == format->exp_nan) return float_infinite;
  if (exponent == 0) return float_zero;
  return float_normal;
}

std::optional<std::string> floatformat_mantissa(const floatformat *format, byte_view bytes) {
  check_format(format);
  if (format->split_half != nullptr) format = format->split_half;
  if (format->exp_nan == 0) return std::nullopt;
  const big_bytes number = read_big(*format, bytes);
  unsigned start = format->mantissa.start, left = format->mantissa.length;
  // The odd-sized piece comes first so that the later ones are full words, padded to eight digits.
  // A 52-bit mantissa is read as 20 and then 32 bits: 80000 and 00000000 give 8000000000000.
  unsigned chunk = left % 32 == 0 ? 32 : left % 32;
  std::string text;
  char piece[16];
  bool first = true;
  while (left > 0) {
    const unsigned long word = (unsigned long)number.field(start, chunk);
    std::snprintf(piece, sizeof piece, first ? "%lx" : "%08lx", word);
    text += piece;
    first = false;
    start += chunk;
    left -= chunk;
    chunk = 32;
  }
  return text;
}

namespace {

// Returns null when nothing fits, leaving callers to choose between an error and a warning.
const floatformat *find_format(const type *t) {
  vesk_assert(t->code() == TYPE_CODE_FLT);
  const type_layout &layout = get_type_layout(get_type_arch(t));
  const int order = layout.order == byte_order::big ? 0 : 1;
  const floatformat *format = nullptr;
  if (t->main_type->type_specific_field == TYPE_SPECIFIC_FLOATFORMAT &&
      t->main_type->type_specific.floatformat != nullptr) {
    format = t->main_type->type_specific.floatformat[order];
  } else {
    const unsigned bits = t->length * 8;
    const floatformat *const *pair = nullptr;
    // The first matching size wins, so where double and long double are equally wide the double
    // format is used. The last test also accepts a type exactly as long as the format, without
    // padding.
    if (bits == layout.half_bit)
      pair = layout.half_format;
    else if (bits == layout.float_bit)
      pair = layout.float_format;
    else if (bits == layout.double_bit)
      pair = layout.double_format;
    else if (bits == layout.long_double_bit || bits == layout.long_double_format[0]->totalsize)
      pair = layout.long_double_format;
    if (pair != nullptr) format = pair[order];
  }
  return format;
}

} // namespace

const floatformat *floatformat_from_type(const type *t) {
  const floatformat *format = find_format(t);
  if (format == nullptr) error("Unrecognized %d-bit floating-point type.", t->length * 8);
  return format;
}

DOUBLEST extract_typed_floating(byte_view bytes, const type *t) {
  DOUBLEST value;
  floatformat_to_doublest(floatformat_from_type(t), bytes, value);
  return value;
}

void store_typed_floating(byte_span bytes, const type *t, DOUBLEST value) {
  const floatformat *format = floatformat_from_type(t);
  std::fill_n(bytes.begin(), t->length, uint8_t(0));
  floatformat_from_doublest(format, value, bytes);
}

void convert_typed_floating(byte_view from, const type *from_type, byte_span to, const type *to_type) {
  const floatformat *from_format = find_format(from_type);
  const floatformat *to_format = find_format(to_type);
  // The destination is cleared before the source is read, so the two must not overlap. If either
  // format is missing, it stays zero after the warning.
  std::fill_n(to.begin(), to_type->length, uint8_t(0));
  if (from_format == nullptr || to_format == nullptr)
    warning("Can't convert floating-point number to desired type.");
  else if (from_format == to_format)
    std::copy_n(from.begin(), std::min(from_type->length, to_type->length), to.begin());
  else
    floatformat_convert(from_format, from, to_format, to);
}

} // namespace vesk
