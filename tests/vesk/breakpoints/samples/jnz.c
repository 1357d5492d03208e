/* Runs a tiny byte-code program by jumping through a table of label addresses. Each op_jnz pops a
   value and counts it if it is a nonzero whole number, and op_end returns the count. */
typedef struct { unsigned char kind; long sm; double n; } val;
__attribute__((noinline)) double to_floor(double d) { return (double)(long)d; }
static inline int slow_small(const val *v, long *out)
{
  if (v->kind == 2) {
    double f = to_floor(v->n);
    if (f != v->n) return 0;
    *out = (long)f;
    return 1;
  }
  return 0;
}
/* Sets *out only when it yields 1, so callers must test the result before reading it. */
#define AS_SMALL(v, out) (__builtin_expect((v)->kind == 1, 1) ? (*(out) = (v)->sm, 1) : slow_small((v), (out)))
val stack[8] = {{1, 3, 0}, {2, 0, 2.0}, {1, 0, 0}, {1, 5, 0}, {2, 0, 0.5}, {1, 7, 0}};
__attribute__((noinline)) int run(const unsigned char *code)
{
  static void *const ops[] = {&&op_jnz, &&op_end};
  int taken = 0, top = 6;
  goto *ops[*code++];
op_jnz: {
    long x;
    /* Popping from the top, 7, 5, 2.0 and 3 count, while 0.5 and 0 do not. */
    val *v = &stack[--top];
    if (AS_SMALL(v, &x) && x != 0)
      taken++;
    goto *ops[*code++];
  }
op_end:
  return taken;
}
int main(void)
{
  static const unsigned char prog[] = {0, 0, 0, 0, 0, 0, 1};
  return run(prog) != 4;
}
