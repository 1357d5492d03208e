/* Parses blank-separated decimal numbers into a shared queue, then drains the queue into a sum.
   The first call stops at 'x' after queuing 12, 7, 345 and 9. */
volatile int sink;
/* head and tail count up freely and are masked only on access. At most eight values may wait
   between drains, because push reuses slots without a check. */
struct q { int buf[8]; unsigned head, tail; };
static struct q Q;
static inline int empty(const struct q *q) { return q->head == q->tail; }
static inline void push(struct q *q, int v)
{
  q->buf[q->tail & 7] = v;
  q->tail++;
}
static inline int pop(struct q *q)
{
  int v = q->buf[q->head & 7];
  q->head++;
  return v;
}
static inline int is_space(char c) { return c == ' ' || c == '\t'; }
static inline int is_digit(char c) { return c >= '0' && c <= '9'; }
__attribute__((noinline)) int parse(const char *p)
{
  int n = 0;
  for (;;) {
    while (is_space(*p))
      p++;
    if (!is_digit(*p))
      break;
    int v = 0;
    while (is_digit(*p))
      v = v * 10 + (*p++ - '0');
    push(&Q, v);
    n++;
  }
  return n;
}
__attribute__((noinline)) int drain(void)
{
  int s = 0;
  while (!empty(&Q))
    s += pop(&Q);
  return s;
}
int main(void)
{
  int n = parse(" 12  7\t345 9x");
  int s = drain();
  n += parse("4 5");
  s += drain();
  sink = n * 1000 + s;
  return 0;
}
