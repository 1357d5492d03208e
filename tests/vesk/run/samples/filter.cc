// A sensor filter: inline templates and lambdas.
#include <stdint.h>

volatile int sink;
volatile int samples[12] = {5, 7, 9, 30, 8, 6, 4, 3, 50, 2, 1, 6};

// Keeps the last N values pushed; n counts every push, so n % N overwrites the oldest once the
// array is full.
template <typename T, unsigned N>
struct Window {
  T v[N];
  unsigned n = 0;
  void push(T x)
  {
    v[n % N] = x;
    n++;
  }
  template <typename F>
  T reduce(T init, F f) const
  {
    // Before N pushes only the first n elements have been set.
    unsigned cnt = n < N ? n : N;
    for (unsigned i = 0; i < cnt; ++i)
      init = f(init, v[i]);
    return init;
  }
};

template <typename T>
inline T clamp(T x, T lo, T hi)
{
  if (x < lo)
    return lo;
  if (x > hi)
    return hi;
  return x;
}

int main()
{
  Window<int, 4> w;
  int limit = 20;
  auto sum = [](int a, int b) { return a + b; };
  auto peak = [limit](int a, int b) {
    int c = clamp(b, 0, limit);
    return c > a ? c : a;
  };
  for (int i = 0; i < 12; i++) {
    w.push(samples[i]);
    int s = w.reduce(0, sum);
    // For 5, 7, 9, 30 the sum is 51, but 30 is clamped to 20, so sink becomes 71.
    int p = w.reduce(0, peak);
    sink = s + p;
  }
  return 0;
}
