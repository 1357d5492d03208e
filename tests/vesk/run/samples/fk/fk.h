/*
 * Defines the tagged values, cells, memo table and bytecode shared by the compiler, interpreter
 * and collector. A val's kind says which union member may be read, and integers are fetched
 * through AS_SMALL.
 */
#ifndef FK_H
#define FK_H
#include <math.h>

enum kind { K_NONE = 0, K_SMALL = 1, K_REAL = 2, K_PAIR = 4 };

struct cell;
typedef struct val {
  unsigned char kind;
  union { long sm; double re; struct cell *p; } as;
} val;

/* chain links every allocated cell for the sweep, grey links those waiting to be scanned, and bit
   0 of flags is the mark. */
typedef struct cell {
  struct cell *chain;
  struct cell *grey;
  unsigned short flags;
  val head, tail;
} cell;

typedef struct slot { long long key; long value; unsigned char live; } slot;
typedef struct dict { slot s[32]; int used; int probes; } dict;

typedef struct heap {
  cell *all, *greys;
  int count, threshold, cycles, freed;
} heap;

typedef struct machine {
  val st[48];
  int top;
  heap h;
  dict memo;
  long out;
  unsigned steps;
} machine;

/* The label table in fk_run follows this order. */
enum op { OP_PUSH, OP_ADD, OP_MUL, OP_SUB, OP_DUP, OP_SWAP, OP_CONS, OP_SUM,
          OP_LEN, OP_REC, OP_GET, OP_JNZ, OP_DROP, OP_PRINT, OP_HALT };

typedef struct code { unsigned char op[96]; long arg[96]; int n; } code;

/* heap.c */
cell *fk_alloc(machine *m);
void fk_collect(machine *m);
/* dict.c */
long dict_get(dict *d, long long key, int *found);
void dict_put(dict *d, long long key, long value);
/* comp.c */
int fk_compile(const char *src, code *c);
/* exec.c */
long fk_run(machine *m, const code *c);

long real_to_small(const val *v);

/* The fast test and its slow path: a small number is taken at once, anything else converted. */
static inline int slow_small(const val *v, long *out) {
  /* A real counts only when it is whole: 2.0 gives 2, while 2.5 fails and leaves out untouched. */
  if (v->kind == K_REAL) {
    double f = floor(v->as.re);
    if (f != v->as.re)
      return 0;
    *out = (long)f;
    return 1;
  }
  return 0;
}
/* Both arguments may be evaluated twice, so they must have no side effects. */
#define AS_SMALL(v, out) (__builtin_expect((v)->kind == K_SMALL, 1) ? (*(out) = (v)->as.sm, 1) : slow_small((v), (out)))

static inline void set_small(val *v, long x) { v->kind = K_SMALL; v->as.sm = x; }
#endif
