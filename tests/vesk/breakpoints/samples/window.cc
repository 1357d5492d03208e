// A window of samples whose sum is folded after each push.
volatile int sink;
volatile int in[6] = {3, 1, 4, 1, 5, 9};

template <typename T, unsigned N> struct Window {
  T v[N];
  unsigned n = 0;
  void push(T x)
  {
    v[n % N] = x;
    n++;
  }
  template <typename F> T fold(T init, F f) const
  {
    unsigned cnt = n < N ? n : N;
    for (unsigned i = 0; i < cnt; ++i)
      init = f(init, v[i]);
    return init;
  }
};

int main()
{
  Window<int, 4> w;
  auto add = [](int a, int b) { return a + b; };
  for (int k = 0; k < 6; k++) {
    w.push(in[k]);
    sink = w.fold(0, add);
  }
  return 0;
}
