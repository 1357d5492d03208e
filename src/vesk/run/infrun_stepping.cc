// Stop tests and stepping decisions: for an event that is the debugger's own, what the breakpoints at the stop ask
// for, and whether a stepping command is finished or the program goes on.

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/languages/language.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/infrun_stepping_internal.h"
#include "vesk/run/thread.h"
#include "vesk/support/address_map.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <utility>

namespace vesk {

bool in_solib_dynsym_resolve_code(CORE_ADDR pc) {
  const target_so_ops *ops = current_target_so_ops();
  return ops != nullptr && ops->in_dynsym_resolve_code(pc);
}

bool same_line(const symtab_and_line &sal, const thread_info &tp) {
  return sal.line == tp.current_line && sal.symtab == tp.current_symtab;
}

/// The function body (the function's own, or an inlined copy) that the frame runs.
const block *frame_body(frame_info *frame) { return function_block_of(get_frame_block(frame, nullptr)); }

/// What the step ran last: the range it stepped, or, stopped by a breakpoint of its own, the instruction it resumed
/// from.
code_range step_ran_last(const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const stepped_from from = ecs.came_from.value_or(stepped_from{tp.prev_pc, tp.prev_pc + 1});
  return code_range{from.low, from.high};
}

namespace {

/// What the breakpoints at the stop ask for, before any stepping rule. True when the decision is made.
bool act_on_breakpoints(execution_control_state &ecs) {
  run_control_state &state = run_state();
  thread_info &tp = *ecs.event_thread;
  const struct bpstat_what what = bpstat_what(tp.control.stop_bpstat.get());
  if (what.call_dummy != STOP_NONE) state.stop_stack_dummy = what.call_dummy;

  frame_info *frame = get_current_frame();
  veskarch *arch = get_frame_arch(frame);

  switch (what.main_action) {
  case BPSTAT_WHAT_SET_LONGJMP_RESUME: {
    infrun_debug("BPSTAT_WHAT_SET_LONGJMP_RESUME\n");
    tp.stepping_over_breakpoint = true;
    if (what.is_longjmp) {
      CORE_ADDR jmp_buf_pc;
      if (!veskarch_get_longjmp_target_p(arch) || !veskarch_get_longjmp_target(arch, frame, &jmp_buf_pc)) {
        infrun_debug("BPSTAT_WHAT_SET_LONGJMP_RESUME (!veskarch_get_longjmp_target)\n");
        keep_going(ecs);
        return true;
      }
      insert_longjmp_resume_breakpoint(arch, jmp_buf_pc);
    } else {
      check_exception_resume(ecs, frame);
    }
    keep_going(ecs);
    return true;
  }
  case BPSTAT_WHAT_CLEAR_LONGJMP_RESUME: {
    infrun_debug("BPSTAT_WHAT_CLEAR_LONGJMP_RESUME\n");
    if (tp.control.exception_resume_breakpoint == nullptr)
      internal_error(__FILE__, __LINE__, "ecs->event_thread->control.exception_resume_breakpoint != NULL");
    delete_exception_resume_breakpoint(tp);
    if (what.is_longjmp) {
      check_longjmp_breakpoint_for_call_dummy(tp.num);
      if (!frame_id_p(tp.initiating_frame)) {
        keep_going(ecs);
        return true;
      }
    }
    frame_info *init_frame = frame_find_by_id(tp.initiating_frame);
    if (init_frame != nullptr && !frame_id_eq(get_frame_id(get_current_frame()), tp.initiating_frame)) {
      // The jump landed in a frame called from the one where stepping started.
      keep_going(ecs);
      return true;
    }
    delete_step_resume_breakpoint(tp);
    end_stepping_range(ecs);
    return true;
  }
  case BPSTAT_WHAT_SINGLE:
    infrun_debug("BPSTAT_WHAT_SINGLE\n");
    tp.stepping_over_breakpoint = true;
    return false;
  case BPSTAT_WHAT_STEP_RESUME:
    infrun_debug("BPSTAT_WHAT_STEP_RESUME\n");
    delete_step_resume_breakpoint(tp);
    // Another breakpoint at the place that does not stop the program here, one whose ignore count or condition let
    // it pass, has not run yet: the thread steps over it, or it would stop the program at once when it goes on.
    if (breakpoint_here_p(get_regcache_aspace(get_thread_regcache(tp.ptid)), stop_pc()))
      tp.stepping_over_breakpoint = true;
    if (tp.control.proceed_to_finish && executing_reverse()) {
      tp.control.step_range_start = tp.control.step_range_end = 1;
      keep_going(ecs);
      return true;
    }
    fill_in_stop_func(arch, ecs);
    if (stop_pc() == ecs.stop_func_start && executing_reverse()) {
      tp.stepping_over_breakpoint = true;
      keep_going(ecs);
      return true;
    }
    if (const CORE_ADDR into = std::exchange(tp.control.step_into_function_at, 0); into != 0 && stop_pc() == into) {
      infrun_debug("came to the start of the function entered without a call\n");
      end_stepping_range(ecs);
      return true;
    }
    // Come to where a step from the way into a copy begins, the step sets out from there: the line that the stop
    // showed is the one being stepped, in the pass it showed.
    if (tp.control.step_start_entry != 0 && stop_pc() == tp.control.step_start_entry) {
      tp.control.step_start_entry = 0;
      const symtab_and_line here = find_pc_line(stop_pc(), false);
      if (tp.control.step_range_end > 1 && pc_in_thread_step_range(stop_pc(), tp) && here.symtab != nullptr &&
          here.symtab == tp.current_symtab && here.line == tp.current_line) {
        keep_going(ecs);
        return true;
      }
    }
    tp.control.step_start_entry = 0;
    return false;
  case BPSTAT_WHAT_STOP_NOISY:
    infrun_debug("BPSTAT_WHAT_STOP_NOISY\n");
    state.stop_print_frame = true;
    stop_stepping(ecs);
    return true;
  case BPSTAT_WHAT_STOP_SILENT:
    infrun_debug("BPSTAT_WHAT_STOP_SILENT\n");
    state.stop_print_frame = false;
    stop_stepping(ecs);
    return true;
  case BPSTAT_WHAT_HP_STEP_RESUME:
    infrun_debug("BPSTAT_WHAT_HP_STEP_RESUME\n");
    delete_step_resume_breakpoint(tp);
    if (tp.step_after_step_resume_breakpoint) {
      // The handler of a signal that interrupted stepping off a breakpoint returned: step off it now.
      tp.step_after_step_resume_breakpoint = false;
      tp.stepping_over_breakpoint = true;
      keep_going(ecs);
      return true;
    }
    return false;
  case BPSTAT_WHAT_KEEP_CHECKING: return false;
  }
  return false;
}

/// Whether the frame is the one being stepped, or an inline frame in it. Its function can have another frame in
/// the step range: a recursive call returns into the range of the call it came from, and there it is in the middle
/// of a line of a frame that the step has not stepped yet.
bool in_stepping_frame(frame_info *frame, const thread_info &tp) {
  const frame_id &stepping = tp.control.step_stack_frame_id;
  return !frame_id_p(stepping) || frame_id_eq(get_stack_frame_id(frame), stepping);
}

/// Whether the walk outwards from the inline frame's caller meets the frame where stepping started.
bool stepped_in_from(frame_info *frame, const frame_id &step_frame_id) {
  for (frame = get_prev_frame(frame); frame != nullptr; frame = get_prev_frame(frame)) {
    if (frame_id_eq(get_frame_id(frame), step_frame_id)) return true;
    if (get_frame_type(frame) != INLINE_FRAME) break;
  }
  return false;
}

/// Whether the code of no line at the stop, outside the frame being stepped, is on the way back into an inlined copy
/// that holds the frame's function, its caller: it runs straight on into that copy's code, where no call of it begins
/// (the compiler laid a path out of the stepped function's copy in the code around both). The step is still
/// returning from the stepped frame to that caller, and ends there. A stop in the delay slot of the transfer that the
/// step ran last is on the way to where the transfer goes.
bool returning_into_caller_copy(const execution_control_state &ecs) {
  const block *stepped = inlined_copy_of_frame(ecs.event_thread->control.step_frame_id);
  if (stepped == nullptr) return false;
  const std::shared_ptr<const function_entries> entries =
      function_entries::at(get_frame_arch(get_current_frame()), stop_pc());
  if (entries == nullptr) return false;
  const CORE_ADDR pc = entries->transfer_run_into_slot(stop_pc(), step_ran_last(ecs)).value_or(stop_pc());
  for (const block *b = stepped->superblock; b != nullptr; b = b->superblock) {
    if (b->function != nullptr && !block_inlined_p(b)) break;
    if (block_inlined_p(b) && !contained_in(block_for_pc(pc), b) && entries->continues_copy_at(*b, pc)) return true;
  }
  return false;
}

/// Code that the line table gives line 0 inside a function with lines, such as a call that the compiler made of
/// the calls of several lines, belongs to no line of its own: in the frame being stepped, or in a function inlined
/// into it, it is part of the line being stepped, and in another frame (the caller, returned to) it is stepped
/// through to the next line. So does a part of a row that control never comes to from the row's start
/// (`stray_code_at`). False when pc is not in such code.
bool step_through_unlined_code(frame_info *frame, const symtab_and_line &stop_pc_sal, execution_control_state &ecs) {
  if (ecs.stop_func_start == 0 || ecs.stop_func_end <= stop_pc()) return false;
  std::optional<std::pair<CORE_ADDR, CORE_ADDR>> range = find_pc_unlined_range(stop_pc());
  if (!range && stop_pc_sal.line != 0)
    if (const std::optional<code_range> stray = stray_code_at(stop_pc())) range = std::pair(stray->start, stray->end);
  if (!range) return false;
  thread_control_state &control = ecs.event_thread->control;
  control.step_range_start = std::max(range->first, ecs.stop_func_start);
  control.step_range_end = std::min(range->second, ecs.stop_func_end);
  // `until` keeps the start of its range in the frame it steps: a loop's way back through code of no line (a `for`
  // whose increment has no row) is no new line either.
  if (control.until_range_start != 0 && control.until_from == 0 &&
      control.until_range_start < control.step_range_start &&
      frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id))
    control.step_range_start = control.until_range_start;
  control.may_range_step = true;
  // An inlined body stepped into or over is not where the step ends, nor code on the way back into the copy that
  // called the one stepped: the frame being stepped stays the one that the step started in.
  if (!frame_id_eq(get_frame_id(frame), control.step_frame_id) &&
      !(get_frame_type(frame) == INLINE_FRAME && stepped_in_from(frame, control.step_frame_id)) &&
      !returning_into_caller_copy(ecs)) {
    // Returned into the caller's code of no line: the step has left the frame it stepped, and a later stop in a
    // frame of the same id is in a new call.
    if (!frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id)) run_state().step_left_frame = true;
    set_step_info(frame, stop_pc_sal);
  }
  infrun_debug("stepping through code of no line\n");
  keep_going(ecs);
  return true;
}

