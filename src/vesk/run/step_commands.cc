// The stepping commands: "step", "next", "stepi" and "nexti", each for a count of steps, and "until" and "advance".

#include "libquarn/file_name.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/continuations.h"
#include "vesk/run/execution_commands_internal.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value.h"
#include "vesk/values/value_history.h"

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

int step_once(bool skip_subroutines, bool single_inst, int count, int thread, bool continues);

/// Deletes the thread's longjmp breakpoint when the command ends, however it ends, unless the program still runs and
/// a continuation deletes it when the thread stops (`keep`).
class longjmp_breakpoint_deleter {
public:
  longjmp_breakpoint_deleter(int thread, bool active) : thread_(thread), active_(active) {}
  ~longjmp_breakpoint_deleter() {
    if (!active_) return;
    try {
      delete_longjmp_breakpoint(thread_);
    } catch (const vesk_exception &) {
    }
  }
  longjmp_breakpoint_deleter(const longjmp_breakpoint_deleter &) = delete;
  longjmp_breakpoint_deleter &operator=(const longjmp_breakpoint_deleter &) = delete;

  void keep() { active_ = false; }

private:
  int thread_;
  bool active_;
};

/// What a multi-step command still has to do after each step on an asynchronous target.
void add_step_continuation(thread_info &tp, bool skip_subroutines, bool single_inst, int count, int thread) {
  add_intermediate_continuation(tp, [skip_subroutines, single_inst, count, thread](bool error) {
    if (target_has_execution_current()) {
      if (!error && inferior_ptid() != null_ptid) {
        thread_info &current = inferior_thread();
        if (current.step_multi && current.control.stop_step) {
          step_once(skip_subroutines, single_inst, count - 1, thread, true);
          return;
        }
        current.step_multi = false;
      }
    }
    if (!single_inst || skip_subroutines) delete_longjmp_breakpoint(thread);
  });
}

/// A step goes on while the pc is in its range, so the range must hold the pc it starts from: without a line there
/// (code of no line, or a line or function that damaged entries put elsewhere) the range ends after the pc's
/// instruction, and the step ends at the next instruction outside the code before it.
void hold_pc_in_step_range(thread_control_state &control, CORE_ADDR pc) {
  if (control.step_range_start <= pc && pc < control.step_range_end) return;
  control.step_range_start = std::min(control.step_range_start, pc);
  control.step_range_end = pc + 1;
}

} // namespace

/// Where a step from `frame` starts: its pc, or, where the frame is an inlined copy's shown at its caller's transfer
/// into the copy (a copy that is all loop from its entry), the place where that transfer enters the copy. The stop
/// shows the copy at that place's line, and a step goes from there as from a stop at it. Backwards, the step goes
/// from the pc: the transfer has not yet run. Where the stop shows another line of the copy than that place's, a line
/// whose pass begins at the pc in code of no line that runs straight on into the copy (the set-up of a loop that the
/// line heads), the step goes from that line at the pc and ends where the next line begins.
CORE_ADDR step_start_pc(frame_info *frame) {
  const CORE_ADDR pc = get_frame_pc(frame);
  if (executing_reverse() || get_frame_type(frame) != INLINE_FRAME || get_frame_address_in_block(frame) != pc)
    return pc;
  const CORE_ADDR entry = inline_transfer_address(pc);
  if (entry == pc) return pc;
  if (const auto unlined = find_pc_unlined_range(pc); unlined && unlined->second == entry) {
    const symtab_and_line shown = find_frame_sal(frame);
    const symtab_and_line there = find_pc_line(entry, false);
    if (shown.symtab != nullptr && (shown.symtab != there.symtab || shown.line != there.line)) return pc;
  }
  return entry;
}

void run_to_step_start(frame_info *frame, CORE_ADDR start) {
  if (start == get_frame_pc(frame)) return;
  insert_step_resume_breakpoint_at_pc(get_frame_arch(frame), start, find_pc_overlay(start));
  // The pc is outside the range to step until the program is there.
  inferior_thread().control.may_range_step = false;
  // From another copy's last statement that falls into the copy, the step begins where the copy does.
  const CORE_ADDR pc = get_frame_pc(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries != nullptr && entries->copy_entered_past_copy(pc)) inferior_thread().control.step_start_entry = start;
}

