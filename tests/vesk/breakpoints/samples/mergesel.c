/* Two calls of an inlined helper on the two paths of an `if`, which the compiler merges into one copy. */
volatile int g;
volatile int sink;
__attribute__((noinline)) void note(int v) { sink = v; }
static inline int sel(int v)
{
  note(v);
  return v + g;
}
__attribute__((noinline)) int pick(int a, int b, int c)
{
  int x;
  if (c)
    x = sel(a);
  else
    x = sel(b);
  return x;
}
int main(void)
{
  sink = pick(200, 1, 1) + pick(1, 300, 0) + pick(5, 6, 1);
  return 0;
}
