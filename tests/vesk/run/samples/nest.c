/* Scans a matrix for its largest row sum and for the number of rows that hold a given value. */
volatile int sink;
int mat[4][5] = {{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {0, 0, 1, 0, 0}, {9, 8, 7, 6, 5}};
static inline int row_sum(const int *r, int n)
{
  int s = 0;
  for (int j = 0; j < n; j++)
    s += r[j];
  return s;
}
static inline int find(const int *r, int n, int v)
{
  for (int j = 0; j < n; j++)
    if (r[j] == v)
      return j;
  return -1;
}
static inline int pick(int a, int b) { return a > b ? a : b; }
__attribute__((noinline)) int scan_all(int v)
{
  int best = 0, hits = 0;
  for (int i = 0; i < 4; i++) {
    int s = row_sum(mat[i], 5);
    best = pick(best, s);
    if (find(mat[i], 5, v) >= 0)
      hits++;
  }
  /* At most four rows can match, so hits fits in the last digit: 5 gives 35 * 10 + 3 = 353, and 7
     gives 351. */
  return best * 10 + hits;
}
int main(void)
{
  int r = scan_all(5) + scan_all(7);
  sink = r;
  return 0;
}
