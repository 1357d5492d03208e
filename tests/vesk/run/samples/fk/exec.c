/*
 * Runs compiled code on the machine's value stack until HALT. Fetching advances pc, so a case
 * finds its own opcode and operand at pc - 1. THREADED selects computed goto instead of a switch,
 * with the same case bodies. Results of series are kept in m->memo, where GET can look them up.
 */
#include "fk.h"

static inline val *push(machine *m) { return &m->st[m->top++]; }
/* The returned slot is now above the top, so its value must be read before the next push reuses
   it. */
static inline val *pop(machine *m) { return &m->st[--m->top]; }

static inline long list_sum(const cell *c) {
  long s = 0;
  /* The first tail that is not a pair ends the list; heads that are not whole numbers add nothing. */
  for (; c; c = c->tail.kind == K_PAIR ? c->tail.as.p : 0) {
    long x;
    if (AS_SMALL(&c->head, &x))
      s += x;
  }
  return s;
}

static inline int list_len(const cell *c) {
  int n = 0;
  while (c) {
    n++;
    c = c->tail.kind == K_PAIR ? c->tail.as.p : 0;
  }
  return n;
}

static inline long long memo_key(long n, int tag) { return ((long long)tag << 40) | (unsigned long)n; }

/* Each step moves one place along the Fibonacci sequence, so n = 10 gives 55, and n <= 0 gives 0. */
static long series(machine *m, long n) {
  int found;
  long long k = memo_key(n, 7);
  long r = dict_get(&m->memo, k, &found);
  if (found)
    return r;
  long a = 0, b = 1;
  for (long i = 0; i < n; i++) {
    long t = a + b;
    a = b;
    b = t;
  }
  dict_put(&m->memo, k, a);
  return a;
}

static inline long arith(int op, long a, long b) {
  switch (op) {
  case OP_ADD:
    return a + b;
  case OP_SUB:
    return a - b;
  default:
    return a * b;
  }
}

long fk_run(machine *m, const code *c) {
  int pc = 0;
  long acc = 0;
#ifdef THREADED
  /* Indexed by opcode, so the labels must stay in the order of enum op. */
  static void *const tab[] = {&&L_PUSH, &&L_ADD, &&L_MUL, &&L_SUB,  &&L_DUP,  &&L_SWAP,  &&L_CONS, &&L_SUM,
                              &&L_LEN,  &&L_REC, &&L_GET, &&L_JNZ, &&L_DROP, &&L_PRINT, &&L_HALT};
#define CASE(x) L_##x:
#define NEXT                                                                                                           \
  do {                                                                                                                 \
    m->steps++;                                                                                                        \
    goto *tab[c->op[pc++]];                                                                                            \
  } while (0)
  NEXT;
#else
#define CASE(x) case OP_##x:
#define NEXT break
  for (;;) {
    m->steps++;
    switch (c->op[pc++]) {
#endif
  CASE(PUSH) {
    set_small(push(m), c->arg[pc - 1]);
    NEXT;
  }
  CASE(ADD)
  CASE(SUB)
  CASE(MUL) {
    long x, y;
    /* The right operand is on top: "5 3 -" computes 5 - 3 = 2. */
    val *b = pop(m), *a = pop(m);
    if (AS_SMALL(a, &x) && AS_SMALL(b, &y))
      set_small(push(m), arith(c->op[pc - 1], x, y));
    else
      set_small(push(m), 0);
    NEXT;
  }
  CASE(DUP) {
    val v = m->st[m->top - 1];
    *push(m) = v;
    NEXT;
  }
  CASE(SWAP) {
    val t = m->st[m->top - 1];
    m->st[m->top - 1] = m->st[m->top - 2];
    m->st[m->top - 2] = t;
    NEXT;
  }
  CASE(CONS) {
    /* Allocation may collect, and only values below top are roots, so both operands stay on the
       stack until the cell exists. */
    cell *p = fk_alloc(m);
    p->tail = *pop(m);
    p->head = *pop(m);
    val *v = push(m);
    v->kind = K_PAIR;
    v->as.p = p;
    NEXT;
  }
  CASE(SUM) {
    val *v = pop(m);
    long s = v->kind == K_PAIR ? list_sum(v->as.p) : 0;
    set_small(push(m), s);
    NEXT;
  }
  CASE(LEN) {
    val *v = pop(m);
    int n = v->kind == K_PAIR ? list_len(v->as.p) : 0;
    set_small(push(m), n);
    NEXT;
  }
  CASE(REC) {
    long n;
    val *v = pop(m);
    /* acc carries over from one REC to the next, and its running total is what gets pushed. */
    if (AS_SMALL(v, &n))
      acc += series(m, n);
    set_small(push(m), acc);
    NEXT;
  }
  CASE(GET) {
    int found;
    /* The key comes from the operand of the preceding instruction; the stack is not popped. */
    long long k = memo_key(c->arg[pc - 2], 7);
    long r = dict_get(&m->memo, k, &found);
    set_small(push(m), found ? r : -1);
    NEXT;
  }
  CASE(JNZ) {
    long x;
    val *v = pop(m);
    /* pc is already past the jump, so a jump at index 5 continues at index 2. */
    if (AS_SMALL(v, &x) && x != 0)
      pc -= 4;
    NEXT;
  }
  CASE(DROP) {
    m->top--;
    NEXT;
  }
  CASE(PRINT) {
    long x;
    val *v = pop(m);
    if (AS_SMALL(v, &x))
      m->out = (long)((unsigned long)m->out * 31u + (unsigned long)x);
    NEXT;
  }
  CASE(HALT) { return acc + m->top; }
#ifndef THREADED
    }
  }
#endif
}
