/* A UART-style ring buffer with inlined accessors, filled and drained in bursts. */
#define RB_SIZE 8

/* head and tail count the bytes ever put and taken, and are reduced modulo RB_SIZE only on access.
   A difference of 8 therefore means full, and no slot is wasted. */
struct ring {
  unsigned head;
  unsigned tail;
  unsigned char data[RB_SIZE];
};

static struct ring g_ring;
volatile unsigned sink;

static inline int rb_full(const struct ring *r)
{
  return r->head - r->tail == RB_SIZE;
}

static inline int rb_empty(const struct ring *r)
{
  return r->head == r->tail;
}

static inline int rb_put(struct ring *r, unsigned char c)
{
  if (rb_full(r))
    return 0;
  r->data[r->head++ % RB_SIZE] = c;
  return 1;
}

static inline int rb_get(struct ring *r, unsigned char *c)
{
  if (rb_empty(r))
    return 0;
  *c = r->data[r->tail++ % RB_SIZE];
  return 1;
}

int main(void)
{
  unsigned total = 0;
  unsigned char c;
  for (int burst = 0; burst < 3; burst++) {
    /* The bursts offer 5, 7 and 9 bytes; the ninth byte of the last finds the ring full and adds
       1000 to total. */
    for (int k = 0; k < 5 + burst * 2; k++)
      if (!rb_put(&g_ring, (unsigned char)(burst * 10 + k)))
        total += 1000;
    while (rb_get(&g_ring, &c))
      total += c;
  }
  sink = total;
  return 0;
}
