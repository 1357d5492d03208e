/* The machine: a loop dispatching on each instruction through a table of labels. */
#include "interp.h"

int run(struct vm *vm, const struct code *code, long *acc)
{
  /* The order must match enum op, because the opcode is the index. */
  static const void *const labels[] = {
    &&op_halt, &&op_int, &&op_flt, &&op_add, &&op_sub, &&op_mul, &&op_bor, &&op_dup, &&op_drop,
    &&op_swap, &&op_nil, &&op_cons, &&op_sum, &&op_len, &&op_gc, &&op_repeat, &&op_loop, &&op_error,
  };
  const struct code *pc = code;
  struct value *sp = vm->stack + vm->top;
  int i1, i2, count[8], depth = 0;
/* pc moves on before the jump, so a handler finds its own instruction at pc[-1]. */
#define NEXT goto *labels[(pc++)->op]
  NEXT;
op_int:
  set_int(sp++, pc[-1].arg);
  NEXT;
op_flt:
  set_flt(sp++, pc[-1].num);
  NEXT;
op_add:
  sp--;
  /* Integral floats count as integers: 12 and 2.0 add to the integer 14, while 6 and 1.5 go
     through to_num and give 7.5. */
  if (to_int(&sp[-1], &i1) && to_int(&sp[0], &i2))
    set_int(&sp[-1], i1 + i2);
  else
    set_flt(&sp[-1], to_num(&sp[-1]) + to_num(&sp[0]));
  NEXT;
op_sub:
  sp--;
  if (to_int(&sp[-1], &i1) && to_int(&sp[0], &i2))
    set_int(&sp[-1], i1 - i2);
  else
    set_flt(&sp[-1], to_num(&sp[-1]) - to_num(&sp[0]));
  NEXT;
op_mul:
  sp--;
  if (to_int(&sp[-1], &i1) && to_int(&sp[0], &i2))
    set_int(&sp[-1], i1 * i2);
  else
    set_flt(&sp[-1], to_num(&sp[-1]) * to_num(&sp[0]));
  NEXT;
/* Pops one value and pushes nothing: 9 adds 9 | 3, or 11, to *acc, and 4.5 adds nothing. */
op_bor:
  sp--;
  if (to_int(&sp[0], &i1)) *acc += i1 | 3;
  NEXT;
op_dup:
  sp[0] = sp[-1];
  sp++;
  NEXT;
op_drop:
  sp--;
  NEXT;
op_swap: {
  struct value t = sp[-1];
  sp[-1] = sp[-2];
  sp[-2] = t;
  NEXT;
}
op_nil:
  sp->tt = T_OBJ;
  sp->u.o = 0;
  sp++;
  NEXT;
op_cons: {
  struct obj *o;
  /* The collector takes its roots from vm->top, and both operands must still be on the stack while
     gc_alloc may collect. */
  vm->top = sp - vm->stack;
  o = gc_alloc(vm);
  if (!o)
    return -1;
  o->car = sp[-1];
  o->cdr = sp[-2].u.o;
  sp--;
  sp[-1].tt = T_OBJ;
  sp[-1].u.o = o;
  NEXT;
}
/* Skips elements that are not whole numbers: 1, 2.0, 3 and 4.5 sum to 6. */
op_sum: {
  struct obj *o;
  long s = 0;
  for (o = sp[-1].u.o; o; o = o->cdr)
    if (to_int(&o->car, &i1))
      s += i1;
  set_int(&sp[-1], (int)s);
  NEXT;
}
op_len:
  set_int(&sp[-1], list_length(sp[-1].u.o));
  NEXT;
op_gc:
  vm->top = sp - vm->stack;
  gc_collect(vm);
  NEXT;
op_repeat:
  if (!to_int(&sp[-1], &count[depth]))
    return -1;
  sp--;
  depth++;
  NEXT;
/* The test comes after the body, so a count of 3 runs it three times and a count of 0 still runs
   it once. */
op_loop:
  if (--count[depth - 1] > 0)
    pc = code + pc[-1].arg;
  else
    depth--;
  NEXT;
op_halt:
  vm->top = sp - vm->stack;
  return 0;
op_error:
  return -1;
}
