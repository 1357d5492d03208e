/* 32-bit division, for processors without a divider. */
#include "words.h"

/* The names in quotes are the symbols that SPARC compiled code calls where the processor cannot
   divide. */
u32 unsigned_quotient(u32, u32) __asm__(".udiv");
u32 unsigned_remainder(u32, u32) __asm__(".urem");
s32 signed_quotient(s32, s32) __asm__(".div");
s32 signed_remainder(s32, s32) __asm__(".rem");

/* The quotient in the high word, the remainder in the low word. */
static u64 divide(u32 rest, u32 divisor) {
  if (divisor == 0) {
    trap_division_by_zero();
    /* If the trap returns, quotient and remainder are both 0. */
    return 0;
  }
  u32 quotient = 0, bit = 1;
  /* Stops before a set top bit could be shifted out of the divisor. */
  for (; divisor < rest && (s32)divisor > 0; divisor <<= 1) bit <<= 1;
  /* For 13 / 3 the divisor has grown to 24 and bit to 8; only 12 fits, which leaves quotient 4 and
     rest 1. */
  for (; bit != 0; bit >>= 1, divisor >>= 1)
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= bit;
    }
  return join_words(quotient, rest);
}

u32 unsigned_quotient(u32 a, u32 b) { return high_word(divide(a, b)); }

u32 unsigned_remainder(u32 a, u32 b) { return divide(a, b); }

s32 signed_quotient(s32 a, s32 b) {
  const u32 quotient = unsigned_quotient(magnitude32(a), magnitude32(b));
  return (a ^ b) < 0 ? -quotient : quotient;
}

s32 signed_remainder(s32 a, s32 b) {
  const u32 remainder = unsigned_remainder(magnitude32(a), magnitude32(b));
  /* The remainder takes the sign of the dividend: -7 and 2 give -1. */
  return a < 0 ? -remainder : remainder;
}
