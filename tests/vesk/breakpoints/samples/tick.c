/* A timer interrupt's handler: an inlined tick that bumps the counter and wraps it, called until the count is due. */
volatile unsigned timer_ack, fired;
static unsigned count, wraps;

static inline void tick(void)
{
  count++;
  if (count == 10) {
    count = 0;
    wraps++;
  }
}

__attribute__((noinline)) void timer_isr(void)
{
  timer_ack = 1;
  while (count != 7)
    tick();
  fired++;
}

int main(void)
{
  for (int i = 0; i < 3; i++) {
    timer_isr();
    tick();
  }
  return (int)(wraps + fired);
}
