/* 64-bit shifts, multiplication and division. */
#include "words.h"

u64 __ashldi3(u64 value, int count) {
  const u32 high = high_word(value), low = value;
  if (count >= 32) return join_words(low << (count - 32), 0);
  /* A count of 0 is kept apart because low >> 32 would be undefined. */
  return count == 0 ? value : join_words(high << count | low >> (32 - count), low << count);
}

u64 __lshrdi3(u64 value, int count) {
  const u32 high = high_word(value), low = value;
  if (count >= 32) return high >> (count - 32);
  return count == 0 ? value : join_words(high >> count, low >> count | high << (32 - count));
}

/* The complement of a negative value is not negative, so the zeros shifted into it turn into
   copies of the sign: -5 >> 1 becomes ~(4 >> 1), which is -3. */
s64 __ashrdi3(s64 value, int count) { return value < 0 ? ~__lshrdi3(~value, count) : __lshrdi3(value, count); }

/* From 16-bit halves, whose products fit a word. */
static u64 full_product(u32 a, u32 b) {
  const u32 a_high = a >> 16, a_low = a & 0xffff, b_high = b >> 16, b_low = b & 0xffff;
  /* The sum of the two products can need 33 bits, hence the cast. */
  const u64 middle = (u64)(a_high * b_low) + a_low * b_high;
  return join_words(a_high * b_high, a_low * b_low) + (middle << 16);
}

/* The product of the two high words would start at bit 64, so it is left out, and of the cross
   products only the low words count. */
u64 __muldi3(u64 a, u64 b) { return full_product(a, b) + join_words(high_word(a) * (u32)b + (u32)a * high_word(b), 0); }

u64 __udivmoddi4(u64 rest, u64 divisor, u64 *remainder) {
  u64 quotient = 0, bit = 1;
  if (divisor == 0) {
    trap_division_by_zero();
    /* Skips the second loop, so that the quotient is 0 and the remainder is the dividend. */
    bit = 0;
  }
  for (; divisor < rest && (s64)divisor > 0; divisor <<= 1) bit <<= 1;
  for (; bit != 0; bit >>= 1, divisor >>= 1)
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= bit;
    }
  /* __udivdi3 passes null here. */
  if (remainder) *remainder = rest;
  return quotient;
}

u64 __udivdi3(u64 a, u64 b) { return __udivmoddi4(a, b, 0); }

u64 __umoddi3(u64 a, u64 b) {
  u64 remainder;
  __udivmoddi4(a, b, &remainder);
  return remainder;
}

s64 __divdi3(s64 a, s64 b) {
  const u64 quotient = __udivdi3(magnitude64(a), magnitude64(b));
  return (a ^ b) < 0 ? -quotient : quotient;
}

s64 __moddi3(s64 a, s64 b) {
  const u64 remainder = __umoddi3(magnitude64(a), magnitude64(b));
  return a < 0 ? -remainder : remainder;
}
