// Resuming and proceeding: how the program is set going, which threads move, how they step and which signal they
// get, the step-resume breakpoints, and the state that the rest of run control shares.

#include "vesk/run/infrun.h"

#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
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
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value.h"
#include "vesk/values/variable_reading.h"

#include <utility>

namespace vesk {

run_control_state::run_control_state() : stop_stack_dummy(STOP_NONE) {}
run_control_state::~run_control_state() = default;

run_control_state &run_state() {
  static run_control_state state;
  return state;
}

last_target_wait &last_wait() {
  static last_target_wait last;
  return last;
}

bool non_stop() { return run_control_settings().non_stop; }
bool executing_reverse() { return run_control_settings().execution_direction == EXEC_REVERSE; }

bool ptid_match(ptid_t ptid, ptid_t filter) {
  if (filter == minus_one_ptid) return true;
  if (filter.lwp == 0 && filter.tid == 0 && filter.pid == ptid.pid) return true;
  return ptid == filter;
}

namespace {

/// Runs `normal_stop` when an error leaves a resume before the target took it, so that the command ends as a stop.
class normal_stop_on_error {
public:
  normal_stop_on_error() : exceptions_(std::uncaught_exceptions()) {}
  ~normal_stop_on_error() {
    if (armed_ && std::uncaught_exceptions() > exceptions_) {
      try {
        normal_stop();
      } catch (const vesk_exception &) {
        // The error that is already leaving says what went wrong.
      }
    }
  }
  void discard() { armed_ = false; }
  normal_stop_on_error(const normal_stop_on_error &) = delete;
  normal_stop_on_error &operator=(const normal_stop_on_error &) = delete;

private:
  int exceptions_;
  bool armed_ = true;
};

bool scheduler_mode_is(const char *mode) { return run_control_settings().scheduler_mode == mode; }

std::string signal_name(vesk_signal sig) { return std::string(vesk_signal_to_symbol_string(sig)); }

} // namespace

ptid_t user_visible_resume_ptid(int step) {
  const run_settings &s = run_control_settings();
  if (s.non_stop || scheduler_mode_is(schedlock_on) ||
      (scheduler_mode_is(schedlock_step) && (step != 0 || run_state().singlestep_breakpoints_inserted_p)))
    return inferior_ptid();
  if (!s.sched_multi && current_target().supports_multi_process()) return ptid_t{inferior_ptid().pid, 0, 0};
  return minus_one_ptid;
}

namespace {

/// Lifts the single-step breakpoints of a resume that an error (an interrupt among them) ends before the program
/// runs: they exist only between a step's resume and its stop, and the error already says what went wrong.
void lift_single_step_breakpoints_of_failed_resume() {
  run_control_state &state = run_state();
  state.singlestep_breakpoints_inserted_p = false;
  state.straight_step.reset();
  if (!single_step_breakpoints_inserted()) return;
  if (auto caught = catch_exception(RETURN_MASK_ALL, remove_single_step_breakpoints))
    exception_print(*vesk_stderr(), *caught);
}

/// The single-step breakpoints that a resume plants come out again when an error leaves it before the target runs
/// the program.
class lift_single_step_breakpoints_on_error {
public:
  lift_single_step_breakpoints_on_error()
      : exceptions_(std::uncaught_exceptions()), armed_(!run_state().singlestep_breakpoints_inserted_p) {}
  ~lift_single_step_breakpoints_on_error() {
    if (armed_ && std::uncaught_exceptions() > exceptions_) lift_single_step_breakpoints_of_failed_resume();
  }
  void discard() { armed_ = false; }
  lift_single_step_breakpoints_on_error(const lift_single_step_breakpoints_on_error &) = delete;
  lift_single_step_breakpoints_on_error &operator=(const lift_single_step_breakpoints_on_error &) = delete;

private:
  int exceptions_;
  bool armed_;
};

} // namespace

bool maybe_software_singlestep(veskarch *arch, CORE_ADDR pc) {
  if (executing_reverse() || !veskarch_software_single_step_p(arch)) return true;
  int planted = 0;
  try {
    planted = veskarch_software_single_step(arch, get_current_frame());
  } catch (const vesk_exception &) {
    // An interrupt or a failure between the places of one step: what the step planted before it is lifted, or the
    // program would keep a trap that nothing records and the next step would find its slot taken.
    lift_single_step_breakpoints_of_failed_resume();
    throw;
  }
  if (planted == 0) return true;
  run_control_state &state = run_state();
  state.singlestep_breakpoints_inserted_p = true;
  state.singlestep_ptid = inferior_ptid();
  state.singlestep_pc = pc;
  return false;
}

namespace {

/// Plants the one breakpoint that ends a step through the range's straight code from `pc`, where single steps would
/// each stop only to go on: in the frame being stepped, outside any inlined function, with the breakpoints in and
/// nothing that needs each instruction seen. False when the step goes one instruction at a time.
bool plant_straight_run(veskarch *arch, thread_info &tp, CORE_ADDR pc) {
  run_control_state &state = run_state();
  const thread_control_state &control = tp.control;
  if (executing_reverse() || !veskarch_software_single_step_p(arch) || !veskarch_straight_step_at_p(arch) ||
      !arch_hooks().insert_single_step_breakpoint)
    return false;
  if (control.step_range_end <= 1 || control.step_resume_breakpoint != nullptr || control.trap_expected ||
      tp.stepping_over_breakpoint || bpstat_should_step() || frame_id_p(control.finish_inline_frame) ||
      inline_skipped_frames(tp.ptid) > 0)
    return false;
  // A recording sees every instruction.
  for (target_ops *layer : target_stack_layers())
    if (layer->stratum() == record_stratum) return false;
  const std::shared_ptr<const code_map> code = function_code_map(arch, pc);
  frame_info *frame = get_current_frame();
  if (code == nullptr || get_frame_type(frame) != NORMAL_FRAME ||
      (frame_id_p(control.step_stack_frame_id) && !frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id)))
    return false;
  const block *b = block_for_pc(pc);
  for (const block *outer = b; outer != nullptr; outer = outer->superblock)
    if (block_inlined_p(outer)) return false;
  if (b == nullptr) return false;
  const block *within = b;
  while (within->function == nullptr && within->superblock != nullptr) within = within->superblock;
  const std::optional<straight_step_registers> registers = veskarch_straight_step_at(arch, frame);
  if (!registers) return false;
  const code_range range{control.step_range_start, control.step_range_end};
  // The run ends where the next turn of an unrolled loop begins, as a step stops there, where a pass over a line
  // begins at a loop's head, and where another line's pass, or the stepped line's in a later turn, begins inside the
  // stepped line's row.
  const std::shared_ptr<const function_entries> entries = function_entries::at(arch, pc);
  const CORE_ADDR from = state.step_start_pc;
  std::optional<straight_run> run =
      code->straight_run_in(range, pc, registers->next_pc, registers->frame_registers, [&](CORE_ADDR at) {
        return block_for_pc(at) == b &&
               (entries == nullptr || ((from == 0 || !entries->begins_next_turn(from, at)) &&
                                       !entries->pass_begins_at_loop_head(at, *within))) &&
               (control.until_range_start != 0
                    ? !unrowed_line_placed_in_row(frame, tp, at)
                    : (!other_line_begun_at(frame, tp, at) && !later_turn_of_line_at(frame, tp, from, at) &&
                       !step_enters_line_copy_at(frame, tp, at)));
      });
  if (!run) return false;
  // A step into the function that the run calls would stop at its first instruction only to wait where its body
  // starts: the run goes on there, where the function's first instructions lead straight.
  if (run->called)
    if (const std::optional<CORE_ADDR> body = step_into_call_waits_at(arch, frame, tp, *run->called))
      if (const std::shared_ptr<const code_map> callee = function_code_map(arch, *run->called)) {
        // The body of the function around `at`, where no inlined copy holds it.
        const auto own_body = [](CORE_ADDR at) -> const block * {
          for (const block *in = block_for_pc(at); in != nullptr; in = in->superblock) {
            if (block_inlined_p(in)) return nullptr;
            if (in->function != nullptr) return in;
          }
          return nullptr;
        };
        const block *own = own_body(*run->called);
        if (std::optional<straight_run> on =
                code->straight_run_into_call(*run, *callee, range, *body, registers->return_address_registers,
                                             [&](CORE_ADDR at) { return own != nullptr && own_body(at) == own; }))
          run = on;
      }
  arch_hooks().insert_single_step_breakpoint(arch, get_frame_address_space(frame), run->stop_at);
  state.singlestep_breakpoints_inserted_p = true;
  state.singlestep_ptid = inferior_ptid();
  state.singlestep_pc = pc;
  state.straight_step = run;
  return true;
}

} // namespace