bool leave_left_copy(bool *at_call) {
  const ptid_t ptid = inferior_ptid();
  if (!inline_left_copy_shown(ptid)) return false;
  frame_info *copy = get_current_frame();
  const frame_id id = get_frame_id(copy);
  symbol *function = get_frame_function(copy);
  const bool at_transfer = inline_left_copy_at_transfer(ptid);
  forget_left_copy(ptid);
  // Left at its transfer into the next call's copy, or past its last work where the caller begins a call of another
  // copy: the caller stands at that call, the copy yet to be entered.
  skip_inline_frames(ptid);
  if (at_call != nullptr)
    *at_call = !at_transfer && inline_skipped_frames(ptid) > 0 && inline_skipped_frame_entered(ptid);
  run_state().step_left_copy_frame = id;
  run_state().step_left_copy_function = function;
  return true;
}

namespace {

/// The first step of a command that moves no instruction: the command begins where the program stands.
void note_step_start(frame_info *frame, const thread_info &tp) {
  run_control_state &state = run_state();
  state.step_start_frame = tp.control.step_frame_id;
  state.step_command_function = find_pc_function(get_frame_pc(frame));
  state.step_left_frame = false;
  state.step_entered_call = nullptr;
  state.step_lined_frame = tp.control.step_frame_id;
}

/// Shows the stop in `frame`, the innermost, at `line`, whose pass begins where the program stands.
void show_line_begun_at_stop(frame_info *frame, const symtab_and_line &line) {
  show_line_at_stop(inferior_ptid(), line_named_at_stop{get_frame_function(frame), line.symtab, line.line,
                                                        frame_inlined_callees(frame) > 0});
}

/// Shows the caller of the inlined copy of `frame`, the innermost, where the program stands at the copy's end, with
/// the copy hidden, as a stop for a line of the caller there shows it; the caller's frame is returned.
frame_info *show_caller_at_copy_end(frame_info *frame) {
  symbol *caller[] = {get_frame_function(get_prev_frame(frame))};
  clear_inline_frame_state(inferior_ptid());
  skip_inline_frames(inferior_ptid(), {}, std::nullopt, std::nullopt, caller);
  return get_current_frame();
}

/// A line whose pass begins where the program stands, which a step comes to without running, and the frame it is
/// shown in.
struct line_begun_here {
  frame_info *frame;
  symtab_and_line line;
};

/// The line that a step from `frame`, the innermost, comes to without running, as unoptimised code would show it
/// next: the next line's where the line shown has no code of its own and its pass begins where the program stands, a
/// later statement of the copy shown placed there, or a line of the copy's caller there at the copy's brace, shown in
/// the caller with the copy hidden.
std::optional<line_begun_here> line_begun_without_running(frame_info *frame) {
  std::optional<symtab_and_line> next = next_line_begun_at_stop(frame);
  if (!next) next = later_copy_line_at_stop(frame);
  if (!next && (next = caller_line_at_copy_end(frame))) frame = show_caller_at_copy_end(frame);
  if (!next) return std::nullopt;
  return line_begun_here{frame, *next};
}

/// Where the last stop held back the breakpoints of `line`, whose place is where the program stands, and a step has
/// come to that line without running: the step ends at them, as a step that runs onto a breakpoint's place ends
/// there, reported as the breakpoint's stop. True where it did.
bool stops_at_held_line(thread_info &tp, const symtab_and_line &line) {
  bpstat held = take_held_stop(inferior_ptid(), regcache_read_pc(get_current_regcache()), &line);
  if (held == nullptr) return false;
  set_running(user_visible_resume_ptid(1), false);
  tp.control.stop_bpstat = std::move(held);
  tp.control.stop_step = false;
  tp.step_multi = false;
  run_state().stop_print_frame = true;
  normal_stop();
  if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
  return true;
}

/// Ends a step that came to a line without running, as a step that ran ends.
void end_step_at_line_begun(thread_info &tp) {
  set_running(user_visible_resume_ptid(1), false);
  tp.control.stop_step = true;
  // The last step of its count: the stop is shown, as the last step that ran is.
  tp.step_multi = false;
  print_end_stepping_range_reason();
  normal_stop();
  if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
}

/// One step of a stepping command; CONTINUES for the further steps of a count, which belong to the command that the
/// first one began. A step into an inlined function moves nothing and goes on with the next step of the count at
/// once; the number of steps made is returned.
int step_once(bool skip_subroutines, bool single_inst, int count, int thread, bool continues) {
  if (count <= 0) return 0;
  clear_proceed_status();
  const bool left_at_transfer = inline_left_copy_at_transfer(inferior_ptid());
  // Shown in a copy just left past its last work, a later line of the copy placed at that work is where the step
  // comes at once: the copy's last lines, each in its turn, as unoptimised code shows them.
  if (!single_inst && !executing_reverse())
    if (frame_info *copy = get_current_frame();
        const std::optional<symtab_and_line> later = later_line_of_left_copy(copy)) {
      thread_info &tp = inferior_thread();
      set_step_info(copy, find_frame_sal(copy));
      if (!continues) note_step_start(copy, tp);
      set_running(user_visible_resume_ptid(1), true);
      show_line_begun_at_stop(copy, *later);
      if (stops_at_held_line(tp, *later)) return 1;
      if (count > 1) return 1 + step_once(skip_subroutines, single_inst, count - 1, thread, true);
      end_step_at_line_begun(tp);
      return 1;
    }
  bool left_at_call = false;
  const bool left_copy = leave_left_copy(&left_at_call);
  frame_info *frame = get_current_frame();
  set_step_info(frame, find_frame_sal(frame));
  thread_info &tp = inferior_thread();
  run_control_state &state = run_state();
  state.step_set_out_frame = get_frame_id(frame);

  if (single_inst) {
    tp.control.step_range_start = tp.control.step_range_end = 1;
    tp.control.may_range_step = false;
    tp.control.step_over_calls = skip_subroutines ? STEP_OVER_ALL : STEP_OVER_NONE;
  } else {
    if (const std::optional<line_begun_here> next = line_begun_without_running(frame)) {
      if (!continues) note_step_start(next->frame, tp);
      set_running(user_visible_resume_ptid(1), true);
      show_line_begun_at_stop(next->frame, next->line);
      if (stops_at_held_line(tp, next->line)) return 1;
      if (count > 1) return 1 + step_once(skip_subroutines, single_inst, count - 1, thread, true);
      end_step_at_line_begun(tp);
      return 1;
    }
    const std::optional<symtab_and_line> begun = executing_reverse() ? std::nullopt : line_begun_past_shown(frame);
    // Left past the copy's last work onto where a line of the caller begins: the step has returned to that line.
    const bool returned_onto_line =
        left_copy && !left_at_transfer && !executing_reverse() && caller_line_begun_at_pc(frame).has_value();
    const bool left_here = left_at_transfer || left_at_call || returned_onto_line;
    // A copy called on a later line than the one shown, whose pass begins further on, is entered from there.
    if (begun || left_here ||
        (!skip_subroutines && inline_skipped_frame_entered(inferior_ptid()) && !hidden_call_line_begins_later(frame))) {
      // A step into an inlined function moves no instruction: the inlined body becomes visible. Nor does one from a
      // stop shown at an earlier line than the one beginning at the pc: the step has come to that line. Nor one from
      // a copy left at its transfer into the next call's: the step has returned to the caller, at that call.
      if (!continues) {
        state.step_start_frame =
            left_here ? std::exchange(state.step_left_copy_frame, null_frame_id) : tp.control.step_frame_id;
        state.step_command_function =
            left_here ? std::exchange(state.step_left_copy_function, nullptr) : find_pc_function(get_frame_pc(frame));
        state.step_left_frame = false;
        state.step_entered_call = nullptr;
        state.step_lined_frame = tp.control.step_frame_id;
      }
      set_running(user_visible_resume_ptid(1), true);
      if (begun || left_here) {
        if (begun) show_line_beginning_at_pc(inferior_ptid(), frame, *begun);
        tp.control.stop_step = true;
      } else
        step_into_inline_function(inferior_ptid());
      if (stops_at_held_line(tp, find_frame_sal(get_current_frame()))) return 1;
      if (count > 1) return 1 + step_once(skip_subroutines, single_inst, count - 1, thread, true);
      set_running(user_visible_resume_ptid(1), false);
      tp.step_multi = false;
      // The step ended where the inlined body begins, which a front end is told as for any other step.
      print_end_stepping_range_reason();
      normal_stop();
      if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
      return 1;
    }
    const CORE_ADDR pc = step_start_pc(frame);
    CORE_ADDR start = 0, end = 0;
    // Code of no single line inside a function with lines (a call that the compiler made of several) is stepped as
    // far as the next line. A function with no line at all, as a thunk is, is code without line information.
    if (!find_pc_line_pc_range(pc, &start, &end))
      if (const auto unlined = find_pc_unlined_range(pc))
        if (std::string_view name; find_pc_partial_function(pc, &name, &start, &end)) {
          const bool function_has_lines = unlined->first > start || unlined->second < end;
          start = function_has_lines ? std::max(start, unlined->first) : 0;
          end = function_has_lines ? std::min(end, unlined->second) : 0;
        }
    tp.control.step_range_start = start;
    tp.control.step_range_end = end;
    tp.control.may_range_step = true;
    if (tp.control.step_range_end == 0) {
      if (run_control_settings().step_stop_if_no_debug) {
        tp.control.step_range_start = tp.control.step_range_end = 1;
        tp.control.may_range_step = false;
      } else {
        std::string_view name;
        if (!find_pc_partial_function(pc, &name, &tp.control.step_range_start, &tp.control.step_range_end))
          error("Cannot find bounds of current function");
        current_target().terminal_ours();
        printf_filtered("Single stepping until exit from function %s,\nwhich has no line number information.\n",
                        std::string(name).c_str());
      }
    }
    if (tp.control.step_range_end != 1) {
      hold_pc_in_step_range(tp.control, pc);
      tp.control.may_range_step = !line_begun_in_step_range(frame, tp, pc);
    }
    if (skip_subroutines) tp.control.step_over_calls = STEP_OVER_ALL;
    run_to_step_start(frame, pc);
  }
  tp.step_multi = count > 1;
  state.step_continues_command = continues;
  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);
  if (current_target().can_async_p() && inferior_ptid() != null_ptid && find_thread_ptid(inferior_ptid()))
    add_step_continuation(inferior_thread(), skip_subroutines, single_inst, count, thread);
  return 1;
}

