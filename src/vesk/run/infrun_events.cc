// Waiting and event handling: each event the target reports becomes run-control state, and either ends the
// command, goes on to the stop test, or resumes the program at once.

#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/continuations.h"
#include "vesk/run/displaced_stepping.h"
#include "vesk/run/forks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/dcache.h"
#include "vesk/target/target.h"
#include "vesk/values/internalvar.h"
#include <algorithm>
#include <iterator>
#include <utility>

namespace vesk {

namespace {

/// Makes the state the user sees agree with the target's when an error leaves event handling.
class finish_thread_state_on_error {
public:
  explicit finish_thread_state_on_error(ptid_t ptid) : ptid_(ptid), exceptions_(std::uncaught_exceptions()) {}
  ~finish_thread_state_on_error() {
    if (std::uncaught_exceptions() > exceptions_) finish_thread_state(ptid_);
  }
  finish_thread_state_on_error(const finish_thread_state_on_error &) = delete;
  finish_thread_state_on_error &operator=(const finish_thread_state_on_error &) = delete;

private:
  ptid_t ptid_;
  int exceptions_;
};

/// Takes out what a step planted for the stop it waited for, as handling a reported stop does: left in, the next
/// resume would meet the single-step breakpoint as a trap that no breakpoint explains.
void take_out_step_breakpoints() {
  remove_single_step_breakpoints_if_inserted();
  delete_step_thread_step_resume_breakpoint();
}

/// The target's wait for the next event. A target that fails the wait but tells that the program stopped, as a stub
/// does whose stop reply cannot be read, has its stop reported to whoever follows the program's state, as any stop
/// is: a front end that was told the program runs learns that it no longer does.
ptid_t wait_reporting_failed_stop(ptid_t waiton, target_waitstatus &status, int options) {
  try {
    return current_target().wait(waiton, status, options);
  } catch (const vesk_exception &failure) {
    if (inferior_ptid() != null_ptid && target_has_execution_current() && is_stopped(inferior_ptid()) &&
        !is_executing(inferior_ptid())) {
      if (auto caught = catch_exception(RETURN_MASK_ALL, take_out_step_breakpoints))
        exception_print(*vesk_stderr(), *caught);
      if (auto caught = catch_exception(RETURN_MASK_ALL, [] { observers().normal_stop.notify(nullptr, 1); }))
        exception_print(*vesk_stderr(), *caught);
    }
    // A termination request ends the debugger, and the wait for the program with it: the quit that ends the wait
    // is no interrupt of the user's, and has nothing to tell.
    if (failure.reason == RETURN_QUIT && termination_requested()) throw_exception({RETURN_QUIT, failure.error, ""});
    throw;
  }
}

void print_target_wait_results(ptid_t waiton, ptid_t result, const target_waitstatus &ws) {
  std::string text = ::format("infrun: target_wait (%d", waiton.pid);
  if (waiton.pid != -1) text += ::format(" [%s]", current_target().pid_to_str(waiton).c_str());
  text += ", status) =\n";
  text += ::format("infrun:   %d [%s],\n", result.pid, current_target().pid_to_str(result).c_str());
  text += ::format("infrun:   %s\n", target_waitstatus_to_string(ws).c_str());
  fputs_unfiltered(text, *vesk_stdlog());
}

void invalidate_caches() {
  overlays().overlay_cache_invalid = true;
  target_dcache_invalidate_data();
}

stop_kind get_inferior_stop_soon(ptid_t ptid) {
  inferior *inf = find_inferior_pid(ptid.pid);
  if (inf == nullptr) internal_error(__FILE__, __LINE__, "inf != NULL");
  return inf->stop_soon;
}

/// The exit of the program: its code or signal in convenience variables, the message, the target mourns it.
void handle_exit(execution_control_state &ecs) {
  inferior_ptid() = ecs.ptid;
  inferior *inf = find_inferior_pid(ecs.ptid.pid);
  if (inf != nullptr) {
    set_current_inferior(inf);
    set_current_program_space(inf->pspace);
  }
  current_target().terminal_ours();
  clear_exit_convenience_vars();

  ui_out &out = *current_uiout();
  const std::string name = current_target().pid_to_str(ptid_t{ecs.ptid.pid, 0, 0});
  const int number = inf ? inf->num : 0;
  if (ecs.ws.kind == TARGET_WAITKIND_EXITED) {
    set_internalvar_integer(lookup_internalvar("_exitcode"), ecs.ws.integer);
    if (inf != nullptr) {
      inf->has_exit_code = true;
      inf->exit_code = ecs.ws.integer;
    }
    run_state().return_child_result_value = ecs.ws.integer;
    if (ecs.ws.integer != 0) {
      if (out.is_mi_like_p()) out.field_string("reason", "exited");
      out.text("[Inferior ");
      out.text(::format("%d", number));
      out.text(" (");
      out.text(name);
      out.text(") exited with code ");
      out.field_fmt("exit-code", "0%o", (unsigned)ecs.ws.integer);
      out.text("]\n");
    } else {
      if (out.is_mi_like_p()) out.field_string("reason", "exited-normally");
      out.text(::format("[Inferior %d (%s) exited normally]\n", number, name.c_str()));
    }
  } else {
    veskarch *arch = current_inferior() ? current_inferior()->arch : nullptr;
    if (arch != nullptr && veskarch_vesk_signal_to_target_p(arch))
      set_internalvar_integer(lookup_internalvar("_exitsignal"), veskarch_vesk_signal_to_target(arch, ecs.ws.sig));
    else if (run_control_settings().debug_infrun)
      fprintf_unfiltered(*vesk_stdlog(), "Cannot fill $_exitsignal with the correct signal number.\n");
    if (out.is_mi_like_p()) out.field_string("reason", "exited-signalled");
    out.text("\nProgram terminated with signal ");
    out.field_string("signal-name", vesk_signal_to_name(ecs.ws.sig));
    out.text(", ");
    out.field_string("signal-meaning", vesk_signal_to_string(ecs.ws.sig));
    out.text(".\n");
    out.text("The program no longer exists.\n");
  }
  vesk_flush(*vesk_stdout());
  current_target().mourn_inferior();
  run_state().singlestep_breakpoints_inserted_p = false;
  cancel_single_step_breakpoints();
  run_state().stop_print_frame = false;
  stop_stepping(ecs);
}

/// Resumes the event thread freely with no signal, and waits.
void resume_freely(execution_control_state &ecs) {
  context_switch(ecs.ptid);
  resume(0, VESK_SIGNAL_0);
  prepare_to_wait(ecs);
}

void handle_loaded(execution_control_state &ecs) {
  context_switch(ecs.ptid);
  const stop_kind stop_soon = get_inferior_stop_soon(ecs.ptid);
  if (stop_soon == NO_STOP_QUIETLY) {
    // The library list is brought in step first; the event then reaches the program's catchpoints through the
    // stop status.
    handle_solib_event();
    stop_pc() = regcache_read_pc(get_thread_regcache(ecs.ptid));
    ecs.event_thread->control.stop_bpstat =
        bpstat_stop_status(get_regcache_aspace(get_current_regcache()), stop_pc(), ecs.ptid, ecs.ws);
    if (bpstat_causes_stop(ecs.event_thread->control.stop_bpstat.get())) {
      process_event_stop_test(ecs);
      return;
    }
    ecs.event_thread->stop_signal = VESK_SIGNAL_0;
    if (run_control_settings().stop_on_solib_events) {
      run_state().stop_print_frame = true;
      stop_stepping(ecs);
      return;
    }
  }
  switch (stop_soon) {
  case NO_STOP_QUIETLY:
  case STOP_QUIETLY:
    if (stop_soon == NO_STOP_QUIETLY && !breakpoints_always_inserted_mode()) insert_breakpoints();
    resume(0, VESK_SIGNAL_0);
    prepare_to_wait(ecs);
    return;
  case STOP_QUIETLY_NO_SIGSTOP:
  case STOP_QUIETLY_REMOTE:
    infrun_debug("quietly stopped\n");
    stop_stepping(ecs);
    return;
  }
  internal_error(__FILE__, __LINE__, "unhandled stop_soon: %d", int(stop_soon));
}

void handle_signal_stop(execution_control_state &ecs);

/// A fork or vfork: the breakpoints leave a forked child, the event waits in the thread until it is followed, and
/// a catchpoint may stop here.
void handle_fork(execution_control_state &ecs) {
  if (displaced_step_inferior_state *displaced = get_displaced_stepping_state(ecs.ptid.pid);
      displaced != nullptr && displaced->step_ptid == ecs.ptid) {
    // The fork happened in the copy: the parent's pc goes back to where the instruction belongs; a forked child,
    // which has its own copy of the scratch area, gets the area's bytes and that pc too.
    const bool forked = ecs.ws.kind == TARGET_WAITKIND_FORKED;
    veskarch *arch = get_regcache_arch(get_thread_regcache(ecs.ptid));
    if (forked) displaced_step_restore(*displaced, ecs.ws.related_pid);
    displaced_step_fixup(ecs.ptid, VESK_SIGNAL_TRAP);
    const CORE_ADDR parent_pc = regcache_read_pc(get_thread_regcache(ecs.ptid));
    regcache &child = get_thread_arch_aspace_regcache(arch, current_inferior()->aspace, ecs.ws.related_pid);
    if (debug_displaced())
      fprintf_unfiltered(*vesk_stdlog(), "displaced: write child pc from %s to %s\n",
                         paddress(arch, regcache_read_pc(child)).c_str(), paddress(arch, parent_pc).c_str());
    regcache_write_pc(child, parent_pc);
  }

  context_switch(ecs.ptid);
  if (ecs.ws.kind == TARGET_WAITKIND_FORKED) detach_breakpoints(ecs.ws.related_pid);
  remove_single_step_breakpoints_if_inserted();

  thread_info &tp = *ecs.event_thread;
  tp.pending_follow = std::make_shared<target_waitstatus>(ecs.ws);
  stop_pc() = regcache_read_pc(get_thread_regcache(ecs.ptid));
  tp.control.stop_bpstat = bpstat_stop_status(get_regcache_aspace(get_current_regcache()), stop_pc(), ecs.ptid, ecs.ws);
  if (bpstat_causes_stop(tp.control.stop_bpstat.get())) {
    process_event_stop_test(ecs);
    return;
  }

  tp.stop_signal = VESK_SIGNAL_0;
  const bool follow_child = run_control_settings().follow_fork_mode_string == follow_fork_mode_child;
  const ptid_t parent = ecs.ptid, child = ecs.ws.related_pid;
  const bool should_resume = follow_fork();
  if (non_stop() && !run_control_settings().detach_fork) {
    // Both branches stay under the debugger: the one not followed goes on at once.
    switch_to_thread(follow_child ? parent : child);
    execution_control_state other;
    other.ptid = inferior_ptid();
    other.event_thread = &inferior_thread();
    keep_going(other);
  }
  switch_to_thread(follow_child ? child : parent);
  ecs.ptid = inferior_ptid();
  ecs.event_thread = &inferior_thread();
  if (should_resume)
    keep_going(ecs);
  else
    stop_stepping(ecs);
}

/// A system call entered or left: a catchpoint for it may stop here; otherwise the program goes on. True when it
/// went on.
bool handle_syscall_event(execution_control_state &ecs) {
  context_switch(ecs.ptid);
  regcache &cache = get_thread_regcache(ecs.ptid);
  stop_pc() = regcache_read_pc(cache);
  const int syscall_number = ecs.ws.syscall_number;
  if (catch_syscall_enabled() && catching_syscall_number(syscall_number)) {
    infrun_debug("syscall number = '%d'\n", syscall_number);
    ecs.event_thread->control.stop_bpstat = bpstat_stop_status(get_regcache_aspace(cache), stop_pc(), ecs.ptid, ecs.ws);
    if (bpstat_causes_stop(ecs.event_thread->control.stop_bpstat.get())) return false;
  }
  keep_going(ecs);
  return true;
}

} // namespace

void get_last_target_status(ptid_t &ptid, target_waitstatus &status) {
  ptid = last_wait().ptid;
  status = last_wait().status;
}

void nullify_last_target_wait_ptid() { last_wait().ptid = minus_one_ptid; }

void clear_exit_convenience_vars() {
  clear_internalvar(lookup_internalvar("_exitsignal"));
  clear_internalvar(lookup_internalvar("_exitcode"));
}

void context_switch(ptid_t ptid) {
  if (ptid != inferior_ptid()) {
    infrun_debug("Switching context from %s ", current_target().pid_to_str(inferior_ptid()).c_str());
    if (run_control_settings().debug_infrun)
      fprintf_unfiltered(*vesk_stdlog(), "to %s\n", current_target().pid_to_str(ptid).c_str());
  }
  switch_to_thread(ptid);
}

void fill_in_stop_func(veskarch *arch, execution_control_state &ecs) {
  if (ecs.stop_func_filled_in) return;
  std::string_view name;
  if (find_pc_partial_function(stop_pc(), &name, &ecs.stop_func_start, &ecs.stop_func_end)) {
    ecs.stop_func_name = std::string(name);
    ecs.stop_func_start += veskarch_deprecated_function_start_offset(arch);
  } else {
    ecs.stop_func_start = ecs.stop_func_end = 0;
    ecs.stop_func_name.clear();
  }
  ecs.stop_func_filled_in = true;
}

void init_wait_for_inferior() {
  breakpoint_init_inferior(inf_starting);
  clear_proceed_status();
  run_control_state &state = run_state();
  state.stepping_past_singlestep_breakpoint = false;
  state.deferred_step_ptid = null_ptid;
  // No event of this run is known yet: the last run's end, or a fork it never followed, is no event of this one.
  last_wait() = last_target_wait{};
  state.previous_inferior_ptid = inferior_ptid();
  state.waiton_ptid = minus_one_ptid;
  state.infwait_state = infwait_normal_state;
  for (const auto &tp : thread_list()) clear_inline_frame_state(tp->ptid);
}

void wait_for_inferior() {
  infrun_debug("wait_for_inferior ()\n");
  struct delete_step_resume_at_end {
    ~delete_step_resume_at_end() {
      try {
        delete_step_thread_step_resume_breakpoint();
      } catch (const vesk_exception &) {
      }
    }
  } at_end;

  while (true) {
    execution_control_state ecs;
    invalidate_caches();
    const ptid_t waiton = run_state().waiton_ptid;
    ecs.ptid = wait_reporting_failed_stop(waiton, ecs.ws, 0);
    if (run_control_settings().debug_infrun) print_target_wait_results(waiton, ecs.ptid, ecs.ws);
    {
      finish_thread_state_on_error guard(minus_one_ptid);
      handle_inferior_event(ecs);
    }
    if (!ecs.wait_some_more) break;
  }
}

void fetch_inferior_event() {
  const bool was_sync = top_level().sync_execution;
  std::optional<scoped_restore_current_thread> restore_thread;
  if (non_stop()) restore_thread.emplace();

  invalidate_caches();
  run_control_state &state = run_state();
  const exec_direction_kind saved_direction = run_control_settings().execution_direction;
  run_control_settings().execution_direction = exec_direction_kind(current_target().execution_direction());
  struct restore_direction {
    exec_direction_kind saved;
    ~restore_direction() { run_control_settings().execution_direction = saved; }
  } direction_guard{saved_direction};

  execution_control_state ecs;
  const ptid_t waiton = state.waiton_ptid;
  ecs.ptid = wait_reporting_failed_stop(waiton, ecs.ws, TARGET_WNOHANG);
  if (run_control_settings().debug_infrun) print_target_wait_results(waiton, ecs.ptid, ecs.ws);

  bool done = false;
  {
    finish_thread_state_on_error guard(non_stop() ? ecs.ptid : minus_one_ptid);
    struct clear_actions_on_error {
      int exceptions = std::uncaught_exceptions();
      ~clear_actions_on_error() {
        if (std::uncaught_exceptions() > exceptions && inferior_events().clear_breakpoint_actions)
          inferior_events().clear_breakpoint_actions();
      }
    } clear_actions;
    handle_inferior_event(ecs);
    if (!ecs.wait_some_more) {
      inferior *inf = find_inferior_pid(ecs.ptid.pid);
      delete_step_thread_step_resume_breakpoint();
      if (inf == nullptr || inf->stop_soon == NO_STOP_QUIETLY) normal_stop();
      const bool exit_kind = last_wait().status.kind == TARGET_WAITKIND_EXITED ||
                             last_wait().status.kind == TARGET_WAITKIND_SIGNALLED ||
                             last_wait().status.kind == TARGET_WAITKIND_NO_RESUMED;
      if (target_has_execution_current() && !exit_kind && ecs.event_thread != nullptr && ecs.event_thread->step_multi &&
          ecs.event_thread->control.stop_step) {
        inferior_event_handler(INF_EXEC_CONTINUE);
      } else {
        inferior_event_handler(INF_EXEC_COMPLETE);
        done = true;
      }
    }
  }
  restore_thread.reset();
  if (top_level().interpreter_async && was_sync && !top_level().sync_execution) display_top_level_prompt();
  if (done && !was_sync && run_state().exec_done_display &&
      (inferior_ptid() == null_ptid || !is_running(inferior_ptid())))
    printf_unfiltered("completed.\n");
}

void handle_inferior_event(execution_control_state &ecs) {
  run_control_state &state = run_state();
  if (ecs.ws.kind == TARGET_WAITKIND_IGNORE) {
    infrun_debug("TARGET_WAITKIND_IGNORE\n");
    prepare_to_wait(ecs);
    return;
  }
  if (ecs.ws.kind == TARGET_WAITKIND_NO_RESUMED && current_target().can_async_p() && !top_level().sync_execution) {
    infrun_debug("TARGET_WAITKIND_NO_RESUMED (ignoring)\n");
    prepare_to_wait(ecs);
    return;
  }

  state.stop_stack_dummy = STOP_NONE;
  last_wait().ptid = ecs.ptid;
  last_wait().status = ecs.ws;

  if (ecs.ws.kind == TARGET_WAITKIND_NO_RESUMED) {
    infrun_debug("TARGET_WAITKIND_NO_RESUMED\n");
    state.stop_print_frame = false;
    stop_stepping(ecs);
    return;
  }

  const bool exited = ecs.ws.kind == TARGET_WAITKIND_EXITED || ecs.ws.kind == TARGET_WAITKIND_SIGNALLED;
  if (!exited) {
    ecs.event_thread = find_thread_ptid(ecs.ptid);
    if (ecs.event_thread == nullptr) ecs.event_thread = add_thread(ecs.ptid);
    ecs.event_thread->control.may_range_step = false;
    if (ecs.ws.kind == TARGET_WAITKIND_STOPPED)
      note_straight_step_stop(*ecs.event_thread, regcache_read_pc(get_thread_regcache(ecs.ptid)),
                              ecs.ws.sig == VESK_SIGNAL_TRAP);
  }
  run_state().straight_step.reset();

  // A breakpoint trap on an architecture that reports the pc past the trap instruction.
  if (ecs.ws.kind == TARGET_WAITKIND_STOPPED && ecs.ws.sig == VESK_SIGNAL_TRAP && !executing_reverse()) {
    regcache &cache = get_thread_regcache(ecs.ptid);
    veskarch *arch = get_regcache_arch(cache);
    const CORE_ADDR decr = veskarch_decr_pc_after_break(arch);
    if (decr != 0) {
      const CORE_ADDR breakpoint_pc = regcache_read_pc(cache) - decr;
      address_space *aspace = get_regcache_aspace(cache);
      if (software_breakpoint_inserted_here_p(aspace, breakpoint_pc) ||
          (non_stop() && moribund_breakpoint_here_p(aspace, breakpoint_pc))) {
        if (state.singlestep_breakpoints_inserted_p || ecs.ptid != inferior_ptid() ||
            !currently_stepping(*ecs.event_thread) || ecs.event_thread->prev_pc == breakpoint_pc)
          regcache_write_pc(cache, breakpoint_pc);
      }
    }
  }

  reinit_frame_cache();
  breakpoint_retire_moribund();

  if (ecs.ws.kind == TARGET_WAITKIND_STOPPED &&
      (ecs.ws.sig == VESK_SIGNAL_ILL || ecs.ws.sig == VESK_SIGNAL_SEGV || ecs.ws.sig == VESK_SIGNAL_EMT)) {
    regcache &cache = get_thread_regcache(ecs.ptid);
    if (breakpoint_inserted_here_p(get_regcache_aspace(cache), regcache_read_pc(cache))) {
      infrun_debug("Treating signal as SIGTRAP\n");
      ecs.ws.sig = VESK_SIGNAL_TRAP;
    }
  }

  if (!non_stop())
    set_executing(minus_one_ptid, false);
  else if (!exited)
    set_executing(ecs.ptid, false);

  switch (state.infwait_state) {
  case infwait_thread_hop_state: infrun_debug("infwait_thread_hop_state\n"); break;
  case infwait_normal_state: infrun_debug("infwait_normal_state\n"); break;
  case infwait_step_watch_state:
    infrun_debug("infwait_step_watch_state\n");
    ecs.stepped_after_stopped_by_watchpoint = true;
    break;
  case infwait_nonstep_watch_state:
    infrun_debug("infwait_nonstep_watch_state\n");
    insert_breakpoints();
    ecs.stepped_after_stopped_by_watchpoint = true;
    break;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
  state.infwait_state = infwait_normal_state;
  state.waiton_ptid = minus_one_ptid;

  switch (ecs.ws.kind) {
  case TARGET_WAITKIND_EXITED:
  case TARGET_WAITKIND_SIGNALLED:
    infrun_debug("%s",
                 ecs.ws.kind == TARGET_WAITKIND_EXITED ? "TARGET_WAITKIND_EXITED\n" : "TARGET_WAITKIND_SIGNALLED\n");
    handle_exit(ecs);
    return;
  case TARGET_WAITKIND_LOADED:
    infrun_debug("TARGET_WAITKIND_LOADED\n");
    handle_loaded(ecs);
    return;
  case TARGET_WAITKIND_SPURIOUS:
    infrun_debug("TARGET_WAITKIND_SPURIOUS\n");
    resume_freely(ecs);
    return;
  case TARGET_WAITKIND_FORKED:
  case TARGET_WAITKIND_VFORKED:
    infrun_debug("%s",
                 ecs.ws.kind == TARGET_WAITKIND_FORKED ? "TARGET_WAITKIND_FORKED\n" : "TARGET_WAITKIND_VFORKED\n");
    handle_fork(ecs);
    return;
  case TARGET_WAITKIND_VFORK_DONE:
    infrun_debug("TARGET_WAITKIND_VFORK_DONE\n");
    context_switch(ecs.ptid);
    // The child has left the memory it shared with the parent: breakpoints may go back in.
    current_inferior()->waiting_for_vfork_done = false;
    current_program_space()->breakpoints_not_allowed = false;
    keep_going(ecs);
    return;
  case TARGET_WAITKIND_EXECD: {
    infrun_debug("TARGET_WAITKIND_EXECD\n");
    context_switch(ecs.ptid);
    run_state().singlestep_breakpoints_inserted_p = false;
    cancel_single_step_breakpoints();
    stop_pc() = regcache_read_pc(get_thread_regcache(ecs.ptid));
    handle_vfork_child_exec_or_exit(true);
    // A copy: the exec catchpoints read the new program's name from the event below.
    const std::string path = ecs.ws.execd_pathname;
    follow_exec(path);
    ecs.event_thread = &inferior_thread();
    ecs.event_thread->control.stop_bpstat =
        bpstat_stop_status(get_regcache_aspace(get_current_regcache()), stop_pc(), ecs.ptid, ecs.ws);
    if (bpstat_causes_stop(ecs.event_thread->control.stop_bpstat.get())) {
      process_event_stop_test(ecs);
      return;
    }
    ecs.event_thread->stop_signal = VESK_SIGNAL_0;
    keep_going(ecs);
    return;
  }
  case TARGET_WAITKIND_SYSCALL_ENTRY:
  case TARGET_WAITKIND_SYSCALL_RETURN:
    infrun_debug("%s", ecs.ws.kind == TARGET_WAITKIND_SYSCALL_ENTRY ? "TARGET_WAITKIND_SYSCALL_ENTRY\n"
                                                                    : "TARGET_WAITKIND_SYSCALL_RETURN\n");
    if (!handle_syscall_event(ecs)) process_event_stop_test(ecs);
    return;
  case TARGET_WAITKIND_NO_HISTORY:
    infrun_debug("TARGET_WAITKIND_NO_HISTORY\n");
    context_switch(ecs.ptid);
    remove_single_step_breakpoints_if_inserted();
    stop_pc() = regcache_read_pc(get_thread_regcache(ecs.ptid));
    printf_filtered("\nNo more reverse-execution history.\n");
    stop_stepping(ecs);
    return;
  case TARGET_WAITKIND_STOPPED:
    infrun_debug("TARGET_WAITKIND_STOPPED\n");
    ecs.event_thread->stop_signal = ecs.ws.sig;
    handle_signal_stop(ecs);
    return;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
}

namespace {

/// The call whose return the thread has just come back from at `pc`, when what it ran last, `from`, is code of
/// another function, and the call was made in the inlined copy (or function) whose code `pc` is in: back in that
/// code, the call is the last of it that ran. A call made outside the copy, whose return the compiler laid out in
/// the copy's code, leaves the copy's entry there as it is.
std::optional<CORE_ADDR> call_returned_from(CORE_ADDR pc, const stepped_from &from) {
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(get_current_frame()), pc);
  const code_map *code = entries != nullptr ? entries->code() : nullptr;
  if (code == nullptr || code->contains(from.low) || code->contains(from.high - 1)) return std::nullopt;
  for (const unsigned back : {2u, 1u}) {
    if (pc < back * code->width()) continue;
    const CORE_ADDR at = pc - back * code->width();
    const code_instruction *x = code->instruction_at(at);
    if (x == nullptr || x->flow != code_flow::call || x->delayed != (back == 2)) continue;
    const block *here = function_block_of(block_for_pc(pc));
    const block *caller = block_for_pc(at);
    return here != nullptr && caller != nullptr && contained_in(caller, here) ? std::optional(at) : std::nullopt;
  }
  return std::nullopt;
}

/// Where the instruction that the thread ran last lies, when the stop ends a step. Back from a call, it is the
/// call: the copy that made it goes on, and is not entered anew where the call returns.
std::optional<stepped_from> last_step_range(thread_info &thread) {
  if (thread.stop_signal != VESK_SIGNAL_TRAP) return std::nullopt;
  const thread_control_state &control = thread.control;
  // A finish out of a function of its own stops where the call returns: the copy that made it goes on there too.
  if (!currently_stepping(thread)) {
    if (!control.proceed_to_finish || frame_id_p(control.finish_inline_frame)) return std::nullopt;
    const std::optional<CORE_ADDR> call = call_returned_from(stop_pc(), {thread.prev_pc, thread.prev_pc + 1});
    return call ? std::optional(stepped_from{*call, *call + 1}) : std::nullopt;
  }
  // A target that steps a range stops only once the pc has left it.
  stepped_from from{thread.prev_pc, thread.prev_pc + 1};
  if (control.may_range_step && control.step_range_end > 1 && pc_in_thread_step_range(thread.prev_pc, thread))
    from = stepped_from{control.step_range_start, control.step_range_end};
  if (const std::optional<CORE_ADDR> call = call_returned_from(stop_pc(), from)) return stepped_from{*call, *call + 1};
  return from;
}

void print_signal_received(thread_info &tp, vesk_signal sig) {
  ui_out &out = *current_uiout();
  annotate_signal();
  if (sig == VESK_SIGNAL_0 && !out.is_mi_like_p()) {
    out.text("\n[");
    out.field_string("thread-name", current_target().pid_to_str(tp.ptid));
    out.field_fmt("thread-id", "] #%d", tp.num);
    out.text(" stopped");
  } else {
    out.text("\nProgram received signal ");
    annotate_signal_name();
    if (out.is_mi_like_p()) out.field_string("reason", "signal-received");
    out.field_string("signal-name", vesk_signal_to_name(sig));
    annotate_signal_name_end();
    out.text(", ");
    annotate_signal_string();
    out.field_string("signal-meaning", vesk_signal_to_string(sig));
    annotate_signal_string_end();
  }
  out.text(".\n");
}

void handle_signal_stop(execution_control_state &ecs) {
  run_control_state &state = run_state();
  thread_info &tp = *ecs.event_thread;

  // A displaced step may move the pc back to the original instruction's place: before the pc is read.
  displaced_step_fixup(ecs.ptid, vesk_signal(tp.stop_signal));

  if (tp.stop_requested && tp.stop_signal == VESK_SIGNAL_TRAP) tp.stop_signal = VESK_SIGNAL_0;

  stop_pc() = regcache_read_pc(get_thread_regcache(ecs.ptid));
  if (run_control_settings().debug_infrun) {
    regcache &cache = get_thread_regcache(ecs.ptid);
    veskarch *arch = get_regcache_arch(cache);
    infrun_debug("stop_pc = %s\n", paddress(arch, stop_pc()).c_str());
    if (current_target().stopped_by_watchpoint()) {
      infrun_debug("stopped by watchpoint\n");
      CORE_ADDR address;
      if (current_target().stopped_data_address(address))
        infrun_debug("stopped data address = %s\n", paddress(arch, address).c_str());
      else
        infrun_debug("(no data address available)\n");
    }
  }

  const stop_kind stop_soon = get_inferior_stop_soon(ecs.ptid);
  if (stop_soon == STOP_QUIETLY || stop_soon == STOP_QUIETLY_REMOTE) {
    context_switch(ecs.ptid);
    infrun_debug("quietly stopped\n");
    state.stop_print_frame = true;
    stop_stepping(ecs);
    return;
  }
  if (tp.stop_signal == VESK_SIGNAL_TRAP && state.stop_after_trap) {
    context_switch(ecs.ptid);
    infrun_debug("stopped\n");
    state.stop_print_frame = false;
    stop_stepping(ecs);
    return;
  }
  if (stop_soon == STOP_QUIETLY_NO_SIGSTOP &&
      (tp.stop_signal == VESK_SIGNAL_STOP || tp.stop_signal == VESK_SIGNAL_TRAP || tp.stop_signal == VESK_SIGNAL_0)) {
    state.stop_print_frame = true;
    stop_stepping(ecs);
    tp.stop_signal = VESK_SIGNAL_0;
    return;
  }

  if (state.stepping_past_singlestep_breakpoint) {
    if (!state.singlestep_breakpoints_inserted_p || ecs.ptid != state.singlestep_ptid ||
        state.singlestep_ptid == state.saved_singlestep_ptid)
      internal_error(__FILE__, __LINE__, "handle_signal_stop: inconsistent single-step bookkeeping");
    state.stepping_past_singlestep_breakpoint = false;
    if (tp.stop_signal == VESK_SIGNAL_TRAP) {
      infrun_debug("stepping_past_singlestep_breakpoint\n");
      context_switch(ecs.ptid);
      remove_single_step_breakpoints_if_inserted();
      tp.control.trap_expected = false;
      context_switch(state.saved_singlestep_ptid);
      resume(1, VESK_SIGNAL_0);
      prepare_to_wait(ecs);
      return;
    }
  }

  if (state.deferred_step_ptid != null_ptid) {
    if (non_stop()) internal_error(__FILE__, __LINE__, "!non_stop");
    if (tp.stop_signal == VESK_SIGNAL_TRAP) {
      infrun_debug("handling deferred step\n");
      context_switch(ecs.ptid);
      remove_single_step_breakpoints_if_inserted();
      tp.control.trap_expected = false;
      context_switch(state.deferred_step_ptid);
      state.deferred_step_ptid = null_ptid;
      state.previous_inferior_ptid = inferior_ptid();
      resume(1, VESK_SIGNAL_0);
      prepare_to_wait(ecs);
      return;
    }
    state.deferred_step_ptid = null_ptid;
  }

  // A trap for a thread that must not stop here: it hops over the breakpoint.
  if (tp.stop_signal == VESK_SIGNAL_TRAP) {
    regcache &cache = get_thread_regcache(ecs.ptid);
    address_space *aspace = get_regcache_aspace(cache);
    bool thread_hop_needed = false;
    if (regular_breakpoint_inserted_here_p(aspace, stop_pc())) {
      if (!breakpoint_thread_match(aspace, stop_pc(), ecs.ptid)) thread_hop_needed = true;
    } else if (state.singlestep_breakpoints_inserted_p) {
      if (infrun_debugging())
        infrun_debug("software single step trap for %s\n", current_target().pid_to_str(ecs.ptid).c_str());
      if (ecs.ptid != state.singlestep_ptid && find_thread_ptid(state.singlestep_ptid) != nullptr) {
        thread_info *stepped = find_thread_ptid(state.singlestep_ptid);
        if (regcache_read_pc(get_thread_regcache(state.singlestep_ptid)) != state.singlestep_pc) {
          infrun_debug("unexpected thread, but expected thread advanced also\n");
          stepped->stop_signal = tp.stop_signal;
          tp.stop_signal = VESK_SIGNAL_0;
          ecs.ptid = state.singlestep_ptid;
          ecs.event_thread = stepped;
          stop_pc() = regcache_read_pc(get_thread_regcache(ecs.ptid));
        } else {
          infrun_debug("unexpected thread\n");
          thread_hop_needed = true;
          state.stepping_past_singlestep_breakpoint = true;
          state.saved_singlestep_ptid = state.singlestep_ptid;
        }
      }
    }
    if (thread_hop_needed) {
      infrun_debug("thread_hop_needed\n");
      context_switch(ecs.ptid);
      remove_single_step_breakpoints_if_inserted();
      if (!use_displaced_stepping(get_regcache_arch(get_thread_regcache(ecs.ptid))) && remove_breakpoints() != 0)
        error("Cannot step over breakpoint hit in wrong thread");
      if (!non_stop()) {
        state.waiton_ptid = ecs.ptid;
        state.infwait_state = infwait_thread_hop_state;
      }
      ecs.event_thread->stepping_over_breakpoint = true;
      keep_going(ecs);
      return;
    }
  }

  thread_info &event = *ecs.event_thread;
  if (ecs.ptid != inferior_ptid()) {
    infrun_debug("context switch\n");
    context_switch(ecs.ptid);
  }

  frame_info *frame = get_current_frame();
  veskarch *arch = get_frame_arch(frame);
  remove_single_step_breakpoints_if_inserted();

  // A target that stops before the access completes is stepped over the accessing instruction first; the watchpoint
  // is checked once the step is done.
  const bool stopped_by_watchpoint = !ecs.stepped_after_stopped_by_watchpoint && watchpoints_triggered(ecs.ws);
  if (stopped_by_watchpoint &&
      (current_target().have_steppable_watchpoint() || veskarch_have_nonsteppable_watchpoint(arch))) {
    const bool steppable = current_target().have_steppable_watchpoint() != 0;
    if (!steppable) {
      remove_breakpoints();
      current_target().pass_signals({});
    }
    const bool hw_step = maybe_software_singlestep(arch, stop_pc());
    current_target().resume(ecs.ptid, hw_step ? 1 : 0, VESK_SIGNAL_0);
    state.waiton_ptid = ecs.ptid;
    state.infwait_state = steppable ? infwait_step_watch_state : infwait_nonstep_watch_state;
    prepare_to_wait(ecs);
    return;
  }

  event.stepping_over_breakpoint = false;
  bpstat_clear(event.control.stop_bpstat);
  event.control.stop_step = false;
  state.stop_print_frame = true;
  state.stopped_by_random_signal = false;

  // A breakpoint at the caller's transfer into an inlined copy whose delay slot sets what the copy reads stops once
  // the transfer and its slot have run: its condition and the stop then see the copy's values. A step that reaches
  // the transfer waits for it too, but for `stepi`, which ends at the next instruction whatever is there.
  std::optional<CORE_ADDR> slot_from;
  // A signal that came while the thread ran the transfer and its slot does not take the breakpoint's pass away: the
  // stop is decided where the thread stands, and the signal then is the program's as any other, kept for the resume
  // where the breakpoint stops.
  std::optional<int> signal_in_slot;
  target_waitstatus breakpoint_ws = ecs.ws;
  // A breakpoint for an inlined copy at the caller's statement that falls into it, where the copy is all loop from
  // its entry, stops once the statement has run: at the copy's first address, once a call, in the copy. The thread
  // steps off the statement as off any breakpoint, whether it stopped there (for a step, or another breakpoint) or
  // not; but for `stepi`, which ends at the next instruction whatever is there.
  // A breakpoint whose stop is decided where a tail that other ways come to too has run steps the thread on along
  // its way there; a signal or another breakpoint on the way decides it where the thread stands, and a turn off that
  // way (the branch's other way) not at all.
  if (!event.slot_stop && event.control.trap_expected && event.control.step_range_end != 1) {
    address_space *aspace = get_frame_address_space(frame);
    const CORE_ADDR from = event.decided_run_from.value_or(event.prev_pc);
    const bool on_way = runs_on_to_decided_stop(aspace, from, stop_pc(), ecs.ws);
    const bool trap = event.stop_signal == VESK_SIGNAL_TRAP;
    const bool breakpoint_here = breakpoint_here_p(aspace, stop_pc()) != no_breakpoint_here;
    // Another stop decided here, past the same place (a call's, before the statement after it), is decided first.
    const bool decided_here = on_way && stops_past_statement(aspace, from, stop_pc(), ecs.ptid, ecs.ws);
    if (trap && on_way && !breakpoint_here && !decided_here) {
      infrun_debug("on the way to a stop decided past a shared tail\n");
      event.decided_run_from = from;
      event.stepping_over_breakpoint = true;
      keep_going(ecs);
      return;
    }
    const bool on_run = event.decided_run_from.has_value();
    event.decided_run_from.reset();
    if (decided_here || stops_past_statement(aspace, from, stop_pc(), ecs.ptid, ecs.ws) ||
        (on_way && (breakpoint_here || !trap)) || (on_run && !trap)) {
      infrun_debug("stepped off a statement whose stop is decided past it\n");
      event.slot_stop = from;
      event.slot_stop_statement = true;
    }
  }
  const bool past_statement = event.slot_stop_statement;
  if (event.slot_stop) {
    if (event.stop_signal != VESK_SIGNAL_TRAP) {
      infrun_debug("signal in the transfer's slot\n");
      signal_in_slot = std::exchange(event.stop_signal, int(VESK_SIGNAL_TRAP));
      breakpoint_ws.sig = VESK_SIGNAL_TRAP;
    } else if (!event.slot_stop_statement && stop_pc() == *event.slot_stop + 4) {
      infrun_debug("step through the transfer's slot\n");
      event.stepping_over_breakpoint = true;
      keep_going(ecs);
      return;
    }
    slot_from = event.slot_stop;
  }
  event.slot_stop.reset();
  event.slot_stop_statement = false;
  // A breakpoint in the slot itself stops before the slot runs: there the transfer's stop does not wait, so that both
  // are reported.
  if (!slot_from && event.stop_signal == VESK_SIGNAL_TRAP && event.control.step_range_end != 1 &&
      stop_waits_for_slot(get_frame_address_space(frame), stop_pc(), ecs.ptid, ecs.ws) &&
      breakpoint_here_p(get_frame_address_space(frame), stop_pc() + 4) == no_breakpoint_here) {
    infrun_debug("breakpoint at a transfer into a copy: run its slot\n");
    event.slot_stop = stop_pc();
    event.stepping_over_breakpoint = true;
    keep_going(ecs);
    return;
  }
  const CORE_ADDR breakpoint_pc = slot_from.value_or(stop_pc());

  bool inline_frames_skipped = false;
  std::vector<symbol *> breakpoint_functions, breakpoint_line_functions;
  const std::optional<stepped_from> came_from = ecs.came_from = last_step_range(event);
  if (event.control.step_range_end != 1) {
    address_space *aspace = get_frame_address_space(frame);
    if (!pc_at_non_inline_function(aspace, breakpoint_pc, breakpoint_ws) &&
        !(event.stop_signal == VESK_SIGNAL_TRAP && event.control.trap_expected &&
          pc_at_non_inline_function(aspace, event.prev_pc, breakpoint_ws))) {
      // Only a trap can be a breakpoint's; a stop for another reason shows no breakpoint's place. Until their
      // conditions are known, every breakpoint here has its function shown, so that each condition is tested there.
      if (event.stop_signal == VESK_SIGNAL_TRAP) {
        breakpoint_functions = user_breakpoint_functions(aspace, breakpoint_pc, breakpoint_ws);
        breakpoint_line_functions = user_breakpoint_functions(aspace, breakpoint_pc, breakpoint_ws, true);
      }
      skip_inline_frames(ecs.ptid, breakpoint_functions, came_from, std::nullopt, breakpoint_line_functions);
      inline_frames_skipped = true;
      frame = get_current_frame();
      arch = get_frame_arch(frame);
    }
  }

  if (event.stop_signal == VESK_SIGNAL_TRAP && event.control.trap_expected &&
      veskarch_single_step_through_delay_p(arch) && currently_stepping(event)) {
    if (veskarch_single_step_through_delay(arch, frame)) {
      infrun_debug("step through delay\n");
      event.stepping_over_breakpoint = true;
      if (event.control.step_range_end == 0) {
        keep_going(ecs);
        return;
      }
    }
  }

  const uint64_t event_serial = event.serial;
  auto chain = bpstat_stop_status(get_regcache_aspace(get_current_regcache()), breakpoint_pc, ecs.ptid, breakpoint_ws,
                                  slot_from && past_statement);
  // A stop decided past the statement: the next run from here goes on along the ways from it, where the stop of
  // another breakpoint there (or one made meanwhile) is decided further on. A breakpoint's condition or script may
  // have taken the thread away (below).
  if (thread_still_listed(ecs.ptid, event_serial)) {
    event.decided_run_waiting.reset();
    if (slot_from && past_statement) event.decided_run_waiting = std::pair(*slot_from, stop_pc());
  }
  // Past the transfer the thread stands at an instruction not yet run: the breakpoints there are hit too, as they
  // would be had it run on to them; those on later lines than a line whose stop was decided here come after it.
  if (slot_from && stop_pc() != breakpoint_pc && thread_still_listed(ecs.ptid, event_serial) &&
      breakpoint_here_p(get_regcache_aspace(get_current_regcache()), stop_pc()))
    if (bpstat here =
            bpstat_stop_status(get_regcache_aspace(get_current_regcache()), stop_pc(), ecs.ptid, breakpoint_ws, false,
                               past_statement ? decided_line_at(chain.get(), stop_pc()) : nullptr)) {
      if (chain == nullptr)
        chain = std::move(here);
      else
        std::ranges::move(here->entries, std::back_inserter(chain->entries));
    }
  // A breakpoint's condition or script may have detached, disconnected or killed the program: the thread is gone,
  // and with it what the stop would report.
  if (!thread_still_listed(ecs.ptid, event_serial)) {
    infrun_debug("event thread is gone\n");
    ecs.event_thread = nullptr;
    state.stop_print_frame = false;
    stop_stepping(ecs);
    return;
  }
  event.control.stop_bpstat = std::move(chain);
  state.stop_print_frame = true;
  // Only the breakpoints that stop the program decide which of the inlined functions here the stop shows.
  if (inline_frames_skipped) {
    show_breakpoint_stop(ecs.ptid, event.control.stop_bpstat.get(), came_from, breakpoint_functions,
                         breakpoint_line_functions);
    frame = get_current_frame();
    arch = get_frame_arch(frame);
  }
  if (stopped_by_watchpoint && event.stop_signal == VESK_SIGNAL_TRAP &&
      !bpstat_explains_signal(event.control.stop_bpstat.get(), VESK_SIGNAL_TRAP))
    infrun_debug("no user watchpoint explains watchpoint SIGTRAP, ignoring\n");
  if (signal_in_slot) {
    event.stop_signal = *signal_in_slot;
    if (bpstat_causes_stop(event.control.stop_bpstat.get())) {
      process_event_stop_test(ecs);
      return;
    }
  }

  const bool debuggers_signal =
      bpstat_explains_signal(event.control.stop_bpstat.get(), vesk_signal(event.stop_signal)) ||
      (event.stop_signal == VESK_SIGNAL_TRAP && currently_stepping(event)) || stopped_by_watchpoint;
  if (debuggers_signal) {
    process_event_stop_test(ecs);
    return;
  }

  // A signal of the program's own.
  const vesk_signal sig = vesk_signal(event.stop_signal);
  infrun_debug("random signal (%s)\n", std::string(vesk_signal_to_symbol_string(sig)).c_str());
  state.stopped_by_random_signal = true;
  bool terminal_taken = false;
  if (signal_print_state(sig)) {
    terminal_taken = true;
    current_target().terminal_ours_for_output();
    print_signal_received(event, sig);
  }
  inferior *inf = current_inferior();
  if (stop_soon != NO_STOP_QUIETLY || event.stop_requested || (!inf->detaching && signal_stop_state(sig))) {
    stop_stepping(ecs);
    return;
  }
  if (terminal_taken) current_target().terminal_inferior();
  if (!signal_pass_state(sig)) event.stop_signal = VESK_SIGNAL_0;

  if (event.prev_pc == stop_pc() && event.control.trap_expected && event.control.step_resume_breakpoint == nullptr) {
    infrun_debug("signal arrived while stepping over breakpoint\n");
    insert_hp_step_resume_breakpoint_at_frame(frame);
    event.step_after_step_resume_breakpoint = true;
    event.control.trap_expected = false;
    keep_going(ecs);
    return;
  }
  if (event.control.step_range_end != 0 && event.stop_signal != VESK_SIGNAL_0 &&
      event.control.step_range_start <= stop_pc() && stop_pc() < event.control.step_range_end &&
      frame_id_eq(get_stack_frame_id(frame), event.control.step_stack_frame_id) &&
      event.control.step_resume_breakpoint == nullptr) {
    infrun_debug("signal may take us out of single-step range\n");
    insert_hp_step_resume_breakpoint_at_frame(frame);
    event.control.trap_expected = false;
    keep_going(ecs);
    return;
  }
  if (!non_stop() && switch_back_to_stepped_thread(ecs)) return;
  infrun_debug("random signal, keep going\n");
  keep_going(ecs);
}

} // namespace

void show_breakpoint_stop(ptid_t ptid, bpstats *chain, const std::optional<stepped_from> &came_from,
                          std::span<symbol *const> shown, std::span<symbol *const> shown_lines) {
  const std::vector<symbol *> stopping = stopping_breakpoint_functions(chain);
  const std::vector<symbol *> stopping_lines = stopping_breakpoint_functions(chain, true);
  const std::optional<CORE_ADDR> call_entry = stopping_breakpoint_call_entry(chain, stop_pc());
  const std::optional<CORE_ADDR> left_from =
      call_entry ? std::nullopt : stopping_breakpoint_left_copy(chain, stop_pc());
  if (!std::ranges::equal(stopping, shown) || !std::ranges::equal(stopping_lines, shown_lines) || call_entry ||
      left_from) {
    clear_inline_frame_state(ptid);
    reinit_frame_cache();
    skip_inline_frames(ptid, stopping, came_from, call_entry, stopping_lines, left_from);
  }
  put_shown_function_first(chain, get_frame_function(get_current_frame()));
  if (const std::optional<line_named_at_stop> named = stopping_breakpoint_line(chain, stop_pc()))
    show_line_at_stop(ptid, *named);
}

bool switch_back_to_stepped_thread(execution_control_state &ecs) {
  if (non_stop()) return false;
  thread_info *stepping = nullptr;
  for (const auto &tp : thread_list()) {
    if (tp.get() == ecs.event_thread || tp->state == THREAD_EXITED) continue;
    if (tp->control.trap_expected || tp->control.step_range_end != 0) {
      stepping = tp.get();
      break;
    }
  }
  if (stepping == nullptr) return false;
  thread_info &event = *ecs.event_thread;
  if ((event.control.trap_expected && event.stop_signal != VESK_SIGNAL_TRAP) || event.stepping_over_breakpoint) {
    keep_going(ecs);
    return true;
  }
  if (stepping->state == THREAD_EXITED || !thread_alive(*stepping)) {
    infrun_debug("not switching back to stepped thread, it has vanished\n");
    delete_thread(stepping->ptid);
    keep_going(ecs);
    return true;
  }
  event.control.trap_expected = false;
  infrun_debug("switching back to stepped thread\n");
  ecs.event_thread = stepping;
  ecs.ptid = stepping->ptid;
  context_switch(ecs.ptid);
  keep_going(ecs);
  return true;
}

void _initialize_infrun_events() {
  observer_kinds &o = observers();
  o.thread_ptid_changed.attach([](ptid_t old_ptid, ptid_t new_ptid) {
    run_control_state &state = run_state();
    if (inferior_ptid() == old_ptid) inferior_ptid() = new_ptid;
    if (state.singlestep_ptid == old_ptid) state.singlestep_ptid = new_ptid;
    if (state.deferred_step_ptid == old_ptid) state.deferred_step_ptid = new_ptid;
  });
  o.thread_exit.attach([](thread_info *tp, int) {
    if (tp != nullptr && tp->ptid == last_wait().ptid) nullify_last_target_wait_ptid();
  });
  o.thread_stop_requested.attach([](ptid_t ptid) {
    // Threads the user sees running while the target holds them stopped get a made-up stop of their own.
    std::vector<ptid_t> stopped;
    for (const auto &tp : thread_list())
      if (ptid_match(tp->ptid, ptid) && tp->state == THREAD_RUNNING && !tp->executing) stopped.push_back(tp->ptid);
    for (ptid_t each : stopped) {
      scoped_restore_current_thread restore;
      thread_info *tp = find_thread_ptid(each);
      if (tp == nullptr) continue;
      switch_to_thread(each);
      invalidate_caches();
      execution_control_state ecs;
      ecs.ptid = each;
      ecs.ws.kind = TARGET_WAITKIND_STOPPED;
      ecs.ws.sig = VESK_SIGNAL_0;
      handle_inferior_event(ecs);
      if (!ecs.wait_some_more) {
        normal_stop();
        if (thread_info *still = find_thread_ptid(each)) {
          do_all_intermediate_continuations_thread(*still, true);
          do_all_continuations_thread(*still, true);
        }
      }
    }
  });
  inferior_events().fetch_inferior_event = [] { fetch_inferior_event(); };
  // The architecture's software single-step plants its breakpoints through the breakpoints' raw kind.
  arch_hooks().insert_single_step_breakpoint = [](veskarch *arch, address_space *aspace, CORE_ADDR pc) {
    insert_single_step_breakpoint(arch, aspace, pc);
  };
}

} // namespace vesk