void note_straight_step_stop(thread_info &tp, CORE_ADDR pc, bool trapped) {
  const std::optional<straight_run> run = std::exchange(run_state().straight_step, std::nullopt);
  if (!run) return;
  if (const std::optional<CORE_ADDR> last = run->ran_last(pc, trapped)) tp.prev_pc = *last;
}

void remove_single_step_breakpoints_if_inserted() {
  run_control_state &state = run_state();
  if (!state.singlestep_breakpoints_inserted_p) return;
  // The architecture may have found no successor to plant a breakpoint at (a pc pair of zeros).
  if (single_step_breakpoints_inserted()) remove_single_step_breakpoints();
  state.singlestep_breakpoints_inserted_p = false;
}

void pass_signals_for_resume(bool stepping_off_breakpoint) {
  if (stepping_off_breakpoint) {
    current_target().pass_signals({});
    return;
  }
  current_target().pass_signals(signal_pass_table());
}

void resume(int step, vesk_signal sig) {
  normal_stop_on_error stop_on_error;
  quit_if_interrupted();
  lift_single_step_breakpoints_on_error lift_on_error;

  run_control_state &state = run_state();
  regcache &cache = get_current_regcache();
  veskarch *arch = get_regcache_arch(cache);
  thread_info &tp = inferior_thread();
  CORE_ADDR pc = regcache_read_pc(cache);
  address_space *aspace = get_regcache_aspace(cache);

  if (current_inferior()->waiting_for_vfork_done) {
    // The parent shares its memory with the child until the child execs or exits; it runs freely until then.
    infrun_debug("resume : clear step\n");
    step = 0;
  }

  if (infrun_debugging())
    infrun_debug("resume (step=%d, signal=%s), trap_expected=%d, current thread [%s] at %s\n", step,
                 signal_name(sig).c_str(), int(tp.control.trap_expected),
                 current_target().pid_to_str(inferior_ptid()).c_str(), paddress(arch, pc).c_str());

  if (breakpoint_here_p(aspace, pc) == permanent_breakpoint_here) {
    if (!veskarch_skip_permanent_breakpoint_p(arch))
      error("The program is stopped at a permanent breakpoint, but VESK does not know\n"
            "how to step past a permanent breakpoint on this architecture.  Try using\n"
            "a command like `return' or `jump' to continue execution.");
    veskarch_skip_permanent_breakpoint(arch, &cache);
  }

  if (tp.control.trap_expected || bpstat_should_step()) tp.control.may_range_step = false;

  const bool displaced = use_displaced_stepping(arch);
  if (displaced && (tp.control.trap_expected || (step && veskarch_software_single_step_p(arch))) &&
      sig == VESK_SIGNAL_0 && !current_inferior()->waiting_for_vfork_done) {
    if (!displaced_step_prepare(inferior_ptid())) {
      // Another thread of the process steps through the scratch area; this one waits in its queue.
      set_running(user_visible_resume_ptid(0), true);
      stop_on_error.discard();
      return;
    }
    pc = regcache_read_pc(get_thread_regcache(inferior_ptid()));
    displaced_step_inferior_state *displaced_state = get_displaced_stepping_state(inferior_ptid().pid);
    step = veskarch_displaced_step_hw_singlestep(arch, displaced_state ? displaced_state->step_closure : nullptr);
  } else if (step) {
    step = !plant_straight_run(arch, tp, pc) && maybe_software_singlestep(arch, pc) ? 1 : 0;
  }

  // A signal arrives while a thread is stepped off a breakpoint by software single-step: deliver it with the
  // program running freely and the breakpoints in, and step over the breakpoint once the handler returns.
  if (state.singlestep_breakpoints_inserted_p && tp.control.trap_expected && sig != VESK_SIGNAL_0) {
    if (tp.control.step_resume_breakpoint == nullptr) {
      insert_hp_step_resume_breakpoint_at_frame(get_current_frame());
      tp.step_after_step_resume_breakpoint = true;
    }
    remove_single_step_breakpoints_if_inserted();
    insert_breakpoints();
    tp.control.trap_expected = false;
  }

  if (state.singlestep_breakpoints_inserted_p && step)
    internal_error(__FILE__, __LINE__, "!(singlestep_breakpoints_inserted_p && step)");

  ptid_t resume_ptid = user_visible_resume_ptid(step);
  if ((state.singlestep_breakpoints_inserted_p && state.stepping_past_singlestep_breakpoint) ||
      ((step || state.singlestep_breakpoints_inserted_p) && tp.control.trap_expected))
    resume_ptid = inferior_ptid();

  if (veskarch_cannot_step_breakpoint(arch) && breakpoint_inserted_here_p(aspace, pc)) step = 0;

  if (tp.control.may_range_step && !pc_in_thread_step_range(pc, tp))
    internal_error(__FILE__, __LINE__, "pc_in_thread_step_range (pc, tp)");

  current_target().terminal_inferior();
  tp.stop_signal = VESK_SIGNAL_0;
  // The program runs on from the stops held where it stood; a function called for the debugger comes back there.
  if (!tp.control.in_infcall) forget_held_stops();

  // Stepping off a removed breakpoint must not let a signal run the program past it unseen.
  pass_signals_for_resume((step || state.singlestep_breakpoints_inserted_p) && tp.control.trap_expected && !displaced);

  // Once the target has been asked, the program may be running: what it planted stays for the stop.
  lift_on_error.discard();
  current_target().resume(resume_ptid, step, sig);
  stop_on_error.discard();
}

