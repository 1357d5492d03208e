/* Scrambles a 64-bit key with three shift, xor and multiply rounds, then clamps it to plus or
   minus one million. */
volatile long long wsink;
static inline long long clamp64(long long v, long long lo, long long hi)
{
  if (v < lo)
    return lo;
  if (v > hi)
    return hi;
  return v;
}
__attribute__((noinline)) long long mix(long long key, int shift)
{
  long long h = key;
  for (int i = 0; i < 3; i++) {
    h ^= h >> shift;
    h *= 0x9e37;
  }
  return clamp64(h, -1000000, 1000000);
}
int main(void)
{
  wsink = mix(0x123456789LL, 7) + mix(-5, 3);
  return 0;
}
