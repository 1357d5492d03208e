/* A polled transfer: an inlined wait with a timeout before and after each byte. */
#include <stdint.h>

volatile uint32_t stat_reg;
volatile uint32_t data_reg;
volatile unsigned sink;
static unsigned polls;

/* Reads the register at most limit times and returns 0 once a mask bit is seen, else -1. polls
   counts the successful read too. */
static inline int wait_flag(uint32_t mask, unsigned limit)
{
  while (limit--) {
    polls++;
    if (stat_reg & mask)
      return 0;
  }
  return -1;
}

static inline void device(void)
{
  /* The value depends on polls at this call and stays fixed while wait_flag loops. */
  stat_reg = (polls % 3 == 2) ? 3 : 0;
}

__attribute__((noinline)) int xfer(const uint8_t *out, uint8_t *in, unsigned n)
{
  for (unsigned i = 0; i < n; i++) {
    device();
    if (wait_flag(1, 4))
      return -1;
    data_reg = out[i];
    device();
    if (wait_flag(2, 4))
      return -2;
    in[i] = (uint8_t)data_reg;
  }
  return 0;
}

int main(void)
{
  uint8_t tx[4] = {1, 2, 3, 4}, rx[4];
  int r = xfer(tx, rx, 4);
  sink = r + rx[0] + polls;
  return 0;
}
