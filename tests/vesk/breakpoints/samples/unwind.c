/* A driver's start-up with a goto ladder that undoes what was done when a later step fails. */
volatile unsigned reg[8];
volatile int sink;
int fail_at;

static inline int clk_on(int dev)
{
  reg[0] |= 1u << dev;
  return fail_at == 1 ? -1 : 0;
}

static inline void clk_off(int dev) { reg[0] &= ~(1u << dev); }

static inline int pins_claim(int dev)
{
  /* The test precedes the write, so a refused claim leaves reg[1] as it was. */
  if (fail_at == 2)
    return -2;
  reg[1] = dev * 4;
  return 0;
}

static inline void pins_release(int dev) { reg[1] = 0; (void)dev; }

static inline int irq_attach(int dev, int prio)
{
  if (fail_at == 3)
    return -3;
  reg[2] = (unsigned)(dev << 8 | prio);
  return 0;
}

__attribute__((noinline)) int dev_start(int dev)
{
  int err;

  err = clk_on(dev);
  if (err)
    goto out;
  err = pins_claim(dev);
  if (err)
    goto no_pins;
  err = irq_attach(dev, 3);
  if (err)
    goto no_irq;
  /* Reached only when all three steps have succeeded. */
  reg[3] = 1;
  return 0;

/* The labels fall through in the reverse order of the steps: a failed irq_attach releases the
   pins, then the clock, and err still holds -3. */
no_irq:
  pins_release(dev);
no_pins:
  clk_off(dev);
out:
  return err;
}

int main(void)
{
  int sum = 0;
  for (fail_at = 0; fail_at < 4; fail_at++)
    sum = sum * 10 - dev_start(fail_at + 2);
  /* The results 0, -1, -2 and -3 become decimal digits, so sum goes 0, 1, 12, 123. */
  sink = sum;
  return 0;
}
