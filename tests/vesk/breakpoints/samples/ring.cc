// Counts the entries that satisfy a lambda among the first n of the array; with n = 3 only 1, 2, 3
// are visited.
struct Ring {
  int v[8];
  unsigned n;
  unsigned size() const { return n; }
  int operator[](unsigned i) const { return v[i]; }
};
Ring g_q = {{1, 2, 3, 4, 5, 6, 7, 8}, 3};
volatile unsigned sink;
template <typename F> static inline unsigned count_if(const Ring &q, F pred)
{
  unsigned c = 0;
  for (unsigned i = 0; i < q.size(); ++i)
    if (pred(q[i])) ++c;
  return c;
}
int main()
{
  sink = count_if(g_q, [](int x) { return x > 1; });
  sink = count_if(g_q, [](int x) { return (x & 1) != 0; });
  return 0;
}
