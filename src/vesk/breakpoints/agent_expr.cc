#include "vesk/breakpoints/agent_expr.h"

namespace vesk {

bool &use_agent() {
  static bool use = false;
  return use;
}

} // namespace vesk
