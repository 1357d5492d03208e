/*
 * Reads three sensors through a virtual call and feeds the values into a four-entry moving
 * average. The mean is published after each reading of channel 2 and once more at the end.
 */
#include <stdint.h>
volatile int32_t adc[4] = { 100, -20, 3000, 7 };
volatile int32_t out;
struct Sensor {
  explicit Sensor(unsigned ch) : ch_(ch) {}
  virtual int32_t read() const = 0;
  unsigned channel() const { return ch_; }
protected:
  unsigned ch_;
};
struct Linear : Sensor {
  Linear(unsigned ch, int32_t k) : Sensor(ch), k_(k) {}
  __attribute__((noinline)) int32_t read() const override { return adc[ch_ & 3] * k_; }
  int32_t k_;
};
struct Clamped : Linear {
  Clamped(unsigned ch, int32_t k, int32_t hi) : Linear(ch, k), hi_(hi) {}
  __attribute__((noinline)) int32_t read() const override
  {
    // The qualified name bypasses virtual dispatch; a plain read() would call this method again
    // without end. A raw 3000 times 2 gives 6000, cut to 5000.
    int32_t v = Linear::read();
    return v > hi_ ? hi_ : v;
  }
  int32_t hi_;
};
template <unsigned N> struct Avg {
  int32_t buf[N] = {};
  unsigned pos = 0, fill = 0;
  void push(int32_t v)
  {
    buf[pos] = v;
    pos = (pos + 1) % N;
    if (fill < N)
      fill++;
  }
  int32_t mean() const
  {
    if (!fill)
      return 0;
    int64_t s = 0;
    for (unsigned i = 0; i < fill; i++)
      s += buf[i];
    // The 64-bit sum makes the unsigned fill convert to a signed type, so negative sums divide
    // correctly.
    return (int32_t)(s / fill);
  }
};
static inline int32_t sample(const Sensor &s) { return s.read(); }
int main()
{
  Linear a(0, 3);
  Clamped b(2, 2, 5000);
  Linear c(1, -1);
  const Sensor *all[3] = { &a, &b, &c };
  Avg<4> avg;
  for (int round = 0; round < 3; round++)
    for (const Sensor *s : all) {
      avg.push(sample(*s));
      if (s->channel() == 2)
        out = avg.mean();
    }
  out = avg.mean();
  return out == 0;
}
