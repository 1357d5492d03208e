/* Folds the scores of growing top-left squares of a matrix into a running hash. rounds must stay
   within 4, because n bounds both matrix indices. */
volatile int crc_seed = 7, rounds = 4;
int mat[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
__attribute__((noinline)) unsigned mix(unsigned a, unsigned b) { return (a * 31) ^ b; }
static inline unsigned score(int n, int m[4][4], int k)
{
  unsigned s = 0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) s += m[i][j] * k;
  return s;
}
int main(void)
{
  unsigned crc = crc_seed;
  const int last = rounds;
  for (int n = 1; n <= last; n++)
    crc = mix(score(n, mat, 20), crc);
  return crc == 0;
}
