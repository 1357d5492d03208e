// Adds one to each vector element, then folds the vector through a lambda that doubles each value:
// 2, 3, 4, 5 gives 28.
volatile int sink;
template <typename T, int N> struct Vec {
  T d[N];
  template <typename F> T reduce(T init, F f) const
  {
    T acc = init;
    for (int i = 0; i < N; i++)
      acc = f(acc, d[i]);
    return acc;
  }
  void bump(T by)
  {
    for (auto &x : d)
      x += by;
  }
};
Vec<int, 4> g_v = {{1, 2, 3, 4}};
static int twice(int x) { sink = x; return 2 * x; }
int main()
{
  g_v.bump(1);
  int sum = g_v.reduce(0, [](int a, int b) { return a + twice(b); });
  sink = sum;
  g_v.bump(sum);
  return sum & 0xff;
}
