/* Marks cells reachable from a slot table, counting each newly marked one; null references, other
   tags and marked cells are skipped. */
struct cell { unsigned char marked; int size; };
struct slot { int tag; struct cell *ref; };
struct roots { struct slot slots[8]; int count; int marked; };
static inline void mark_slot(struct roots *r, struct slot *s)
{
  if (s->tag == 5 && s->ref && !(s->ref->marked & 3)) {
    s->ref->marked |= 1;
    r->marked++;
  }
}
__attribute__((noinline)) void mark_roots(struct roots *r)
{
  for (int i = 0; i < r->count; i++)
    mark_slot(r, &r->slots[i]);
}
struct cell a, b, c;
struct roots R = {{{5, &a}, {3, 0}, {5, &b}, {5, &c}, {5, 0}}, 5, 0};
int main(void)
{
  mark_roots(&R);
  /* c stays marked, so the second pass adds 2 to the first pass's 3. */
  a.marked = b.marked = 0;
  mark_roots(&R);
  return R.marked != 5;
}
