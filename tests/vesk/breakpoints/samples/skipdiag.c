/* Sums i * j over a square without its diagonal, 22 for n = 4, and searches a zero-terminated
   array, which gives index 5 for 9 and -1 for 7. */
volatile int sink;
volatile unsigned char input[] = { 3, 1, 4, 1, 5, 9, 2, 6, 0 };

int matrix(int n)
{
  int i, j, t = 0;
  for (i = 0; i < n; i++)
    for (j = 0; j < n; j++)
      {
        if (i == j)
          continue;
        t += i * j;
      }
  return t;
}

int find(const volatile unsigned char *p, int want)
{
  int i;
  for (i = 0; p[i] != 0; i++)
    {
      if (p[i] == want)
        return i;
    }
  return -1;
}

int main(void)
{
  int total = 0;
  sink = matrix(input[1] + 3);
  total += find(input, 9);
  total += find(input, 7);
  sink = total;
  return 0;
}
