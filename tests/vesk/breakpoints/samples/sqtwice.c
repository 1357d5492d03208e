/* Adds up the doubled inputs, while the squares of each value and its successor go only to sink. */
volatile int sink;
volatile int in[3] = {3, 5, 7};
static inline int sq(int v) { return v * v; }
static inline __attribute__((always_inline)) int twice(int x)
{
  sink = sq(x) + sq(x + 1);
  return x * 2;
}
int main(void)
{
  int t = 0;
  for (int i = 0; i < 3; i++) {
    sink = i;
    t += twice(in[i]);
  }
  sink = t;
  return 0;
}
