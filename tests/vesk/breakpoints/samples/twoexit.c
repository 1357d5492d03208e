/* Clamps two values to lo..hi and returns them as a pair; main adds 0, 10 and 10, so it returns 0. */
struct Pair { int first, second; };
volatile int lo = 0, hi = 10;
static inline int clamp1(int v) { return v < lo ? lo : v > hi ? hi : v; }
__attribute__((noinline)) struct Pair both(int a, int b)
{
  struct Pair p;
  p.first = clamp1(a);
  p.second = clamp1(b);
  return p;
}
int main(void)
{
  struct Pair x = both(-5, 3), y = both(4, 20), z = both(11, -1);
  return x.first + y.second + z.first == 0;
}
