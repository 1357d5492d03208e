// Counts the points that satisfy a lambda, through one template instantiated per predicate. Only
// the first n = 3 entries are visited, so {4, 8} is left out and both counts are 2.
struct P {
  int x, y;
};
struct Ring {
  P v[8];
  unsigned n;
  unsigned size() const { return n; }
  const P &operator[](unsigned i) const { return v[i]; }
};
Ring g_q = {{{1, 9}, {2, 3}, {3, 4}, {4, 8}}, 3};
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
  unsigned u = count_if(g_q, [](const P &p) { return p.x > 1; });
  unsigned v = count_if(g_q, [](const P &p) { return p.y < 5; });
  sink = u + v;
  return 0;
}