void init_thread_stepping_state(thread_info &thread) {
  thread.prev_pc = 0;
  thread.stepping_over_breakpoint = false;
  thread.step_after_step_resume_breakpoint = false;
}

bool currently_stepping(thread_info &thread) {
  return (thread.control.step_range_end != 0 && thread.control.step_resume_breakpoint == nullptr) ||
         thread.control.trap_expected || bpstat_should_step();
}

void clear_proceed_status_thread(thread_info &tp) {
  if (infrun_debugging())
    infrun_debug("clear_proceed_status_thread (%s)\n", current_target().pid_to_str(tp.ptid).c_str());
  tp.control.trap_expected = false;
  tp.slot_stop.reset();
  tp.slot_stop_statement = false;
  tp.decided_run_from.reset();
  tp.control.step_range_start = 0;
  tp.control.step_range_end = 0;
  tp.control.may_range_step = false;
  tp.control.step_frame_id = null_frame_id;
  tp.control.step_stack_frame_id = null_frame_id;
  tp.control.step_over_calls = STEP_OVER_UNDEBUGGABLE;
  tp.control.finish_inline_frame = null_frame_id;
  tp.control.until_inline_caller = false;
  tp.control.until_range_start = 0;
  tp.control.until_from = 0;
  tp.control.until_loop_head = 0;
  tp.control.step_start_entry = 0;
  tp.control.step_into_function_at = 0;
  tp.stop_requested = false;
  tp.control.stop_step = false;
  tp.control.proceed_to_finish = false;
  bpstat_clear(tp.control.stop_bpstat);
}

