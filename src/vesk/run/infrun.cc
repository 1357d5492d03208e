// Resuming and proceeding: how the program is set going, which threads move, how they step and which signal they
// get, and the state that the rest of run control shares.

#include "vesk/run/infrun.h"

#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/target/target.h"

namespace vesk {

run_control_state::run_control_state() : stop_stack_dummy(STOP_NONE) {}
run_control_state::~run_control_state() = default;

run_control_state &run_state() {
  static run_control_state state;
  return state;
}

} // namespace vesk
