/* Finds the greatest common divisor by Euclid's method: (48, 18), (18, 12), (12, 6), (6, 0) gives
   6. */
__attribute__((noinline)) int gcd(int a, int b)
{
  if (b == 0)
    return a;
  return gcd(b, a % b);
}
int main(void)
{
  return gcd(48, 18) != 6;
}
