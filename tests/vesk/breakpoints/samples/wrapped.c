/* Tracks the total and largest distance between successive samples; step returns the position
   before its increment, so the loop passes 0 to 3 to work. show finally stores 30 + 8 + 7 = 45. */
volatile int sink;
volatile int in[8] = {3, 5, 2, 9, 4, 4, 1, 8};
struct state { int pos, sum, last, max; };
__attribute__((noinline)) void work(int v) { sink = v; }
__attribute__((noinline)) void show(const struct state *s) { sink = s->sum + s->pos + s->max; }
static inline int step(struct state *s, int v)
{
  int d = v - s->last;
  if (d < 0)
    d = -d;
  s->sum += d;
  if (d > s->max)
    s->max = d;
  s->last = v;
  return s->pos++;
}
int main(void)
{
  struct state st = {0, 0, 0, 0};
  for (int i = 0; i < 4; i++)
    work(step(&st, in[i]));
  step(&st, in[4]);
  work(1);
  step(&st, in[5]);
  work(2);
  step(&st, in[6]);
  work(3);
  step(&st, in[7]);
  show(&st);
  return 0;
}
