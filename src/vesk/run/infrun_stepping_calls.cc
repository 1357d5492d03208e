// Steps into the functions that a stepped line calls: where a step into a function waits, and the thunks that
// a step goes into or through.

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/languages/language.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/infrun_stepping_internal.h"
#include "vesk/run/thread.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"

namespace vesk {

CORE_ADDR step_into_function_start(veskarch *arch, CORE_ADDR pc, CORE_ADDR start, CORE_ADDR end) {
  // Where the compiler marks the prologue's end, the architecture has chosen the place from that mark and the code:
  // the next statement may lie past code of the body.
  const bool marked = find_prologue_end(start, end).has_value();
  symtab *s = find_pc_symtab(pc);
  if (s != nullptr && s->language != language_asm) start = veskarch_skip_prologue(arch, start);

  const symtab_and_line start_line = find_pc_statement(start);
  if (!marked && start_line.end != 0 && start_line.pc != start && start_line.end < end) start = start_line.end;
  if (veskarch_adjust_breakpoint_address_p(arch)) start = veskarch_adjust_breakpoint_address(arch, start);
  return start;
}

std::optional<CORE_ADDR> step_into_call_waits_at(veskarch *arch, frame_info *frame, const thread_info &tp,
                                                 CORE_ADDR target) {
  const thread_control_state &control = tp.control;
  // Only `step` waits in the function it enters; a thread layer or other threads may take the stop elsewhere; a
  // frame with no caller of its own is told from the function it calls by the function's name alone.
  if (executing_reverse() || control.step_over_calls != STEP_OVER_UNDEBUGGABLE || control.step_range_end <= 1 ||
      !frame_id_p(control.step_stack_frame_id) || frame_id_eq(control.step_stack_frame_id, outer_frame_id) ||
      thread_count() != 1)
    return std::nullopt;
  for (target_ops *layer : target_stack_layers())
    if (layer->stratum() == thread_stratum) return std::nullopt;
  std::string_view found;
  CORE_ADDR start = 0, end = 0;
  if (!find_pc_partial_function(target, &found, &start, &end)) return std::nullopt;
  start += veskarch_deprecated_function_start_offset(arch);
  const std::string name(found);
  // The first instruction of a function with lines that no `skip` names, entered by no resolver or trampoline: there
  // the step would find that it stepped into a subroutine and would wait where its body starts.
  if (start != target || in_solib_dynsym_resolve_code(target) ||
      veskarch_in_solib_return_trampoline(arch, target, name.c_str()) || skip_language_trampoline(frame, target) != 0 ||
      veskarch_skip_trampoline_code(arch, frame, target) != 0)
    return std::nullopt;
  const symtab_and_line sal = find_pc_line(start, false);
  if (sal.line == 0 || function_name_is_marked_for_skip(name.c_str(), sal)) return std::nullopt;
  const CORE_ADDR body = step_into_function_start(arch, target, start, end);
  if (body <= target || body >= end) return std::nullopt;
  return body;
}

/// The start of the function that a step into it should stop at: past its prologue, at the start of a line.
void handle_step_into_function(veskarch *arch, execution_control_state &ecs) {
  fill_in_stop_func(arch, ecs);
  ecs.stop_func_start = step_into_function_start(arch, stop_pc(), ecs.stop_func_start, ecs.stop_func_end);

  if (ecs.stop_func_start == stop_pc()) {
    end_stepping_range(ecs);
    return;
  }
  symtab_and_line sr_sal;
  sr_sal.pc = ecs.stop_func_start;
  sr_sal.section = find_pc_overlay(ecs.stop_func_start);
  sr_sal.pspace = get_frame_program_space(get_current_frame());
  insert_step_resume_breakpoint_at_sal(arch, sr_sal, null_frame_id);
  // Stepping ends once the breakpoint is reached.
  ecs.event_thread->control.step_range_end = ecs.event_thread->control.step_range_start;
  keep_going(ecs);
}

/// The outermost inlined copy of a function at `pc`, or null.
const block *inlined_copy_at(CORE_ADDR pc) { return outermost_inlined_copy(block_for_pc(pc)); }

/// A thunk into which the compiler copied the function that it adjusts `this` for runs none of that function's own
/// code, so that a breakpoint there would never be reached: a step into the thunk stops in the copy, whose lines
/// are the function's (or, when that function is skipped, returns from the thunk), and when the thunk first runs code
/// of its own, the step goes on to the copy. Whether the step was decided here.
bool step_into_thunk_body(veskarch *arch, execution_control_state &ecs) {
  if (executing_reverse()) return false;
  if (const block *copy = inlined_copy_at(stop_pc())) {
    const symtab_and_line sal = find_pc_line(stop_pc(), false);
    const std::string name(symbol_print_name(*copy->function));
    if (sal.line == 0 || function_name_is_marked_for_skip(name.c_str(), sal)) {
      // Skipped, the thunk is stepped over: its function's own code, where a step into it would wait, never runs.
      insert_step_resume_breakpoint_at_caller(get_current_frame());
      keep_going(ecs);
      return true;
    }
    infrun_debug("stepped into a thunk that holds its function\n");
    while (inline_skipped_frames(ecs.ptid) > 0) step_into_inline_frame(ecs.ptid);
    end_stepping_range(ecs);
    return true;
  }
  const std::shared_ptr<const function_entries> entries = function_entries::at(arch, stop_pc());
  const std::optional<copy_reached> copy = entries != nullptr ? entries->copy_reached_from(stop_pc()) : std::nullopt;
  if (!copy) return false;
  insert_step_resume_breakpoint_at_pc(arch, copy->at, find_pc_overlay(copy->at));
  // Stepping ends once the breakpoint is reached.
  ecs.event_thread->control.step_range_end = ecs.event_thread->control.step_range_start;
  keep_going(ecs);
  return true;
}

/// A thunk with no line and no copy of its function is stepped through as code without lines, not awaited at its
/// function's start: the compiler may have folded the function into it (a `mov` of the result and a return), and
/// the function's own code then never runs. Where the thunk goes on into the function, the step follows it there;
/// where it returns, the step goes on in the caller to its next line. Whether the step was decided here.
bool step_through_unlined_thunk(frame_info *frame, execution_control_state &ecs) {
  if (executing_reverse() || ecs.stop_func_start == 0 || ecs.stop_func_end <= stop_pc()) return false;
  const symtab_and_line sal = find_pc_line(stop_pc(), false);
  if (sal.line != 0) return false;
  thread_control_state &control = ecs.event_thread->control;
  control.step_range_start = ecs.stop_func_start;
  control.step_range_end = ecs.stop_func_end;
  control.may_range_step = true;
  set_step_info(frame, sal);
  infrun_debug("stepping through a thunk that has no line\n");
  keep_going(ecs);
  return true;
}

/// Whether a step has gone into a thunk, or through a thunk into its function, without a call: a function that ends
/// in a virtual call jumps to the thunk, and a thunk that holds no copy of its function passes the call on in the same
/// way, so that the frame entered has for its caller the caller of the frame being stepped. The step has entered it
/// all the same, as it enters a function that it calls; so it has when it went on through the thunk's own code to the
/// copy of the function inside it. So has a step that came from its line to the first instruction of another
/// function, in a frame that is not the one it steps: the function's last act is a call that the compiler made a jump
/// (a tail call), and the function entered returns to the stepped function's caller.
bool entered_without_call(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || tp.control.step_range_end == 1 ||
      frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id))
    return false;
  const CORE_ADDR pc = stop_pc(), from = tp.prev_pc;
  if (pc_in_thread_step_range(from, tp) && skip_language_trampoline(frame, from) == pc) return true;
  if (pc == ecs.stop_func_start && pc_in_thread_step_range(from, tp) && get_frame_type(frame) == NORMAL_FRAME &&
      find_pc_function(pc) != nullptr && find_pc_function(pc) != run_state().step_start_function)
    return true;
  if (skip_language_trampoline(frame, pc) == 0) return false;
  if (pc == ecs.stop_func_start) return pc_in_thread_step_range(from, tp);
  const block *copy = inlined_copy_at(pc);
  if (copy == nullptr || from < ecs.stop_func_start || from >= ecs.stop_func_end) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  return entries != nullptr && entries->enters_copy_anew(*copy, from, pc);
}

