/* A bank of fixed-point (Q15) biquad sections with a decimating
   moving-average stage and a peak detector. */
#include <stdint.h>

#define NSECT 3
#define BLOCK 8
#define DECIM 2

typedef int16_t q15;

/* One section keeps its last two inputs in x1 and x2 and its last two outputs in y1 and y2, newest
   first. */
struct biquad {
  q15 b0, b1, b2, a1, a2;
  q15 x1, x2, y1, y2;
};

/* Between calls sum equals the total of hist, and pos marks the oldest entry, the next to be
   replaced. */
struct avg {
  int32_t sum;
  q15 hist[4];
  unsigned pos;
};

struct bank {
  struct biquad s[NSECT];
  struct avg out;
  q15 peak;
  unsigned clipped;
};

static struct bank g_bank;
static q15 input[BLOCK * 4];
static q15 output[BLOCK * 2];
volatile int32_t sink;

static inline q15 sat16(int32_t v, unsigned *clipped)
{
  if (v > 32767) {
    (*clipped)++;
    return 32767;
  }
  if (v < -32768) {
    (*clipped)++;
    return -32768;
  }
  return (q15)v;
}

/* Without the cast to 32 bits the intent would rest on integer promotion; 16384 times 20000 gives
   10000. */
static inline int32_t mul_q15(q15 a, q15 b)
{
  return ((int32_t)a * b) >> 15;
}

static inline q15 biquad_step(struct biquad *f, q15 x, unsigned *clipped)
{
  int32_t acc = mul_q15(f->b0, x);
  acc += mul_q15(f->b1, f->x1);
  acc += mul_q15(f->b2, f->x2);
  acc -= mul_q15(f->a1, f->y1);
  acc -= mul_q15(f->a2, f->y2);
  /* The clamped value is both returned and stored as history, so feedback works on what was really
     output. */
  q15 y = sat16(acc, clipped);
  /* The older slot is filled first; the other order would lose the previous sample. */
  f->x2 = f->x1;
  f->x1 = x;
  f->y2 = f->y1;
  f->y1 = y;
  return y;
}

static q15 avg_push(struct avg *a, q15 v)
{
  /* Dropping the oldest value before adding the new one updates the sum without rescanning. From a
     cleared window, a steady 100 gives 25, 50, 75, 100. */
  a->sum -= a->hist[a->pos];
  a->hist[a->pos] = v;
  a->sum += v;
  /* The mask wraps the index only because hist has four entries, which the shift by 2 below also
     relies on. */
  a->pos = (a->pos + 1) & 3;
  return (q15)(a->sum >> 2);
}

static inline q15 abs16(q15 v)
{
  return v < 0 ? (q15)-v : v;
}

static void bank_init(struct bank *b)
{
  for (int i = 0; i < NSECT; i++) {
    b->s[i].b0 = 8192;
    b->s[i].b1 = 16384;
    b->s[i].b2 = 8192;
    b->s[i].a1 = (q15)(-6000 - 1000 * i);
    b->s[i].a2 = 3000;
    b->s[i].x1 = b->s[i].x2 = b->s[i].y1 = b->s[i].y2 = 0;
  }
  b->out.sum = 0;
  for (int i = 0; i < 4; i++)
    b->out.hist[i] = 0;
  b->out.pos = 0;
  b->peak = 0;
  b->clipped = 0;
}

static q15 bank_sample(struct bank *b, q15 x)
{
  q15 v = x;
  for (int i = 0; i < NSECT; i++)
    v = biquad_step(&b->s[i], v, &b->clipped);
  if (abs16(v) > b->peak)
    b->peak = abs16(v);
  return v;
}

static int bank_block(struct bank *b, const q15 *in, q15 *out, int n)
{
  int k = 0;
  for (int i = 0; i < n; i++) {
    q15 v = bank_sample(b, in[i]);
    q15 m = avg_push(&b->out, v);
    /* Each sample passes through the average, but only odd positions are stored, so a block of 8
       yields 4 outputs. */
    if ((i % DECIM) == DECIM - 1)
      out[k++] = m;
  }
  return k;
}

static void make_input(void)
{
  for (int i = 0; i < BLOCK * 4; i++) {
    int phase = i & 7;
    input[i] = (q15)(phase < 4 ? 20000 : -20000);
    /* Sample 13 falls in the low half of the square wave, where this puts a single full-scale
       positive spike. */
    if (i == 13)
      input[i] = 32767;
  }
}

int main(void)
{
  int total = 0;
  make_input();
  bank_init(&g_bank);
  for (int blk = 0; blk < 4; blk++) {
    /* Each block rewrites output from its start, while the filter history in g_bank carries over. */
    int got = bank_block(&g_bank, &input[blk * BLOCK], output, BLOCK);
    for (int j = 0; j < got; j++)
      total += output[j];
    sink = total;
  }
  return (g_bank.peak >> 8) + (int)g_bank.clipped;
}
