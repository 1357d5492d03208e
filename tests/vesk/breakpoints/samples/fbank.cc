// A bank of fixed-point (Q15) biquad filters with inline helpers, and a level meter class.
#include <stdint.h>

static inline int32_t sat16(int32_t v)
{
  if (v > 32767)
    return 32767;
  if (v < -32768)
    return -32768;
  return v;
}

// The product is formed in 32 bits before the shift, so the operands must be small enough for it
// to fit. For example, 16384 (0.5) times 1000 gives 500.
static inline int32_t mulq15(int32_t a, int32_t b) { return (a * b) >> 15; }

class Biquad {
public:
  Biquad(int16_t b0, int16_t b1, int16_t b2, int16_t a1, int16_t a2)
      : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2), z1_(0), z2_(0)
  {
  }
  int16_t gain() const { return b0_; }
  int32_t state() const { return z1_; }
  int32_t step(int32_t x)
  {
    int32_t y = mulq15(b0_, x) + z1_;
    // z1_ takes the old z2_, so it must be updated before z2_ is overwritten. Both use the
    // unclamped y; saturation applies only to the returned value.
    z1_ = mulq15(b1_, x) - mulq15(a1_, y) + z2_;
    z2_ = mulq15(b2_, x) - mulq15(a2_, y);
    return sat16(y);
  }

private:
  int16_t b0_, b1_, b2_, a1_, a2_;
  int32_t z1_, z2_;
};

template <int N> class Bank {
public:
  // Copies the sections, so each bank advances its own filter state and the const prototypes stay
  // unchanged.
  explicit Bank(const Biquad *f)
  {
    for (int i = 0; i < N; i++)
      f_[i] = f[i];
  }
  int size() const { return N; }
  Biquad &at(int i) { return f_[i]; }
  int32_t run(int32_t x)
  {
    // The sections run in parallel on the same x, and their clamped outputs are added before a
    // final clamp.
    int32_t acc = 0;
    for (int i = 0; i < N; i++)
      acc += f_[i].step(x);
    return sat16(acc);
  }

private:
  // Biquad has no default constructor, so each element needs an initializer here; with three
  // listed, the template compiles only for N = 3.
  Biquad f_[N] = {Biquad(0, 0, 0, 0, 0), Biquad(0, 0, 0, 0, 0), Biquad(0, 0, 0, 0, 0)};
};

class Meter {
public:
  void feed(int32_t v)
  {
    int32_t a = v < 0 ? -v : v;
    if (a > peak_)
      peak_ = a;
    sum_ += a;
    n_++;
  }
  int32_t peak() const { return peak_; }
  // Returns 0 before the first feed instead of dividing by zero.
  int32_t mean() const { return n_ ? sum_ / n_ : 0; }
  unsigned count() const { return n_; }

private:
  int32_t peak_ = 0, sum_ = 0;
  unsigned n_ = 0;
};

volatile int32_t sink;
static const int16_t input[] = {1000, 8000, -12000, 30000, -32000, 500, 0, 16000, -4000, 2000, 7000, -7000};
static const Biquad proto[3] = {
    Biquad(16384, 8192, 4096, -8000, 2000),
    Biquad(24000, -12000, 3000, 4000, -1000),
    Biquad(30000, 30000, 30000, 20000, 10000),
};

__attribute__((noinline)) int32_t process(Bank<3> &bank, Meter &m, const int16_t *in, int n)
{
  int32_t last = 0;
  for (int k = 0; k < n; k++) {
    int32_t y = bank.run(in[k]);
    m.feed(y);
    // The count already includes this sample, so the peak is published after samples 4, 8 and 12.
    if (m.count() % 4 == 0)
      sink = m.peak();
    last = y;
  }
  return last;
}

int main()
{
  Bank<3> bank(proto);
  Meter m;
  int32_t last = process(bank, m, input, sizeof input / sizeof input[0]);
  sink = last + m.mean() + bank.at(1).state() + bank.at(0).gain() + bank.size();
  return 0;
}
