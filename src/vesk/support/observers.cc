#include "vesk/support/observers.h"

vesk::observer_kinds &vesk::observers() {
  // Never destroyed: what is taken apart at exit may still notify, and freeing the observers would only slow it.
  static observer_kinds &kinds = *new observer_kinds;
  return kinds;
}
