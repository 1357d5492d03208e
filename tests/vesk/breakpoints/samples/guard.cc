// An interrupt-masking guard (RAII) around a driver's queue, with early returns inside the guarded scope.
#include <stdint.h>

volatile uint32_t psr_shadow;
volatile uint32_t irq_level;

class IrqGuard {
public:
  IrqGuard() : saved_(irq_level)
  {
    irq_level = 15;
    psr_shadow = psr_shadow + 1;
  }
  // Runs on every return from the guarded scope, after the return value is set, and puts back the
  // saved level, so nested guards unwind correctly.
  ~IrqGuard()
  {
    irq_level = saved_;
    psr_shadow = psr_shadow + 1;
  }

private:
  uint32_t saved_;
};

struct Queue {
  uint8_t buf[8];
  unsigned head, tail, drops;
};

static Queue q;

// head and tail count up freely and are reduced only when indexing, so their difference is the
// fill level even after unsigned wraparound.
static inline bool full(const Queue &s) { return s.tail - s.head == sizeof s.buf; }

__attribute__((noinline)) int put(uint8_t v)
{
  IrqGuard g;
  if (full(q)) {
    q.drops++;
    return -1;
  }
  if (v == 0)
    return 0;
  q.buf[q.tail % sizeof q.buf] = v;
  q.tail++;
  return 1;
}

__attribute__((noinline)) int get(uint8_t *out)
{
  IrqGuard g;
  if (q.head == q.tail)
    return 0;
  *out = q.buf[q.head % sizeof q.buf];
  q.head++;
  return 1;
}

volatile int sink;

int main()
{
  int n = 0;
  for (int i = 0; i < 12; i++)
    n += put((uint8_t)(i % 5));
  uint8_t c;
  int s = 0;
  while (get(&c))
    s += c;
  // Eight values are stored and the last two calls find the queue full, so n is 6, s is 20 and
  // drops is 2.
  sink = n * 1000 + s + q.drops * 100000;
  return 0;
}
