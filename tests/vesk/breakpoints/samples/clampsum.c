/* Runs small inlined loops over a shared array, then a clamp. Adding 0, 1 and 2 to four cells sums
   to 12; clamping -15, 0, 15 and 30 to 0..20 gives 35. */
volatile int sink;
volatile int vin = 3;
int acc[4];

static inline void add4(int k)
{
  for (int i = 0; i < 4; i++)
    acc[i] += k;
}

static inline int sum4(void)
{
  int s = 0;
  for (int i = 0; i < 4; i++)
    s += acc[i];
  return s;
}

static inline int clampi(int v, int lo, int hi)
{
  if (v < lo)
    return lo;
  if (v > hi)
    return hi;
  return v;
}

int main(void)
{
  int n = vin;
  for (int j = 0; j < n; j++)
    add4(j);
  sink = sum4();
  int t = 0;
  for (int j = -5; j < 15; j += 5)
    t += clampi(j * vin, 0, 20);
  sink = t;
  return 0;
}
