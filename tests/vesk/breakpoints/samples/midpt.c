/* Small inlined helpers of a firmware's common kinds: a structure passed by value to an inlined function and
   returned from it, after other inlined calls. */
#include <stdint.h>

volatile int sink;
volatile uint8_t buf[8] = {7, 3, 9, 3, 0, 5, 3, 1};

static inline int find(const volatile uint8_t *p, unsigned n, uint8_t v)
{
  for (unsigned i = 0; i < n; i++)
    if (p[i] == v)
      return (int)i;
  return -1;
}

static inline int classify(int c)
{
  switch (c) {
  case 0:
    return 10;
  case 3:
  case 5:
    return 20;
  default:
    return c * 2;
  }
}

struct pt { int x, y; };

static inline struct pt mid(struct pt a, struct pt b)
{
  struct pt m = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  return m;
}

static inline unsigned bits(unsigned v)
{
  unsigned n = 0;
  do {
    n += v & 1;
    v >>= 1;
  } while (v);
  return n;
}

int main(void)
{
  int a = find(buf, 8, 3);
  int b = find(buf, 8, 4);
  int c = 0;
  for (int i = 0; i < 8; i++)
    c += classify(buf[i]);
  struct pt p = {buf[0], buf[1]}, q = {buf[2], buf[3]};
  struct pt m = mid(p, q);
  unsigned k = bits(buf[2]) + bits(buf[5]);
  sink = a + b + c + m.x + m.y + (int)k;
  return 0;
}
