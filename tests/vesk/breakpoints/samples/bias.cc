// Folds ten values with a lambda that weights each by a captured 2: (0 + 3 + ... + 27) * 2 = 270.
volatile int sink;

template <typename T, typename F> T fold(const T *b, const T *e, T init, F f)
{
  T acc = init;
  for (const T *p = b; p != e; ++p)
    acc = f(acc, *p);
  return acc;
}

int main()
{
  int v[10];
  for (int i = 0; i < 10; i++)
    v[i] = i * 3 + sink;
  int bias = 2;
  int sum = fold(v, v + 10, 0, [bias](int a, int b) { return a + b * bias; });
  sink = sum;
  return 0;
}
