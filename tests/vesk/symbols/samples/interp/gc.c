/* A mark-and-sweep collector over a fixed pool of cells; the machine's stack is the root set. */
#include "interp.h"

void gc_init(struct gs *g)
{
  int i;
  g->free = 0;
  /* Filling from the top down leaves pool[0] first to be handed out. */
  for (i = POOL - 1; i >= 0; i--) {
    g->pool[i].next = g->free;
    g->free = &g->pool[i];
  }
  g->all = g->pending = g->gray = 0;
  g->live = g->collections = 0;
}

/* Queues the children that are neither queued (0x08) nor visited (0x20), so a shared cell is
   queued once and cycles end. */
static void visit(struct gs *g, struct obj *o)
{
  o->marked |= 0x20;
  if (o->car.tt == T_OBJ && !(o->car.u.o->marked & 0x28))
    link_object(o->car.u.o, &g->gray);
  if (o->cdr && !(o->cdr->marked & 0x28))
    link_object(o->cdr, &g->gray);
}

static void mark_all(struct gs *g)
{
  struct obj *o;
  for (o = g->pending; o; o = o->next)
    if (o->marked & 0x18)
      visit(g, o);
}

static void propagate(struct gs *g)
{
  while (g->gray) {
    struct obj *o = g->gray;
    g->gray = o->gray;
    visit(g, o);
  }
}

static void sweep(struct gs *g)
{
  /* p holds the link that leads to o, so unlinking needs no predecessor. */
  struct obj **p = &g->all;
  while (*p) {
    struct obj *o = *p;
    if (o->marked & 0x20) {
      /* Survivors drop their marks, or the next collection would take them for visited. */
      o->marked = 0;
      p = &o->next;
    } else {
      *p = o->next;
      o->next = g->free;
      g->free = o;
      g->live--;
    }
  }
}

void gc_collect(struct vm *vm)
{
  struct gs *g = vm->g;
  int i;
  for (i = 0; i < vm->top; i++)
    if (vm->stack[i].tt == T_OBJ && !(vm->stack[i].u.o->marked & 0x08))
      link_object(vm->stack[i].u.o, &g->gray);
  g->pending = g->all;
  mark_all(g);
  propagate(g);
  sweep(g);
  g->collections++;
}

/* Takes a cell from the free list and collects only when that list is empty; null means every cell
   survived. vm->top must be current, and the caller must fill car before the next collection. */
struct obj *gc_alloc(struct vm *vm)
{
  struct gs *g = vm->g;
  struct obj *o;
  if (!g->free)
    gc_collect(vm);
  o = g->free;
  if (!o)
    return 0;
  g->free = o->next;
  o->next = g->all;
  g->all = o;
  o->marked = 0;
  o->cdr = 0;
  g->live++;
  return o;
}
