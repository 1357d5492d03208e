// Resuming and proceeding: how the program is set going, which threads move, how they step and which signal they
// get, and the state that the rest of run control shares.

#include "vesk/run/infrun.h"

#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/target/target.h"

namespace vesk {

const char schedlock_off[] = "off", schedlock_on[] = "on", schedlock_step[] = "step";
const char follow_fork_mode_child[] = "child", follow_fork_mode_parent[] = "parent";
const char follow_exec_mode_new[] = "new", follow_exec_mode_same[] = "same";
const char exec_forward[] = "forward", exec_reverse[] = "reverse";

run_control_settings &run_settings() {
  static run_control_settings settings;
  return settings;
}

run_control_state::run_control_state() : stop_stack_dummy(STOP_NONE), execution_direction(EXEC_FORWARD) {}
run_control_state::~run_control_state() = default;

run_control_state &run_state() {
  static run_control_state state;
  return state;
}

} // namespace vesk
