/* Sums doubled array entries and walks the array with steps chosen by its contents, adding the
   results into sink. */
volatile int sink;
int arr[10] = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0};
static inline int get(const int *a, int i) { return a[i] * 2; }
static inline int clampz(int v)
{
  if (v < 0)
    v = 0;
  return v;
}
static inline int step_of(int v) { return v & 1 ? 3 : 1; }
__attribute__((noinline)) int sum_all(int n)
{
  int t = 0;
  for (int i = 0; i < n; i++)
    t += get(arr, i);
  return t;
}
__attribute__((noinline)) int walk(int n)
{
  int i = 0, k = 0;
  /* The body runs before the test, so arr[0] is read even for n of 0. With n = 10, i goes 0, 3, 6,
     9, 10. */
  do
    i += step_of(arr[i]);
  while (i < n);
  while (k < n)
    k = clampz(k - 1) + 2;
  return i + k;
}
int main(void)
{
  sink = sum_all(10) + sum_all(4) + walk(10) + walk(3);
  return 0;
}