/// Whether `until` has come round a loop through the place it set out from, in the frame it steps, to code that runs
/// before that place in the loop's turn: no new line, as a jump back to a lower address is where the code is laid out
/// as the source is. The step goes on through it, over that code's straight run.
bool until_came_round(frame_info *frame, execution_control_state &ecs) {
  thread_control_state &control = ecs.event_thread->control;
  if (control.until_from == 0 || executing_reverse() || !in_stepping_frame(frame, *ecs.event_thread)) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (entries == nullptr) return false;
  const std::optional<code_range> behind = entries->behind_in_loop(control.until_from, stop_pc());
  if (!behind || entries->code() == nullptr) return false;
  // Where `until` set out from a place of its line in other code than the line's own row (the transfer into the
  // line's inlined call, which begins the turn of a rotated loop), the line's own code lies behind that place, and
  // a later line of the frame that the turn goes on to from there (the loop's test laid out below the call) is past
  // the one stepped: `until` comes to it there.
  const thread_info &tp = *ecs.event_thread;
  const block *within = frame_body(frame);
  const symtab_and_line set_out = find_pc_line(control.until_from, false);
  const bool lent_line = tp.current_symtab != nullptr && tp.current_line > 0 && within != nullptr &&
                         (set_out.symtab != tp.current_symtab || set_out.line != tp.current_line);
  const auto later_statement_at = [&](CORE_ADDR a) {
    const symtab_and_line row = find_pc_line(a, false);
    return lent_line && row.pc == a && row.is_stmt && row.symtab == tp.current_symtab && row.line > tp.current_line &&
           function_block_of(block_for_pc(a)) == within;
  };
  if (later_statement_at(stop_pc())) return false;
  infrun_debug("came round a loop through where until set out\n");
  control.step_range_start = behind->start;
  control.step_range_end = behind->end;
  for (CORE_ADDR a = stop_pc(); a < behind->end; a += entries->code()->width())
    if (later_statement_at(a)) {
      control.step_range_end = a;
      break;
    }
  return true;
}

