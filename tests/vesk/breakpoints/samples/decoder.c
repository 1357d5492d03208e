/* A protocol decoder: a state machine in a switch with small inlined helpers. */
#include <stdint.h>

enum state { IDLE, LEN, BODY, SUM, DONE };

struct decoder {
  enum state st;
  uint8_t len;
  uint8_t got;
  uint8_t sum;
  uint8_t body[16];
  unsigned frames;
  unsigned errors;
};

volatile unsigned sink;

static inline int is_start(uint8_t c) { return c == 0x7e; }

static inline void reset(struct decoder *d)
{
  d->st = IDLE;
  d->got = 0;
  d->sum = 0;
}

static inline void add_sum(struct decoder *d, uint8_t c)
{
  d->sum = (uint8_t)(d->sum + c);
}

static void feed(struct decoder *d, uint8_t c)
{
  switch (d->st) {
  case IDLE:
    if (is_start(c))
      d->st = LEN;
    break;
  case LEN:
    /* Accepting only lengths 1 to 16 keeps body[got] in bounds. A length of 0 is refused because
       got is already 1 when BODY first compares it with len. */
    if (c == 0 || c > sizeof d->body) {
      d->errors++;
      reset(d);
      break;
    }
    d->len = c;
    d->st = BODY;
    break;
  case BODY:
    d->body[d->got++] = c;
    add_sum(d, c);
    if (d->got == d->len)
      d->st = SUM;
    break;
  case SUM:
    if (c == d->sum)
      d->frames++;
    else
      d->errors++;
    /* Both outcomes clear got and sum for the next frame, while the frames and errors tallies
       survive. */
    reset(d);
    break;
  default:
    reset(d);
    break;
  }
}

static const uint8_t wire[] = {0x00, 0x7e, 3, 1, 2, 3, 6, 0x7e, 0, 0x7e, 2, 9, 9, 17, 0x7e, 1, 5, 4};

int main(void)
{
  struct decoder d = {IDLE, 0, 0, 0, {0}, 0, 0};
  for (unsigned i = 0; i < sizeof wire; i++)
    feed(&d, wire[i]);
  /* Payload 1, 2, 3 matches its sum 6; the zero length, 9+9 against 17 and 5 against 4 are errors,
     so sink is 103. */
  sink = d.frames * 100 + d.errors;
  return 0;
}
