/* A receive interrupt handler filling a ring buffer, drained by the main loop. */
#include <stdint.h>

#define RING_SIZE 8

struct ring {
  volatile uint8_t head;
  volatile uint8_t tail;
  uint8_t buf[RING_SIZE];
  unsigned dropped;
};

static struct ring rx;
volatile uint32_t uart_status;
volatile uint32_t uart_data;
volatile unsigned sink;
static const uint8_t script[] = {'h', 'e', 'l', 'l', 'o', '\n', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', '\n'};
static unsigned pos;

static inline int ring_full(const struct ring *r)
{
  /* One slot stays empty so that head == tail can only mean an empty ring; eight slots therefore
     hold seven bytes. */
  return (uint8_t)(r->head + 1) % RING_SIZE == r->tail;
}

static inline void ring_put(struct ring *r, uint8_t c)
{
  if (ring_full(r)) {
    r->dropped++;
    return;
  }
  r->buf[r->head] = c;
  /* The byte is stored before head moves, so a reader that sees the new head finds it in place. */
  r->head = (r->head + 1) % RING_SIZE;
}

static inline int ring_get(struct ring *r, uint8_t *c)
{
  if (r->head == r->tail)
    return 0;
  *c = r->buf[r->tail];
  r->tail = (r->tail + 1) % RING_SIZE;
  return 1;
}

/* The board model: the device has a byte ready while the script lasts. */
static inline int device_ready(void)
{
  if (pos >= sizeof script)
    return 0;
  uart_data = script[pos++];
  uart_status = 1;
  return 1;
}

__attribute__((noinline)) void uart_isr(void)
{
  while (uart_status & 1) {
    uint8_t c = (uint8_t)uart_data;
    /* The flag is cleared before device_ready can raise it for the next byte; clearing it
       afterwards would end the loop with that byte unread. */
    uart_status = 0;
    ring_put(&rx, c);
    if (c == '\n')
      break;
    device_ready();
  }
}

static unsigned lines;

__attribute__((noinline)) void consume(void)
{
  uint8_t c;
  while (ring_get(&rx, &c)) {
    if (c == '\n')
      lines++;
    else
      sink += c;
  }
}

int main(void)
{
  for (int round = 0; round < 3; round++) {
    if (device_ready())
      uart_isr();
    consume();
  }
  /* The first round stores "hello" and its newline. The second offers ten bytes to seven free
     places, so h, i and the newline are dropped, and this adds 1 + 3. */
  sink += lines + rx.dropped;
  return 0;
}
