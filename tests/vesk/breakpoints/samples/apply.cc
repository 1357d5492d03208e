// Templates and lambdas passed on: a template applied to two lambdas, a ring folded with a third.
volatile int sink;

// Fills once and does not wrap: after N pushes further values are dropped, and fold reads only the
// n items stored.
template <typename T, int N> struct Ring {
  T items[N];
  unsigned n = 0;
  void push(T v) {
    if (n < N)
      items[n++] = v;
  }
  template <typename F> T fold(T init, F f) const {
    T acc = init;
    for (unsigned i = 0; i < n; ++i)
      acc = f(acc, items[i]);
    return acc;
  }
};

// Needs n of at least 1, because p[0] is read before the loop.
template <typename T> __attribute__((noinline)) T biggest(const T *p, int n) {
  T m = p[0];
  for (int i = 1; i < n; i++)
    if (p[i] > m)
      m = p[i];
  return m;
}

template <typename F> __attribute__((noinline)) int apply(int v, F f) {
  int r = f(v);
  return r + 1;
}

// For k = 5, a is 3 * 5 + 1 = 16 and b is (4 + 16) * 2 + 1 = 41, so the result is 57.
__attribute__((noinline)) int work(int k) {
  auto times = [k](int x) { return x * k; };
  int a = apply(3, times);
  int b = apply(4, [&a](int x) {
    int t = x + a;
    return t * 2;
  });
  return a + b;
}

int main() {
  Ring<int, 8> ring;
  for (int i = 0; i < 5; i++)
    ring.push(i * 3 - 4);
  int s = ring.fold(0, [](int acc, int x) { return acc + x; });
  double d[3] = {1.5, -2.0, 7.25};
  double m = biggest(d, 3);
  int mi = biggest(ring.items, 5);
  s += work(5);
  // The ring holds -4, -1, 2, 5 and 8, so this is 10 + 57 + 8 + 7 = 82.
  sink = s + mi + (int)m;
  return 0;
}
