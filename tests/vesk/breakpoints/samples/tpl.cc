// Two calls of a template's sum, inlined and unrolled: the compiler interleaves the second call's code with the
// first's, and lays the first's closing adds after the second call and the caller's next statement.
volatile int sink;
template <typename T> struct Box {
  T v;
  __attribute__((noinline)) T twice() const { sink = 1; return v + v; }
  T scaled(T k) const { return v * k; }
};
template <typename T> static T total(const Box<T> *b, int n)
{
  T acc = 0;
  for (int i = 0; i < n; ++i)
    acc += b[i].scaled(2) + b[i].twice();
  return acc;
}
Box<int> bi[3] = {{1}, {2}, {3}};
Box<double> bd[2] = {{0.5}, {1.5}};
int main()
{
  int x = total(bi, 3);
  double y = total(bd, 2);
  sink = x + (int)y;
  return 0;
}
