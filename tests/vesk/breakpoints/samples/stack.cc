// Templates, lambdas, members and inlined calls in loops.
volatile int seed = 5;
struct Acc {
  long total = 0;
  int count = 0;
  void add(int v) { total += v; ++count; }
  int mean() const { return count ? int(total / count) : 0; }
};
template <typename T, unsigned N> struct Stack {
  T items[N];
  unsigned top = 0;
  bool push(const T &v)
  {
    if (top == N) return false;
    items[top++] = v;
    return true;
  }
  // An empty stack yields a default value, 0 for int, and leaves top alone.
  T pop() { return top ? items[--top] : T(); }
  bool empty() const { return top == 0; }
};
template <typename T> static inline T clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
template <typename F> static inline int apply_all(const int *a, int n, F f)
{
  int changed = 0;
  for (int i = 0; i < n; i++)
    changed += f(a[i]);
  return changed;
}
int data[7] = {3, -4, 12, 7, 0, 25, -1};
Stack<int, 4> st;
Acc acc;
__attribute__((noinline)) int run(int rounds)
{
  int hits = 0;
  for (int r = 0; r < rounds; r++) {
    for (int i = 0; i < 7; i++) {
      int v = clamp(data[i] + r, 0, 10);
      // When the stack is full, v is not stored and the top item moves to acc instead. Of the
      // seven values the fifth and seventh meet a full stack, which leaves three items for the
      // drain below.
      if (!st.push(v)) acc.add(st.pop());
    }
    // Each true result adds 1; with r = 0 the values 12, 7 and 25 give 3.
    hits += apply_all(data, 7, [r](int x) { return x + r > 4; });
    while (!st.empty()) acc.add(st.pop() * seed);
  }
  return hits + acc.mean();
}
int main()
{
  int r = run(3);
  // The explicit type is needed because r is an int and the bounds are long, so deduction would
  // fail.
  long m = clamp<long>(r, 1L, 100L) + seed;
  return m == 0;
}
