/*
 * Prints a greeting, then a 64-bit shift and a floating-point constant.
 */
#include <math.h>
#include <stdio.h>

static long long power_of_two(int n) { return 1LL << n; }

int main(void) {
  printf("Hello from SPARC!\n");
  printf("2^40 is %lld, and pi is about %.10f\n", power_of_two(40), M_PI);
  return 0;
}
