/* Adds the doubles of 0 to n - 1, so sum(4) gives 12. */
int twice(int x)
{
  int y = 2 * x;
  return y;
}

int sum(int n)
{
  int s = 0;
  for (int i = 0; i < n; i++)
    s += twice(i);
  return s;
}
