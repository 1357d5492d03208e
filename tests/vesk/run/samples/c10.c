/* Uses sel in both arms of pick; the first call raises g to 201 and returns (200 + 201) * 3 =
   1203. */
volatile int g = 1;
__attribute__((noinline)) void note(int v) { g += v; }
static inline int sel(int v) {
  if (v > 100) note(v);
  return v + g;
}
__attribute__((noinline)) int pick(int c, int a, int b)
{
  int x;
  if (c)
    x = sel(a);
  else
    x = sel(b);
  return x * 3;
}
volatile int c0 = 1, a0 = 200, b0 = 300;
int main(void)
{
  int r = pick(c0, a0, b0);
  r += pick(0, a0, b0);
  return r == 0;
}
