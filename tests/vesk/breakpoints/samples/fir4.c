/* An FIR filter over a stream of samples: each step shifts the
   history and sums the taps, and is inlined into the stream's loop. */
#define TAPS 8
volatile int in[6] = {100, -50, 25, 300, -7, 12};
int coef[8] = {1, 3, 5, 7, 2, 4, 6, 8};
static int hist[TAPS];
volatile int out, n = 6;
/* One step of the filter. */
static inline int fir(int x)
{
  for (int k = TAPS - 1; k > 0; k--)
    hist[k] = hist[k - 1];
  hist[0] = x;
  int acc = 0;
  for (int k = 0; k < TAPS; k++)
    acc += coef[k] * hist[k];
  return acc;
}
#include "fir_stream.h"
