/*
 * Folds an array pair by pair through nested inline functions and prints 130; the volatile data
 * keep the compiler from working the result out in advance.
 */
#include <stdio.h>

volatile int vin[10] = {3, 8, -1, 12, 5, 0, 7, -4, 9, 2};
volatile int sink;

static inline int clampi(int v, int lo, int hi)
{
  if (v < lo)
    return lo;
  if (v > hi)
    return hi;
  return v;
}

static inline int scale(int v)
{
  int c = clampi(v, 0, 10);
  return c * 3 + 1;
}

static inline int pickv(int a, int b)
{
  if (a > b)
    return scale(a);
  return scale(b) - 1;
}

static inline int count_pos(const volatile int *p, int n)
{
  int k = 0;
  while (n-- > 0)
    if (*p++ > 0)
      k++;
  return k;
}

__attribute__((noinline)) int work(int n)
{
  int acc = 0;
  for (int i = 0; i + 1 < n; i += 2) {
    int a = vin[i], b = vin[i + 1];
    /* True when exactly one value is odd: 3 and 8 go to pickv, which gives 24. */
    if ((a ^ b) & 1)
      acc += pickv(a, b);
    else
      acc -= scale(a + b);
    sink = acc;
  }
  return acc + count_pos(vin, n);
}

int main(void)
{
  int r = work(10);
  r += count_pos(vin + 2, 5);
  printf("%d\n", r);
  return 0;
}
