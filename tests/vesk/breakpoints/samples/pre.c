/* Adds two inlined squares, each call also adding its argument to sink. */
volatile int sink;
volatile int vin = 3;
static inline int sq(int x)
{
  sink += x;
  return x * x;
}
int main(void)
{
  int n = vin;

  int s = sq(n) + sq(n + 2);
  sink = s;
  return 0;
}
