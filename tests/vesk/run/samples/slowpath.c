/*
 * Interprets a byte program with computed jumps, reading operands as integers through a quick tag
 * test and a slower path for doubles.
 */
#include <math.h>
struct val { int tag; union { int i; double d; } u; };
static inline int int_of_slow(const struct val *v, int *out)
{
  if (v->tag == 19) {
    double f = floor(v->u.d);
    /* Refuses a fraction such as 2.5, and also NaN, which never equals itself. */
    if (f != v->u.d) return 0;
    *out = (int)f;
    return 1;
  }
  return 0;
}
/* Evaluates v twice, so its argument must have no side effects; run therefore advances k in a
   separate statement. */
#define int_of(v,o) (__builtin_expect((v)->tag == 3, 1) ? (*(o) = (v)->u.i, 1) : int_of_slow(v, o))
__attribute__((noinline)) int run(const unsigned char *code, struct val *k)
{
  static void *lab[] = {&&op_inc, &&op_or, &&op_end};
  int acc = 0, n;
#define NEXT goto *lab[*code++]
  NEXT;
op_inc:
  acc += 1;
  NEXT;
op_or:
  if (int_of(k, &n)) acc += n | 3;
  /* Moves on even after a failed conversion, so 2.5 adds nothing and acc ends at 19. */
  k++;
  NEXT;
op_end:
  return acc;
}
struct val ks[4] = {{3, {.i = 5}}, {19, {.d = 2.0}}, {3, {.i = 7}}, {19, {.d = 2.5}}};
const unsigned char prog[] = {0, 1, 1, 0, 1, 1, 2};
volatile int sink;
int main(void)
{
  sink = run(prog, ks);
  return 0;
}
