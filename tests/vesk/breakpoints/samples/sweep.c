/* A collector's mark and sweep of its object list, both inlined into the collection. */
struct obj { struct obj *next, *gray; unsigned char marked; };
struct gs { struct obj *all, *free, *gray; int live; };
static struct obj pool[8];
static struct gs g;
__attribute__((noinline)) void visit(struct obj *o) { o->marked |= 0x20; }
static void propagate(struct gs *s)
{
  while (s->gray) {
    struct obj *o = s->gray;
    s->gray = o->gray;
    visit(o);
  }
}
static void sweep(struct gs *s)
{
  /* p holds the address of the link that leads to the current object, so the list head unlinks
     like any other node. */
  struct obj **p = &s->all;
  while (*p) {
    struct obj *o = *p;
    if (o->marked & 0x20) {
      /* A mark left set would carry this object through the next collection whether it was reached
         or not. */
      o->marked = 0;
      p = &o->next;
    } else {
      *p = o->next;
      /* *p already names the successor, so next can now carry the free list, and p stays where it
         is. */
      o->next = s->free;
      s->free = o;
      s->live--;
    }
  }
}
__attribute__((noinline)) void collect(struct gs *s, unsigned keep)
{
  for (struct obj *o = s->all; o; o = o->next)
    if (keep & (1u << (o - pool))) {
      o->gray = s->gray;
      s->gray = o;
    }
  propagate(s);
  sweep(s);
}
int main(void)
{
  /* Bits 5 and 7 are clear in 0x5f, so live falls from 8 to 6; 0x0c keeps objects 2 and 3, and 0
     frees them too. */
  static const unsigned keeps[3] = {0x5f, 0x0c, 0};
  for (int i = 0; i < 8; i++) {
    pool[i].next = g.all;
    g.all = &pool[i];
    g.live++;
  }
  for (int k = 0; k < 3; k++)
    collect(&g, keeps[k]);
  return g.live;
}