void clear_proceed_status() {
  run_state().step_set_out_frame = null_frame_id;
  run_state().step_left_copy_frame = null_frame_id;
  run_state().step_left_copy_function = nullptr;
  if (!non_stop()) {
    for (const auto &tp : thread_list())
      if (tp->state != THREAD_EXITED) clear_proceed_status_thread(*tp);
  }
  if (inferior_ptid() != null_ptid) {
    if (non_stop()) clear_proceed_status_thread(inferior_thread());
    current_inferior()->stop_soon = NO_STOP_QUIETLY;
  }
  run_state().stop_after_trap = false;
  observers().about_to_proceed.notify();
  run_state().stop_registers.reset();
}

void set_step_info(frame_info *frame, const symtab_and_line &sal) {
  thread_info &tp = inferior_thread();
  const frame_id id = get_frame_id(frame);
  // The step goes on with a line of another frame than the last one whose line it stepped. Code without lines that
  // it passes through on the way, a thunk, is no frame that it stepped.
  run_control_state &state = run_state();
  if (sal.symtab != nullptr) {
    if (frame_id_p(state.step_lined_frame) && !frame_id_eq(state.step_lined_frame, id)) state.step_left_frame = true;
    state.step_lined_frame = id;
  }
  tp.control.step_frame_id = id;
  tp.control.step_stack_frame_id = get_stack_frame_id(frame);
  tp.current_symtab = sal.symtab;
  tp.current_line = sal.line;
}

