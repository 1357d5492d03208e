/* Adds up the absolute change between successive inputs in a local structure: starting from 0, the
   values 3, 5, 2, 9 give 3 + 2 + 3 + 7 = 15. */
volatile int sink;
volatile int in[4] = {3, 5, 2, 9};
struct state { int pos, sum, last; };
__attribute__((noinline)) void work(int v) { sink = v; }
__attribute__((noinline)) void show(const struct state *s) { sink = s->sum + s->pos; }
static inline void step(struct state *s, int v)
{
  int d = v - s->last;
  if (d < 0)
    d = -d;
  s->sum += d;
  s->last = v;
  s->pos++;
}
int main(void)
{
  struct state st = {0, 0, 0};
  for (int i = 0; i < 4; i++) {
    step(&st, in[i]);
    work(i);
  }
  show(&st);
  return 0;
}
