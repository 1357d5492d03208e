/* Adds the squares from 1 to n; main returns 1 + 4 + 9 = 14. */
int square(int x)
{
  return x * x;
}

int sum(int n)
{
  int s = 0;
  for (int i = 1; i <= n; i++)
    s += square(i);
  return s;
}

int main(void)
{
  int total = sum(3);
  return total;
}