void step_1(bool skip_subroutines, bool single_inst, const char *count_string) {
  check_execution_preconditions();
  command_text text = take_args(count_string);
  const int count = text.given ? int(parse_and_eval_long(text.text)) : 1;

  int thread = -1;
  bool longjmp_set = false;
  if (!single_inst || skip_subroutines) {
    if (in_thread_list(inferior_ptid())) thread = pid_to_thread_id(inferior_ptid());
    set_longjmp_breakpoint(inferior_thread(), get_frame_id(get_current_frame()));
    longjmp_set = true;
  }
  longjmp_breakpoint_deleter cleanup(thread, longjmp_set);

  if (!current_target().can_async_p()) {
    for (int i = 0; i < count;) {
      i += step_once(skip_subroutines, single_inst, count - i, thread, i > 0);
      if (!target_has_execution_current()) break;
      thread_info &tp = inferior_thread();
      if (!tp.control.stop_step || !tp.step_multi) {
        // A stop for another reason, such as a breakpoint in between, ends the command.
        tp.step_multi = false;
        break;
      }
    }
    return;
  }
  step_once(skip_subroutines, single_inst, count, thread, false);
  cleanup.keep();
}

} // namespace

void step_command(const char *args, int) { step_1(false, false, args); }
void next_command(const char *args, int) { step_1(true, false, args); }
void stepi_command(const char *args, int) { step_1(false, true, args); }
void nexti_command(const char *args, int) { step_1(true, true, args); }

