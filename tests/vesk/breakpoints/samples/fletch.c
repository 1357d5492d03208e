/* A Fletcher checksum over blocks, with an inlined block step. */
#include <stdint.h>

volatile uint8_t data[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
volatile uint32_t out;

struct fl {
  uint16_t a, b;
};

static inline void fl_step(struct fl *s, uint8_t x)
{
  /* a is updated first because b adds the new a: bytes 1 and 2 give a = 1, b = 1, then a = 3, b =
     4. */
  s->a = (uint16_t)((s->a + x) % 255);
  s->b = (uint16_t)((s->b + s->a) % 255);
}

static inline void fl_block(struct fl *s, const volatile uint8_t *p, unsigned n)
{
  while (n--)
    fl_step(s, *p++);
}

__attribute__((noinline)) uint32_t fletcher(unsigned len)
{
  struct fl s = {0, 0};
  unsigned off = 0;
  while (off < len) {
    /* Caps the last block at what remains, so 24 bytes run as 8, 8, 8 and 5 bytes as one block. */
    unsigned n = len - off > 8 ? 8 : len - off;
    fl_block(&s, data + off, n);
    off += n;
  }
  return ((uint32_t)s.b << 16) | s.a;
}

int main(void)
{
  out = fletcher(24);
  out ^= fletcher(5);
  return 0;
}
