/* Walks the pending list between two phase steps and adds up the mark values that have bit 8 or 16
   set. Here 16 and 8 count and 1 does not, so visits ends at 24; the second collect meets an empty
   list and just moves phase on. */
struct obj { struct obj *next; int marked; };
struct gs { struct obj *pending; int visits, phase; };
__attribute__((noinline)) void visit(struct gs *g, struct obj *o) { g->visits += o->marked; }
__attribute__((noinline)) void phase(struct gs *g) { g->phase++; }
static void mark_all(struct gs *g)
{
  struct obj *o;
  for (o = g->pending; o; o = o->next)
    if (o->marked & 0x18)
      visit(g, o);
}
__attribute__((noinline)) void collect(struct gs *g)
{
  phase(g);
  mark_all(g);
  phase(g);
}
int main(void)
{
  static struct obj c = {0, 8}, b = {&c, 1}, a = {&b, 16};
  static struct gs g = {&a, 0, 0};
  collect(&g);
  g.pending = 0;
  collect(&g);
  return 0;
}
