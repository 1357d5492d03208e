/* An FIR filter over a stream of samples: each step sums the taps
   while it shifts the history, and is inlined into the stream's loop. */
#define TAPS 8
volatile int in[6] = {100, -50, 25, 300, -7, 12};
static const int coef[8] = {1, 3, 5, 7, 2, 4, 6, 8};
static int hist[TAPS];
volatile int out, n = 6;
/* One step of the filter. */
static inline int fir(int x)
{
  int acc = coef[0] * x;
  /* shift while summing */
  for (int k = TAPS - 1; k > 0; k--) {
    hist[k] = hist[k - 1];
    acc += coef[k] * hist[k];
  }
  hist[0] = x;
  return acc;
}
#include "fir_stream.h"
