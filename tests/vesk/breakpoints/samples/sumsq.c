/* Adds up the squares of the first n table entries; four give 9 + 25 + 49 + 81 = 164. */
volatile int table[4] = {3, 5, 7, 9};
volatile int sink;

static int square(int v)
{
  int w = v * v;
  return w;
}

static int sum(int n)
{
  int s = 0;
  for (int i = 0; i < n; i++)
    s += square(table[i]);
  return s;
}

int main(void)
{
  int total = sum(4);
  sink = total;
  return 0;
}
