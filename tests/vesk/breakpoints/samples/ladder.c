/* A driver start-up: each step can fail, and a goto ladder undoes what was done. */
#include <stdint.h>

volatile uint32_t regs[8];
volatile int fail_at = 3;
volatile unsigned sink;
static unsigned attempts;

static inline int step_ok(int n)
{
  attempts++;
  return n != fail_at;
}

static inline void reg_write(int r, uint32_t v)
{
  regs[r] = v;
}

/* Each register is written before its step is checked, so a failing step's own write is undone
   too. */
__attribute__((noinline)) int dev_start(int unit)
{
  int err = -1;
  reg_write(0, 1);
  if (!step_ok(1))
    goto out;
  reg_write(1, unit);
  if (!step_ok(2))
    goto off_clock;
  reg_write(2, 0xff);
  if (!step_ok(3))
    goto off_irq;
  reg_write(3, 0x10);
  if (!step_ok(4))
    goto off_dma;
  return 0;

/* The labels fall through, undoing in reverse order: a failure at step 3 clears registers 2, 1 and
   0. */
off_dma:
  reg_write(3, 0);
off_irq:
  reg_write(2, 0);
off_clock:
  reg_write(1, 0);
out:
  reg_write(0, 0);
  return err;
}

int main(void)
{
  int ok = 0;
  for (int f = 1; f <= 5; f++) {
    fail_at = f;
    if (dev_start(f) == 0)
      ok++;
  }
  /* Only f = 5 succeeds; the attempts are 1+2+3+4+4 = 14, so sink is 15. */
  sink = ok + attempts;
  return 0;
}
