// The user's settings that steer run control: how threads are resumed and stepped, what happens at forks and execs,
// displaced stepping, the direction of execution, observer mode, and run control's debugging output.
#pragma once

#include "vesk/commands/command.h"
#include "vesk/target/target.h"

namespace vesk {

/// The values of the enumerated settings; a setting holds one of these pointers, compared by identity.
extern const char follow_fork_mode_child[], follow_fork_mode_parent[];
extern const char follow_exec_mode_new[], follow_exec_mode_same[];
extern const char schedlock_off[], schedlock_on[], schedlock_step[];
extern const char exec_forward[], exec_reverse[];

struct run_settings {
  /// "set non-stop"; the command's own copy is taken over only while no program runs.
  bool non_stop = false, non_stop_1 = false;
  int stop_on_solib_events = 0;
  const char *follow_fork_mode_string = follow_fork_mode_parent;
  const char *follow_exec_mode_string = follow_exec_mode_same;
  const char *scheduler_mode = schedlock_off;
  bool sched_multi = false;
  /// "set step-mode": a step into a function without line information stops at its first instruction.
  bool step_stop_if_no_debug = false;
  auto_boolean can_use_displaced_stepping = AUTO_BOOLEAN_AUTO;
  const char *exec_direction = exec_forward;
  exec_direction_kind execution_direction = EXEC_FORWARD;
  bool detach_fork = true;
  bool disable_randomization = true;
  bool observer_mode = false, observer_mode_1 = false;
  unsigned debug_infrun = 0;
};
run_settings &run_control_settings();

/// Recomputes observer mode from the target permissions, as the permission settings ask when they change.
void update_observer_mode();

/// Registers run control's settings and the `stop` hook command.
void _initialize_run_settings();

} // namespace vesk