namespace {

/// All-stop: when the last stop was another thread's breakpoint trap, that thread steps off its breakpoint first.
bool prepare_to_proceed(int step) {
  const last_target_wait &last = last_wait();
  if (last.status.kind != TARGET_WAITKIND_STOPPED) return false;
  const vesk_signal sig = last.status.sig;
  if (sig != VESK_SIGNAL_TRAP && sig != VESK_SIGNAL_ILL && sig != VESK_SIGNAL_SEGV && sig != VESK_SIGNAL_EMT)
    return false;
  if (scheduler_mode_is(schedlock_on) || (scheduler_mode_is(schedlock_step) && step != 0)) return false;
  if (!run_control_settings().sched_multi && last.ptid.pid != inferior_ptid().pid) return false;
  if (last.ptid == minus_one_ptid || last.ptid == inferior_ptid()) return false;
  thread_info *event_thread = find_thread_ptid(last.ptid);
  if (event_thread == nullptr || event_thread->state == THREAD_EXITED) return false;
  regcache &cache = get_thread_regcache(last.ptid);
  if (!breakpoint_here_p(get_regcache_aspace(cache), regcache_read_pc(cache))) return false;
  if (step != 0) run_state().deferred_step_ptid = inferior_ptid();
  switch_to_thread(last.ptid);
  infrun_debug("prepare_to_proceed (step=%d), switched to [%s]\n", step,
               current_target().pid_to_str(inferior_ptid()).c_str());
  return true;
}

/// Where the last stop held back the breakpoints of a later line at the same place (`take_held_stop`) and the thread
/// is to run on from there freely (no step, no signal, no call for the debugger), the stop it comes to first,
/// without running, as unoptimised code comes to that line's own place: reported as a breakpoint's stop is. True
/// where it was.
bool comes_to_held_stop(vesk_signal siggnal) {
  thread_info &tp = inferior_thread();
  if (tp.control.step_range_end != 0 || tp.control.in_infcall || executing_reverse() ||
      (siggnal != VESK_SIGNAL_DEFAULT && siggnal != VESK_SIGNAL_0))
    return false;
  bpstat held = take_held_stop(inferior_ptid(), regcache_read_pc(get_current_regcache()));
  if (held == nullptr) return false;
  stop_at_held_breakpoints(std::move(held));
  return true;
}

} // namespace

void stop_at_held_breakpoints(bpstat held) {
  thread_info &tp = inferior_thread();
  set_running(user_visible_resume_ptid(0), true);
  show_breakpoint_stop(inferior_ptid(), held.get(), std::nullopt);
  tp.control.stop_bpstat = std::move(held);
  tp.control.stop_step = false;
  run_state().stop_print_frame = true;
  run_state().stopped_by_random_signal = false;
  set_running(user_visible_resume_ptid(0), false);
  normal_stop();
  if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
}

