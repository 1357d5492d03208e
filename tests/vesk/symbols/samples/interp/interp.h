/* A small stack language: values, objects, the collector and the helpers every file shares. */
#ifndef INTERP_H
#define INTERP_H

#include <math.h>

enum { T_NIL = 0, T_INT = 3, T_OBJ = 5, T_FLT = 19 };

struct obj;
struct value {
  int tt;
  union {
    int i;
    double f;
    struct obj *o;
  } u;
};

struct obj {
  struct obj *next; /* on the heap's list, or the free list */
  struct obj *gray; /* on the collector's list of objects to visit */
  /* 0x08 means queued through link_object and 0x20 visited; zero outside a collection. */
  unsigned char marked;
  struct value car;
  struct obj *cdr;
};

enum op {
  OP_HALT, OP_INT, OP_FLT, OP_ADD, OP_SUB, OP_MUL, OP_BOR, OP_DUP, OP_DROP, OP_SWAP, OP_NIL, OP_CONS,
  OP_SUM, OP_LEN, OP_GC, OP_REPEAT, OP_LOOP, OP_ERROR
};

struct code {
  unsigned char op;
  /* The value for OP_INT, or the index to jump back to for OP_LOOP. */
  int arg;
  double num;
};

#define POOL 64
#define STACK 32
#define CODE 128

struct gs {
  struct obj pool[POOL];
  struct obj *free;
  /* Cells in use, newest first. A cell is on this list or on free, not both, because both link
     through next. */
  struct obj *all;
  struct obj *pending;
  struct obj *gray;
  int live, collections;
};

struct vm {
  struct value stack[STACK];
  /* Written back from run's own pointer before a collection, which reads the roots below it. */
  int top;
  struct gs *g;
};

/* lex.c */
int compile(const char *text, struct code *out, int room);
/* gc.c */
void gc_init(struct gs *g);
struct obj *gc_alloc(struct vm *vm);
void gc_collect(struct vm *vm);
/* vm.c */
int run(struct vm *vm, const struct code *code, long *acc);

static inline int is_digit(int c) { return c >= '0' && c <= '9'; }

static inline int is_space(int c) { return c == ' ' || c == '\n' || c == '\t'; }

/* Accepts a float only if floor leaves it unchanged: 2.0 gives 2, while 4.5 fails and leaves *p
   alone. */
static inline int to_int_slow(const struct value *o, int *p)
{
  if (o->tt == T_FLT) {
    double f = floor(o->u.f);
    if (f == o->u.f) {
      *p = (int)f;
      return 1;
    }
  }
  return 0;
}

/* Evaluates o twice, so pass no expression with side effects. */
#define to_int(o, p) (__builtin_expect((o)->tt == T_INT, 1) ? (*(p) = (o)->u.i, 1) : to_int_slow(o, p))

static inline double to_num(const struct value *o)
{
  return o->tt == T_INT ? (double)o->u.i : o->u.f;
}

static inline void set_int(struct value *v, int i)
{
  v->tt = T_INT;
  v->u.i = i;
}

static inline void set_flt(struct value *v, double f)
{
  v->tt = T_FLT;
  v->u.f = f;
}

/* Overwrites o->gray, so an object can be on one such list at a time; callers test the mark first. */
static inline void link_object(struct obj *o, struct obj **list)
{
  o->marked |= 0x08;
  o->gray = *list;
  *list = o;
}

/* Ends only on a chain that reaches null. */
static inline int list_length(const struct obj *o)
{
  int n = 0;
  for (; o; o = o->cdr)
    n++;
  return n;
}

#endif
