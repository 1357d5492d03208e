/*
 * Runs four periodic tasks over twelve ticks. A due task gets its bit set in mask, is called
 * through its function pointer in the same pass and then has the bit cleared. After each tick,
 * main either resets registers or searches a small grid.
 */
#include <stdint.h>
struct task { uint8_t prio; uint8_t period; uint16_t runs; void (*fn)(struct task *t); };
volatile uint32_t ticks_reg, led;
static uint32_t mask;
static inline int ready(uint32_t m, unsigned i) { return (m >> i) & 1u; }
static inline unsigned umin(unsigned a, unsigned b) { return a < b ? a : b; }
static inline void mark_run(struct task *t)
{
  t->runs++;
  /* The cap keeps the 16-bit counter from ever wrapping. */
  if (t->runs > 250)
    t->runs = 250;
}
__attribute__((noinline)) static void blink(struct task *t) { led ^= 1u << (t->prio & 7); }
__attribute__((noinline)) static void sample(struct task *t) { led += t->period; }
__attribute__((noinline)) static void idle(struct task *t) { (void)t; ticks_reg++; }
static struct task tasks[4] = {
  { 1, 2, 0, blink }, { 2, 3, 0, sample }, { 3, 5, 0, blink }, { 0, 1, 0, idle },
};
static inline int find_slot(const uint8_t grid[3][4], uint8_t want, unsigned *row, unsigned *col)
{
  for (unsigned r = 0; r < 3; r++)
    for (unsigned c = 0; c < 4; c++)
      if (grid[r][c] == want) {
        *row = r;
        *col = c;
        /* Leaves both loops at once. The outputs are written only on a match, so a miss keeps the
           caller's old values. */
        goto found;
      }
  return 0;
found:
  return 1;
}
static const uint8_t grid[3][4] = { { 9, 9, 4, 9 }, { 9, 7, 9, 9 }, { 1, 9, 9, 9 } };
__attribute__((noinline)) unsigned run_tick(unsigned now)
{
  unsigned ran = 0;
  unsigned i = 0;
  do {
    /* A period must not be 0, as it is the divisor. At tick 6 the periods 2, 3 and 1 are due, so
       three tasks run. */
    if (now % tasks[i].period == 0)
      mask |= 1u << i;
    if (ready(mask, i)) {
      tasks[i].fn(&tasks[i]);
      mark_run(&tasks[i]);
      mask &= ~(1u << i);
      ran++;
    }
  } while (++i < 4);
  return umin(ran, 3) + umin(now, 2);
}
int main(void)
{
  unsigned total = 0, r = 0, c = 0;
  for (unsigned now = 1; now <= 12; now++) {
    total += run_tick(now);
    switch (now & 3) {
    case 0:
      led = 0;
      /* fall through */
    case 1:
      ticks_reg = now;
      break;
    default:
      /* Only now = 7 finds a match here, at row 1, column 1, which adds 5. */
      if (find_slot(grid, (uint8_t)(now & 7), &r, &c))
        total += r * 4 + c;
      break;
    }
  }
  led = total;
  return total == 0;
}