void proceed(CORE_ADDR addr, vesk_signal siggnal, int step) {
  const bool continues_command = std::exchange(run_state().step_continues_command, false);
  // A fork waits to be followed until its thread is resumed.
  if (!follow_fork()) {
    normal_stop();
    if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
    return;
  }
  run_control_state &state = run_state();
  state.previous_inferior_ptid = inferior_ptid();
  if (addr == ~CORE_ADDR(0) && comes_to_held_stop(siggnal)) return;

  regcache &cache = get_current_regcache();
  veskarch *arch = get_regcache_arch(cache);
  address_space *aspace = get_regcache_aspace(cache);
  CORE_ADDR pc = regcache_read_pc(cache);

  if (step > 0) {
    state.step_start_function = find_pc_function(pc);
    state.step_start_pc = pc;
    state.step_returned_into = null_frame_id;
    const thread_control_state &control = inferior_thread().control;
    const frame_id left_copy = std::exchange(state.step_left_copy_frame, null_frame_id);
    symbol *const left_copy_function = std::exchange(state.step_left_copy_function, nullptr);
    if (!continues_command) {
      // A finish out of an inlined function steps in its caller's frame but sets out from the function's own; so
      // does a command from a stop that showed a copy just left.
      state.step_start_frame = frame_id_p(control.finish_inline_frame) ? control.finish_inline_frame
                               : frame_id_p(left_copy)                 ? left_copy
                                                                       : control.step_frame_id;
      state.step_command_function = frame_id_p(left_copy) ? left_copy_function : state.step_start_function;
      state.step_left_frame = false;
      state.step_entered_call = nullptr;
      state.step_lined_frame = control.step_frame_id;
    } else if (!frame_id_eq(control.step_frame_id, state.step_start_frame)) {
      // An earlier step of the count ended in another frame.
      state.step_left_frame = true;
    }
  }
  if (step < 0) state.stop_after_trap = true;

  bool force_step = false;
  // A run on from a stop decided past a statement follows the ways from it, where a stop there decided further on
  // waits with the thread on its way; not a step into calls, which comes to the code of a call that the compiler made
  // part of the way.
  if (const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> waiting =
          std::exchange(inferior_thread().decided_run_waiting, std::nullopt);
      waiting && addr == ~CORE_ADDR(0) && waiting->second == pc && !executing_reverse() &&
      (inferior_thread().control.step_range_end == 0 || inferior_thread().control.step_over_calls == STEP_OVER_ALL) &&
      inferior_thread().control.step_range_end != 1 && (siggnal == VESK_SIGNAL_DEFAULT || siggnal == VESK_SIGNAL_0)) {
    target_waitstatus trap;
    trap.kind = TARGET_WAITKIND_STOPPED;
    trap.sig = VESK_SIGNAL_TRAP;
    if (runs_on_to_decided_stop(aspace, waiting->first, pc, trap)) {
      inferior_thread().decided_run_from = waiting->first;
      force_step = true;
    }
  }
  // The instruction there runs now: the passes it marks are marked, as its trap would have.
  if (addr == ~CORE_ADDR(0) && !executing_reverse()) mark_passes_run_from(inferior_ptid(), pc);
  if (addr == ~CORE_ADDR(0)) {
    if (pc == stop_pc() && breakpoint_here_p(aspace, pc) && !executing_reverse())
      // The thread stopped at a breakpoint it has not yet executed: step over it before planting it.
      force_step = true;
    else if (veskarch_single_step_through_delay_p(arch) &&
             veskarch_single_step_through_delay(arch, get_current_frame()))
      force_step = true;
  } else {
    regcache_write_pc(cache, addr);
  }

  if (infrun_debugging())
    infrun_debug("proceed (addr=%s, signal=%s, step=%d)\n", paddress(arch, addr).c_str(), signal_name(siggnal).c_str(),
                 step);

  if (!non_stop() && prepare_to_proceed(step)) force_step = true;

  thread_info &tp = inferior_thread();
  const bool displaced = use_displaced_stepping(arch);
  if (force_step) tp.control.trap_expected = true;
  if (tp.control.trap_expected && !displaced) {
    // A thread stepping off a breakpoint in place must not meet it again; the watchpoints and the other
    // breakpoints stay planted, so that what the stepped instruction writes is seen.
    regcache &stepping = get_current_regcache();
    insert_breakpoints_stepping_past(get_regcache_aspace(stepping), regcache_read_pc(stepping));
  } else {
    insert_breakpoints();
  }

  if (!non_stop()) {
    const ptid_t last_ptid = last_wait().ptid;
    if (last_ptid != inferior_ptid() && last_ptid != null_ptid && last_ptid != minus_one_ptid) {
      if (thread_info *last_thread = find_thread_ptid(last_ptid)) {
        tp.stop_signal = last_thread->stop_signal;
        last_thread->stop_signal = VESK_SIGNAL_0;
      }
    }
  }

  if (siggnal != VESK_SIGNAL_DEFAULT)
    tp.stop_signal = siggnal;
  else if (!signal_pass_state(tp.stop_signal))
    tp.stop_signal = VESK_SIGNAL_0;

  annotate_starting();
  vesk_flush(*vesk_stdout());

  tp.prev_pc = regcache_read_pc(get_current_regcache());
  tp.stepping_over_breakpoint = false;
  tp.step_after_step_resume_breakpoint = false;
  state.waiton_ptid = minus_one_ptid;
  state.infwait_state = infwait_normal_state;

  // A step that first waits at a step-resume breakpoint lets the program run there: stepped, the instruction's trap
  // would be no stop that the step expects.
  const bool single_step = step != 0 && tp.control.step_resume_breakpoint == nullptr;
  resume(force_step || single_step || bpstat_should_step(), vesk_signal(tp.stop_signal));

  if (!current_target().can_async_p()) {
    wait_for_inferior();
    normal_stop();
  }
}

