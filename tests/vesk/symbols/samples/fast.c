/* Runs byte code through a table of label addresses and adds tagged constants to acc, handling
   integers inline and doubles in a slower helper. */
struct obj { int tt; union { int i; double n; } u; };
volatile int acc;
__attribute__((noinline)) double to_floor(double d) { return (double)(int)d; }
static inline int to_int_slow(const struct obj *o, int *p)
{
  if (o->tt == 19) {
    double f = to_floor(o->u.n);
    /* Only whole values convert: 2.0 passes, while 2.5 is cut to 2, differs and is refused. */
    if (f != o->u.n) return 0;
    *p = (int)f;
    return 1;
  }
  return 0;
}
#define to_int(o, p) (__builtin_expect((o)->tt == 3, 1) ? (*(p) = (o)->u.i, 1) : to_int_slow(o, p))
__attribute__((noinline)) int run(const unsigned char *code, const struct obj *k)
{
  static void *const ops[] = {&&op_add, &&op_end};
  int i1;
  goto *ops[*code++];
op_add:
  if (to_int(k, &i1)) acc += i1 | 3;
  k++;
  goto *ops[*code++];
op_end:
  return acc;
}
int main(void)
{
  static const struct obj ks[] = {{3, {.i = 4}}, {19, {.n = 2.0}}, {3, {.i = 1}}, {19, {.n = 2.5}}};
  static const unsigned char code[] = {0, 0, 0, 0, 1};
  return run(code, ks) == 0;
}
