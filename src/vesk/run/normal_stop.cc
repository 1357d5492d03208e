// The normal stop, which brings the debugger back to the user when a command's execution ends, and the state that a
// call into the program saves and restores around itself.

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/frames/stack.h"
#include "vesk/printing/auto_display.h"
#include "vesk/run/infcall.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/types/type.h"
#include "vesk/values/value_format.h"

#include <vector>

namespace vesk {

namespace {

bool exit_event(const target_waitstatus &status) {
  return status.kind == TARGET_WAITKIND_EXITED || status.kind == TARGET_WAITKIND_SIGNALLED;
}

/// The normal stop's part of the stop hook: the user's "hook-stop", its errors reported, never ending the stop.
void run_stop_hook() {
  const char *name = "stop";
  const command_lookup found = lookup_cmd_1(name, tables().cmdlist, nullptr, nullptr, true);
  if (found.kind != command_lookup::found || found.command == nullptr || found.command->extras().hook_pre == nullptr)
    return;
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { execute_cmd_pre_hook(found.command); }))
    exception_fprintf(*vesk_stderr(), *caught, "Error while running hook_stop:\n");
}

/// Whether the stop is in the call of an inlined function that the command's steps began, or in a function inlined
/// into that call: another call than the one the command set out from, though the compiler gave both one frame.
bool in_call_entered_by_step() {
  const block *entered = run_state().step_entered_call;
  return entered != nullptr && frame_in_copy(get_current_frame(), *entered);
}

void print_stop_frame(thread_info *tp, const target_waitstatus &last) {
  run_control_state &state = run_state();
  const print_stop_action action = bpstat_print(tp ? tp->control.stop_bpstat.get() : nullptr, last.kind);
  print_what source_flag = SRC_AND_LOC;
  switch (action) {
  case PRINT_UNKNOWN:
    // A command that stayed in the frame and the function where it began shows only the new line; one whose steps
    // went into a callee or returned to the caller on the way ends in another call, whatever its frame's id.
    if (tp != nullptr && tp->control.stop_step && !state.step_left_frame &&
        frames_of_one_inlined_call(state.step_start_frame, get_frame_id(get_current_frame())) &&
        state.step_command_function == find_pc_function(stop_pc()) && !in_call_entered_by_step())
      source_flag = SRC_LINE;
    break;
  case PRINT_SRC_AND_LOC: source_flag = SRC_AND_LOC; break;
  case PRINT_SRC_ONLY: source_flag = SRC_LINE; break;
  case PRINT_NOTHING: break;
  default: internal_error(__FILE__, __LINE__, "Unknown value.");
  }
  if (action != PRINT_NOTHING) {
    frame_info *frame = get_selected_frame(nullptr);
    // A step of one instruction that comes to a later turn of an unrolled loop, inside its line's row, is in the
    // middle of the row, as the line table says: the address is shown, as at the row's other instructions. The
    // stop of the line's breakpoint or of a step of the line there begins the turn's pass, and shows the line alone.
    if (source_flag == SRC_LINE && tp != nullptr && tp->control.step_range_end == 1 && frame == get_current_frame() &&
        user_print_options().addressprint && annotation_level() == 0 && !current_uiout()->is_mi_like_p() &&
        later_turn_in_row_at(stop_pc())) {
      current_uiout()->field_core_addr("addr", get_frame_arch(frame), stop_pc());
      current_uiout()->text("\t");
    }
    print_stack_frame(frame, false, source_flag);
  }
  do_displays();
}

} // namespace

