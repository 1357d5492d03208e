/* A device set-up through small inlined field helpers called one after another, as a board's init code does. */
struct cfg { unsigned ctrl, irq, div, mode; };
static struct cfg g_cfg;
volatile unsigned sink;
volatile unsigned baud_in = 115200;

static inline void set_bits(unsigned *r, unsigned m) { *r |= m; }
static inline void clr_bits(unsigned *r, unsigned m) { *r &= ~m; }
static inline unsigned divisor(unsigned clk, unsigned baud)
{
  unsigned d = clk / (16 * baud);
  return d ? d : 1;
}

__attribute__((noinline)) void init(struct cfg *c, unsigned baud)
{
  set_bits(&c->ctrl, 1);
  clr_bits(&c->ctrl, 4);
  c->div = divisor(40000000, baud);
  set_bits(&c->irq, 0x10);
  set_bits(&c->mode, c->div > 20 ? 2 : 1);
  clr_bits(&c->irq, 0x01);
}

int main(void)
{
  for (int k = 0; k < 3; k++) {
    g_cfg.ctrl = 4u * (unsigned)k;
    init(&g_cfg, baud_in >> k);
  }
  sink = g_cfg.ctrl + g_cfg.irq + g_cfg.div + g_cfg.mode;
  return 0;
}
