/*
 * Executes bytecode on the value stack of a State until OP_HALT, returning the stack depth, or -1
 * when an operand of an arithmetic step has no integer value. Globals go through the table, and
 * OP_NEW may start a collection.
 */
#include "vm.h"

enum { OP_PUSH, OP_ADD, OP_SUB, OP_MUL, OP_BAND, OP_LOAD, OP_STORE, OP_NEW, OP_JNZ, OP_DEC, OP_HALT, OP_HALF };

static inline Value *top(State *s) { return &s->stack[s->sp - 1]; }

static inline void push_int(State *s, int i)
{
  Value *v = &s->stack[s->sp++];
  v->tt = T_INT;
  v->u.i = i;
}

static inline int arith(State *s, int op)
{
  Value *b = top(s), *a = b - 1;
  int x, y;
  /* Both operands are checked before anything changes, so a failure leaves the stack as it was. */
  if (!to_int(a, &x) || !to_int(b, &y))
    return 0;
  s->sp--;
  switch (op) {
  case OP_ADD: x += y; break;
  case OP_SUB: x -= y; break;
  case OP_MUL: x *= y; break;
  default: x &= y; break;
  }
  a->tt = T_INT;
  a->u.i = x;
  return 1;
}

int execute(State *s, const unsigned char *code)
{
  const unsigned char *pc = code;
  for (;;) {
    unsigned char op = *pc++;
    switch (op) {
    case OP_PUSH:
      push_int(s, *pc++);
      break;
    case OP_ADD:
    case OP_SUB:
    case OP_MUL:
    case OP_BAND:
      if (!arith(s, op))
        return -1;
      break;
    case OP_HALF: {
      Value *v = top(s);
      int i;
      if (to_int(v, &i)) {
        v->tt = T_NUM;
        v->u.n = i / 2.0;
      }
      break;
    }
    case OP_LOAD: {
      Value *v = tab_get(&s->globals, *pc++);
      if (v)
        s->stack[s->sp++] = *v;
      else
        push_int(s, 0);
      break;
    }
    case OP_STORE:
      tab_set(&s->globals, *pc++, *top(s));
      s->sp--;
      break;
    case OP_NEW: {
      Obj *o = new_obj(s, s->sp);
      Value *v = &s->stack[s->sp++];
      v->tt = T_OBJ;
      v->u.o = o;
      /* The new object is already on the stack here, so the collector sees it as held and keeps
         it. */
      if (s->debt > 6)
        collect(s);
      break;
    }
    case OP_DEC: {
      Value *v = top(s);
      int i;
      if (to_int(v, &i))
        v->u.i = i - 1, v->tt = T_INT;
      break;
    }
    /* Tests the top without popping it, so a loop counter stays in place. A distance of 9 from
       offset 34 lands on offset 25. */
    case OP_JNZ: {
      int back = *pc++;
      Value *v = top(s);
      int i = 0;
      if (to_int(v, &i) && i != 0)
        pc -= back;
      break;
    }
    case OP_HALT:
      return s->sp;
    }
  }
}
