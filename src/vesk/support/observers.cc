#include "vesk/support/observers.h"

vesk::observer_kinds &vesk::observers() {
  static observer_kinds kinds;
  return kinds;
}
