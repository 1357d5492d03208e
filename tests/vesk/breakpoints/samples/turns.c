/* Adds twice(0) to twice(2), so sink, written at each step, ends at 6. */
volatile int sink;
static inline __attribute__((always_inline)) int twice(int x)
{
  sink = x;
  return x * 2;
}
int main(void)
{
  int t = 0;
  for (int i = 0; i < 3; i++) {
    sink = i;
    t += twice(i);
  }
  sink = t;
  return 0;
}
