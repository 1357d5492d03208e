/*
 * Hands out objects from a fixed pool and frees those that neither the stack nor the globals hold.
 * A collection marks these roots onto the gray list, empties that list, then unlinks what is
 * unmarked and clears the marks of the rest for the next round.
 */
#include "vm.h"

static inline void white2gray(Obj *o)
{
  if (o->size > 2)
    o->marked |= 1;
  else
    o->marked |= 2;
}

static inline void link_object(Obj *o, Obj **list)
{
  if (o->marked & 4)
    return;
  o->gclist = *list;
  *list = o;
}

static inline void mark_value(State *s, Value *v)
{
  /* An object held by two roots must be linked once; a second link could make gclist loop back on
     itself. */
  if (v->tt == T_OBJ && v->u.o && !(v->u.o->marked & 3)) {
    white2gray(v->u.o);
    link_object(v->u.o, &s->gray);
  }
}

static inline void propagate_all(State *s)
{
  Obj *o;
  while ((o = s->gray) != 0) {
    s->gray = o->gclist;
    o->marked |= 4;
    s->visits++;
  }
}

static inline int sweep_list(State *s)
{
  /* p points at the link that leads to the current object, so removing the head needs no special
     case. */
  Obj **p = &s->allobj;
  int freed = 0;
  while (*p) {
    Obj *o = *p;
    if (!(o->marked & 3)) {
      *p = o->next;
      freed++;
    } else {
      o->marked &= ~7;
      p = &o->next;
    }
  }
  return freed;
}

static Obj pool[64];
static int pool_used;

Obj *new_obj(State *s, int size)
{
  Obj *o = &pool[pool_used++ & 63];
  o->size = size;
  o->marked = 0;
  o->next = s->allobj;
  s->allobj = o;
  s->nobj++;
  s->debt += size;
  return o;
}

void collect(State *s)
{
  for (int i = 0; i < s->sp; i++)
    mark_value(s, &s->stack[i]);
  for (int i = 0; i < 16; i++)
    if (s->globals.e[i].used)
      mark_value(s, &s->globals.e[i].v);
  propagate_all(s);
  s->nobj -= sweep_list(s);
  s->debt = 0;
}