void normal_stop() {
  run_control_state &state = run_state();
  ptid_t last_ptid;
  target_waitstatus last;
  get_last_target_status(last_ptid, last);

  // If an error leaves, the threads the user sees are those the target has.
  class finish_state_on_error {
  public:
    explicit finish_state_on_error(ptid_t ptid) : ptid_(ptid), exceptions_(std::uncaught_exceptions()) {}
    ~finish_state_on_error() {
      if (armed_ && std::uncaught_exceptions() > exceptions_) finish_thread_state(ptid_);
    }
    void run() {
      if (!armed_) return;
      armed_ = false;
      finish_thread_state(ptid_);
    }
    void disarm() { armed_ = false; }

  private:
    ptid_t ptid_;
    int exceptions_;
    bool armed_ = true;
  };
  const bool no_resumed = last.kind == TARGET_WAITKIND_NO_RESUMED;
  finish_state_on_error finish_state(non_stop() ? inferior_ptid() : minus_one_ptid);
  if (non_stop() && (exit_event(last) || no_resumed)) finish_state.disarm();
  if (non_stop() && inferior_ptid() == null_ptid) finish_state.disarm();

  if (!non_stop() && state.previous_inferior_ptid != inferior_ptid() && target_has_execution_current() &&
      !exit_event(last) && !no_resumed) {
    current_target().terminal_ours_for_output();
    printf_filtered("[Switching to %s]\n", current_target().pid_to_str(inferior_ptid()).c_str());
    annotate_thread_changed();
    state.previous_inferior_ptid = inferior_ptid();
  }

  if (no_resumed) {
    if (!(top_level().sync_execution || !current_target().can_async_p()))
      internal_error(__FILE__, __LINE__, "sync_execution || !target_can_async_p ()");
    current_target().terminal_ours_for_output();
    printf_filtered("No unwaited-for children left.\n");
  }

  if (!breakpoints_always_inserted_mode() && target_has_execution_current()) {
    if (remove_breakpoints())
      printf_filtered("Cannot remove breakpoints because program is no longer writable.\n"
                      "Further execution is probably impossible.\n");
  }

  if (state.stopped_by_random_signal) disable_current_display();

  thread_info *tp = inferior_ptid() != null_ptid ? find_thread_ptid(inferior_ptid()) : nullptr;
  const bool in_multi_step = tp != nullptr && tp->step_multi && tp->control.stop_step;

  if (!(target_has_execution_current() && !exit_event(last) && in_multi_step)) {
    current_target().terminal_ours();
    async_enable_stdin();
    if (has_stack_frames() && state.stop_stack_dummy == STOP_NONE)
      set_current_sal_from_frame(get_current_frame(), true);
    finish_state.run();

    run_stop_hook();

    if (has_stack_frames() && !exit_event(last)) {
      if (state.stop_stack_dummy == STOP_NONE) {
        select_frame(get_current_frame());
        if (state.stop_print_frame) print_stop_frame(tp, last);
      }
      if (tp != nullptr && tp->control.proceed_to_finish && !executing_reverse())
        state.stop_registers = regcache_dup(get_current_regcache());
      if (state.stop_stack_dummy == STOP_STACK_DUMMY) {
        // The call into the program returned: its dummy frame goes, which puts the caller's registers back.
        frame_info *frame = get_current_frame();
        if (get_frame_type(frame) != DUMMY_FRAME)
          internal_error(__FILE__, __LINE__, "get_frame_type (frame) == DUMMY_FRAME");
        frame_pop(frame);
        select_frame(get_current_frame());
      }
    }
  }

  annotate_stopped();

  const bool running = target_has_execution_current() && !exit_event(last) && !no_resumed;
  // A call into the program that came back, or that the call is about to unwind (it entered std::terminate, or a
  // signal stopped it with unwindonsignal on), is the expression's business: the program is back where it was. One
  // that stopped short and stays there is a stop like any other, which the user and the front ends are told of.
  const bool call_goes_back =
      state.stop_stack_dummy != STOP_NONE || (state.stopped_by_random_signal && infcall_config().unwind_on_signal_p);
  const bool quiet =
      running && tp != nullptr &&
      (in_multi_step ||
       (tp->control.in_infcall ? call_goes_back : tp->control.proceed_to_finish && tp->control.stop_bpstat != nullptr));
  if (!quiet) {
    if (inferior_ptid() == null_ptid || tp == nullptr)
      observers().normal_stop.notify(nullptr, state.stop_print_frame);
    else {
      // An observer may resume the program (a script's stop handler that continues), which gives the thread a new
      // chain: the observers after it are still told of this stop's.
      const bpstat stopped_by = tp->control.stop_bpstat;
      observers().normal_stop.notify(stopped_by.get(), state.stop_print_frame);
    }
  }

  if (target_has_execution_current() && !exit_event(last) && tp != nullptr)
    breakpoint_auto_delete(tp->control.stop_bpstat.get());

  prune_inferiors();
}

// The state saved around a call into the program.

struct infcall_suspend_state {
  int stop_signal = 0;
  CORE_ADDR stop_pc = 0;
  std::unique_ptr<regcache> registers;
  veskarch *siginfo_arch = nullptr;
  std::vector<uint8_t> siginfo_data;
};

namespace {

void restore_suspend_state(infcall_suspend_state &state) {
  thread_info &tp = inferior_thread();
  regcache &cache = get_current_regcache();
  tp.stop_signal = state.stop_signal;
  stop_pc() = state.stop_pc;
  if (state.siginfo_arch != nullptr && state.siginfo_arch == get_regcache_arch(cache)) {
    try {
      target_write(current_target(), TARGET_OBJECT_SIGNAL_INFO, nullptr, state.siginfo_data.data(), 0,
                   state.siginfo_data.size());
    } catch (const vesk_exception &) {
      // The signal information is the program's business; the registers matter more.
    }
  }
  // The program may have gone away during the call.
  if (target_has_execution_current()) regcache_cpy(cache, *state.registers);
}

} // namespace

