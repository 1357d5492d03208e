/* Bring-up of an I2C-like peripheral: register read-modify-write helpers,
   a retried transfer with a timeout, and a cleanup path. */
#include <stdint.h>

struct regs {
  volatile uint32_t ctrl;
  volatile uint32_t status;
  volatile uint32_t data;
  volatile uint32_t irq;
};

static struct regs dev;
static unsigned ticks;
volatile unsigned trace_last;

static inline void reg_set(volatile uint32_t *r, uint32_t m) { *r |= m; }
static inline void reg_clr(volatile uint32_t *r, uint32_t m) { *r &= ~m; }

static inline int busy(void)
{
  ticks++;
  /* Polling itself drives the simulated device: each fourth poll clears the busy bit. */
  if ((ticks & 3) == 0)
    dev.status &= ~1u;
  return dev.status & 1u;
}

/* Gives up after limit busy polls. limit must be at least 1, as 0 would wrap on the decrement. */
static inline int wait_idle(unsigned limit)
{
  while (busy())
    if (--limit == 0)
      return -1;
  return 0;
}

__attribute__((noinline)) int xfer(uint8_t addr, const uint8_t *buf, unsigned n)
{
  int tries = 3;
  int rc;
  do {
    reg_set(&dev.ctrl, 1u << 4);
    dev.status |= 1u;
    if (wait_idle(2) < 0) {
      rc = -1;
      goto fail;
    }
    dev.data = addr;
    for (unsigned i = 0; i < n; i++) {
      dev.data = buf[i];
      trace_last = buf[i];
    }
    rc = 0;
    break;
  /* Reached only by the goto, since success breaks out above it; the loop condition then allows up
     to three tries. In main the first try uses two busy polls and the second succeeds on its
     second poll. */
  fail:
    reg_clr(&dev.ctrl, 1u << 4);
  } while (--tries);
  /* Runs after success and failure alike. */
  reg_clr(&dev.ctrl, 1u);
  return rc;
}

static const uint8_t msg[3] = {0x10, 0x20, 0x30};

int main(void)
{
  int ok = 0;
  for (int k = 0; k < 4; k++)
    ok += xfer((uint8_t)(0x50 + k), msg, 1 + k % 3) == 0;
  return ok;
}
