/* Sums the squares of 0 and 1, leaving total at 1. */
int total;
int square(int x) { return x * x; }
int main(void) {
  for (int i = 0; i < 2; i++) total += square(i);
  return 0;
}
