/* IEEE 754 single and double precision in software, rounded to nearest with ties to even.
   Both formats are unpacked into one wider form, worked on there, and rounded once when they are packed again. */
#include "words.h"

/* The order matters: compare_magnitudes and divide take a later kind to have the larger magnitude. */
enum kind { zero, finite, infinite, not_a_number };

/* A finite number is significand * 2^(exponent - point). Its lowest bit is set when any bit beyond it was. */
enum { point = 62 };
/* After normalise, a finite significand has its leading one at bit 62, which leaves bit 63 free
   for the carry of an addition. 1.5 is held as exponent 0 and significand 3 << 61. */
typedef struct {
  enum kind kind;
  int negative, exponent;
  u64 significand;
} number;

typedef struct {
  int fraction_bits, exponent_bits;
} format;

static const format single_format = {23, 8}, double_format = {52, 11};
static const u64 leading_one = 1ull << point;
/* pack turns this into a positive NaN with every fraction bit set. */
static const number invalid = {.kind = not_a_number, .significand = (1ull << point) - 1};

static inline int top_exponent(format f) { return (1 << f.exponent_bits) - 1; }
static inline int bias(format f) { return top_exponent(f) >> 1; }

/* Keeps a trace of the bits that fall off, so that the later rounding can tell an exact tie from a
   value just above it: binary 1001 shifted by 2 gives 11, not 10. Counts of 64 or more are handled
   first, since such a shift is undefined. */
static u64 shift_right_sticky(u64 value, int count) {
  if (count >= 64) return value != 0;
  return value >> count | ((value & ((1ull << count) - 1)) != 0);
}

/* Moves the leading one to the point. */
static number normalise(number n) {
  if (n.significand == 0) n.kind = zero;
  if (n.kind != finite) return n;
  /* A carry into bit 63, as from 1 + 1, is halved back and raises the exponent. */
  if (n.significand >> (point + 1)) {
    n.significand = shift_right_sticky(n.significand, 1);
    ++n.exponent;
  }
  /* Below 2^54 a step of eight cannot pass the point; single steps do the rest. */
  for (; n.significand < leading_one >> 8; n.exponent -= 8) n.significand <<= 8;
  for (; n.significand < leading_one; --n.exponent) n.significand <<= 1;
  return n;
}

static inline number unpack(u64 bits, format f) {
  const int exponent = bits >> f.fraction_bits & top_exponent(f);
  /* A zero exponent field means the same power as a field of 1, but without a leading one. The
     smallest single subnormal starts with exponent -126 and significand 1 << 39, and normalise
     brings it to exponent -149. */
  number n = {.kind = finite,
              .negative = bits >> (f.fraction_bits + f.exponent_bits),
              .exponent = (exponent != 0 ? exponent : 1) - bias(f),
              .significand = bits << (point - f.fraction_bits) & (leading_one - 1)};
  if (exponent == 0) return normalise(n);
  if (exponent == top_exponent(f))
    n.kind = n.significand != 0 ? not_a_number : infinite;
  else
    n.significand |= leading_one;
  return n;
}

static inline u64 pack(number n, format f) {
  /* The number of bits below the last place kept: 39 for single, 10 for double. Rounding adds one
     less than half of that place, plus the last kept bit, so an exact tie carries only when that
     bit is odd. */
  const int spare = point - f.fraction_bits;
  const u64 sign = (u64)n.negative << (f.fraction_bits + f.exponent_bits);
  const u64 infinity = (u64)top_exponent(f) << f.fraction_bits;
  int exponent = n.exponent + bias(f);

  if (n.kind == zero) return sign;
  /* Setting the top fraction bit makes the NaN quiet, and keeps the fraction from becoming 0,
     which would read as infinity, when a double's low bits are dropped. */
  if (n.kind == not_a_number) return sign | infinity | (n.significand | leading_one >> 1) >> spare;
  if (n.kind == infinite || exponent >= top_exponent(f)) return sign | infinity;
  /* Too small for a normal number: the significand moves down to the power of field 1 before the
     only rounding. Its leading one is then below the exponent field, which stays 0 unless rounding
     carries into it. */
  if (exponent < 1) {
    n.significand = shift_right_sticky(n.significand, 1 - exponent);
    exponent = 1;
  }
  /* The leading one, and a carry out of the rounding, add themselves to the exponent field. */
  const u64 rounded = (n.significand + ((1ull << (spare - 1)) - 1) + (n.significand >> spare & 1)) >> spare;
  /* Rounding up the largest finite number carries into the exponent field and gives exactly the
     bits of infinity. */
  return sign | (((u64)(exponent - 1) << f.fraction_bits) + rounded);
}

