/*
 * Interprets a byte program by jumping through a table of label addresses, each handler fetching
 * the next opcode itself. The program must end with opcode 2, as nothing else stops it.
 */
#include <math.h>
typedef struct { int tt; union { int i; double n; } u; } TV;
static inline int to_int_slow(const TV *o, int *p)
{
  if (o->tt == 19) {
    double f = floor(o->u.n);
    if (f != o->u.n) return 0;
    *p = (int)f;
    return 1;
  }
  return 0;
}
#define to_int(o,p) (__builtin_expect((o)->tt == 3, 1) ? (*(p) = (o)->u.i, 1) : to_int_slow(o, p))
__attribute__((noinline)) int run(const unsigned char *code, TV *k)
{
  static void *lab[] = {&&op_add, &&op_band, &&op_end};
  int acc = 0, i1;
#define NEXT goto *lab[*code++]
  NEXT;
op_add:
  acc += 1;
  NEXT;
op_band:
  if (to_int(k, &i1)) acc += i1 | 3;
  /* Moves on even when the operand was skipped, as 2.5 is for not being whole. */
  k++;
  NEXT;
op_end:
  return acc;
}
TV ks[4] = {{3, {.i = 5}}, {19, {.n = 2.0}}, {3, {.i = 7}}, {19, {.n = 2.5}}};
const unsigned char prog[] = {0, 1, 1, 0, 1, 1, 2};
volatile int sink;
int main(void)
{
  sink = run(prog, ks);
  return 0;
}
