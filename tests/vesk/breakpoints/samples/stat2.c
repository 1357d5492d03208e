/* A tick counter bumped through an inlined helper while a loop waits for a flag. */
volatile unsigned sink;
static unsigned ticks, flags;

static inline void on_tick(void)
{
  ticks++;
  if ((ticks & 7) == 0)
    flags |= 1;
}

int main(void)
{
  int waits = 0;
  for (int i = 0; i < 3; i++) {
    while (!(flags & 1)) {
      on_tick();
      waits++;
    }
    flags = 0;
  }
  sink = waits + ticks;
  return 0;
}