static number of_float(float value) {
  u32 bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return unpack(bits, single_format);
}

static number of_double(double value) {
  u64 bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return unpack(bits, double_format);
}

static float to_float(number n) {
  const u32 bits = pack(n, single_format);
  float value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

static double to_double(number n) {
  const u64 bits = pack(n, double_format);
  double value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

/* With the exponent at the point, the significand is the integer itself. normalise turns 0 into
   the zero kind and moves a value with bit 63 set down by one. */
static number of_unsigned(u64 value) { return normalise((number){finite, 0, point, value}); }

static number of_signed(s64 value) { return normalise((number){finite, value < 0, point, magnitude64(value)}); }

/* Towards zero; a magnitude above the limit gives the limit. */
static u64 truncated_magnitude(number n, u64 limit) {
  if (n.kind == zero || (n.kind == finite && n.exponent < 0)) return 0;
  /* NaN and infinity also end here, at the limit. */
  if (n.kind != finite || n.exponent > 63) return limit;
  /* The exponent is now 0 to 63, so the shift is in range. For 2.5 the exponent is 1 and the
     significand 5 << 60, and the result is 2. */
  const u64 magnitude = n.significand << 1 >> (63 - n.exponent);
  return magnitude < limit ? magnitude : limit;
}

static s64 to_signed(number n, u64 largest) {
  /* The negative side reaches one further: for 32 bits the limits are 2^31 and 2^31 - 1. */
  return n.negative ? -truncated_magnitude(n, largest + 1) : truncated_magnitude(n, largest);
}

static u64 to_unsigned(number n, u64 largest) { return n.negative ? 0 : truncated_magnitude(n, largest); }

static number negate(number n) {
  n.negative = !n.negative;
  return n;
}

/* Comparing exponents before significands is right only for normalised numbers. Two zeros, or two
   infinities, count as equal. */
static int compare_magnitudes(number a, number b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.kind != finite) return 0;
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  return (a.significand > b.significand) - (a.significand < b.significand);
}

static int unordered(number a, number b) { return a.kind == not_a_number || b.kind == not_a_number; }

/* Callers test the sign of the result, so when_unordered must fail the test: 1 for <, <= and ==,
   -1 for > and >=. An unequal test then holds for a NaN. */
static int compare(number a, number b, int when_unordered) {
  if (unordered(a, b)) return when_unordered;
  /* Comes before the signs are looked at, because -0 equals +0. */
  if (a.kind == zero && b.kind == zero) return 0;
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  return a.negative ? compare_magnitudes(b, a) : compare_magnitudes(a, b);
}

static number add(number a, number b) {
  if (unordered(a, b)) return b.kind == not_a_number ? b : a;
  const int order = compare_magnitudes(a, b);
  /* Opposite numbers cancel to +0, whatever their order; infinities of opposite sign have no sum. */
  if (order == 0 && a.negative != b.negative) return a.kind == infinite ? invalid : (number){.kind = zero};

  number sum = order < 0 ? b : a;
  const number smaller = order < 0 ? a : b;
  if (sum.kind != finite || smaller.kind == zero) return sum;
  const u64 aligned = shift_right_sticky(smaller.significand, sum.exponent - smaller.exponent);
  /* The larger magnitude is in sum, so the difference cannot go below 0, and two significands
     below 2^63 cannot overflow when added. */
  sum.significand += a.negative == b.negative ? aligned : -aligned;
  return normalise(sum);
}

static number multiply(number a, number b) {
  if (unordered(a, b)) return b.kind == not_a_number ? b : a;
  const int has_zero = a.kind == zero || b.kind == zero, has_infinity = a.kind == infinite || b.kind == infinite;
  if (has_zero && has_infinity) return invalid;
  number product = {has_zero ? zero : has_infinity ? infinite : finite, a.negative != b.negative, 0, 0};
  if (product.kind != finite) return product;

  /* The upper half of the 128-bit product. */
  const u64 a_high = high_word(a.significand), a_low = (u32)a.significand;
  const u64 b_high = high_word(b.significand), b_low = (u32)b.significand;
  /* Both high words are below 2^31, so middle stays within 64 bits. */
  const u64 low = a_low * b_low, middle = a_high * b_low + a_low * b_high + high_word(low);
  /* The lower half of the product survives only as the sticky lowest bit. */
  product.significand = (a_high * b_high + high_word(middle)) | (((u32)middle | (u32)low) != 0);
  /* Dropping 64 bits where the point accounts for 62 leaves the exponent 2 short: 1 * 1 gives
     significand 2^60 with exponent 2, which normalise turns into 2^62 with 0. */
  product.exponent = a.exponent + b.exponent + (64 - point);
  return normalise(product);
}

static number divide(number a, number b) {
  if (unordered(a, b)) return b.kind == not_a_number ? b : a;
  if (a.kind == b.kind && a.kind != finite) return invalid;
  /* Among differing kinds, the smaller divided by the larger is zero and the reverse is infinite,
     so a finite number over zero gives a signed infinity, without a trap. */
  number quotient = {a.kind == b.kind ? finite : a.kind < b.kind ? zero : infinite, a.negative != b.negative, 0, 0};
  if (quotient.kind != finite) return quotient;

  u64 rest = a.significand;
  /* Long division, one bit a step. The rest starts below twice the divisor and each step keeps it
     there, so one subtraction is enough and the doubling cannot overflow. It ends early when the
     quotient is exact. */
  for (u64 bit = leading_one; bit != 0 && rest != 0; bit >>= 1, rest <<= 1)
    if (rest >= b.significand) {
      rest -= b.significand;
      quotient.significand |= bit;
    }
  /* A rest that remains marks the quotient as inexact for the rounding in pack. */
  quotient.significand |= rest != 0;
  quotient.exponent = a.exponent - b.exponent;
  return normalise(quotient);
}

/* Only the sign changes, as IEEE 754 asks of negation: a signalling NaN stays one. */
static float negated_float(float value) {
  u32 bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  bits ^= 1u << 31;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

static double negated_double(double value) {
  u64 bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  bits ^= 1ull << 63;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

/* The entries that compiled code calls; `mode` is sf for float and df for double. */
#define ENTRIES(type, mode)                                                                                            \
  type __add##mode##3(type a, type b) { return to_##type(add(of_##type(a), of_##type(b))); }                           \
  type __sub##mode##3(type a, type b) { return to_##type(add(of_##type(a), negate(of_##type(b)))); }                   \
  type __mul##mode##3(type a, type b) { return to_##type(multiply(of_##type(a), of_##type(b))); }                      \
  type __div##mode##3(type a, type b) { return to_##type(divide(of_##type(a), of_##type(b))); }                        \
  type __neg##mode##2(type a) { return negated_##type(a); }                                                            \
  int __eq##mode##2(type a, type b) { return compare(of_##type(a), of_##type(b), 1); }                                 \
  int __ne##mode##2(type a, type b) { return __eq##mode##2(a, b); }                                                    \
  int __lt##mode##2(type a, type b) { return __eq##mode##2(a, b); }                                                    \
  int __le##mode##2(type a, type b) { return __eq##mode##2(a, b); }                                                    \
  int __ge##mode##2(type a, type b) { return compare(of_##type(a), of_##type(b), -1); }                                \
  int __gt##mode##2(type a, type b) { return __ge##mode##2(a, b); }                                                    \
  int __unord##mode##2(type a, type b) { return unordered(of_##type(a), of_##type(b)); }                               \
  type __floatsi##mode(s32 a) { return to_##type(of_signed(a)); }                                                      \
  type __floatdi##mode(s64 a) { return to_##type(of_signed(a)); }                                                      \
  type __floatunsi##mode(u32 a) { return to_##type(of_unsigned(a)); }                                                  \
  type __floatundi##mode(u64 a) { return to_##type(of_unsigned(a)); }                                                  \
  s32 __fix##mode##si(type a) { return to_signed(of_##type(a), ~0u >> 1); }                                            \
  s64 __fix##mode##di(type a) { return to_signed(of_##type(a), ~0ull >> 1); }                                          \
  u32 __fixuns##mode##si(type a) { return to_unsigned(of_##type(a), ~0u); }                                            \
  u64 __fixuns##mode##di(type a) { return to_unsigned(of_##type(a), ~0ull); }

ENTRIES(float, sf)
ENTRIES(double, df)

double __extendsfdf2(float a) { return to_double(of_float(a)); }

/* Rounds once, in pack; a double beyond the range of float becomes an infinity. */
float __truncdfsf2(double a) { return to_float(of_double(a)); }
