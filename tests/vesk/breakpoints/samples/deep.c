/* Reduces twelve readings to one number. total passes over the array once, with note gathering
   magnitudes and counts into the acc while weight builds a separate sum. The magnitude sum then
   picks which function in ops transforms that weight, and a last loop folds in the first three
   readings again. */
volatile int sink; /* Weights of readings summed through small inlined helpers, in a loop and after it. */
volatile int vals[12] = {4, -2, 7, 0, 9, -5, 3, 3, 8, -1, 6, 2};
struct acc { int sum, neg, zero; };
static inline int absv(int v) { return v < 0 ? -v : v; }
static inline void note(struct acc *a, int v)
{
  if (v == 0) {
    a->zero++;
    return;
  }
  if (v < 0)
    a->neg++;
  a->sum += absv(v);
}
static inline int weight(int v)
{
  /* Masking also works for negatives in two's complement: -5 & 3 is 3, giving 5. */
  switch (v & 3) {
  case 0: return 1;
  case 1: return v;
  case 2: return absv(v) * 2;
  default: return -v;
  }
}
static inline int total(const volatile int *p, int n, struct acc *a)
{
  int w = 0;
  for (int i = 0; i < n; i++) {
    note(a, p[i]);
    w += weight(p[i]);
  }
  return w;
}
typedef int (*op_fn)(int);
__attribute__((noinline)) int twice(int x) { return x * 2; }
__attribute__((noinline)) int negate(int x) { return -x; }
static op_fn ops[2] = {twice, negate};
int main(void)
{
  struct acc a = {0, 0, 0};
  int w = total(vals, 12, &a);
  /* Here a.sum is 50 and w is 25, so twice runs and k starts at 50. */
  int k = a.sum > 20 ? ops[0](w) : ops[1](w);
  for (int j = 0; j < 3; j++)
    k += weight(vals[j]) + (sink ? 1 : absv(k));
  sink = k + a.neg + a.zero;
  return 0;
}
