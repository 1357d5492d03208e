/* A test of two calls of an inlined predicate, folded into one mask, that returns 1 or 0. */
volatile int vin[8] = {2, 4, 6, 7, 8, 1, 3, 5};
volatile int sink;

static inline int even(int v)
{
  if (v < 0)
    return 0;
  return (v & 1) == 0;
}

__attribute__((noinline)) int prefix(int n)
{
  int i = 0;
  while (i < n && even(vin[i]))
    i++;
  return i;
}

__attribute__((noinline)) int both(int a, int b)
{
  if (even(a) && even(b))
    return 1;
  return 0;
}

int main(void)
{
  int r = prefix(8) + prefix(2);
  for (int k = 0; k < 4; k++)
    r += both(vin[k], vin[k + 1]);
  sink = r;
  return 0;
}
