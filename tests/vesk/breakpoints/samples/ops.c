/* A driver over a table of operations, with two inlined calls of one decoder on the two ways of an `if`: the
   compiler gives the two copies of its `switch` shared code for the cases that return the same way. */
#include <stdint.h>
struct dev;
struct dev_ops {
  uint32_t (*read)(struct dev *d, unsigned reg);
  void (*write)(struct dev *d, unsigned reg, uint32_t v);
};
struct dev { const struct dev_ops *ops; uint32_t regs[4]; unsigned polls; };
volatile uint32_t trace;
__attribute__((noinline)) static uint32_t sim_read(struct dev *d, unsigned reg)
{
  d->polls++;
  if (reg == 1 && (d->polls % 3) == 0)
    d->regs[1] |= 1;
  return d->regs[reg & 3];
}
__attribute__((noinline)) static void sim_write(struct dev *d, unsigned reg, uint32_t v)
{
  d->regs[reg & 3] = v;
  if (reg == 1)
    d->regs[1] &= ~1u;
}
static const struct dev_ops sim_ops = { sim_read, sim_write };
static inline uint32_t reg_rd(struct dev *d, unsigned r) { return d->ops->read(d, r); }
static inline void reg_wr(struct dev *d, unsigned r, uint32_t v) { d->ops->write(d, r, v); }
static inline int decode(uint32_t w)
{
  switch (w & 7) {
  case 0:
    return 10;
  case 1:
  case 2:
    return 20 + (int)(w >> 3);
  case 5:
    trace = w;
    return -1;
  default:
    return 0;
  }
}
__attribute__((noinline)) int xfer(struct dev *d, uint32_t cmd)
{
  unsigned tries = 5;
  reg_wr(d, 1, cmd);
  while (!(reg_rd(d, 1) & 1) && --tries)
    ;
  if (!tries)
    return -2;
  uint32_t w = reg_rd(d, 2);
  int r;
  if (w & 0x100)
    r = decode(w >> 8);
  else
    r = decode(w);
  reg_wr(d, 3, (uint32_t)r);
  return r;
}
int main(void)
{
  static struct dev d = { &sim_ops, { 0, 0, 0, 0 }, 0 };
  int sum = 0;
  static const uint32_t cmds[6] = { 0x11, 0x102, 0x5, 0x1a, 0x300, 0x7 };
  for (unsigned k = 0; k < 6; k++) {
    d.regs[2] = cmds[k];
    sum += xfer(&d, k);
  }
  trace = (uint32_t)sum;
  return sum == 0;
}
