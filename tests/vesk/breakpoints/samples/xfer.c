/* A polled SPI transfer: an inlined wait with a timeout, called around each byte. */
#include <stdint.h>

volatile uint32_t spi_stat;
volatile uint32_t spi_data;
volatile unsigned sink;
static unsigned polls;

/* Returns 0 at the first poll that sees the flag and -1 once limit polls have failed; a limit of 0
   polls nothing. */
static inline int wait_flag(uint32_t mask, unsigned limit)
{
  while (limit--) {
    polls++;
    if (spi_stat & mask)
      return 0;
  }
  return -1;
}

static inline void spi_model(void)
{
  /* Status 3 raises both flags that spi_xfer waits for. It is set once before each wait, so a wait
     succeeds on its first poll or times out. */
  spi_stat = (polls % 3 == 2) ? 3 : 0;
}

__attribute__((noinline)) int spi_xfer(const uint8_t *out, uint8_t *in, unsigned n)
{
  for (unsigned i = 0; i < n; i++) {
    spi_model();
    if (wait_flag(1, 4))
      return -1;
    spi_data = out[i];
    spi_model();
    if (wait_flag(2, 4))
      return -2;
    in[i] = (uint8_t)spi_data;
  }
  return 0;
}

int main(void)
{
  uint8_t tx[4] = {1, 2, 3, 4}, rx[4];
  int r = spi_xfer(tx, rx, 4);
  sink = r + rx[0] + polls;
  return 0;
}