/// Whether `until`, from a line in a loop whose heading line keeps no code where a turn begins (`for (;;) {`), has
/// come round to the loop's head, in the frame it steps: unoptimised code comes round through the heading line's jump
/// back there, and the stop shows that line. A step from the stop comes at once to the line that begins at the head;
/// `until` runs over the loop (`until_runs_over_loop`).
bool until_came_round_to_heading(frame_info *frame, execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (control.until_from == 0 || executing_reverse() || get_frame_type(frame) != NORMAL_FRAME ||
      !frame_id_eq(get_frame_id(frame), control.step_frame_id) || pc_in_thread_step_range(stop_pc(), tp))
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (entries == nullptr) return false;
  const std::optional<function_entries::loop_heading> &loop = entries->heading_at_head(stop_pc());
  if (!loop || !ranges_hold(loop->code, control.until_from) ||
      (tp.current_symtab == loop->file && tp.current_line == loop->line))
    return false;
  infrun_debug("came round a loop to its head, where its heading line keeps no code\n");
  run_state().heading_entered_at = 0;
  // Where the turn begins with the call of an inlined copy, hidden at its entry, the heading stands over the call.
  const bool over_call = loop->enters_copy && inline_skipped_frames(ecs.ptid) > 0;
  show_line_at_stop(ecs.ptid,
                    line_named_at_stop{get_frame_function(frame), loop->file, loop->line, over_call, over_call});
  end_stepping_range(ecs);
  return true;
}

