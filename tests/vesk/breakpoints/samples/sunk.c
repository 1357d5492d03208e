/* Sums successive table entries from a position that persists between calls and wraps after eight;
   the two calls together give 109. */
volatile int sink;
struct st { int pos; int data[8]; };
static struct st S = {0, {4, 8, 15, 16, 23, 42, 1, 2}};
static inline int next_val(struct st *s)
{
  int v = s->data[s->pos & 7];
  s->pos++;
  return v;
}
__attribute__((noinline)) int sum_n(int n)
{
  int sum = 0;
  while (n--)
    sum += next_val(&S);
  return sum;
}
int main(void)
{
  sink = sum_n(5) + sum_n(2);
  return 0;
}
