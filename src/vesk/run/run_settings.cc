/*
 * Keeps run control's user settings in one static record and registers the `set` and `show`
 * commands that edit it. A command writes its variable first and calls its set function
 * afterwards, so refusing a change to non-stop, observer mode, scheduler locking or the direction
 * means overwriting that variable before the error is raised. Non-stop and observer mode give the
 * command a copy of its own, which the set function takes over once it knows that no program runs.
 * Observer mode and the target permissions depend on each other: setting the mode rewrites the
 * permissions, and update_observer_mode derives the mode from them again.
 */
#include "vesk/run/run_settings.h"

#include "vesk/arch/default_methods.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

namespace vesk {

// The header's extern declarations give these const arrays external linkage, so each value has one
// address in the whole program. A string literal with the same text may lie at another address and
// would then fail a comparison such as the one in set_exec_direction.
const char follow_fork_mode_child[] = "child", follow_fork_mode_parent[] = "parent";
const char follow_exec_mode_new[] = "new", follow_exec_mode_same[] = "same";
const char schedlock_off[] = "off", schedlock_on[] = "on", schedlock_step[] = "step";
const char exec_forward[] = "forward", exec_reverse[] = "reverse";

// The registered commands keep pointers to members of this record, so it has to stay at one
// address for the life of the program. Take it by reference; a change made to a copy would not
// reach the commands.
run_settings &run_control_settings() {
  static run_settings settings;
  return settings;
}

namespace {

// Returns only when the current thread has no execution. Otherwise it puts the value in force back
// into DISPLAYED, the command's copy, and raises an error. With non-stop off and a live program,
// "set non-stop on" has already made non_stop_1 true; it goes back to false here, so that "show
// non-stop" keeps telling the truth. Callers must call it before they change anything else.
void refuse_while_running(bool &displayed, bool current) {
  if (!target_has_execution(inferior_ptid())) return;
  displayed = current;
  error("Cannot change this setting while the inferior is running.");
}

// The mode is held twice, in the settings and in inferior_events(), and the two must agree.
// set_observer_mode writes the same three variables when it turns non-stop on, so a further copy
// would have to be added in both places.
void set_non_stop(const char *, int, cmd_list_element *) {
  run_settings &s = run_control_settings();
  refuse_while_running(s.non_stop_1, s.non_stop);
  s.non_stop = s.non_stop_1;
  inferior_events().non_stop = s.non_stop;
}

// By the time this runs the command has stored the new mode. A target that cannot lock the
// scheduler gets "off" and not the mode that was set before, since no locking is the one mode such
// a target can honour. When the target can lock, the stored value stands and there is nothing left
// to do.
void set_schedlock(const char *, int, cmd_list_element *) {
  if (!(target_has_thread_control() & tc_schedlock)) {
    run_control_settings().scheduler_mode = schedlock_off;
    error("Target '%s' cannot support this command.", current_target().shortname());
  }
}

// The direction exists as the word the user typed, exec_direction, and as the enumerator
// execution_direction, which show_exec_direction reports. This function carries the word over to
// the enumerator, after checking that the target can run backwards at all; without that ability
// even "forward" ends in the error.
void set_exec_direction(const char *, int, cmd_list_element *) {
  run_settings &s = run_control_settings();
  if (!target_can_execute_reverse()) {
    s.exec_direction = exec_forward;
    error("Target does not support this operation.");
  }
  // Compares pointers, not text. It works because the command's choices in exec_direction_names
  // are these same two arrays, so the word "reverse" arrives as exec_reverse and gives
  // EXEC_REVERSE.
  s.execution_direction = s.exec_direction == exec_forward ? EXEC_FORWARD : EXEC_REVERSE;
}

// Ignores the text handed in, which comes from the word, and reports the enumerator instead.
void show_exec_direction(ui_file &out, int, cmd_list_element *, std::string_view) {
  switch (run_control_settings().execution_direction) {
  case EXEC_FORWARD: fprintf_filtered(out, "Forward.\n"); return;
  case EXEC_REVERSE: fprintf_filtered(out, "Reverse.\n"); return;
  }
  // Reached only when the enumerator holds neither direction, which means the record was corrupted
  // or a new direction was added without a case above.
  internal_error(__FILE__, __LINE__, "bogus execution_direction value: %d",
                 int(run_control_settings().execution_direction));
}

// "auto" alone would not tell the user what happens now, so the effective choice is added, taken
// from non-stop mode: with the default settings the line ends in "auto (currently off)", and after
// "set non-stop on" in "auto (currently on)". For "on" and "off" the value says it all.
void show_displaced_stepping(ui_file &out, int, cmd_list_element *, std::string_view value) {
  if (run_control_settings().can_use_displaced_stepping == AUTO_BOOLEAN_AUTO)
    fprintf_filtered(out,
                     "Debugger's willingness to use displaced stepping to step over breakpoints is %s (currently "
                     "%s).\n",
                     value, run_control_settings().non_stop ? "on" : "off");
  else
    fprintf_filtered(out, "Debugger's willingness to use displaced stepping to step over breakpoints is %s.\n", value);
}

// Shared by the set function, as an error, and the show function, as its answer, so both give the
// same wording.
constexpr const char randomization_unsupported[] =
    "Disabling randomization of debuggee's virtual address space is unsupported on\nthis platform.";

// Stores nothing, as the command writes the flag itself; its one task is to tell the user that the
// target has no such ability.
void set_disable_randomization(const char *, int, cmd_list_element *) {
  if (!target_supports_disable_randomization()) error("%s", randomization_unsupported);
}

// The flag is true by default, so printing it for a target without support would claim that
// randomization is being disabled there. The explanation takes the place of the value.
void show_disable_randomization(ui_file &out, int, cmd_list_element *, std::string_view value) {
  if (target_supports_disable_randomization())
    fprintf_filtered(out, "Disabling randomization of debuggee's virtual address space is %s.\n", value);
  else
    fprintf_filtered(out, "%s\n", randomization_unsupported);
}

// Switches the five permissions together, to false when the mode goes on and to true when it goes
// off. Permissions that the user had set one by one before are not remembered. Turning the mode on
// also changes async, pagination and non-stop; turning it off leaves those three, and the fast
// tracepoint permission, as they are.
void set_observer_mode(const char *, int from_tty, cmd_list_element *) {
  run_settings &s = run_control_settings();
  refuse_while_running(s.observer_mode_1, s.observer_mode);
  s.observer_mode = s.observer_mode_1;
  target_permissions &may = permissions();
  may.may_write_registers = may.may_write_memory = may.may_insert_breakpoints = may.may_insert_tracepoints =
      may.may_stop = !s.observer_mode;
  // Observing needs fast tracepoints to be allowed, and update_observer_mode takes this permission
  // as part of the mode's definition. With it false, the next recomputation would turn the mode
  // off again.
  if (s.observer_mode) may.may_insert_fast_tracepoints = true;
  update_target_permissions();
  // An observer never stops the program, so it can only watch it run.
  if (s.observer_mode) {
    target_async_permitted() = true;
    pager().pagination_enabled = false;
    // Non-stop is set directly, without its command, so the command's copy and the one in
    // inferior_events() have to follow by hand. The check for a running program has been made
    // above. update_observer_mode also requires non_stop to be true before it reports the mode as
    // on.
    s.non_stop = s.non_stop_1 = true;
    inferior_events().non_stop = true;
  }
  if (from_tty) printf_filtered("Observer mode is now %s.\n", s.observer_mode ? "on" : "off");
}

} // namespace

// Derives the mode from what is permitted, so it can go on or off without "set observer". If the
// user allows stopping the program while observing, may_stop becomes true, the result is false and
// "off" is announced. The permissions to write registers and memory take no part in the test. Both
// copies are written, so that a later refusal in set_observer_mode restores the right value.
void update_observer_mode() {
  run_settings &s = run_control_settings();
  const target_permissions &may = permissions();
  const bool newval = !may.may_insert_breakpoints && !may.may_insert_tracepoints && may.may_insert_fast_tracepoints &&
                      !may.may_stop && s.non_stop;
  // Speaks only on a change, since most permission changes leave the mode where it was.
  if (newval != s.observer_mode) printf_filtered("Observer mode is now %s.\n", newval ? "on" : "off");
  s.observer_mode = s.observer_mode_1 = newval;
}

// The commands get the addresses of members of the static settings record. An empty set function
// means that storing the value is all there is to do; the others check the target or carry the
// value further.
void _initialize_run_settings() {
  command_tables &t = tables();
  run_settings &s = run_control_settings();
  add_setshow_zuinteger_cmd("infrun", class_maintenance, &s.debug_infrun, "Set inferior debugging.",
                            "Show inferior debugging.", "When non-zero, inferior specific debugging is enabled.", {},
                            show_sentence("Inferior debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
  add_setshow_boolean_cmd("displaced", class_maintenance, &debug_displaced(), "Set displaced stepping debugging.",
                          "Show displaced stepping debugging.",
                          "When non-zero, displaced stepping specific debugging is enabled.", {},
                          show_sentence("Displace stepping debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
  // The variable is non_stop_1, the command's copy. Registering non_stop itself would change the
  // mode under a running program before set_non_stop could refuse.
  add_setshow_boolean_cmd(
      "non-stop", no_class, &s.non_stop_1, "Set whether vesk controls the inferior in non-stop mode.",
      "Show whether vesk controls the inferior in non-stop mode.",
      "When debugging a multi-threaded program and this setting is\noff (the default, also called all-stop mode), "
      "when one thread stops\n(for a breakpoint, watchpoint, exception, or similar events), VESK stops\nall other "
      "threads in the program while you interact with the thread of\ninterest.  When you continue or step a "
      "thread, you can allow the other\nthreads to run, or have them remain stopped, but while you inspect "
      "any\nthread's state, all threads stop.\n\nIn non-stop mode, when one thread stops, other threads can "
      "continue\nto run freely.  You'll be able to step each thread independently,\nleave it stopped or free to "
      "run as needed.",
      set_non_stop, show_sentence("Controlling the inferior in non-stop mode is %s.\n"), t.setlist, t.showlist);
  // The set function brings the shared library breakpoints up to date at once, so the new value
  // counts without waiting for the program to be started again.
  add_setshow_zinteger_cmd(
      "stop-on-solib-events", class_support, &s.stop_on_solib_events, "Set stopping for shared library events.",
      "Show stopping for shared library events.",
      "If nonzero, vesk will give control to the user when the dynamic linker\nnotifies vesk of shared library "
      "events.  The most common event of interest\nto the user would be loading/unloading of a new library.",
      [](const char *, int, cmd_list_element *) { update_solib_breakpoints(); },
      show_sentence("Stopping for shared library events is %s.\n"), t.setlist, t.showlist);

  // The list ends in a null pointer, which marks its end, and is static so that it remains valid
  // after this function returns. The same holds for the other lists of choices below. Their
  // entries must be the shared arrays, because the setting ends up pointing at one of them.
  static const char *const follow_fork_mode_kind_names[] = {follow_fork_mode_child, follow_fork_mode_parent, nullptr};
  add_setshow_enum_cmd(
      "follow-fork-mode", class_run, follow_fork_mode_kind_names, &s.follow_fork_mode_string,
      "Set debugger response to a program call of fork or vfork.",
      "Show debugger response to a program call of fork or vfork.",
      "A fork or vfork creates a new process.  follow-fork-mode can be:\n  parent  - the original process is "
      "debugged after a fork\n  child   - the new process is debugged after a fork\nThe unfollowed process will "
      "continue to run.\nBy default, the debugger will follow the parent process.",
      {}, show_sentence("Debugger response to a program call of fork or vfork is \"%s\".\n"), t.setlist, t.showlist);
  static const char *const follow_exec_mode_names[] = {follow_exec_mode_new, follow_exec_mode_same, nullptr};
  add_setshow_enum_cmd(
      "follow-exec-mode", class_run, follow_exec_mode_names, &s.follow_exec_mode_string,
      "Set debugger response to a program call of exec.", "Show debugger response to a program call of exec.",
      "An exec call replaces the program image of a process.\n\nfollow-exec-mode can be:\n\n  new - the debugger "
      "creates a new inferior and rebinds the process\nto this new inferior.  The program the process was running "
      "before\nthe exec call can be restarted afterwards by restarting the original\ninferior.\n\n  same - the "
      "debugger keeps the process bound to the same inferior.\nThe new executable image replaces the previous "
      "executable loaded in\nthe inferior.  Restarting the inferior after the exec call restarts\nthe executable "
      "the process was running after the exec call.\n\nBy default, the debugger will use the same inferior.",
      {}, show_sentence("Follow exec mode is \"%s\".\n"), t.setlist, t.showlist);
  static const char *const scheduler_enums[] = {schedlock_off, schedlock_on, schedlock_step, nullptr};
  add_setshow_enum_cmd(
      "scheduler-locking", class_run, scheduler_enums, &s.scheduler_mode,
      "Set mode for locking scheduler during execution.", "Show mode for locking scheduler during execution.",
      "off  == no locking (threads may preempt at any time)\non   == full locking (no thread except the current "
      "thread may run)\nstep == scheduler locked during every single-step operation.\n\tIn this mode, no other "
      "thread may run during a step command.\n\tOther threads may run while stepping over a function call "
      "('next').",
      set_schedlock, show_sentence("Mode for locking scheduler during execution is \"%s\".\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd(
      "schedule-multiple", class_run, &s.sched_multi, "Set mode for resuming threads of all processes.",
      "Show mode for resuming threads of all processes.",
      "When on, execution commands (such as 'continue' or 'next') resume all\nthreads of all processes.  When off "
      "(which is the default), execution\ncommands only resume the threads of the current process.  The set "
      "of\nthreads that are resumed is further refined by the scheduler-locking\nmode (see help set "
      "scheduler-locking).",
      {}, show_sentence("Resuming the execution of threads of all processes is %s.\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd(
      "step-mode", class_run, &s.step_stop_if_no_debug, "Set mode of the step operation.",
      "Show mode of the step operation.",
      "When set, doing a step over a function without debug line information\nwill stop at the first instruction "
      "of that function. Otherwise, the\nfunction is skipped and the step command stops at a different source "
      "line.",
      {}, show_sentence("Mode of the step operation is %s.\n"), t.setlist, t.showlist);
  // This one has a show function of its own because "auto" needs the effective value beside it.
  add_setshow_auto_boolean_cmd(
      "displaced-stepping", class_run, &s.can_use_displaced_stepping,
      "Set debugger's willingness to use displaced stepping.", "Show debugger's willingness to use displaced stepping.",
      "If on, vesk will use displaced stepping to step over breakpoints if it is\nsupported by the target "
      "architecture.  If off, vesk will not use displaced\nstepping to step over breakpoints, even if such is "
      "supported by the target\narchitecture.  If auto (which is the default), vesk will use displaced "
      "stepping\nif the target architecture supports it and non-stop mode is active, but will not\nuse it in "
      "all-stop mode (see help set non-stop).",
      {}, show_displaced_stepping, t.setlist, t.showlist);
  static const char *const exec_direction_names[] = {exec_forward, exec_reverse, nullptr};
  add_setshow_enum_cmd("exec-direction", class_run, exec_direction_names, &s.exec_direction,
                       "Set direction of execution.\nOptions are 'forward' or 'reverse'.",
                       "Show direction of execution (forward/reverse).",
                       "Tells vesk whether to execute forward or backward.", set_exec_direction, show_exec_direction,
                       t.setlist, t.showlist);
  add_setshow_boolean_cmd("detach-on-fork", class_run, &s.detach_fork,
                          "Set whether vesk will detach the child of a fork.",
                          "Show whether vesk will detach the child of a fork.",
                          "Tells vesk whether to detach the child of a fork.", {}, {}, t.setlist, t.showlist);
  add_setshow_boolean_cmd(
      "disable-randomization", class_support, &s.disable_randomization,
      "Set disabling of debuggee's virtual address space randomization.",
      "Show disabling of debuggee's virtual address space randomization.",
      "When this mode is on (which is the default), randomization of the virtual\naddress space is disabled.  "
      "Standalone programs run with the randomization\nenabled by default on some platforms.",
      set_disable_randomization, show_disable_randomization, t.setlist, t.showlist);
  // As with non-stop, the command edits its own copy, and set_observer_mode decides whether it
  // becomes the mode.
  add_setshow_boolean_cmd(
      "observer", no_class, &s.observer_mode_1, "Set whether vesk controls the inferior in observer mode.",
      "Show whether vesk controls the inferior in observer mode.",
      "In observer mode, VESK can get data from the inferior, but not\naffect its execution.  Registers and memory "
      "may not be changed,\nbreakpoints may not be set, and the program cannot be interrupted\nor signalled.",
      set_observer_mode, show_sentence("Observer mode is %s.\n"), t.setlist, t.showlist);

  // Exists so that a hook can be attached to the name `stop`; it is left out when the dbx commands
  // are enabled.
  if (!compatibility().dbx_commands)
    add_com("stop", class_obscure, not_just_help_class_command,
            "There is no `stop' command, but you can set a hook on `stop'.\nThis allows you to set a list of "
            "commands to be run each time execution\nof the program stops.");
}

} // namespace vesk
