/*
 * Prints area 118 (100 + 9 + 9) and number 3, after two static objects took 1 and 2.
 */
#include "shapes.h"

static announced client("client");

int main() {
  shape *const shapes[] = {make_square(true), make_square(false), new square<3>};
  int total = 0;
  for (const shape *each : shapes) {
    total += each->area();
    delete each;
  }
  printf("area %d, number %d\n", total, next_serial());
}