// "until" and "advance".

namespace {

/// Runs the thread of `tp`, whose step range `until` has set, from `pc` in `frame`, the innermost.
void run_until(frame_info *frame, thread_info &tp, CORE_ADDR pc) {
  const int thread = tp.num;
  tp.control.step_over_calls = STEP_OVER_ALL;
  tp.step_multi = false;
  run_to_step_start(frame, pc);
  set_longjmp_breakpoint(tp, get_frame_id(get_current_frame()));

  longjmp_breakpoint_deleter cleanup(thread, true);

  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);

  if (current_target().can_async_p() && is_running(inferior_ptid())) {
    cleanup.keep();
    add_continuation(inferior_thread(), [thread](bool) { delete_longjmp_breakpoint(thread); });
  }
}

/// Where the stop in `frame`, the innermost, shows a loop's heading line at the loop's head, a line that keeps no code
/// where the turn begins (`function_entries::heading_of_turn_at`), come round the loop: the piece of the loop's code
/// that holds the pc. None where the step entered the loop there from before it (`heading_entered_at`).
std::optional<code_range> loop_piece_from_heading(frame_info *frame) {
  if (executing_reverse() || get_frame_type(frame) != NORMAL_FRAME) return std::nullopt;
  const CORE_ADDR pc = get_frame_pc(frame);
  if (pc == run_state().heading_entered_at) return std::nullopt;
  const std::optional<symtab_and_line> shown = line_shown_at_stop(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (!shown || entries == nullptr) return std::nullopt;
  const function_entries::loop_heading *loop = entries->heading_of_turn_at(pc);
  if (!loop || loop->file != shown->symtab || loop->line != shown->line) return std::nullopt;
  for (const code_range &r : loop->code)
    if (r.start <= pc && pc < r.end) return r;
  return std::nullopt;
}

void until_next_command(int) {
  thread_info &tp = inferior_thread();
  clear_proceed_status();
  const bool left_at_transfer = inline_left_copy_at_transfer(inferior_ptid());
  // As for next: a later line of a copy just left may be placed at its last work, where the program stands.
  if (!executing_reverse())
    if (frame_info *copy = get_current_frame();
        const std::optional<symtab_and_line> later = later_line_of_left_copy(copy)) {
      set_step_info(copy, find_frame_sal(copy));
      note_step_start(copy, tp);
      set_running(user_visible_resume_ptid(1), true);
      show_line_begun_at_stop(copy, *later);
      if (!stops_at_held_line(tp, *later)) end_step_at_line_begun(tp);
      return;
    }
  bool left_at_call = false;
  const bool left_copy = leave_left_copy(&left_at_call);
  frame_info *frame = get_current_frame();
  set_step_info(frame, find_frame_sal(frame));
  run_state().step_set_out_frame = get_frame_id(frame);
  // Shown at a loop's heading line at the loop's head, where that line keeps no code (`for (;;) {`), `until` runs
  // until the loop is left, as it does from the heading line's jump back in unoptimised code.
  if (const std::optional<code_range> piece = loop_piece_from_heading(frame)) {
    const CORE_ADDR pc = get_frame_pc(frame);
    tp.control.step_range_start = piece->start;
    tp.control.step_range_end = piece->end;
    if (const symbol *function = find_pc_function(pc))
      tp.control.until_range_start = function->ginfo.value.block->startaddr;
    tp.control.until_loop_head = pc;
    tp.control.may_range_step = true;
    run_until(frame, tp, pc);
    return;
  }
  // As for next: the next line's pass may begin where the program stands.
  if (const std::optional<line_begun_here> next = line_begun_without_running(frame)) {
    note_step_start(next->frame, tp);
    set_running(user_visible_resume_ptid(1), true);
    show_line_begun_at_stop(next->frame, next->line);
    if (!stops_at_held_line(tp, next->line)) end_step_at_line_begun(tp);
    return;
  }
  // From a stop shown at an earlier line than the one beginning at the pc, the thread has come to that line; from a
  // copy left at its transfer into the next call's, to the caller at that call.
  // From a copy left past its last work onto where a line of the caller begins, to that line.
  const std::optional<symtab_and_line> begun = executing_reverse() ? std::nullopt : line_begun_past_shown(frame);
  const bool left_here =
      left_at_transfer || left_at_call || (left_copy && !executing_reverse() && caller_line_begun_at_pc(frame));
  if (begun || left_here) {
    run_control_state &state = run_state();
    state.step_start_frame =
        left_here ? std::exchange(state.step_left_copy_frame, null_frame_id) : tp.control.step_frame_id;
    state.step_lined_frame = tp.control.step_frame_id;
    state.step_command_function =
        left_here ? std::exchange(state.step_left_copy_function, nullptr) : find_pc_function(get_frame_pc(frame));
    state.step_left_frame = false;
    state.step_entered_call = nullptr;
    set_running(user_visible_resume_ptid(1), true);
    if (begun) show_line_beginning_at_pc(inferior_ptid(), frame, *begun);
    tp.control.stop_step = true;
    set_running(user_visible_resume_ptid(1), false);
    print_end_stepping_range_reason();
    normal_stop();
    if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
    return;
  }

  CORE_ADDR pc = step_start_pc(frame);
  // Shown at another line than the row where the transfer at the pc leads (a line without code before a loop's body
  // whose first row is an inlined call's), `until` comes to the line begun there, as `next` does: it steps from the
  // transfer.
  if (const symtab_and_line shown = find_frame_sal(frame), there = find_pc_line(pc, false);
      pc != get_frame_pc(frame) && shown.symtab != nullptr && there.symtab != nullptr && there.pc == pc &&
      (shown.line != there.line || filename_cmp(shown.symtab->filename, there.symtab->filename) != 0))
    pc = get_frame_pc(frame);
  const symtab_and_line sal = find_pc_line(pc, false);
  if (symbol *function = find_pc_function(pc)) {
    tp.control.step_range_start = function->ginfo.value.block->startaddr;
    tp.control.step_range_end = sal.end;
    // Code of no single line (a call that the compiler made of several) runs on to the next line, as for next;
    // without an end the thread would not be stepping at all, and would run on as for continue.
    if (sal.symtab == nullptr)
      if (const auto unlined = find_pc_unlined_range(pc))
        tp.control.step_range_end = std::min(unlined->second, function->ginfo.value.block->endaddr);
  } else {
    const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
    if (msymbol.minsym == nullptr) error("Execution is not within a known function.");
    // A line read without its function (entries that put the function elsewhere) still ends where it ends.
    tp.control.step_range_start = msymbol.address();
    tp.control.step_range_end = sal.symtab != nullptr ? sal.end : pc;
  }
  hold_pc_in_step_range(tp.control, pc);
  tp.control.until_range_start = tp.control.step_range_start;
  // Where the map of the function's code tells its loops, a jump back is no new line only where it goes round a loop
  // through the line (the compiler lays a loop's latch out before its head, and the code after an inner loop below
  // it): the range is the line's own, and the step goes on where it comes round (`behind_in_loop`).
  // So too from code of no line, whose range is its own: a line's work that the compiler put below the loop's body,
  // on the way back, is no jump back itself.
  const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> unlined =
      sal.symtab == nullptr ? find_pc_unlined_range(pc) : std::nullopt;
  if (((sal.symtab != nullptr && sal.pc <= pc && pc < sal.end) || (unlined && unlined->first <= pc)) &&
      find_pc_function(pc) != nullptr)
    if (const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
        entries != nullptr && entries->code() != nullptr && entries->code()->instruction_at(pc) != nullptr) {
      tp.control.step_range_start =
          sal.symtab != nullptr ? sal.pc : std::max(unlined->first, tp.control.step_range_start);
      tp.control.until_from = pc;
    }
  tp.control.may_range_step = !line_begun_in_step_range(frame, tp, pc);
  run_until(frame, tp, pc);
}

} // namespace

void until_command(const char *args, int from_tty) {
  check_execution_preconditions();
  command_text text = take_args(args);
  if (text.given)
    until_break_command(text.text.c_str(), from_tty, false);
  else
    until_next_command(from_tty);
}

void advance_command(const char *args, int from_tty) {
  check_execution_preconditions();
  if (args == nullptr) error_no_arg("a location");
  command_text text = take_args(args);
  if (!text.given) error_no_arg("a location");
  until_break_command(text.text.c_str(), from_tty, true);
}

} // namespace vesk
