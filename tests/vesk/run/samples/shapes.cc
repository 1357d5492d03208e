// Virtual calls, a class template with a static member function, lambdas capturing by reference, recursion.
volatile int sink;

struct Shape {
  virtual ~Shape() {}
  virtual int area() const = 0;
  // area() is called virtually, so a subclass's override decides the result.
  int twice() const { return 2 * area(); }
};

struct Rect : Shape {
  int w, h;
  Rect(int w_, int h_) : w(w_), h(h_) {}
  int area() const override { return w * h; }
};

struct Square : Rect {
  explicit Square(int s) : Rect(s, s) {}
  // The qualified name calls Rect's version directly; a plain area() here would call itself
  // without end.
  int area() const override { return Rect::area() + 0; }
};

template <typename T> struct Acc {
  // Value-initialised, so an int starts at 0, and repeated calls of each keep adding to it.
  T total{};
  template <typename F> void each(const T *v, int n, F f)
  {
    for (int i = 0; i < n; ++i)
      total += f(v[i]);
  }
  static T clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
};

static int fib(int n)
{
  return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

__attribute__((noinline)) int sum_areas(const Shape *const *s, int n)
{
  int t = 0;
  for (int i = 0; i < n; ++i)
    t += s[i]->twice();
  return t;
}

int main()
{
  Rect r(3, 4);
  Square q(5);
  const Shape *all[] = {&r, &q, &r};
  // 24 for r, 50 for q and 24 for r again make 98.
  int areas = sum_areas(all, 3);
  Acc<int> acc;
  int scale = 3;
  const int v[] = {1, 2, 3, 4};
  // The scaled values 3, 6, 9 and 12 clamp to 3, 6, 9 and 10, which add up to 28.
  acc.each(v, 4, [&scale](int x) { return Acc<int>::clamp(x * scale, 0, 10); });
  int f = fib(7);
  sink = areas + acc.total + f;
  return areas != 98 || acc.total != 28 || f != 13;
}