/// Whether `until`, set out from a loop's heading line shown at its head (`until_loop_head`), is still inside the
/// loop's code in the frame it steps, or in work of the loop's body that the compiler laid out past its way out (a
/// `case` that returns): no line there ends it, as none inside the loop does in unoptimised code. The range becomes
/// the piece of the loop's code there, or that work's row.
bool until_runs_over_loop(frame_info *frame, execution_control_state &ecs) {
  thread_control_state &control = ecs.event_thread->control;
  if (control.until_loop_head == 0 || executing_reverse() ||
      !frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id))
    return false;
  const std::shared_ptr<const function_entries> entries =
      function_entries::at(get_frame_arch(frame), control.until_loop_head);
  if (entries == nullptr) return false;
  const function_entries::loop_heading *loop = entries->heading_of_turn_at(control.until_loop_head);
  if (loop == nullptr) return false;
  const auto piece =
      std::ranges::find_if(loop->code, [](const code_range &r) { return r.start <= stop_pc() && stop_pc() < r.end; });
  const std::optional<code_range> range =
      piece != loop->code.end() ? std::optional(*piece) : entries->loop_work_at(*loop, stop_pc());
  if (!range) return false;
  control.step_range_start = range->start;
  control.step_range_end = range->end;
  control.may_range_step = true;
  infrun_debug("until runs on inside the loop's code\n");
  return true;
}

/// Where the step has just returned to its caller where the line after the call begins, though the code there is
/// another line's (`line_after_returned_call`): the step ends at that line, shown in the function whose line it is
/// (an inlined copy that the return comes to on its way out). Whether it did.
bool show_line_after_returned_call(frame_info *frame, execution_control_state &ecs) {
  const std::optional<line_named_at_stop> after = line_after_returned_call(frame, *ecs.event_thread);
  if (!after) return false;
  infrun_debug("returned from a call to where the line after it begins\n");
  if (const std::optional<copy_left> left = copy_left_for_line_at(stop_pc(), after->file, after->line);
      left && left->copy->function == after->function) {
    symbol *function = left->copy->function;
    clear_inline_frame_state(ecs.ptid);
    reinit_frame_cache();
    skip_inline_frames(ecs.ptid, {}, std::nullopt, std::nullopt, std::span<symbol *const>(&function, 1), left->from);
  }
  show_line_at_stop(ecs.ptid, *after);
  end_stepping_range(ecs);
  return true;
}

} // namespace

void end_stepping_range(execution_control_state &ecs) {
  ecs.event_thread->control.stop_step = true;
  print_end_stepping_range_reason();
  stop_stepping(ecs);
}

void print_end_stepping_range_reason() {
  ui_out &out = *current_uiout();
  if (!out.is_mi_like_p() || inferior_ptid() == null_ptid) return;
  const thread_info &tp = inferior_thread();
  if (tp.step_multi && tp.control.stop_step) return;
  out.field_string("reason", tp.control.until_inline_caller ? async_reason_lookup(EXEC_ASYNC_LOCATION_REACHED)
                                                            : "end-stepping-range");
}

