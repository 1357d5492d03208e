/* Arithmetic helpers with wide arguments: recursion, long long and double parameters, inlined clamps. */
volatile long long wsink;
volatile double dsink;

/* When a is smaller than b, the first step just swaps them. */
int gcd(int a, int b)
{
  if (b == 0)
    return a;
  return gcd(b, a % b);
}

static inline long long clamp64(long long v, long long lo, long long hi)
{
  /* The lower bound is tested first, so it wins if the bounds cross. */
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

/* Works from the highest coefficient down: 0.25, then 0.25 * 2 + 0.5 = 1, then 1 * 2 + 1 = 3.
   These values are exact in binary, so main can compare with ==. With n at 0 the result is 0. */
__attribute__((noinline)) double poly(double x, const double *c, int n)
{
  double r = 0;
  while (n-- > 0)
    r = r * x + c[n];
  return r;
}

int main(void)
{
  static const double c[] = {1.0, 0.5, 0.25};
  int g = gcd(48, 18);
  long long m = mix(0x123456789LL, 7) + mix(-5, 3);
  double p = poly(2.0, c, 3);
  wsink = m;
  dsink = p;
  return g != 6 || p != 3.0;
}
