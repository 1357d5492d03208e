/* Builds a sum from small steps whose kind cycles with the index modulo four, each fed the sum's
   low four bits. */
volatile int sink;
static inline int sq(int x) { return x * x; }
static inline int clampv(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
static inline int pick(int c, int a, int b) { return c ? sq(a) : clampv(b, 0, 9); }
__attribute__((noinline)) int step_of(int op, int v)
{
  switch (op & 3) {
  case 0: return sq(v);
  case 1: return clampv(v, -5, 5);
  case 2: return pick(v & 1, v, -v);
  default: return v + 1;
  }
}
__attribute__((noinline)) int walk(int n)
{
  int acc = 0, i = 0;
  /* One step runs even when n is 0; the square test caps the loop at eight, as 49 passes and 64
     does not. */
  do {
    acc += step_of(i, acc & 15);
  } while (++i < n && sq(i) < 50);
  return acc;
}
int main(void)
{
  int t = 0;
  for (int k = 1; k < 6; k++)
    t += walk(k) + pick(k & 2, k, t);
  sink = t;
  return 0;
}
