// Pushes seven values a round through a four-slot stack, moving popped values into a running
// total.
volatile int seed = 5;
struct Acc {
  long total = 0;
  int count = 0;
  void add(int v) { total += v; ++count; }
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
  T pop() { return top ? items[--top] : T(); }
  bool empty() const { return top == 0; }
};
int data[7] = {3, -4, 12, 7, 0, 25, -1};
Stack<int, 4> st;
Acc acc;
__attribute__((noinline)) int run(int rounds)
{
  for (int r = 0; r < rounds; r++) {
    for (int i = 0; i < 7; i++)
      if (!st.push(data[i] + r)) acc.add(st.pop());
    while (!st.empty()) acc.add(st.pop() * seed);
  }
  return acc.count;
}
int main()
{
  return run(3) == 0;
}