infcall_suspend_state_up save_infcall_suspend_state() {
  infcall_suspend_state_up state(new infcall_suspend_state);
  thread_info &tp = inferior_thread();
  regcache &cache = get_current_regcache();
  veskarch *arch = get_regcache_arch(cache);
  if (veskarch_get_siginfo_type_p(arch)) {
    type *siginfo_type = veskarch_get_siginfo_type(arch);
    const size_t length = size_t(siginfo_type->length);
    std::vector<uint8_t> bytes(length);
    if (target_read(current_target(), TARGET_OBJECT_SIGNAL_INFO, nullptr, bytes.data(), 0, length) == LONGEST(length)) {
      state->siginfo_arch = arch;
      state->siginfo_data = std::move(bytes);
    }
  }
  state->stop_signal = tp.stop_signal;
  state->stop_pc = stop_pc();
  // The call must not deliver the signal the program stopped with.
  tp.stop_signal = VESK_SIGNAL_0;
  state->registers = regcache_dup(cache);
  return state;
}

void restore_infcall_suspend_state(infcall_suspend_state_up state) {
  std::unique_ptr<infcall_suspend_state> owned(state.release());
  restore_suspend_state(*owned);
}

void discard_infcall_suspend_state(infcall_suspend_state_up state) {
  // Freed here: the owning pointer's deleter would ask the dummy frames, which ask this function.
  delete state.release();
}

regcache &get_infcall_suspend_state_regcache(infcall_suspend_state &state) { return *state.registers; }

struct infcall_control_state {
  thread_control_state thread_control;
  stop_kind inferior_stop_soon = NO_STOP_QUIETLY;
  stop_stack_kind stop_stack_dummy = STOP_NONE;
  bool stopped_by_random_signal = false;
  bool stop_after_trap = false;
  frame_id selected_frame_id = null_frame_id;
  /// The inlined functions hidden at the stop: the call's own stops forget them.
  std::optional<saved_inline_frames> inline_frames;
};

void infcall_control_state_deleter::operator()(infcall_control_state *state) const { delete state; }

infcall_control_state_up save_infcall_control_state() {
  infcall_control_state_up state(new infcall_control_state);
  thread_info &tp = inferior_thread();
  run_control_state &run = run_state();
  state->thread_control = tp.control;
  state->inferior_stop_soon = current_inferior()->stop_soon;
  // The record holds the breakpoints and the stop chain now; the thread goes on with a copy of the chain.
  tp.control.step_resume_breakpoint = nullptr;
  tp.control.exception_resume_breakpoint = nullptr;
  tp.control.stop_bpstat = bpstat_copy(tp.control.stop_bpstat);
  state->stop_stack_dummy = run.stop_stack_dummy;
  state->stopped_by_random_signal = run.stopped_by_random_signal;
  state->stop_after_trap = run.stop_after_trap;
  state->inline_frames = save_inline_frame_state(inferior_ptid());
  state->selected_frame_id = get_frame_id(get_selected_frame(nullptr));
  return state;
}

void restore_infcall_control_state(infcall_control_state_up state) {
  thread_info &tp = inferior_thread();
  run_control_state &run = run_state();
  if (tp.control.step_resume_breakpoint != nullptr)
    tp.control.step_resume_breakpoint->disposition = disp_del_at_next_stop;
  if (tp.control.exception_resume_breakpoint != nullptr)
    tp.control.exception_resume_breakpoint->disposition = disp_del_at_next_stop;
  bpstat_clear(tp.control.stop_bpstat);

  tp.control = state->thread_control;
  state->thread_control.stop_bpstat = nullptr;
  current_inferior()->stop_soon = state->inferior_stop_soon;
  run.stop_stack_dummy = state->stop_stack_dummy;
  run.stopped_by_random_signal = state->stopped_by_random_signal;
  run.stop_after_trap = state->stop_after_trap;

  if (target_has_stack()) {
    restore_inline_frame_state(inferior_ptid(), state->inline_frames);
    const frame_id saved = state->selected_frame_id;
    // A frame that is gone is said once; only an error of the walk itself is reported under the heading.
    bool restored = false;
    auto caught = catch_exception(RETURN_MASK_ALL, [&] {
      frame_info *frame = frame_find_by_id(saved);
      if (frame == nullptr) {
        warning("Unable to restore previously selected frame.");
        return;
      }
      select_frame(frame);
      restored = true;
    });
    if (caught) exception_fprintf(*vesk_stderr(), *caught, "Unable to restore previously selected frame:\n");
    if (!restored) select_frame(get_current_frame());
  }
}

void discard_infcall_control_state(infcall_control_state_up state) {
  if (state->thread_control.step_resume_breakpoint != nullptr)
    state->thread_control.step_resume_breakpoint->disposition = disp_del_at_next_stop;
  if (state->thread_control.exception_resume_breakpoint != nullptr)
    state->thread_control.exception_resume_breakpoint->disposition = disp_del_at_next_stop;
  bpstat_clear(state->thread_control.stop_bpstat);
}

} // namespace vesk
