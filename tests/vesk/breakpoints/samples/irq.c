/* Pending-interrupt dispatch: a bit mask, an inlined lowest-bit search, a handler table, the service inlined. */
volatile unsigned irq_src[6] = {0x5, 0x80, 0x0, 0x13, 0x100, 0x3};
unsigned counts[10];
volatile int sink;

/* m must be nonzero or the loop never ends; the test in service ensures this. */
static inline int lowest_bit(unsigned m)
{
  int n = 0;
  while (!(m & 1)) {
    m >>= 1;
    n++;
  }
  return n;
}
static inline void ack(unsigned *pending, int n)
{
  *pending &= ~(1u << n);
}
__attribute__((noinline)) void h_timer(int n) { counts[n] += 1; }
__attribute__((noinline)) void h_uart(int n) { counts[n] += 2; sink = n; }
static void (*const handlers[10])(int) = {h_timer, h_uart, h_timer, h_uart, h_timer,
                                         h_uart, h_timer, h_uart, h_timer, h_uart};
void service(unsigned pending)
{
  while (pending) {
    int n = lowest_bit(pending);
    /* Clearing the bit before the range check lets the loop finish even for bits of 10 and above,
       which have no handler. */
    ack(&pending, n);
    if (n < 10)
      handlers[n](n);
  }
}
int main(void)
{
  for (int i = 0; i < 6; i++)
    service(irq_src[i]);
  /* Bit 0 occurs three times, adding 1 each, and bit 7 once, adding 2, so the result is 5. */
  return (int)(counts[0] + counts[7]);
}
