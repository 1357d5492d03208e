/* The helper routines against results worked out by hand from IEEE 754 and from the definitions of the operations.
   The hard cases are the ties, the ends of the ranges and the signs. */
#include "check.h"

#include <stdint.h>
#include <string.h>

float __addsf3(float, float), __subsf3(float, float), __mulsf3(float, float), __divsf3(float, float);
double __adddf3(double, double), __subdf3(double, double), __muldf3(double, double), __divdf3(double, double);
float __negsf2(float);
double __negdf2(double);
int __eqdf2(double, double), __nedf2(double, double), __ltdf2(double, double), __ledf2(double, double);
int __gedf2(double, double), __gtdf2(double, double), __unorddf2(double, double);
float __floatsisf(int32_t), __floatunsisf(uint32_t), __floatdisf(int64_t);
double __floatdidf(int64_t), __floatundidf(uint64_t);
int32_t __fixdfsi(double), __fixsfsi(float);
int64_t __fixdfdi(double);
uint32_t __fixunsdfsi(double);
uint64_t __fixunsdfdi(double);
double __extendsfdf2(float);
float __truncdfsf2(double);

static double d(uint64_t bits) {
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

static float f(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

static uint64_t bits_of_double(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

static uint32_t bits_of_float(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

static int is_nan_bits(uint64_t bits) { return (bits & ~(1ull << 63)) > 0x7ff0000000000000; }

enum { add, subtract, multiply, divide };
static const char operators[] = "+-*/";

static uint64_t double_operation(int operation, uint64_t a, uint64_t b) {
  switch (operation) {
  case add: return bits_of_double(__adddf3(d(a), d(b)));
  case subtract: return bits_of_double(__subdf3(d(a), d(b)));
  case multiply: return bits_of_double(__muldf3(d(a), d(b)));
  default: return bits_of_double(__divdf3(d(a), d(b)));
  }
}

static uint32_t float_operation(int operation, uint32_t a, uint32_t b) {
  switch (operation) {
  case add: return bits_of_float(__addsf3(f(a), f(b)));
  case subtract: return bits_of_float(__subsf3(f(a), f(b)));
  case multiply: return bits_of_float(__mulsf3(f(a), f(b)));
  default: return bits_of_float(__divsf3(f(a), f(b)));
  }
}

#define NAN_BITS 0x7ff8000000000000ull

static void check_double_arithmetic(void) {
  static const struct {
    int operation;
    uint64_t a, b, result;
  } cases[] = {
      {add, 0x3ff0000000000000, 0x3ca0000000000000, 0x3ff0000000000000}, /* 1 + 2^-53: a tie, to the even 1 */
      {add, 0x3ff0000000000000, 0x3cb8000000000000, 0x3ff0000000000002}, /* 1 + 1.5 units: a tie, upwards to even */
      {add, 0x3ff0000000000000, 0x3ca0000000000001, 0x3ff0000000000001}, /* just above the tie */
      {subtract, 0x3ff0000000000000, 0x3c90000000000000, 0x3ff0000000000000}, /* 1 - 2^-54: a tie, to the even 1 */
      {subtract, 0x3ff0000000000000, 0x3c98000000000000, 0x3fefffffffffffff}, /* 1 - 1.5 * 2^-54 */
      {add, 0x7fefffffffffffff, 0x7c90000000000000, 0x7ff0000000000000}, /* the largest and half a unit: overflow */
      {add, 0x7fefffffffffffff, 0x7c8fffffffffffff, 0x7fefffffffffffff}, /* less than half a unit stays */
      {subtract, 0x3ff0000000000000, 0x3ff0000000000000, 0x0000000000000000}, /* x - x is +0 */
      {add, 0x8000000000000000, 0x8000000000000000, 0x8000000000000000},      /* -0 + -0 is -0 */
      {add, 0x0000000000000000, 0x8000000000000000, 0x0000000000000000},      /* +0 + -0 is +0 */
      {subtract, 0x7ff0000000000000, 0x7ff0000000000000, NAN_BITS},           /* inf - inf */
      {subtract, 0x0010000000000000, 0x0000000000000001, 0x000fffffffffffff}, /* into the subnormals, exactly */
      {multiply, 0x0000000000000001, 0x3fe0000000000000, 0x0000000000000000}, /* half the least: a tie, to 0 */
      {multiply, 0x0000000000000003, 0x3fe0000000000000, 0x0000000000000002}, /* 1.5 times the least: to 2 */
      {multiply, 0x3ff0000000000001, 0x3ff0000000000001, 0x3ff0000000000002}, /* (1 + 2^-52)^2 */
      {multiply, 0x3ff0000000000001, 0x3fefffffffffffff, 0x3ff0000000000000}, /* just below a tie */
      {multiply, 0x7fe0000000000000, 0x4000000000000000, 0x7ff0000000000000}, /* 2^1023 * 2 */
      {multiply, 0x8000000000000000, 0x7ff0000000000000, NAN_BITS},           /* 0 * inf */
      {multiply, 0x8000000000000000, 0x3ff0000000000000, 0x8000000000000000}, /* -0 * 1 */
      {divide, 0x3ff0000000000000, 0x4008000000000000, 0x3fd5555555555555},   /* 1/3 */
      {divide, 0x4000000000000000, 0x4008000000000000, 0x3fe5555555555555},   /* 2/3 */
      {divide, 0x0010000000000000, 0x4000000000000000, 0x0008000000000000},   /* the least normal / 2 */
      {divide, 0xbff0000000000000, 0x0000000000000000, 0xfff0000000000000},   /* -1 / +0 */
      {divide, 0x0000000000000000, 0x0000000000000000, NAN_BITS},             /* 0 / 0 */
      {divide, 0x3ff0000000000000, 0x7ff0000000000000, 0x0000000000000000},   /* 1 / inf */
  };
  for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
    const uint64_t result = double_operation(cases[i].operation, cases[i].a, cases[i].b);
    if (cases[i].result == NAN_BITS ? is_nan_bits(result) : result == cases[i].result) continue;
    printf("%#llx %c %#llx gave %#llx\n", cases[i].a, operators[cases[i].operation], cases[i].b, result);
    ++failures;
  }
}

static void check_float_arithmetic(void) {
  static const struct {
    int operation;
    uint32_t a, b, result;
  } cases[] = {
      {add, 0x3f800000, 0x33800000, 0x3f800000},      /* 1 + 2^-24: a tie, to the even 1 */
      {add, 0x3f800000, 0x34400000, 0x3f800002},      /* 1 + 1.5 units: a tie, upwards to even */
      {add, 0x7f7fffff, 0x73000000, 0x7f800000},      /* the largest and half a unit */
      {divide, 0x3f800000, 0x40400000, 0x3eaaaaab},   /* 1/3, rounded up */
      {multiply, 0x00000001, 0x3f000000, 0x00000000}, /* half the least subnormal */
      {subtract, 0x00800000, 0x00000001, 0x007fffff}, /* the least normal less the least subnormal */
  };
  for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
    const uint32_t result = float_operation(cases[i].operation, cases[i].a, cases[i].b);
    if (result == cases[i].result) continue;
    printf("%#x %c %#x gave %#x\n", cases[i].a, operators[cases[i].operation], cases[i].b, result);
    ++failures;
  }
}

static void check_comparisons(void) {
  const double nan = d(NAN_BITS), one = d(0x3ff0000000000000), zero = d(0), negative_zero = d(1ull << 63);
  CHECK(__eqdf2(nan, nan) != 0 && __nedf2(nan, nan) != 0 && __unorddf2(nan, one) && !__unorddf2(one, one));
  CHECK(__ltdf2(nan, one) >= 0 && __ledf2(nan, one) > 0 && __gedf2(nan, one) < 0 && __gtdf2(one, nan) <= 0);
  CHECK(__eqdf2(negative_zero, zero) == 0 && __nedf2(zero, negative_zero) == 0 && __ltdf2(negative_zero, zero) == 0);
  CHECK(__ltdf2(-one, negative_zero) < 0 && __gtdf2(one, zero) > 0 && __ledf2(one, one) <= 0 && __gedf2(one, one) >= 0);
  CHECK(__gtdf2(d(0x7ff0000000000000), d(0x7fefffffffffffff)) > 0 && __ltdf2(d(0x8000000000000001), zero) < 0);
  CHECK(bits_of_double(__negdf2(zero)) == 1ull << 63 && bits_of_float(__negsf2(f(0x7fa00000))) == 0xffa00000);
}

static void check_conversions(void) {
  CHECK(bits_of_float(__floatsisf(16777217)) == 0x4b800000);    /* a tie, to the even 2^24 */
  CHECK(bits_of_float(__floatsisf(16777219)) == 0x4b800002);    /* a tie, to the even 2^24 + 4 */
  CHECK(bits_of_float(__floatsisf(-2147483647 - 1)) == 0xcf000000);
  CHECK(bits_of_float(__floatunsisf(0xffffffff)) == 0x4f800000); /* 2^32 */
  CHECK(bits_of_float(__floatdisf(0x7fffffffffffffff)) == 0x5f000000);
  CHECK(bits_of_double(__floatdidf(0x20000000000001)) == 0x4340000000000000); /* 2^53 + 1 to 2^53 */
  CHECK(bits_of_double(__floatdidf(0x20000000000003)) == 0x4340000000000002); /* 2^53 + 3 to 2^53 + 4 */
  CHECK(bits_of_double(__floatdidf(-1)) == 0xbff0000000000000);
  CHECK(bits_of_double(__floatundidf(0xffffffffffffffff)) == 0x43f0000000000000); /* 2^64 */

  CHECK(__fixdfsi(d(0xc004000000000000)) == -2 && __fixdfsi(d(0x3fefffffffffffff)) == 0); /* -2.5 and 1 - 2^-53 */
  CHECK(__fixdfsi(d(0x41dfffffffc00000)) == 2147483647 && __fixsfsi(f(0x4effffff)) == 2147483520);
  CHECK(__fixdfsi(d(0xc1e0000000000000)) == -2147483647 - 1 && __fixdfsi(d(0x41e0000000000000)) == 2147483647);
  CHECK(__fixunsdfsi(d(0x41efffffffe00000)) == 0xffffffff && __fixunsdfsi(d(0x41f0000000000000)) == 0xffffffff);
  CHECK(__fixdfdi(d(0xc3e0000000000000)) == INT64_MIN && __fixdfdi(d(0x433fffffffffffff)) == 0x1fffffffffffff);
  CHECK(__fixunsdfdi(d(0x43e0000000000000)) == 0x8000000000000000 && __fixunsdfdi(d(0xbff0000000000000)) == 0);

  CHECK(bits_of_double(__extendsfdf2(f(0x00000001))) == 0x36a0000000000000); /* 2^-149 */
  CHECK(bits_of_double(__extendsfdf2(f(0xff800000))) == 0xfff0000000000000);
  CHECK(bits_of_float(__truncdfsf2(d(0x3690000000000000))) == 0x00000000); /* 2^-150: a tie, to 0 */
  CHECK(bits_of_float(__truncdfsf2(d(0x36a8000000000000))) == 0x00000002); /* 1.5 * 2^-149: a tie, to 2 */
  CHECK(bits_of_float(__truncdfsf2(d(0x3ff0000010000000))) == 0x3f800000); /* 1 + 2^-24: a tie */
  CHECK(bits_of_float(__truncdfsf2(d(0x3ff0000010000001))) == 0x3f800001); /* just above it */
  CHECK(bits_of_float(__truncdfsf2(d(0x47effffff0000000))) == 0x7f800000); /* half a unit above the largest */
  CHECK(bits_of_float(__truncdfsf2(d(0x47efffffefffffff))) == 0x7f7fffff); /* less than half a unit */
}

double _Complex __muldc3(double, double, double, double), __divdc3(double, double, double, double);
float _Complex __divsc3(float, float, float, float);
double __powidf2(double, int);
float __powisf2(float, int);

static int is_complex(double _Complex z, double real, double imaginary) {
  const uint64_t parts[] = {bits_of_double(__real__ z), bits_of_double(__imag__ z)};
  const uint64_t expected[] = {bits_of_double(real), bits_of_double(imaginary)};
  for (int i = 0; i < 2; ++i)
    if (is_nan_bits(expected[i]) ? !is_nan_bits(parts[i]) : parts[i] != expected[i]) return 0;
  return 1;
}

/* Where the plain formulas give a NaN in both parts, annex G of C99 recovers the infinity or the zero. */
static void check_complex(void) {
  const double inf = d(0x7ff0000000000000), nan = d(NAN_BITS), large = d(0x7e37e43c8800759c); /* 1e300 */
  CHECK(is_complex(__muldc3(inf, inf, 1, 0), inf, inf));       /* an infinite factor */
  CHECK(is_complex(__muldc3(large, nan, large, 0), inf, nan)); /* products that overflow */
  CHECK(is_complex(__divdc3(1, 1, 0, 0), inf, inf));           /* by zero */
  CHECK(is_complex(__divdc3(inf, nan, 1, 1), inf, -inf));      /* an infinite dividend */
  CHECK(is_complex(__divdc3(1, 1, inf, nan), 0, 0));           /* an infinite divisor */
  /* Squaring the divisor would overflow and give 0; dividing by its larger part first gives 1/1e300. */
  CHECK(is_complex(__divdc3(1, 1, large, large), d(0x01a56e1fc2f8f359), 0));
}

/* Quotients whose products or scale factors leave the range of doubles on the way, though the result is in it. The
   results are the exact quotients rounded once. */
static void check_complex_quotients(void) {
  static const struct {
    uint64_t dividend[2], divisor[2], quotient[2];
  } cases[] = {
      /* (9e307 + 9e307i) / (9e307 - 9e307i) is i */
      {{0x7fe005419221015d, 0x7fe005419221015d}, {0x7fe005419221015d, 0xffe005419221015d}, {0, 0x3ff0000000000000}},
      /* (1 + i) / (1e308 + 1e308i) is 1e-308, a subnormal number */
      {{0x3ff0000000000000, 0x3ff0000000000000}, {0x7fe1ccf385ebc8a0, 0x7fe1ccf385ebc8a0}, {0x000730d67819e8d2, 0}},
      /* (2^1023 + 2^-1023 i) / (2^677 + 2^-677 i) is 2^346 - 2^-1008 i, less a part far below the last place */
      {{0x7fe0000000000000, 0x0008000000000000}, {0x6a40000000000000, 0x15a0000000000000},
       {0x5590000000000000, 0x80f0000000000000}},
      /* by 1, the tiny part of a huge dividend stays */
      {{0x7fe0000000000000, 0x0008000000000000}, {0x3ff0000000000000, 0}, {0x7fe0000000000000, 0x0008000000000000}},
      /* 2^-1074 / (3 * 2^-1074) is a third */
      {{1, 0}, {3, 0}, {0x3fd5555555555555, 0}},
      /* (1e300 + 1e-300i) / (1e-300 + 1e300i) is -i, with a real part below the smallest subnormal */
      {{0x7e37e43c8800759c, 0x01a56e1fc2f8f359}, {0x01a56e1fc2f8f359, 0x7e37e43c8800759c}, {0, 0xbff0000000000000}},
      /* (-1e308 + 1e308i) / (1e-308 + 1e-308i) is 2e616 i, which overflows */
      {{0xffe1ccf385ebc8a0, 0x7fe1ccf385ebc8a0}, {0x000730d67819e8d2, 0x000730d67819e8d2}, {0, 0x7ff0000000000000}},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const double _Complex quotient = __divdc3(d(cases[i].dividend[0]), d(cases[i].dividend[1]),
                                              d(cases[i].divisor[0]), d(cases[i].divisor[1]));
    if (!is_complex(quotient, d(cases[i].quotient[0]), d(cases[i].quotient[1]))) {
      printf("quotient %u: %016llx %016llx\n", (unsigned)i, (unsigned long long)bits_of_double(__real__ quotient),
             (unsigned long long)bits_of_double(__imag__ quotient));
      ++failures;
    }
  }
  /* The float helper works in doubles: (3e38 + 3e38i) / (3e38 - 3e38i) is i */
  const float _Complex i = __divsc3(3e38f, 3e38f, 3e38f, -3e38f);
  CHECK(bits_of_float(__real__ i) == 0 && bits_of_float(__imag__ i) == 0x3f800000);
}

static void check_powers(void) {
  CHECK(bits_of_double(__powidf2(2, -3)) == 0x3fc0000000000000 && bits_of_double(__powidf2(3, 0)) == 0x3ff0000000000000);
  CHECK(bits_of_double(__powidf2(-2, 3)) == 0xc020000000000000 && bits_of_double(__powidf2(-3, 4)) == 0x4054400000000000);
  CHECK(bits_of_double(__powidf2(0.5, -2147483647 - 1)) == 0x7ff0000000000000); /* 0.5^(2^31) is 0, and 1/0 */
  CHECK(bits_of_double(__powidf2(2, -2147483647 - 1)) == 0);
  CHECK(bits_of_float(__powisf2(1.5f, 2)) == 0x40100000 && bits_of_float(__powisf2(2, 127)) == 0x7f000000);
  CHECK(bits_of_float(__powisf2(2, 128)) == 0x7f800000);
}

/* .umul and .mul leave the low word in %o0, where a function returning 64 bits has its high word. */
uint64_t unsigned_product(uint32_t, uint32_t) __asm__(".umul");
uint64_t signed_product(int32_t, int32_t) __asm__(".mul");
uint32_t unsigned_quotient(uint32_t, uint32_t) __asm__(".udiv");
uint32_t unsigned_remainder(uint32_t, uint32_t) __asm__(".urem");
int32_t signed_quotient(int32_t, int32_t) __asm__(".div");
int32_t signed_remainder(int32_t, int32_t) __asm__(".rem");
uint64_t __udivdi3(uint64_t, uint64_t), __umoddi3(uint64_t, uint64_t), __muldi3(uint64_t, uint64_t);
int64_t __divdi3(int64_t, int64_t), __moddi3(int64_t, int64_t), __ashrdi3(int64_t, int);
uint64_t __ashldi3(uint64_t, int), __lshrdi3(uint64_t, int);

static uint64_t swapped(uint64_t words) { return words << 32 | words >> 32; }

static void check_integers(void) {
  CHECK(swapped(unsigned_product(0xffffffff, 0xffffffff)) == 0xfffffffe00000001);
  CHECK(swapped(unsigned_product(0xfffffffe, 3)) == 0x2fffffffa && swapped(unsigned_product(0x80000000, 2)) == 1ull << 32);
  CHECK(swapped(signed_product(-1, -1)) == 1 && swapped(signed_product(-2, 3)) == (uint64_t)-6);
  CHECK(swapped(signed_product(-2147483647 - 1, -2147483647 - 1)) == 1ull << 62);
  CHECK(swapped(signed_product(2147483647, -2147483647 - 1)) == (uint64_t)(-0x3fffffff80000000));

  CHECK(unsigned_quotient(0xffffffff, 1) == 0xffffffff && unsigned_quotient(0xffffffff, 0x80000000) == 1);
  CHECK(unsigned_remainder(0xffffffff, 0x80000000) == 0x7fffffff && unsigned_quotient(5, 7) == 0);
  CHECK(unsigned_quotient(0x80000000, 0xffffffff) == 0 && unsigned_remainder(0x80000000, 0xffffffff) == 0x80000000);
  CHECK(signed_quotient(-7, 2) == -3 && signed_remainder(-7, 2) == -1 && signed_remainder(7, -2) == 1);
  CHECK(signed_quotient(-2147483647 - 1, 2) == -1073741824 && signed_quotient(7, -7) == -1);

  CHECK(__udivdi3(0xffffffffffffffff, 0x100000000) == 0xffffffff && __umoddi3(0xffffffffffffffff, 10) == 5);
  CHECK(__udivdi3(0x8000000000000000, 0xffffffffffffffff) == 0 && __udivdi3(12345678901234567890u, 1) == 12345678901234567890u);
  CHECK(__divdi3(-9, 4) == -2 && __moddi3(-9, 4) == -1 && __moddi3(9, -4) == 1 && __divdi3(INT64_MIN, 2) == INT64_MIN / 2);
  CHECK(__muldi3(0xffffffffffffffff, 0xffffffffffffffff) == 1 && __muldi3(0x100000001, 0x100000001) == 0x200000001);
  CHECK(__ashldi3(1, 63) == 1ull << 63 && __ashldi3(0x80000001, 1) == 0x100000002 && __ashldi3(5, 0) == 5);
  CHECK(__lshrdi3(1ull << 63, 63) == 1 && __lshrdi3(0x100000000, 1) == 0x80000000 && __lshrdi3(7, 0) == 7);
  CHECK(__ashrdi3(INT64_MIN, 63) == -1 && __ashrdi3(-2, 1) == -1 && __ashrdi3(0x7fffffffffffffff, 32) == 0x7fffffff);
}

int main(void) {
  check_double_arithmetic();
  check_float_arithmetic();
  check_comparisons();
  check_conversions();
  check_complex();
  check_complex_quotients();
  check_powers();
  check_integers();
  puts(failures ? "failed" : "all as worked out");
  return failures;
}