bool stepped_into_call_made_jump(frame_info *frame, execution_control_state &ecs) {
  thread_info &tp = *ecs.event_thread;
  thread_control_state &control = tp.control;
  if (executing_reverse() || control.step_range_end == 1 || control.step_over_calls == STEP_OVER_NONE ||
      tp.current_symtab == nullptr || tp.current_line <= 0 || get_frame_type(frame) != NORMAL_FRAME ||
      !frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id))
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  const code_map *code = entries != nullptr ? entries->code() : nullptr;
  if (code == nullptr) return false;
  // The jump, or its delay slot, ran last, in the stepped line's code.
  const auto jump_here = [&](CORE_ADDR at) {
    const code_instruction *x = code->instruction_at(at);
    return x != nullptr && x->flow == code_flow::branch && !x->conditional && x->target == stop_pc() &&
           pc_in_thread_step_range(at, tp);
  };
  const CORE_ADDR from = tp.prev_pc;
  const CORE_ADDR jump = jump_here(from)                                            ? from
                         : from >= code->width() && jump_here(from - code->width()) ? from - code->width()
                                                                                    : 0;
  if (jump == 0) return false;
  const std::optional<call_made_jump> call = call_made_jump_on_line(*tp.current_symtab, tp.current_line, jump);
  if (!call || call->target != stop_pc()) return false;
  infrun_debug("stepped into a call of the function that the compiler made a jump\n");
  if (control.step_over_calls == STEP_OVER_ALL) {
    // The call returns where the function does: the step goes on there, the line stepped still the call's.
    insert_step_resume_breakpoint_at_pcs(get_frame_arch(frame), call->returns);
    keep_going(ecs);
    return true;
  }
  // A new call, though the compiler gave it the frame it jumped from: its frame is shown, as for a call. The jump
  // goes past the function's first instructions (the call's own set-up, done before it), so the call begins where
  // it lands: at a row's start the step ends there; inside one it steps the rest of that row.
  run_state().step_left_frame = true;
  const symtab_and_line row = find_pc_line(stop_pc(), false);
  if (row.line == 0 || row.pc == stop_pc()) {
    end_stepping_range(ecs);
    return true;
  }
  control.step_range_start = row.pc;
  control.step_range_end = row.end;
  control.may_range_step = true;
  keep_going(ecs);
  return true;
}

void handle_step_into_function_backward(veskarch *arch, execution_control_state &ecs) {
  fill_in_stop_func(arch, ecs);
  symtab *s = find_pc_symtab(stop_pc());
  if (s != nullptr && s->language != language_asm)
    ecs.stop_func_start = veskarch_skip_prologue(arch, ecs.stop_func_start);
  const symtab_and_line stop_line = find_pc_line(stop_pc(), false);
  if (stop_line.pc == stop_pc()) {
    end_stepping_range(ecs);
    return;
  }
  ecs.event_thread->control.step_range_start = stop_line.pc;
  ecs.event_thread->control.step_range_end = stop_line.end;
  keep_going(ecs);
}

} // namespace vesk
