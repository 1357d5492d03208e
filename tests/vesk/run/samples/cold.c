/* Sends negative values down an unlikely path in chk: run(50) adds -50 to errors, passes 0 to
   other and returns 2. */
volatile int g;
int errors;
__attribute__((noinline)) void report(int v) { errors += v; }
static inline int chk(int v)
{
  if (__builtin_expect(v < 0, 0)) {
    report(v);
    return 0;
  }
  g = v;
  return v * 2;
}
__attribute__((noinline)) int other(int v) { g = v; return v + 1; }
__attribute__((noinline)) int run(int x)
{
  int r = 1;
  r += other(chk(x - 100));
  g += r;
  return r;
}
int main(void) { return run(300) + run(50); }
