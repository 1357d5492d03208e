/* Adds sq and f over four rounds while sink still reads 0, then stores 102. */
volatile int sink, vn = 2;
__attribute__((noinline)) int f(int x) { return x * 3 + sink; }
static inline int sq(int v) { return v * v + sink; }
int main(void)
{
  int t = 0;
  for (int i = 0; i < 4; i++)
    t += sq(i + vn) + f(i) + f(i + 1);
  sink = t;
  return 0;
}
