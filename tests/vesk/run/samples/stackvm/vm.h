/*
 * Declares the values, objects, globals table and machine state that the other stackvm sources
 * share. A zeroed State is ready to use, since T_NIL is 0 and an entry with used at 0 is free.
 */
#ifndef VM_H
#define VM_H
#include <math.h>

enum { T_NIL = 0, T_INT = 3, T_OBJ = 5, T_NUM = 19 };

typedef struct Obj {
  struct Obj *next;
  /* Kept apart from next so that an object can be on the gray list and on allobj at once. */
  struct Obj *gclist;
  /* Bit 1 or 2 means reached, bit 4 means propagated. */
  unsigned char marked;
  int size;
  int slots[4];
} Obj;

typedef struct Value {
  int tt;
  union { int i; double n; Obj *o; } u;
} Value;

typedef struct Table {
  struct Entry { long long key; Value v; int used; } e[16];
  int count;
} Table;

typedef struct State {
  Value stack[32];
  int sp;
  Obj *allobj;
  Obj *gray;
  int nobj;
  int debt;
  Table globals;
  unsigned visits;
} State;

static inline int num_to_int_slow(const Value *o, int *p)
{
  if (o->tt == T_NUM) {
    double f = floor(o->u.n);
    if (f != o->u.n)
      return 0;
    *p = (int)f;
    return 1;
  }
  return 0;
}

/* Evaluates o twice, so pass no expression with side effects. */
#define to_int(o, p) \
  (__builtin_expect((o)->tt == T_INT, 1) ? (*(p) = (o)->u.i, 1) : num_to_int_slow(o, p))

/* lex.c */
int compile(const char *src, unsigned char *code, int max);
/* tab.c */
Value *tab_get(Table *t, long long key);
void tab_set(Table *t, long long key, Value v);
int tab_getint(Table *t, long long key);
/* gc.c */
Obj *new_obj(State *s, int size);
void collect(State *s);
/* vm.c */
int execute(State *s, const unsigned char *code);
#endif
