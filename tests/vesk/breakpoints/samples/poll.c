/* Polling a device register through inlined accessors, as a driver waits for a ready bit and copies a block. */
struct dev { volatile unsigned status; volatile unsigned data; };
static struct dev g_dev;
volatile unsigned sink;
static unsigned ticks;

static inline int ready(const struct dev *d) { return (d->status & 1) != 0; }
static inline unsigned rd(struct dev *d) { return d->data; }

static void tick(struct dev *d)
{
  ticks++;
  if ((ticks & 3) == 0)
    d->status |= 1;
}

__attribute__((noinline)) unsigned read_block(struct dev *d, unsigned *out, int n)
{
  unsigned sum = 0;
  for (int i = 0; i < n; i++) {
    while (!ready(d))
      tick(d);
    out[i] = rd(d);
    d->status &= ~1u;
    sum += out[i];
  }
  return sum;
}

int main(void)
{
  unsigned buf[4];
  g_dev.data = 7;
  sink = read_block(&g_dev, buf, 4);
  return 0;
}
