/* The software floating point against the simulator's floating-point unit, bit for bit. */
#include "check.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

/* A xorshift generator: the sequence is the same on each run, so failures repeat. The state must
   not start at 0, which the shifts would keep at 0 for good. */
static uint64_t random_bits(void) {
  static uint64_t state = 88172645463325252;
  state ^= state << 13;
  state ^= state >> 7;
  return state ^= state << 17;
}

/* Random numbers rarely meet the hard cases, so most have an extreme or a common exponent, or long runs of one bit. */
static uint64_t awkward_bits(int fraction_bits, int exponent_bits) {
  /* One draw supplies separate fields: bits 0-2 pick the exponent, 3-5 the fraction, 6 is the
     sign, 8 upwards vary the exponent and 24-29 set the run's length. */
  const uint64_t choice = random_bits(), top = (1u << exponent_bits) - 1;
  /* In order: zero and the least exponents, the greatest with infinities and NaNs, values around 1
     (top / 2 is the bias, 127 for float), then any exponent. */
  const uint64_t exponents[] = {0, choice >> 8 & 3, top - (choice >> 8 & 3), top / 2 + (choice >> 8 & 63),
                                top / 2 - (choice >> 8 & 63), top / 2, top / 2 + 1, choice >> 8 & top};
  const uint64_t run = ~0ull << (choice >> 24 & 63);
  /* With a shift of n, run has ones from bit n up, ~run is 2^n - 1 and -run is the single bit 2^n. */
  const uint64_t fractions[] = {0, run, ~run, -run, random_bits() & run, random_bits() | ~run, random_bits(), random_bits()};
  const uint64_t fraction = fractions[choice >> 3 & 7] & ((1ull << fraction_bits) - 1);
  return ((choice >> 6 & 1) << exponent_bits | exponents[choice & 7]) << fraction_bits | fraction;
}

/* Any NaN matches any other, whatever its sign or payload. Everything else is compared by its
   bytes, so +0 and -0 differ, which == would miss. */
#define SAME(type, a, b) (isnan(a) ? isnan(b) : memcmp(&(type){a}, &(type){b}, sizeof(type)) == 0)

/* The mode is pasted into the helper names, so sf gives __addsf3. Conversion to int is tried only
   below 2^31 in magnitude, as C leaves it undefined beyond; a NaN fails that comparison too and is
   skipped. */
#define CHECKS(type, bits, mode, fraction_bits, exponent_bits)                                                         \
  type __add##mode##3(type, type), __sub##mode##3(type, type), __mul##mode##3(type, type), __div##mode##3(type, type); \
  int __eq##mode##2(type, type), __lt##mode##2(type, type), __ge##mode##2(type, type), __unord##mode##2(type, type);   \
  type __floatsi##mode(int);                                                                                           \
  int __fix##mode##si(type);                                                                                           \
  static type awkward_##type(void) {                                                                                   \
    const union { bits pattern; type value; } number = {awkward_bits(fraction_bits, exponent_bits)};                   \
    return number.value;                                                                                               \
  }                                                                                                                    \
  static void check_##type(type a, type b, int whole) {                                                                \
    CHECK(SAME(type, a + b, __add##mode##3(a, b)));                                                                    \
    CHECK(SAME(type, a - b, __sub##mode##3(a, b)));                                                                    \
    CHECK(SAME(type, a * b, __mul##mode##3(a, b)));                                                                    \
    CHECK(SAME(type, a / b, __div##mode##3(a, b)));                                                                    \
    CHECK((a == b) == (__eq##mode##2(a, b) == 0) && (a < b) == (__lt##mode##2(a, b) < 0));                             \
    CHECK((a >= b) == (__ge##mode##2(a, b) >= 0) && isunordered(a, b) == __unord##mode##2(a, b));                      \
    CHECK((type)whole == __floatsi##mode(whole));                                                                      \
    if (fabs(a) < 0x1p31) CHECK((int)a == __fix##mode##si(a));                                                         \
  }

CHECKS(float, uint32_t, sf, 23, 8)
CHECKS(double, uint64_t, df, 52, 11)

double __extendsfdf2(float);
float __truncdfsf2(double);

/* The unit has no 64-bit conversions; the sum of two exact halves is rounded just once. */
static void check_conversions(float small, double large, int64_t whole) {
  CHECK(SAME(double, (double)small, __extendsfdf2(small)));
  CHECK(SAME(float, (float)large, __truncdfsf2(large)));
  /* For -1 the halves are -1 * 2^32 and 4294967295, whose sum is -1. */
  CHECK((double)whole == (int32_t)(whole >> 32) * 0x1p32 + (uint32_t)whole);
  /* Truncation leaves at most 53 significant bits, so the way back to double is exact. For -0.5,
     trunc gives -0, which == accepts as 0. */
  if (fabs(large) < 0x1p63) CHECK((double)(int64_t)large == trunc(large));
}

int main(void) {
  /* The limit is tested between rounds, so the last round can take the count past 10. */
  for (int i = 0; i < 100000 && failures < 10; ++i) {
    /* The shift varies the magnitude: 0 keeps all 64 bits, 63 leaves just 0 or -1. */
    const int64_t whole = (int64_t)random_bits() >> (i & 63);
    check_float(awkward_float(), awkward_float(), whole);
    check_double(awkward_double(), awkward_double(), whole);
    check_conversions(awkward_float(), awkward_double(), whole);
  }
  return failures;
}