void start_remote(int from_tty) {
  current_inferior()->stop_soon = STOP_QUIETLY_REMOTE;
  wait_for_inferior();
  post_create_inferior(&current_target(), from_tty);
  normal_stop();
}

// Step-resume and exception-resume breakpoints.

namespace {

void insert_step_resume_breakpoint_at_sal_1(veskarch *arch, const symtab_and_line &sal, frame_id id, bptype kind) {
  thread_info &tp = inferior_thread();
  if (tp.control.step_resume_breakpoint != nullptr)
    internal_error(__FILE__, __LINE__, "inferior_thread ()->control.step_resume_breakpoint == NULL");
  if (kind != bp_step_resume && kind != bp_hp_step_resume)
    internal_error(__FILE__, __LINE__, "sr_type == bp_step_resume || sr_type == bp_hp_step_resume");
  infrun_debug("inserting step-resume breakpoint at %s\n", paddress(arch, sal.pc).c_str());
  tp.control.step_resume_breakpoint = set_momentary_breakpoint(arch, sal, id, kind);
}

} // namespace

void insert_step_resume_breakpoint_at_sal(veskarch *arch, const symtab_and_line &sal, frame_id id) {
  insert_step_resume_breakpoint_at_sal_1(arch, sal, id, bp_step_resume);
}

void insert_step_resume_breakpoint_at_pc(veskarch *arch, CORE_ADDR pc, obj_section *section) {
  symtab_and_line sal;
  sal.pc = pc;
  sal.section = section;
  sal.pspace = get_frame_program_space(get_current_frame());
  insert_step_resume_breakpoint_at_sal(arch, sal, null_frame_id);
}

void insert_step_resume_breakpoint_at_pcs(veskarch *arch, std::span<const CORE_ADDR> pcs) {
  if (pcs.empty()) return;
  insert_step_resume_breakpoint_at_pc(arch, pcs.front(), find_pc_overlay(pcs.front()));
  breakpoint &b = *inferior_thread().control.step_resume_breakpoint;
  for (const CORE_ADDR pc : pcs.subspan(1)) {
    infrun_debug("step-resume breakpoint also at %s\n", paddress(arch, pc).c_str());
    symtab_and_line sal;
    sal.pc = pc;
    sal.section = find_pc_overlay(pc);
    sal.pspace = b.loc.front()->pspace;
    sal.explicit_pc = true;
    add_location_to_breakpoint(b, sal);
  }
  update_global_location_list_nothrow(true);
}

void insert_hp_step_resume_breakpoint_at_frame(frame_info *frame) {
  vesk_assert(frame != nullptr);
  veskarch *arch = get_frame_arch(frame);
  symtab_and_line sal;
  sal.pc = veskarch_addr_bits_remove(arch, get_frame_pc(frame));
  sal.section = find_pc_overlay(sal.pc);
  sal.pspace = get_frame_program_space(frame);
  insert_step_resume_breakpoint_at_sal_1(arch, sal, get_stack_frame_id(frame), bp_hp_step_resume);
}

void insert_step_resume_breakpoint_at_caller(frame_info *next_frame) {
  if (!frame_id_p(frame_unwind_caller_id(next_frame)))
    internal_error(__FILE__, __LINE__, "frame_id_p (frame_unwind_caller_id (next_frame))");
  veskarch *arch = frame_unwind_caller_arch(next_frame);
  symtab_and_line sal;
  sal.pc = veskarch_addr_bits_remove(arch, frame_unwind_caller_pc(next_frame));
  sal.section = find_pc_overlay(sal.pc);
  sal.pspace = frame_unwind_program_space(next_frame);
  insert_step_resume_breakpoint_at_sal_1(arch, sal, frame_unwind_caller_id(next_frame), bp_step_resume);
}

void insert_longjmp_resume_breakpoint(veskarch *arch, CORE_ADDR pc) {
  thread_info &tp = inferior_thread();
  if (tp.control.exception_resume_breakpoint != nullptr)
    internal_error(__FILE__, __LINE__, "inferior_thread ()->control.exception_resume_breakpoint == NULL");
  infrun_debug("inserting longjmp-resume breakpoint at %s\n", paddress(arch, pc).c_str());
  tp.control.exception_resume_breakpoint = set_momentary_breakpoint_at_pc(arch, pc, bp_longjmp_resume);
}

