/*
 * Collects samples in a fixed-capacity vector, counts the high ones and strips out the flagged
 * ones. main adds five samples a round to the same vector, and filter_and_report then counts,
 * removes and sums in that order. Samples that survive stay for later rounds and are summed again.
 */
#include <stdint.h>
volatile uint32_t port;
template <typename T, unsigned N> class FixedVec {
public:
  class iter {
  public:
    explicit iter(T *p) : p_(p) {}
    T &operator*() const { return *p_; }
    iter &operator++() { ++p_; return *this; }
    bool operator!=(const iter &o) const { return p_ != o.p_; }
  private:
    T *p_;
  };
  // Refuses the value when full, leaving the contents unchanged.
  bool push(const T &v)
  {
    if (n_ == N)
      return false;
    buf_[n_++] = v;
    return true;
  }
  iter begin() { return iter(buf_); }
  iter end() { return iter(buf_ + n_); }
  unsigned size() const { return n_; }
  template <typename P> unsigned remove_if(P pred)
  {
    unsigned out = 0;
    for (unsigned i = 0; i < n_; i++) {
      if (pred(buf_[i]))
        continue;
      // Compacts in place and keeps the order; out never passes i, so no unread element is
      // overwritten.
      buf_[out++] = buf_[i];
    }
    unsigned gone = n_ - out;
    n_ = out;
    return gone;
  }
private:
  T buf_[N];
  unsigned n_ = 0;
};
struct Sample { int16_t raw; uint8_t ch; uint8_t flags; };
template <typename C, typename P> unsigned count_where(C &c, P pred)
{
  unsigned k = 0;
  for (auto &x : c)
    if (pred(x))
      k++;
  return k;
}
__attribute__((noinline)) int filter_and_report(FixedVec<Sample, 12> &v, int limit)
{
  // Counting comes before removal, so flagged samples above the limit are included.
  unsigned hot = count_where(v, [limit](const Sample &s) { return s.raw > limit; });
  unsigned gone = v.remove_if([](const Sample &s) { return (s.flags & 1) != 0; });
  int sum = 0;
  for (auto &s : v)
    sum += s.raw;
  port = hot;
  return sum - (int)gone;
}
int main()
{
  static FixedVec<Sample, 12> v;
  int total = 0;
  for (int r = 0; r < 3; r++) {
    for (int i = 0; i < 5; i++) {
      Sample s = { (int16_t)(i * 37 - r * 11), (uint8_t)i, (uint8_t)((i + r) & 3) };
      // Survivors number 3, 5 and 8 after the three rounds, so at most 10 of the 12 slots are in
      // use.
      if (!v.push(s))
        port = 0xbad;
    }
    total += filter_and_report(v, 40 + r);
  }
  port = (uint32_t)total;
  return total == 0;
}
