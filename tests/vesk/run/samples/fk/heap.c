/*
 * Allocates cells and reclaims unreachable ones by mark and sweep, with the machine's stack as the
 * roots.
 */
#include <stdlib.h>
#include "fk.h"

static inline void shade(heap *h, cell *c) {
  if (c && !(c->flags & 1)) {
    /* Marking before queueing lets each cell in once per collection, so cyclic structures still
       terminate. */
    c->flags |= 1;
    c->grey = h->greys;
    h->greys = c;
  }
}

static inline void shade_val(heap *h, val *v) {
  if (v->kind == K_PAIR)
    shade(h, v->as.p);
}

static void drain(heap *h) {
  while (h->greys) {
    cell *c = h->greys;
    h->greys = c->grey;
    shade_val(h, &c->head);
    shade_val(h, &c->tail);
  }
}

static inline int sweep_all(heap *h) {
  int n = 0;
  cell **pp = &h->all;
  while (*pp) {
    cell *c = *pp;
    if (c->flags & 1) {
      /* Survivors are unmarked ready for the next collection. */
      c->flags &= ~1;
      pp = &c->chain;
    } else {
      *pp = c->chain;
      free(c);
      n++;
    }
  }
  return n;
}

void fk_collect(machine *m) {
  heap *h = &m->h;
  for (int i = 0; i < m->top; i++)
    shade_val(h, &m->st[i]);
  drain(h);
  int n = sweep_all(h);
  h->count -= n;
  h->freed += n;
  h->cycles++;
  /* With 10 survivors, the next collection waits until 28 cells exist. */
  h->threshold = h->count * 2 + 8;
}

cell *fk_alloc(machine *m) {
  if (m->h.count >= m->h.threshold)
    fk_collect(m);
  /* Zeroed memory leaves the cell unmarked and both values K_NONE. */
  cell *c = calloc(1, sizeof *c);
  c->chain = m->h.all;
  m->h.all = c;
  m->h.count++;
  return c;
}
