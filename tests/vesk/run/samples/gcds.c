/* Reduces 48 and 18 by recursive remainders to 6 and stores that in a volatile. */
volatile int sink;
int gcd(int a, int b)
{
  if (b == 0)
    return a;
  return gcd(b, a % b);
}
int main(void)
{
  int g = gcd(48, 18);
  sink = g;
  return 0;
}
