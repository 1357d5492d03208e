/* A fixed-point FIR filter over a sample buffer, with inlined saturating helpers. */
#include <stdint.h>
volatile int16_t adc[16] = {100, -200, 3000, 32000, -32000, 12, 0, 7, 20000, 25000, 30000, -5, -30000, -31000, 400, 9};
volatile int ntaps = 4;
int16_t out[16];
static const int16_t taps[4] = {8192, 16384, 8192, -4096};
int clips;

static inline int16_t sat16(int32_t v)
{
  if (v > 32767) {
    clips++;
    return 32767;
  }
  if (v < -32768) {
    clips++;
    return -32768;
  }
  return (int16_t)v;
}
static inline int32_t mul_q15(int16_t a, int16_t b)
{
  return ((int32_t)a * b) >> 15;
}
/* Widening to 32 bits first lets sat16 see the true sum before it is narrowed. */
static inline int16_t add_sat(int16_t a, int16_t b)
{
  return sat16((int32_t)a + b);
}
/* Computes output k from x[k] and earlier samples, taking those before the start as zero. n must
   not exceed the four taps. */
__attribute__((noinline)) int16_t fir_at(const volatile int16_t *x, int n, int k)
{
  int16_t acc = 0;
  for (int t = 0; t < n; t++) {
    int16_t s = k - t >= 0 ? x[k - t] : 0;
    /* Clamping after each tap makes the tap order matter, since a later negative term starts from
       the clipped value. */
    acc = add_sat(acc, (int16_t)mul_q15(s, taps[t]));
  }
  return acc;
}
int main(void)
{
  for (int k = 0; k < 16; k++)
    out[k] = fir_at(adc, ntaps, k);
  int16_t peak = 0;
  for (int k = 0; k < 16; k++)
    peak = add_sat(peak, out[k] > 0 ? out[k] : (int16_t)-out[k]);
  return peak + clips;
}