void insert_exception_resume_breakpoint(thread_info &tp, const block *b, frame_info *frame, symbol *sym) {
  try {
    symbol *vsym = lookup_symbol(sym->ginfo.name, b, VAR_DOMAIN, nullptr);
    if (vsym == nullptr) return;
    value_ref_ptr handler = default_read_var_value(*vsym, frame);
    if (value_optimized_out(*handler)) return;
    const CORE_ADDR address = value_as_address(*handler);
    veskarch *arch = get_frame_arch(frame);
    infrun_debug("exception resume at %lx\n", (unsigned long)address);
    breakpoint *bp = set_momentary_breakpoint_at_pc(arch, address, bp_exception_resume);
    bp->thread = tp.num;
    tp.control.exception_resume_breakpoint = bp;
  } catch (const vesk_exception &) {
    // The handler cannot be found; the exception then goes where it goes without a stop of ours.
  }
}

void check_exception_resume(execution_control_state &ecs, frame_info *frame) {
  symbol *function = get_frame_function(frame);
  if (function == nullptr) return;
  try {
    const block *b = function->ginfo.value.block;
    int argno = 0;
    block_iterator it;
    for (symbol *sym = block_iterator_first(b, it); sym != nullptr; sym = block_iterator_next(it)) {
      if (!sym->is_argument) continue;
      if (argno++ == 0) continue;
      insert_exception_resume_breakpoint(*ecs.event_thread, b, frame, sym);
      break;
    }
  } catch (const vesk_exception &) {
  }
}

void delete_step_resume_breakpoint(thread_info &tp) {
  if (tp.control.step_resume_breakpoint == nullptr) return;
  delete_breakpoint(tp.control.step_resume_breakpoint);
  tp.control.step_resume_breakpoint = nullptr;
}

void delete_exception_resume_breakpoint(thread_info &tp) {
  if (tp.control.exception_resume_breakpoint == nullptr) return;
  delete_breakpoint(tp.control.exception_resume_breakpoint);
  tp.control.exception_resume_breakpoint = nullptr;
}

void delete_step_thread_step_resume_breakpoint() {
  if (!target_has_execution_current() || inferior_ptid() == null_ptid) return;
  if (non_stop()) {
    thread_info &tp = inferior_thread();
    delete_step_resume_breakpoint(tp);
    delete_exception_resume_breakpoint(tp);
    return;
  }
  for (const auto &tp : thread_list()) {
    if (tp->state == THREAD_EXITED) continue;
    delete_step_resume_breakpoint(*tp);
    delete_exception_resume_breakpoint(*tp);
  }
}

void keep_going(execution_control_state &ecs) {
  normal_stop_on_error stop_on_error;
  thread_info &tp = *ecs.event_thread;
  tp.prev_pc = regcache_read_pc(get_thread_regcache(tp.ptid));

  if (tp.control.trap_expected && tp.stop_signal != VESK_SIGNAL_TRAP) {
    // A signal came before the trap that stepping off the breakpoint would give: pass it now, still stepping.
    resume(currently_stepping(tp), vesk_signal(tp.stop_signal));
  } else {
    regcache &cache = get_thread_regcache(tp.ptid);
    try {
      if (!tp.stepping_over_breakpoint)
        insert_breakpoints();
      else if (!use_displaced_stepping(get_regcache_arch(cache)))
        // Only the breakpoints at the pc come out for the step; the watchpoints and the rest stay planted.
        insert_breakpoints_stepping_past(get_regcache_aspace(cache), regcache_read_pc(cache));
    } catch (const vesk_exception &e) {
      exception_print(*vesk_stderr(), e);
      stop_on_error.discard();
      stop_stepping(ecs);
      return;
    }
    tp.control.trap_expected = tp.stepping_over_breakpoint;
    if (tp.stop_signal == VESK_SIGNAL_TRAP && !signal_pass_state(VESK_SIGNAL_TRAP)) tp.stop_signal = VESK_SIGNAL_0;
    resume(currently_stepping(tp), vesk_signal(tp.stop_signal));
  }
  stop_on_error.discard();
  prepare_to_wait(ecs);
}

void prepare_to_wait(execution_control_state &ecs) {
  infrun_debug("prepare_to_wait\n");
  ecs.wait_some_more = true;
}

void stop_stepping(execution_control_state &ecs) {
  infrun_debug("stop_stepping\n");
  ecs.wait_some_more = false;
}

} // namespace vesk
