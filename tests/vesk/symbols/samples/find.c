/* Searches a sorted array by halving; 9 is at index 5 and 4 at index 2, so sink becomes 7. */
volatile int sink;
int sorted[7] = {1, 3, 4, 6, 8, 9, 12};
static inline int find(const int *a, int n, int k)
{
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (a[mid] == k) return mid;
    if (a[mid] < k) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}
int main(void)
{
  int found = find(sorted, 7, 9) + find(sorted, 7, 4);
  sink = found;
  return 0;
}
