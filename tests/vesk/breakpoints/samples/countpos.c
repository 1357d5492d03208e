/* Runs inlined helpers over eight inputs, storing each value and its negation as a pair in out, so
   out[3] is -vin[1]. The sink gets 5, then 15, then -4. */
volatile int sink;
volatile int vin[8] = { 3, -1, 4, 0, 5, -9, 2, 6 };

static inline int absv(int v) { return v < 0 ? -v : v; }

static inline int sign(int v)
{
  if (v > 0)
    return 1;
  if (v < 0)
    return -1;
  return 0;
}

static inline void put2(int *d, int a, int b)
{
  d[0] = a;
  d[1] = b;
}

static inline int max3(int a, int b, int c)
{
  int m = a;
  if (b > m)
    m = b;
  if (c > m)
    m = c;
  return m;
}

static inline int count_pos(const volatile int *v, int n)
{
  int c = 0;
  while (n-- > 0)
    if (*v++ > 0)
      c++;
  return c;
}

int main(void)
{
  int out[16];
  int s = 0;
  for (int i = 0; i < 8; i++)
    {
      int x = vin[i];
      /* Magnitude times sign gives x back, so s is the plain sum, 10. */
      s += absv(x) * sign(x);
      put2(&out[2 * i], x, -x);
    }
  sink = max3(out[0], out[3], out[8]);
  sink = count_pos(vin, 8) + s;
  sink = out[5];
  return 0;
}
