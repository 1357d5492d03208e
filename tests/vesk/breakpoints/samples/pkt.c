/* A packet decoder: a do-while over bytes with an inlined guard, a switch
   with fall-through into shared work, an error path by goto, and a small
   struct returned by an inlined helper. */
#include <stdint.h>

struct span {
  unsigned start, len;
};

static const uint8_t stream[] = { 0xA5, 3, 1, 2, 3, 0x03, 0xA5, 0, 0x5A, 0xA5, 2, 9, 9, 0x02, 0x00, 0xA5, 1, 7, 0x07 };
static unsigned pos;
unsigned good, bad, skipped;
volatile unsigned sink;

static inline int more(void)
{
  return pos < sizeof stream;
}

static inline uint8_t next_byte(void)
{
  if (!more())
    return 0;
  return stream[pos++];
}

static inline struct span take(unsigned n)
{
  struct span s = { pos, n };
  if (pos + n > sizeof stream)
    s.len = sizeof stream - pos;
  pos += s.len;
  return s;
}

static inline uint8_t sum(struct span s)
{
  uint8_t x = 0;
  for (unsigned i = 0; i < s.len; i++)
    x ^= stream[s.start + i];
  return x;
}

static int frame(void)
{
  uint8_t len, want;
  struct span body;
  if (next_byte() != 0xA5)
    goto resync;
  len = next_byte();
  switch (len) {
  case 0:
    skipped++;
    /* fall through */
  case 1:
    sink = len;
    break;
  default:
    if (len > 8)
      goto resync;
    break;
  }
  body = take(len);
  want = next_byte();
  if ((uint8_t)(sum(body) ^ len) != want) {
    bad++;
    return -1;
  }
  good++;
  return (int)body.len;
resync:
  skipped++;
  return 0;
}

int main(void)
{
  int total = 0, n;
  do {
    n = frame();
    if (n > 0)
      total += n;
  } while (more());
  return total * 10 + (int)(good + bad + skipped);
}
