/* A device's status read inlined into a wait, its model computing a remainder through the runtime's helpers. */
#include <stdint.h>

volatile uint32_t status, txd;
static unsigned ticks;

static inline uint32_t read_status(void)
{
  ticks++;
  status = (ticks % 3 == 0) ? 1 : 0;
  return status;
}

static inline void wait_ready(void)
{
  while (!(read_status() & 1))
    ;
}

__attribute__((noinline)) void send(const char *s)
{
  while (*s) {
    wait_ready();
    txd = (uint8_t)*s++;
  }
  wait_ready();
}

int main(void)
{
  send("ok");
  send("abc");
  return (int)ticks;
}