void process_event_stop_test(execution_control_state &ecs) {
  if (act_on_breakpoints(ecs)) return;

  thread_info &tp = *ecs.event_thread;
  thread_control_state &control = tp.control;

  if (!non_stop() && switch_back_to_stepped_thread(ecs)) return;

  if (control.step_resume_breakpoint != nullptr) {
    infrun_debug("step-resume breakpoint is inserted\n");
    keep_going(ecs);
    return;
  }
  if (control.step_range_end == 0) {
    infrun_debug("no stepping, continue\n");
    keep_going(ecs);
    return;
  }

  show_stepped_block_again(ecs);
  note_new_inlined_call(ecs);
  frame_info *frame = get_current_frame();
  veskarch *arch = get_frame_arch(frame);
  fill_in_stop_func(arch, ecs);

  if (until_runs_over_loop(frame, ecs)) {
    keep_going(ecs);
    return;
  }
  if (until_came_round_to_heading(frame, ecs)) return;
  if ((pc_in_thread_step_range(stop_pc(), tp) || until_came_round(frame, ecs)) &&
      (executing_reverse() ? frame_id_eq(get_frame_id(frame), control.step_frame_id) : in_stepping_frame(frame, tp)) &&
      !returned_from_stepped_block(frame, ecs)) {
    if (came_to_next_turn(frame, ecs)) {
      stop_at_next_turn(ecs);
      return;
    }
    if (came_to_pass_at_loop_head(frame, ecs)) {
      infrun_debug("came to a new pass over the line at its loop's head\n");
      end_stepping_range(ecs);
      return;
    }
    if (stepped_into_later_turn(frame, ecs)) {
      infrun_debug("came to the line's pass in the next turn of an unrolled loop\n");
      end_stepping_range(ecs);
      return;
    }
    if (came_to_next_call_of_line(frame, ecs)) {
      infrun_debug("came to the next call of an inlined function that the line makes\n");
      end_stepping_range(ecs);
      return;
    }
    if (came_to_new_pass_of_line(frame, ecs)) {
      infrun_debug("came back to where a pass over the line begins\n");
      end_stepping_range(ecs);
      return;
    }
    if (came_to_call_of_other_line(frame, ecs)) {
      infrun_debug("came to where another line's call of an inlined function is entered inside the line's row\n");
      end_stepping_range(ecs);
      return;
    }
    if (came_to_copy_called_by_line(ecs)) return;
    // The copy stepped runs its closing brace before its caller's next line, where both begin at its way out.
    if (const std::optional<line_named_at_stop> brace = came_to_merged_brace(frame, ecs)) {
      infrun_debug("came to the closing brace of an inlined function, merged into the line's row\n");
      show_line_at_stop(ecs.ptid, *brace);
      end_stepping_range(ecs);
      return;
    }
    if (came_to_line_begun_in_row(frame, ecs)) {
      infrun_debug("came to where another line's pass begins inside the line's row\n");
      end_stepping_range(ecs);
      return;
    }
    if (infrun_debugging())
      infrun_debug("stepping inside range [%s-%s]\n", paddress(arch, control.step_range_start).c_str(),
                   paddress(arch, control.step_range_end).c_str());
    control.may_range_step = !line_begun_in_step_range(frame, tp, stop_pc());
    if (executing_reverse() && stop_pc() == control.step_range_start && stop_pc() != ecs.stop_func_start)
      end_stepping_range(ecs);
    else
      keep_going(ecs);
    return;
  }

  if (!executing_reverse() && control.step_over_calls == STEP_OVER_UNDEBUGGABLE &&
      in_solib_dynsym_resolve_code(stop_pc())) {
    infrun_debug("stepped into dynsym resolve code\n");
    const CORE_ADDR pc_after_resolver = veskarch_skip_solib_resolver(arch, stop_pc());
    if (pc_after_resolver != 0) insert_step_resume_breakpoint_at_pc(arch, pc_after_resolver, nullptr);
    keep_going(ecs);
    return;
  }

  if (control.step_range_end != 1 &&
      (control.step_over_calls == STEP_OVER_UNDEBUGGABLE || control.step_over_calls == STEP_OVER_ALL) &&
      get_frame_type(frame) == SIGTRAMP_FRAME) {
    infrun_debug("stepped into signal trampoline\n");
    keep_going(ecs);
    return;
  }

  if (veskarch_in_solib_return_trampoline(arch, stop_pc(), ecs.stop_func_name.c_str()) &&
      control.step_over_calls != STEP_OVER_NONE) {
    const CORE_ADDR real_stop_pc = veskarch_skip_trampoline_code(arch, frame, stop_pc());
    infrun_debug("stepped into solib return tramp\n");
    if (real_stop_pc != 0) {
      insert_step_resume_breakpoint_at_pc(arch, real_stop_pc, find_pc_overlay(real_stop_pc));
      keep_going(ecs);
      return;
    }
  }

  if (stepped_into_call_made_jump(frame, ecs)) return;

  // A call: the frame is new, and its caller is the frame where stepping started; or a thunk entered without one.
  const frame_id stack_id = get_stack_frame_id(frame);
  if ((!frame_id_eq(stack_id, control.step_stack_frame_id) &&
       frame_id_eq(frame_unwind_caller_id(get_current_frame()), control.step_stack_frame_id) &&
       (!frame_id_eq(control.step_stack_frame_id, outer_frame_id) ||
        find_pc_function(stop_pc()) != run_state().step_start_function)) ||
      entered_without_call(frame, ecs)) {
    infrun_debug("stepped into subroutine\n");
    if (control.step_over_calls == STEP_OVER_NONE ||
        (control.step_range_end == 1 && in_prologue(arch, tp.prev_pc, ecs.stop_func_start))) {
      end_stepping_range(ecs);
      return;
    }
    if (executing_reverse() && control.step_over_calls != STEP_OVER_NONE &&
        (veskarch_skip_trampoline_code(arch, frame, stop_pc()) != 0 ||
         (ecs.stop_func_start == 0 && in_solib_dynsym_resolve_code(stop_pc())))) {
      keep_going(ecs);
      return;
    }
    if (control.step_over_calls == STEP_OVER_ALL) {
      // "next": one breakpoint at the return address, the callee runs freely.
      if (!executing_reverse())
        insert_step_resume_breakpoint_at_caller(frame);
      else if (stop_pc() != ecs.stop_func_start && ecs.stop_func_start != 0)
        insert_step_resume_breakpoint_at_pc(arch, ecs.stop_func_start, nullptr);
      keep_going(ecs);
      return;
    }

    CORE_ADDR real_stop_pc = skip_language_trampoline(frame, stop_pc());
    if (real_stop_pc != 0 && (step_into_thunk_body(arch, ecs) || step_through_unlined_thunk(frame, ecs))) return;
    if (real_stop_pc == 0) real_stop_pc = veskarch_skip_trampoline_code(arch, frame, stop_pc());
    if (real_stop_pc != 0) ecs.stop_func_start = real_stop_pc;
    if (real_stop_pc != 0 && in_solib_dynsym_resolve_code(real_stop_pc)) {
      insert_step_resume_breakpoint_at_pc(arch, ecs.stop_func_start, nullptr);
      keep_going(ecs);
      return;
    }

    const symtab_and_line tmp_sal = find_pc_line(ecs.stop_func_start, false);
    if (tmp_sal.line != 0 && !function_name_is_marked_for_skip(ecs.stop_func_name.c_str(), tmp_sal)) {
      if (executing_reverse()) {
        handle_step_into_function_backward(arch, ecs);
      } else {
        // Entered without a call (a tail call, whose return is to the stepped frame's caller), the function is no
        // callee of the stepped frame once its frame is set up: where the step comes to its start past the prologue,
        // it ends, as for a function called.
        const bool called = frame_id_eq(frame_unwind_caller_id(get_current_frame()), control.step_stack_frame_id);
        handle_step_into_function(arch, ecs);
        if (!called && control.step_resume_breakpoint != nullptr) control.step_into_function_at = ecs.stop_func_start;
      }
      return;
    }
    if (control.step_over_calls == STEP_OVER_UNDEBUGGABLE && run_control_settings().step_stop_if_no_debug) {
      end_stepping_range(ecs);
      return;
    }
    if (!executing_reverse())
      insert_step_resume_breakpoint_at_caller(frame);
    else if (stop_pc() != ecs.stop_func_start)
      insert_step_resume_breakpoint_at_pc(arch, ecs.stop_func_start, nullptr);
    keep_going(ecs);
    return;
  }

  if (executing_reverse() && control.step_over_calls != STEP_OVER_NONE) {
    if (veskarch_skip_trampoline_code(arch, frame, stop_pc()) != 0 ||
        (ecs.stop_func_start == 0 && in_solib_dynsym_resolve_code(stop_pc()))) {
      keep_going(ecs);
      return;
    }
    if (in_solib_dynsym_resolve_code(stop_pc())) {
      insert_step_resume_breakpoint_at_pc(arch, ecs.stop_func_start, nullptr);
      keep_going(ecs);
      return;
    }
  }

  const symtab_and_line stop_pc_sal = find_pc_line(stop_pc(), false);
  if (step_through_gap_of_stepped_block(frame, ecs)) return;

  if (control.step_over_calls == STEP_OVER_UNDEBUGGABLE && ecs.stop_func_name.empty() && stop_pc_sal.line == 0) {
    infrun_debug("stepped into undebuggable function\n");
    if (run_control_settings().step_stop_if_no_debug || !frame_id_p(frame_unwind_caller_id(frame))) {
      end_stepping_range(ecs);
      return;
    }
    insert_step_resume_breakpoint_at_caller(frame);
    keep_going(ecs);
    return;
  }

  if (control.step_range_end == 1) {
    infrun_debug("stepi/nexti\n");
    end_stepping_range(ecs);
    return;
  }

  // Code of no line, or of the line being stepped, where a new pass over that line begins.
  if (came_to_new_pass_of_line(frame, ecs)) {
    infrun_debug("came back to where a pass over the line begins\n");
    end_stepping_range(ecs);
    return;
  }

  if (const std::optional<line_named_at_stop> brace = came_to_merged_brace(frame, ecs)) {
    infrun_debug("came to the closing brace of an inlined function, merged into another line's row\n");
    show_line_at_stop(ecs.ptid, *brace);
    end_stepping_range(ecs);
    return;
  }

  if (stop_pc_sal.line == 0) {
    // A finish ends where the copy has returned, as it does at a return address in the middle of a line: code of no
    // line there that begins the next copy called from the caller's line is the caller's next call, not yet made.
    if (finish_returned_to_next_call(frame, ecs) && stop_after_stepped_block(frame, ecs)) return;
    // Where a call of an inlined copy begins at code of no line (its set-up), the step is in the copy there, as at
    // its breakpoint, and not at its first row. Set-up that the compiler hoisted out of the caller's loop, or stores
    // that it sank below it, are no call's start: the step goes through them.
    if (hidden_copy_call_begins_here(ecs) &&
        (stepped_into_inlined_function(ecs) || returned_to_call_of_copy(frame, ecs) ||
         left_copy_for_call_of_copy(frame, ecs)))
      return;
    if (const std::optional<symtab_and_line> later = later_line_begun_in_unlined_code(frame, ecs)) {
      infrun_debug("came to a later line begun in code of no line\n");
      show_line_at_stop(ecs.ptid, line_named_at_stop{get_frame_function(frame), later->symtab, later->line});
      end_stepping_range(ecs);
      return;
    }
    if (step_through_unlined_code(frame, stop_pc_sal, ecs)) return;
    infrun_debug("no line number info\n");
    end_stepping_range(ecs);
    return;
  }
  // Inside a row, where the line table goes on with the code before though control never comes there from it. The
  // row's line may begin a turn's pass there all the same, a `for` line's latch after the body, whose own rows
  // started no statement: the step comes to that line anew, as it does at its latch where the rows start statements.
  if (stop_pc_sal.pc != stop_pc() && !same_line(stop_pc_sal, tp) &&
      (came_to_turn_of_line(frame, ecs) || came_to_line_inside_row(frame, stop_pc_sal, ecs)) &&
      !continues_pass_of_line(frame, stop_pc_sal) && !works_for_stepped_call(frame, stop_pc_sal, ecs)) {
    infrun_debug("stepped to a turn of a different line\n");
    end_stepping_range(ecs);
    return;
  }
  // A whole row that is no code of its line, such as a jump back to a loop's head that the compiler gave the line of
  // another case, is stepped through as code of no line from its start on too.
  const auto whole_row_stray = [&] {
    const std::optional<code_range> stray = stray_code_at(stop_pc());
    return stray && stray->start <= stop_pc_sal.pc && stray->end >= stop_pc_sal.end;
  };
  if ((stop_pc_sal.pc != stop_pc() || whole_row_stray()) && step_through_unlined_code(frame, stop_pc_sal, ecs)) return;

  if (stop_after_stepped_block(frame, ecs)) return;

  if (came_to_next_turn(frame, ecs)) {
    stop_at_next_turn(ecs);
    return;
  }

  if (stepped_into_later_turn(frame, ecs)) {
    infrun_debug("stepped into the next turn of an unrolled loop\n");
    end_stepping_range(ecs);
    return;
  }

  if (stepped_into_inlined_function(ecs)) return;

  if (get_frame_type(get_current_frame()) == INLINE_FRAME &&
      !frame_id_eq(get_frame_id(get_current_frame()), control.step_frame_id) &&
      stepped_in_from(get_current_frame(), control.step_frame_id)) {
    infrun_debug("stepping through inlined function\n");
    // Where the copy is left for good at the place of another line of the stepped frame (a line without code after
    // the call, whose breakpoint stops there), the step comes to that line.
    if (came_to_line_begun_in_row(get_current_frame(), ecs, true)) {
      infrun_debug("came to where another line's pass begins where the copy is left\n");
      end_stepping_range(ecs);
      return;
    }
    if (control.step_over_calls != STEP_OVER_ALL && run_through_rest_of_call(get_current_frame(), ecs)) return;
    if (control.step_over_calls == STEP_OVER_ALL)
      keep_going(ecs);
    else
      end_stepping_range(ecs);
    return;
  }

  // A row that starts no statement only gives its code a line, and so does one that goes on with a pass over its line
  // begun before in this turn: in the frame being stepped the step goes on, still stepping the line that it started
  // on.
  bool refresh_step_info = true;
  const bool returned_into_copy = returned_into_copy_made_before(frame, ecs);
  if (stop_pc_sal.pc == stop_pc() && !same_line(stop_pc_sal, tp)) {
    if ((stop_pc_sal.is_stmt || came_to_turn_of_line(frame, ecs) || row_begins_placed_pass(frame, stop_pc_sal, tp)) &&
        !continues_pass_of_line(frame, stop_pc_sal) && !works_for_stepped_call(frame, stop_pc_sal, ecs) &&
        !runs_ahead_of_loop_test(frame, stop_pc_sal, ecs) && !hoisted_above_earlier_line(frame, stop_pc_sal, ecs) &&
        !returned_into_copy && !steps_into_merged_tail(frame, stop_pc_sal, tp)) {
      infrun_debug("stepped to a different line\n");
      if (show_line_after_returned_call(frame, ecs)) return;
      if (!show_heading_come_round(frame, stop_pc_sal, tp) && !show_later_line_decided_here(frame, stop_pc_sal, tp))
        show_earlier_line_without_code(frame, stop_pc_sal, tp);
      end_stepping_range(ecs);
      return;
    }
    refresh_step_info = !frame_id_eq(get_frame_id(frame), control.step_frame_id);
  }

  if (came_to_pass_at_loop_head(frame, ecs)) {
    infrun_debug("came to where a pass over a line begins at a loop's head\n");
    end_stepping_range(ecs);
    return;
  }
  if (returned_to_later_copy_line(frame, ecs)) {
    infrun_debug("returned to where a later line of the inlined copy begins\n");
    end_stepping_range(ecs);
    return;
  }
  if (returned_into_pass_of_line(frame, stop_pc_sal, ecs)) {
    infrun_debug("returned to where a pass over the caller's line begins\n");
    end_stepping_range(ecs);
    return;
  }
  // `until`, whose range came round a loop to the piece behind where it set out, comes past that piece, inside the
  // row of its line, to a later line of the copy it steps, as it does inside its range.
  if (control.until_from != 0 && stop_pc_sal.pc != stop_pc() && same_line(stop_pc_sal, tp) &&
      came_to_line_begun_in_row(frame, ecs)) {
    infrun_debug("came to where another line's pass begins inside the line's row\n");
    end_stepping_range(ecs);
    return;
  }

  // In the middle of a line, or back at the start of the line being stepped: step the rest of it. `until` keeps
  // the start of its range in the frame it steps, so that a loop's jump back is no new line.
  control.step_range_start = stop_pc_sal.pc;
  control.step_range_end = stop_pc_sal.end;
  if (control.until_range_start != 0 && control.until_from == 0 && control.until_range_start < stop_pc_sal.pc &&
      frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id))
    control.step_range_start = control.until_range_start;
  else if (control.until_from == 0 || !frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id))
    control.until_range_start = control.until_from = 0;
  control.may_range_step = true;
  if (refresh_step_info) {
    // Back in a caller, in the middle of its line: the step of that line, and the turns of a loop it runs, go from
    // here.
    if (!frame_id_eq(get_frame_id(frame), control.step_frame_id)) run_state().step_start_pc = stop_pc();
    if (!frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id))
      run_state().step_returned_into = get_frame_id(frame);
    // In a copy's code where the call returned to, the line shown is the caller's, whose call it was.
    set_step_info(frame, returned_into_copy ? find_frame_sal(frame) : stop_pc_sal);
  }
  // A line whose pass begins inside the row is where the step comes to it: the target steps each instruction.
  control.may_range_step = !line_begun_in_step_range(frame, tp, stop_pc());
  infrun_debug("keep going\n");
  keep_going(ecs);
}

} // namespace vesk
