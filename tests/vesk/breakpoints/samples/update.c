/* Adds up the distances between successive samples, starting from 0, and hands work the signed
   difference when a sample drops. Eight steps bring st.sum to 39 and sink to 8. */
volatile int sink;
volatile int in[8] = {3, 5, 7, 9, 11, 13, 15, 17};
struct state { int pos, sum, last; };
static struct state st;
__attribute__((noinline)) void work(int v) { sink = v; }
static inline void step(struct state *s, int v)
{
  int d = v - s->last;
  if (d < 0) {
    work(d);
    d = -d;
  }
  s->sum += d;
  s->last = v;
  s->pos++;
}
int main(void)
{
  for (int i = 0; i < 4; i++) {
    step(&st, in[i]);
    sink = i;
  }
  step(&st, in[5]);
  step(&st, in[1]);
  step(&st, in[6]);
  step(&st, in[2]);
  sink = st.pos;
  return 0;
}
