/*
 * Passes sink through the included helper: 0 becomes use(3), then 17.
 */
#include "hsq.h"
volatile int sink;
int use(int v) { return hsq(v + 1); }
int main(void)
{
  sink = use(sink + 3);
  return 0;
}
