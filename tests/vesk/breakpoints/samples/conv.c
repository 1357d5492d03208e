/*
 * Sums four strtol results, 1234 - 255 + 31 + 9 = 1019.
 */
#include <stdlib.h>
volatile long sink;
const char *volatile in[] = {"  1234", "-ff", "0x1f", "9"};
int main(void)
{
  sink = strtol(in[0], 0, 10) + strtol(in[1], 0, 16) + strtol(in[2], 0, 0) + strtol(in[3], 0, 10);
  return 0;
}
