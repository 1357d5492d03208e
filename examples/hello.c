#include <math.h>
#include <stdio.h>

int main(void) {
  printf("Hello from SPARC!\n");
  printf("2^40 is %lld, and pi is about %.10f\n", 1LL << 40, M_PI);
  return 0;
}
