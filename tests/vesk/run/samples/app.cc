// Calls through a virtual base pointer: with k 7, d 3 and scale 2, run(5) gives 10 * 7 / 3 = 23.
struct S {
  int k, d;
  int apply(int x) const { return x * k / d; }
};
struct Base { virtual int run(int raw) = 0; };
struct Impl : Base {
  S g;
  int scale;
  int run(int raw) override
  {
    int v = raw * scale;
    return g.apply(v);
  }
};
__attribute__((noinline)) Base *make(int k)
{
  static Impl i;
  i.g.k = k;
  i.g.d = 3;
  i.scale = 2;
  return &i;
}
int main() { Base *b = make(7); return b->run(5) + b->run(9); }
