// Folds a fixed-size buffer twice, once for the sum and once for the maximum. The second lambda
// holds the caller's counter by reference, so its six hits reach main: sink is 28, then 9 + 6 =
// 15.
volatile int sink;
volatile int vin[6] = {4, 9, 2, 7, 5, 1};

template <typename T, int N> struct Buf {
  T v[N];
  int n = 0;
  void push(T x)
  {
    // Values beyond N are dropped.
    if (n < N)
      v[n++] = x;
  }
  template <typename F> T fold(T init, F f) const
  {
    T acc = init;
    for (int i = 0; i < n; i++)
      acc = f(acc, v[i]);
    return acc;
  }
};

struct Counter {
  int hits = 0;
  int bump(int by)
  {
    hits += by;
    return hits;
  }
};

__attribute__((noinline)) int run(Counter &c)
{
  Buf<int, 8> b;
  for (int i = 0; i < 6; i++)
    b.push(vin[i]);
  int total = b.fold(0, [](int a, int x) { return a + x; });
  int most = b.fold(0, [&c](int a, int x) {
    c.bump(1);
    return x > a ? x : a;
  });
  sink = total;
  return most;
}

int main()
{
  Counter c;
  int m = run(c);
  sink = m + c.hits;
  return 0;
}
