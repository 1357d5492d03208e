/*
 * Folds pairs of code and operand from a volatile table into an accumulator, adds the index of the
 * first large entry, and prints the result.
 */
#include <stdio.h>

volatile int vin[12] = {1, 4, 2, 9, 3, 3, 0, 7, 2, 5, 1, 8};
volatile int sink;

static inline int op(int code, int a, int b)
{
  switch (code) {
  case 1:
    return a + b;
  case 2:
    return a - b;
  case 3:
    if (b == 0)
      return 0;
    return a / b;
  default:
    sink = code;
    return a;
  }
}

static inline int first_big(const volatile int *v, int n, int lim)
{
  for (int i = 0; i < n; i++) {
    if (v[i] > lim)
      return i;
    if (v[i] == 0)
      break;
  }
  return -1;
}

__attribute__((noinline)) int eval(int n)
{
  int acc = 10;
  /* Takes two entries a step, so an odd last one is left out. */
  for (int i = 0; i + 1 < n; i += 2)
    acc = op(vin[i], acc, vin[i + 1]);
  int k = first_big(vin, n, 6);
  if (k >= 0)
    acc += k;
  return acc;
}

int main(void)
{
  int r = eval(12);
  r += first_big(vin + 7, 5, 4);
  printf("%d\n", r);
  return 0;
}
