/* An inlined helper that calls out and goes on with what the call returns. */
volatile int sink;
volatile unsigned div = 3;

__attribute__((noinline)) int ext(int x) { sink = x; return x + 1; }

static inline int wrap(int x)
{
  int y = ext(x);
  y = y * (int)div;
  return y + (int)(x % div);
}

int main(void)
{
  int t = 0;
  for (int i = 0; i < 5; i++)
    t += wrap(i);
  sink = t;
  return 0;
}
