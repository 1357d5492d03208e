int square(int x)
{
  return x * x;
}

int main(void)
{
  int total = square(3);
  total += square(4);
  return total;
}
