/* Small inlined helpers of two or three lines that update globals, called from loops, as a control loop's upkeep. */
volatile int sink;
volatile int in[6] = {5, -3, 8, 0, 12, -7};
static unsigned ticks, overflows, hits;
static int lo = 100, hi = -100;
static unsigned short crc = 0xffff;

static inline void count_tick(void)
{
  ticks++;
  if (ticks > 3)
    overflows++;
}

static inline void track(int v)
{
  if (v < lo)
    lo = v;
  if (v > hi)
    hi = v;
}

static inline void crc_bit(int b)
{
  crc = (unsigned short)((crc << 1) ^ (b & 1));
  if (crc & 0x8000)
    crc ^= 0x1021;
}

static inline void hit(int v)
{
  hits += v > 4;
  sink = hits;
}

int main(void)
{
  for (int i = 0; i < 6; i++) {
    int v = in[i];
    count_tick();
    track(v);
    crc_bit(v);
    hit(v);
  }
  sink = (int)(ticks + overflows + lo + hi + crc + hits);
  return 0;
}
