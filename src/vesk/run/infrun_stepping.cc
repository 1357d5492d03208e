// Stop tests and stepping decisions: for an event that is the debugger's own, what the breakpoints at the stop ask
// for, and whether a stepping command is finished or the program goes on.

#include "libquarn/file_name.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/languages/language.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/infrun_engine.h"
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
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>

namespace vesk {

namespace {

bool in_solib_dynsym_resolve_code(CORE_ADDR pc) {
  const target_so_ops *ops = current_target_so_ops();
  return ops != nullptr && ops->in_dynsym_resolve_code(pc);
}

bool same_line(const symtab_and_line &sal, const thread_info &tp) {
  return sal.line == tp.current_line && sal.symtab == tp.current_symtab;
}

} // namespace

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

namespace {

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

/// The function body (the function's own, or an inlined copy) that the frame runs.
const block *frame_body(frame_info *frame) { return function_block_of(get_frame_block(frame, nullptr)); }

/// Whether one of `places`, the places of a breakpoint on `line` of `file`, is at `pc` in the function body `body`,
/// names the line itself and counts the way the thread goes on.
bool placed_among(const symtabs_and_lines &places, symtab &file, int line, CORE_ADDR pc, const block &body) {
  for (const symtab_and_line &sal : places)
    if (sal.pc == pc && sal.line == line && sal.symtab != nullptr &&
        (sal.symtab == &file || filename_cmp(sal.symtab->filename, file.filename) == 0) &&
        line_function_body_at(pc, &file, line) == &body && !current_thread_goes_other_way(pc, pc, sal.counts_when))
      return true;
  return false;
}

/// Whether a pass over `line` of `file` in the function body `body` begins at `pc` where the thread stands: a
/// breakpoint on the line has a place there that names the line itself, which counts the way the thread goes on.
bool line_placed_at(symtab &file, int line, CORE_ADDR pc, const block &body) {
  return placed_among(decode_line_places(file, line), file, line, pc, body);
}

/// The first line after the one that `tp` steps, in the body of the function of `frame` (an inlined copy's with
/// `in_copy`, otherwise the function's own), where a pass begins at `pc` as the line's breakpoint has it, before any
/// line placed elsewhere; none where no such line is there.
std::optional<symtab_and_line> later_line_placed_at(frame_info *frame, const thread_info &tp, CORE_ADDR pc,
                                                    bool in_copy = false) {
  const block *body = frame_body(frame);
  if (body == nullptr || block_inlined_p(body) != in_copy || tp.current_symtab == nullptr || tp.current_line <= 0)
    return std::nullopt;
  symtab &file = *tp.current_symtab;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> end = text ? function_definition_end(*text, tp.current_line) : std::nullopt;
  if (!end) return std::nullopt;
  for (int line = tp.current_line + 1; line <= *end; ++line) {
    // In a copy, only a statement that does work and runs on: the copy's brace or `return` is left with the copy. A
    // line that does no work (a brace, a declaration alone) runs nothing before it there.
    if (in_copy && !line_does_work(*text, line)) continue;
    const symtabs_and_lines places = decode_line_places(file, line);
    if (placed_among(places, file, line, pc, *body) && (!in_copy || runs_on_to_next_line(*text, line))) {
      symtab_and_line begun = find_pc_line(pc, false);
      begun.symtab = &file;
      begun.line = line;
      begun.pc = pc;
      return begun;
    }
    // A line placed elsewhere comes first.
    if (std::ranges::any_of(places, [&](const symtab_and_line &sal) { return sal.line == line; })) return std::nullopt;
  }
  return std::nullopt;
}

/// Whether control goes on from `pc`, or from its delay slot, out of the code of the innermost inlined copy there.
bool leaves_code_of_copy_at(CORE_ADDR pc) {
  const block *copy = function_block_of(block_for_pc(pc));
  if (copy == nullptr || !block_inlined_p(copy)) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(get_current_frame()), pc);
  if (entries == nullptr || entries->code() == nullptr) return false;
  const code_map &code = *entries->code();
  const std::vector<code_range> own = entries->copy_code(*copy);
  const code_instruction *x = code.instruction_at(pc);
  std::vector<code_place> next = code.places_after({pc, false});
  if (x != nullptr && x->delayed)
    for (const code_place slot : std::vector<code_place>(next))
      for (const code_place n : code.places_after(slot)) next.push_back(n);
  return std::ranges::any_of(next, [&](code_place n) { return !code_map::place_in(n, own, code.width()); });
}

/// Whether a step inside the row of the line it steps has come to where another line's pass begins, though the line
/// table goes on with the stepped line's row there: the transfer into a loop that a `for` line controls, which the
/// compiler gave the line before it. The line's breakpoint stops there and a stop there shows that line; the step
/// comes to the line there, as it does at the start of a row. `until` keeps to its own range. The place may also lie
/// in the code of an inlined copy that the stepped line calls, or of the copy stepped past its last line, where control
/// leaves the copy: the step comes to the function's line there, shown in the function's frame with the copy hidden.
/// With `leaving_copy`, outside the step's range in the copies that the line calls, only a later line of the function
/// whose breakpoint stops where they are left counts, for `until` too.
bool came_to_line_begun_in_row(frame_info *frame, const execution_control_state &ecs, bool leaving_copy = false) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  // `until` keeps to its own range, but from code of no line, where it too comes to the line begun there, and where
  // the copies that the line calls are left at a later line's place.
  if (executing_reverse() || control.step_range_end <= 1) return false;
  // Inside the row of an inlined copy's line, a later line of the copy whose breakpoint stops there (its own code
  // folded into the row's, as a count kept in a register over unrolled calls): the step comes to it, `until` too.
  if (!leaving_copy && get_frame_type(frame) == INLINE_FRAME &&
      frame_id_eq(get_frame_id(frame), control.step_frame_id) && find_pc_line(stop_pc(), false).pc != stop_pc())
    if (const std::optional<symtab_and_line> later = later_line_placed_at(frame, tp, stop_pc(), true)) {
      show_line_at_stop(ecs.ptid, line_named_at_stop{get_frame_function(frame), later->symtab, later->line, true});
      return true;
    }
  if (control.until_range_start != 0 && tp.current_line > 0 && !leaving_copy) return false;
  if (leaving_copy && !leaves_code_of_copy_at(stop_pc())) return false;
  // The function's own frame around the stop, where the stepped frame is that frame or a copy between.
  frame_info *stepped = frame;
  bool in_step = frame_id_eq(get_frame_id(stepped), control.step_frame_id);
  while (stepped != nullptr && get_frame_type(stepped) == INLINE_FRAME) {
    stepped = get_prev_frame(stepped);
    in_step = in_step || (stepped != nullptr && frame_id_eq(get_frame_id(stepped), control.step_frame_id));
  }
  if (stepped == nullptr || !in_step) return false;
  // Only where each copy around the stop is left there for good: a later line of a copy runs first.
  const auto leaves_copies = [&] {
    const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
    if (entries == nullptr) return false;
    for (frame_info *f = frame; f != stepped; f = get_prev_frame(f)) {
      const block *copy = frame_body(f);
      if (copy == nullptr || std::ranges::none_of(entries->copy_exits(*copy).exits,
                                                  [](const code_entry &e) { return e.once == stop_pc(); }))
        return false;
    }
    return true;
  };
  if (stepped != frame && !leaves_copies()) return false;
  // Leaving the copies, a later line of the function whose breakpoint stops where they are left (one without code of
  // its own after the call, such as a `break;`).
  const std::optional<symtab_and_line> begun = !leaving_copy      ? other_line_begun_at(stepped, tp, stop_pc())
                                               : stepped != frame ? later_line_placed_at(stepped, tp, stop_pc())
                                                                  : std::nullopt;
  if (!begun || current_thread_goes_other_way(stop_pc(), stop_pc(), begun->counts_when)) return false;
  if (stepped != frame) {
    // Only where a breakpoint on the line stops there too, inside the copy.
    symbol *function = get_frame_function(stepped);
    if (function == nullptr || begun->symtab == nullptr) return false;
    const block *body = line_function_body_at(stop_pc(), begun->symtab, begun->line);
    if (body == nullptr || body != function->ginfo.value.block ||
        !line_placed_at(*begun->symtab, begun->line, stop_pc(), *body))
      return false;
    clear_inline_frame_state(ecs.ptid);
    skip_inline_frames(ecs.ptid, {}, std::nullopt, std::nullopt, std::span<symbol *const>(&function, 1));
    show_line_at_stop(ecs.ptid, line_named_at_stop{function, begun->symtab, begun->line, true});
  }
  return true;
}

/// Whether a step of a line has come to the line's code of the next turn of a loop that the compiler unrolled around
/// an inlined call: each turn is a new pass over the line, as the loop's jump back is at the other levels. `until`
/// goes on past the loop.
bool stepped_into_later_turn(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.until_range_start != 0 ||
      !frame_id_eq(get_frame_id(get_current_frame()), control.step_frame_id))
    return false;
  const symtab_and_line sal = find_frame_sal(get_current_frame());
  return sal.symtab != nullptr && same_line(sal, tp) &&
         later_turn_of_line_at(frame, tp, run_state().step_start_pc, stop_pc());
}

/// Whether a step that left the frame it stepped (a return from a call that the line makes) has come back to the
/// caller in the middle of a row, where a pass over the row's line begins: the call returns to where the next turn
/// of a loop that the compiler unrolled around it begins its pass over the line, as the line's breakpoint stops
/// there. Control enters the line's code there, as at the start of a row.
bool returned_into_pass_of_line(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const CORE_ADDR pc = stop_pc();
  if (executing_reverse() || tp.control.until_range_start != 0 || sal.symtab == nullptr || sal.line == 0 ||
      sal.pc == pc || frame_id_eq(get_frame_id(frame), tp.control.step_frame_id) ||
      frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id) ||
      frame_find_by_id(tp.control.step_stack_frame_id) != nullptr)
    return false;
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (within == nullptr || entries == nullptr) return false;
  return std::ranges::any_of(entries->line_entries(*sal.symtab, sal.line, *within), [&](const code_entry &e) {
    return e.at == pc && e.once == pc && e.counts_when == transfer_way::either && e.continues_from == 0;
  });
}

/// Whether a step has come, inside its range, to where the next turn of a loop that the compiler unrolled begins,
/// where the step set out in the turn before: the line table may give both turns one row (the calls of a loop
/// around an inlined call laid out back to back), but each turn is a new pass, and the step stops where a breakpoint
/// on the line there does. Only a loop of the frame being stepped or of one of its callers ends the step: a `next`
/// over a line steps over the turns of a loop inside a call on it. `until` goes on past the loop.
bool came_to_next_turn(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || tp.control.until_range_start != 0) return false;
  const CORE_ADDR pc = stop_pc(), from = run_state().step_start_pc;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (from == 0 || entries == nullptr || !entries->begins_next_turn(from, pc)) return false;
  // The function that the loop's turn runs in: the innermost whose call does not begin here.
  const symbol *entered = function_entered_at(pc);
  frame_info *stepping = frame_find_by_id(tp.control.step_frame_id);
  const block *stepped = stepping != nullptr ? get_frame_block(stepping, nullptr) : nullptr;
  if (entered == nullptr || stepped == nullptr) return false;
  const block *within = entered->ginfo.value.block;
  if (!contained_in(stepped, within)) return false;
  // The stop shows that function at the line that calls what begins here, or at its own line.
  const symbol *called = nullptr;
  for (const block *b = block_for_pc(pc); b != nullptr && b != within; b = b->superblock)
    if (b->function != nullptr) called = b->function;
  symtab_and_line shown = find_pc_line(pc, false);
  if (called != nullptr) {
    shown.symtab = called->symtab;
    shown.line = called->line;
  }
  if (shown.symtab == nullptr || shown.line == 0) return false;
  return std::ranges::any_of(entries->line_entries(*shown.symtab, shown.line, *within),
                             [&](const code_entry &e) { return e.once == pc; });
}

bool returned_from_stepped_block(frame_info *frame, const execution_control_state &ecs);

/// Asks the entries of the stepped function `question` of the stop's pc in the body the frame runs in, where a step in
/// the frame it steps has come there (not in reverse, nor in `until`'s range, which goes on past a loop), or, with
/// `or_returned_to`, one that returned there from the inlined function it steps; false elsewhere, and where the
/// function has no entries.
bool stepped_frame_meets(frame_info *frame, const execution_control_state &ecs,
                         bool (function_entries::*question)(CORE_ADDR, const block &) const,
                         bool or_returned_to = false) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || tp.control.until_range_start != 0) return false;
  if (!frame_id_eq(get_frame_id(get_current_frame()), tp.control.step_frame_id) &&
      !(or_returned_to && frame == get_current_frame() && returned_from_stepped_block(frame, ecs)))
    return false;
  const CORE_ADDR pc = stop_pc();
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  return within != nullptr && entries != nullptr && ((*entries).*question)(pc, *within);
}

code_range step_ran_last(const execution_control_state &ecs);

/// Whether a step in the frame it steps has come to the head of a loop where a pass over the line there begins, as
/// the line's breakpoint stops there: a line that is all of its loop's code and that the source writes as the loop's
/// body begins anew at the loop's head each turn, wherever in its row the compiler put the head.
bool came_to_pass_at_loop_head(frame_info *frame, const execution_control_state &ecs) {
  if (!stepped_frame_meets(frame, ecs, &function_entries::pass_begins_at_loop_head)) return false;
  // Come into the loop from outside it, from a stop that showed the line at code that is not the line's own (an
  // inlined copy's entry, shown at its first line with code), the step has come to the pass that stop began.
  const thread_info &tp = *ecs.event_thread;
  const symtab_and_line start = find_pc_line(run_state().step_start_pc, false);
  const symtab_and_line row = find_pc_line(stop_pc(), false);
  if ((start.symtab == tp.current_symtab && start.line == tp.current_line) || row.symtab != tp.current_symtab ||
      row.line != tp.current_line)
    return true;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  const code_range ran = step_ran_last(ecs);
  return std::ranges::any_of(entries->code()->loops_headed_at(stop_pc()),
                             [&](const code_loop &loop) { return ranges_hold(loop.body, ran.start); });
}

/// Whether a step in the frame it steps, or one that has returned from the inlined function it steps into the frame
/// that holds it, has come to the head of a loop where a turn's pass over a line begins at a row that starts no
/// statement: the line runs anew there, as where its row starts one (the latch of a `for` whose body is the call).
bool came_to_turn_of_line(frame_info *frame, const execution_control_state &ecs) {
  return stepped_frame_meets(frame, ecs, &function_entries::turn_of_line_begins_at, true);
}

/// Whether the code at `pc` is a branch that always goes elsewhere and whose delay slot does nothing.
bool only_jumps_at(const code_map &code, CORE_ADDR pc) {
  const code_instruction *x = code.instruction_at(pc);
  if (x == nullptr || x->flow != code_flow::branch || x->conditional || !x->target) return false;
  if (!x->delayed || x->annulled) return true;
  const code_instruction *slot = code.instruction_at(pc + code.width());
  return slot != nullptr && slot->flow == code_flow::on && slot->writes == 0 && slot->reads == 0 &&
         !slot->sets_conditions;
}

/// Whether `pc` is where the function's body starts in the row of its opening line, which a stop there shows as the
/// line that `tp` steps: the statement whose set-up that row's code is.
bool shown_as_body_start(const function_entries &entries, CORE_ADDR pc, const thread_info &tp) {
  if (entries.body() == nullptr || pc != entries.body_start()) return false;
  const symtab_and_line &start = entries.body_start_line();
  return start.symtab == tp.current_symtab && start.line == tp.current_line;
}

/// Whether a step of a line in the frame it steps has come back to where a pass over that same line begins, where
/// the line's breakpoint stops (`line_entries`): control comes into the line anew from other code, a turn of the loop
/// around it whose other lines kept no code at the level (a `for` line whose count the compiler unrolled, a dispatch
/// between two handlers of one line), and the line runs again, as in unoptimised code. A place that counts only on one
/// way of its branch counts where the thread goes that way; one that counts only where control did not pass another
/// stop since is left to the other rules, and so are the lines of an inlined function's frame, whose passes its
/// caller's loop around the call tells apart (a stop at a copy's start, in code of no line before the line's row, has
/// begun the pass already).
bool came_to_new_pass_of_line(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.until_range_start != 0 || control.step_range_end <= 1 ||
      tp.current_symtab == nullptr || tp.current_line <= 0 || get_frame_type(get_current_frame()) == INLINE_FRAME ||
      !frame_id_eq(get_frame_id(get_current_frame()), control.step_frame_id))
    return false;
  const CORE_ADDR pc = stop_pc();
  const block *within = frame_body(frame);
  if (within == nullptr) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || entries->code() == nullptr) return false;
  // Come straight from the line's own rows, the step goes on with the pass it is in: a return path that joins the
  // line's code where its breakpoint stops for both ways.
  const code_range ran = step_ran_last(ecs);
  const unsigned width = entries->code()->width();
  for (CORE_ADDR a = ran.start; a < ran.end && a - ran.start < 64 * width; a += width)
    if (const symtab_and_line row = find_pc_line(a, false);
        row.symtab == tp.current_symtab && row.line == tp.current_line)
      return false;
  // Round a loop of the line's own work (a recursive call inlined into it and made a loop), the pass goes on. A jump
  // that does nothing else (a `break;` taken back to the loop's head, given the line before it) runs none of the
  // line's work.
  if (entries->turns_within_line(*tp.current_symtab, tp.current_line, ran, pc, *within) ||
      only_jumps_at(*entries->code(), pc))
    return false;
  const std::vector<code_entry> line_entries = entries->line_entries(*tp.current_symtab, tp.current_line, *within);
  // Set out from a part of the line that the compiler put before its entries (a value computed ahead of another
  // line's test), or from code of no line that a stop shows as the line (a function's body start before the line's
  // first row), with no loop around both, the step is in the pass begun there.
  const CORE_ADDR start = run_state().step_start_pc;
  if (const symtab_and_line from_row = find_pc_line(start, false);
      start != 0 && start != pc &&
      (from_row.line == 0 || (from_row.symtab == tp.current_symtab && from_row.line == tp.current_line) ||
       shown_as_body_start(*entries, start, tp)) &&
      std::ranges::none_of(line_entries, [&](const code_entry &e) { return e.at == start || e.once == start; }) &&
      std::ranges::none_of(entries->code()->loops_at(pc),
                           [&](const code_loop *l) { return ranges_hold(l->body, start); }))
    return false;
  if (std::ranges::none_of(line_entries, [&](const code_entry &e) {
        return e.once == pc && e.continues_from == 0 && !current_thread_goes_other_way(pc, pc, e.counts_when);
      }))
    return false;
  // Set out from a place of the line's breakpoint outside the line's code, where control leaves another statement's
  // code for the line's (a tail that the compiler merged from several statements, placed where each pass of the line
  // comes to it), the step is in the pass begun there.
  if (start != 0 && start != pc) {
    const std::vector<code_range> own = entries->line_code(*tp.current_symtab, tp.current_line, *within);
    if (!ranges_hold(own, start) &&
        std::ranges::none_of(line_entries, [&](const code_entry &e) { return e.at == start || e.once == start; }) &&
        std::ranges::any_of(decode_line_places(*tp.current_symtab, tp.current_line),
                            [&](const symtab_and_line &sal) { return sal.pc == start && sal.line == tp.current_line; }))
      return false;
  }
  return true;
}

/// Whether the row of `sal` that starts at the stop, a `break` of another case, is the tail that the compiler merged
/// from the `break`s of several cases, which the step of the case's own `break` runs on into: the step set out from
/// that `break`'s place outside its code, where its case's code is left for the tail, and no pass over the row's line
/// begins at the stop (that line's breakpoint stops where its own case's code is left). The step goes on through
/// the tail, as the case's own `break` at the other levels.
bool steps_into_merged_tail(frame_info *frame, const symtab_and_line &sal, const thread_info &tp) {
  const CORE_ADDR start = run_state().step_start_pc, pc = stop_pc();
  if (executing_reverse() || sal.symtab == nullptr || tp.current_symtab == nullptr || tp.current_line <= 0 ||
      start == 0 || start == pc || sal.line == tp.current_line ||
      (sal.symtab != tp.current_symtab && filename_cmp(sal.symtab->filename, tp.current_symtab->filename) != 0))
    return false;
  const block *within = frame_body(frame);
  const std::optional<std::string> text = source_file_text(*sal.symtab);
  if (within == nullptr || !text || unconditional_jump_on_line(*text, sal.line) != "break" ||
      unconditional_jump_on_line(*text, tp.current_line) != "break")
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || ranges_hold(entries->line_code(*tp.current_symtab, tp.current_line, *within), start))
    return false;
  const auto placed = [&](int line, CORE_ADDR at) {
    return std::ranges::any_of(decode_line_places(*sal.symtab, line),
                               [&](const symtab_and_line &place) { return place.pc == at && place.line == line; });
  };
  return placed(tp.current_line, start) && !placed(sal.line, pc);
}

/// Whether a step in the frame it steps has come, inside a row of another line than the one it steps, to where a
/// pass over that row's line begins, where the line's breakpoint stops: the row begins in code that control comes to
/// only on another way (a slow path laid out before the label that a dispatch jumps to), and the line runs here anew.
bool came_to_line_inside_row(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.until_range_start != 0 || sal.symtab == nullptr || sal.line <= 0 ||
      sal.pc == stop_pc() || same_line(sal, tp) ||
      !frame_id_eq(get_frame_id(get_current_frame()), control.step_frame_id))
    return false;
  const CORE_ADDR pc = stop_pc();
  const block *within = frame_body(frame);
  if (within == nullptr || function_block_of(block_for_pc(pc)) != within) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || entries->code() == nullptr) return false;
  return std::ranges::any_of(entries->line_entries(*sal.symtab, sal.line, *within), [&](const code_entry &e) {
    return e.once == pc && e.at == pc && e.continues_from == 0 && !current_thread_goes_other_way(pc, pc, e.counts_when);
  });
}

/// The closing brace of the inlined copy that a step in the frame it steps has come to, where the compiler gave the
/// brace no code of its own: where the copy is left for good on a way out, as the brace's breakpoint stops there (the
/// brace's code merged into the row of the line being stepped, a clamp's last test), and no statement of another
/// line starts. The line runs there, as the other levels show.
std::optional<line_named_at_stop> came_to_merged_brace(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.step_range_end <= 1 || control.step_over_calls == STEP_OVER_NONE ||
      tp.current_symtab == nullptr || get_frame_type(frame) != INLINE_FRAME ||
      !frame_id_eq(get_frame_id(frame), control.step_frame_id))
    return std::nullopt;
  const CORE_ADDR pc = stop_pc();
  // A statement of another line that starts there is that line's stop.
  if (const symtab_and_line row = find_pc_line(pc, false);
      row.pc == pc && row.is_stmt && row.line != 0 && !same_line(row, tp))
    return std::nullopt;
  const block *copy = frame_body(frame);
  if (copy == nullptr || function_block_of(block_for_pc(pc)) != copy) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  const std::optional<brace_on_way_out> brace = entries ? entries->brace_on_way_out_at(*copy, pc) : std::nullopt;
  if (!brace || (brace->file == tp.current_symtab && brace->line == tp.current_line) ||
      std::ranges::all_of(brace->counts_when,
                          [&](transfer_way way) { return current_thread_goes_other_way(pc, pc, way); }))
    return std::nullopt;
  return line_named_at_stop{copy->function, brace->file, brace->line};
}

/// Ends the step where the next turn of an unrolled loop begins: the turn's calls begin here, and the stop is before
/// them, in the function whose loop it is.
void stop_at_next_turn(execution_control_state &ecs) {
  infrun_debug("came to the next turn of an unrolled loop\n");
  clear_inline_frame_state(ecs.ptid);
  reinit_frame_cache();
  skip_inline_frames(ecs.ptid);
  end_stepping_range(ecs);
}

/// Whether the row of `sal` that starts at the stop goes on with a pass over its line that began before in this turn,
/// where the compiler scheduled the line's code in parts around other lines' code: the step has not come to the line
/// anew, and a stop there would show it twice in one turn.
bool continues_pass_of_line(frame_info *frame, const symtab_and_line &sal) {
  if (executing_reverse() || sal.symtab == nullptr) return false;
  const block *within = frame_body(frame);
  if (within == nullptr) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  // A loop's line whose part ahead of the turn's statements the step went through shows the turn at its test.
  return entries != nullptr && entries->continues_line_at(*sal.symtab, sal.line, stop_pc(), *within) &&
         !entries->shows_loop_turn_at_test(*sal.symtab, sal.line, stop_pc(), *within);
}

/// Whether the row of `sal` that starts at the stop, in the frame being stepped, is work of a loop's `while` or `for`
/// line that the compiler scheduled ahead of the turn's other statements, before the line's test: the step shows the
/// line once a turn, at its test (`runs_ahead_of_loop_test`), and goes on here still stepping its own line.
bool runs_ahead_of_loop_test(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || sal.symtab == nullptr || sal.pc != stop_pc() ||
      !frame_id_eq(get_frame_id(frame), tp.control.step_frame_id))
    return false;
  const block *within = frame_body(frame);
  if (within == nullptr) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  return entries != nullptr && entries->runs_ahead_of_loop_test(*sal.symtab, sal.line, stop_pc(), *within);
}

/// Whether the row of `sal` that starts at the stop, in the frame being stepped, on a line written after the one that
/// the step steps, is work of that later line that the compiler hoisted above the code of a line between the two (a
/// value truncated for a store, computed before the test that guards the store): no pass over the later line begins
/// there, as its breakpoint has it, and the row runs straight on into a statement of the line between, whose pass
/// begins there. Unoptimised code runs the line between first; the step comes to it, and to the later line where its
/// pass begins.
bool hoisted_above_earlier_line(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || sal.symtab == nullptr || sal.symtab != tp.current_symtab || sal.pc != stop_pc() ||
      sal.line <= tp.current_line || !frame_id_eq(get_frame_id(frame), tp.control.step_frame_id))
    return false;
  const block *within = frame_body(frame);
  if (within == nullptr || function_block_of(block_for_pc(stop_pc())) != within) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (entries == nullptr || entries->code() == nullptr ||
      entries->begins_line_at(*sal.symtab, sal.line, stop_pc(), *within) || !entries->code()->straight(sal.pc, sal.end))
    return false;
  const symtab_and_line between = find_pc_line(sal.end, false);
  return between.pc == sal.end && between.is_stmt && between.symtab == sal.symtab && between.line > tp.current_line &&
         between.line < sal.line && function_block_of(block_for_pc(sal.end)) == within &&
         entries->begins_line_at(*between.symtab, between.line, sal.end, *within);
}

/// What the step ran last: the range it stepped, or, stopped by a breakpoint of its own, the instruction it resumed
/// from.
code_range step_ran_last(const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const stepped_from from = ecs.came_from.value_or(stepped_from{tp.prev_pc, tp.prev_pc + 1});
  return code_range{from.low, from.high};
}

/// Whether the row of `sal` that starts at the stop, in the frame being stepped, on a line written before the one
/// that the step steps, is work of the inlined call of that line that the step ran last: the compiler laid the
/// caller's code out between the call's ranges, and it computes a value that the call's code goes on with (its
/// argument, loaded under the line of a loop's test that reads the same element). The step goes through it with the
/// call, as at the other levels, where that line ran before the call; a loop's test laid out there, whose values the
/// call does not use, is the line run anew.
bool works_for_stepped_call(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.step_range_end <= 1 || sal.symtab == nullptr || sal.symtab != tp.current_symtab ||
      sal.line <= 0 || sal.line >= tp.current_line || !frame_id_eq(get_frame_id(frame), control.step_frame_id))
    return false;
  const block *within = frame_body(frame);
  if (within == nullptr || function_block_of(block_for_pc(stop_pc())) != within) return false;
  // The copy called in the frame's body whose code the step ran last.
  const code_range ran = step_ran_last(ecs);
  const block *copy = outermost_inlined_copy(block_for_pc(ran.start), within);
  if (copy == nullptr || !contained_in(block_for_pc(ran.end - 1), copy)) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  return entries != nullptr && entries->feeds_copy_at(*copy, stop_pc());
}

/// Whether the stop is at the start of a statement of the frame's own body, on a line after `after`, where a pass
/// over its line begins.
bool begins_later_line_of_frame(frame_info *frame, int after) {
  if (executing_reverse()) return false;
  const symtab_and_line sal = find_pc_line(stop_pc(), false);
  const block *within = frame_body(frame);
  if (sal.symtab == nullptr || sal.line <= after || sal.pc != stop_pc() || !sal.is_stmt || within == nullptr)
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  return entries != nullptr && entries->begins_line_at(*sal.symtab, sal.line, stop_pc(), *within);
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

/// The block of the inlined function that the step goes through or finishes: the one a finish steps out of, or the
/// one of the frame being stepped; null when the step is in no inlined function. A frame's id holds where its copy's
/// code is entered and how deep it is inlined, which tells it from a copy entered at the same address, the copy it is
/// the first code of or one that is its own first code.
const block *stepped_inline_block(const thread_control_state &control) {
  return inlined_copy_of_frame(frame_id_p(control.finish_inline_frame) ? control.finish_inline_frame
                                                                       : control.step_frame_id);
}

/// Whether the caller's code where the step stopped, outside the inlined block `b`, belongs to the block's run, as
/// the entries of the function's code tell. A stop in the delay slot of the transfer that the step ran last is on
/// the way to where the transfer goes: the slot runs as part of it. Where the step has just entered another copy
/// anew, at the place where a call of it begins to run (its breakpoint's), the block has returned: what follows is
/// that call's, even where the compiler put some of the block's code inside it. Code of another copy that the
/// compiler put among the block's, before that copy's call begins, is no such place. Steps, `finish`, and `until`
/// and `advance` to a place, go on where the other copy's code runs straight on into the rest of the block's call
/// (`runs_on_with_rest_of_call`), to the block's later lines: the step ends where the block's code is done.
bool runs_on_into_block(veskarch *arch, const execution_control_state &ecs, const block &b) {
  const std::shared_ptr<const function_entries> entries = function_entries::at(arch, stop_pc());
  if (entries == nullptr) return false;
  const CORE_ADDR pc = stop_pc();
  const code_range ran = step_ran_last(ecs);
  if (!entries->runs_on_with_rest_of_call(b, ran, pc))
    for (const block *other : blocks_inside_function(block_for_pc(pc)))
      if (block_inlined_at(other, pc) && !contained_in(&b, other) && entries->enters_copy_anew(*other, ran, pc) &&
          std::ranges::any_of(entries->copy_entries(*other), [&](const code_entry &e) { return e.once == pc; }))
        return false;
  return entries->continues_copy_at(b, entries->transfer_run_into_slot(pc, ran).value_or(pc));
}

/// The inlined block being stepped, when the step is in the frame that holds it and has left the block's call, as
/// the entries of the function's code tell: for good, or into code of the caller that the compiler put among the
/// block's; null otherwise.
const block *stepped_block_left(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const block *stepped = stepped_inline_block(tp.control);
  if (stepped == nullptr || !frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id)) return nullptr;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  const bool stays = entries != nullptr && entries->stays_in_copy(*stepped, step_ran_last(ecs), stop_pc());
  return stays ? nullptr : stepped;
}

/// Whether the step has left the inlined block it steps for its caller's code after the block's return. A line's
/// range can reach past the block: a row of the caller that starts no statement belongs to the line before it.
bool returned_from_stepped_block(frame_info *frame, const execution_control_state &ecs) {
  if (executing_reverse()) return false;
  const block *stepped = stepped_block_left(frame, ecs);
  return stepped != nullptr && !runs_on_into_block(get_frame_arch(frame), ecs, *stepped);
}

/// Code of the caller between ranges of the inlined block being stepped, that runs on into the block, belongs to the
/// step: the step goes on through it, still stepping the line where it started, one instruction at a time. Where a
/// statement of the caller after the call's line begins there (the compiler laid the block's code out around the
/// next lines' first code), a step or `next` comes to that line and ends; the block's later code is the rest of its
/// call, which the steps from there go through (`run_through_rest_of_call`). A finish runs until the block's code is
/// done.
bool step_through_gap_of_stepped_block(frame_info *frame, execution_control_state &ecs) {
  thread_control_state &control = ecs.event_thread->control;
  // A finish's range is empty: it steps until it is out of the function.
  const bool finishing = frame_id_p(control.finish_inline_frame);
  const bool by_instructions = control.step_range_end <= control.step_range_start + 1 && !finishing;
  if (by_instructions || control.step_over_calls == STEP_OVER_NONE) return false;
  const block *stepped = stepped_block_left(frame, ecs);
  if (stepped == nullptr || !runs_on_into_block(get_frame_arch(frame), ecs, *stepped)) return false;
  if (!finishing && stepped->function != nullptr && stepped->function->line != 0 &&
      begins_later_line_of_frame(frame, stepped->function->line))
    return false;
  infrun_debug("stepping through caller's code inside the inlined function\n");
  control.may_range_step = false;
  keep_going(ecs);
  return true;
}

/// Whether the step, from its caller's code, has come back into the code of the inlined function of `frame` where
/// that function's call goes on (the compiler laid the caller's next statements out between the function's ranges,
/// and the step stopped there): no new call of it, whose start the step showed before. The step goes through the
/// rest of the call as through a function stepped over.
/// True when it has, and the step goes on through the function's code there, still stepping its line.
bool run_through_rest_of_call(frame_info *frame, execution_control_state &ecs) {
  const block *copy = inlined_copy_of_frame(get_frame_id(frame));
  if (copy == nullptr || executing_reverse()) return false;
  // Back in the call that the step set out from, through the caller's code of no line (to the tail that the compiler
  // merged from its copies): the step goes on in that call, whose lines it shows.
  if (frames_of_one_inlined_call(run_state().step_set_out_frame, get_frame_id(frame))) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (entries == nullptr || entries->code() == nullptr) return false;
  const code_range ran = step_ran_last(ecs);
  const std::vector<code_range> code = entries->copy_code(*copy);
  const auto here = std::ranges::find_if(code, [](const code_range &r) { return r.contains(stop_pc()); });
  if (here == code.end() || ranges_hold(code, ran.start) || entries->enters_copy_at(*copy, stop_pc()) ||
      entries->enters_copy_anew(*copy, ran, stop_pc()))
    return false;
  // Where the function's breakpoint stops, past set-up of no line that the step went through, a call begins.
  if (std::ranges::any_of(entries->copy_entries(*copy), [](const code_entry &e) { return e.once == stop_pc(); }))
    return false;
  infrun_debug("stepping through the rest of an inlined call\n");
  thread_control_state &control = ecs.event_thread->control;
  control.step_range_start = stop_pc();
  control.step_range_end = here->end;
  control.may_range_step = true;
  keep_going(ecs);
  return true;
}

/// Whether a pass over the line of `row` begins at the stop, where the line's breakpoint stops (`line_entries`): the
/// compiler unrolled a loop around the call, whose next turn begins where the call's line ends.
bool begins_pass_of_line(frame_info *frame, const symtab_and_line &row) {
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (within == nullptr || entries == nullptr || entries->code() == nullptr || row.symtab == nullptr) return false;
  return std::ranges::any_of(entries->line_entries(*row.symtab, row.line, *within),
                             [](const code_entry &e) { return e.once == stop_pc(); });
}

/// A step or finish out of an inlined function ends where the function's code has returned to its caller's: the
/// first instruction after it, whatever row of the caller's line that is. True when it ended here.
bool stop_after_stepped_block(frame_info *frame, execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  const block *left = executing_reverse() || control.step_range_end == 1 ? nullptr : stepped_block_left(frame, ecs);
  if (left == nullptr) return false;
  // A finish steps in the caller's frame; a step, in the inlined function's, which the caller's code lies outside.
  if (!frame_id_p(control.finish_inline_frame) && frame_id_eq(get_frame_id(frame), control.step_frame_id)) return false;
  // The code there may be the next call's, taken out of the loop of the caller's that the call begins in: it is the
  // caller's work on the way, and the step goes through it.
  if (const block *next = inlined_copy_at(stop_pc()))
    if (const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc()))
      if (entries->hoisted_out_of_loop(*next, stop_pc())) {
        infrun_debug("stepping through an inlined call's code taken out of the loop it begins in\n");
        ecs.event_thread->control.may_range_step = false;
        keep_going(ecs);
        return true;
      }
  // A call made at the caller's closing brace (a destructor run as the function ends) returns into that line, which
  // the step was in before it went into the call: unoptimised code comes back inside the brace's row and shows it no
  // more. So does a step that came into the inlined function on its way back from a call that the function made: it
  // returns into the middle of the call's line, unless a new pass over that line begins there (the next turn of a
  // loop around the call that the compiler unrolled). The step goes on with the rest of that line in the caller's
  // frame, still on its way back: a later pass over the line begun there is a new one.
  if (!frame_id_p(control.finish_inline_frame) && control.step_over_calls != STEP_OVER_NONE)
    if (const symtab_and_line row = find_pc_line(stop_pc(), false);
        row.symtab != nullptr && row.line > 0 && row.end > stop_pc())
      if (const std::shared_ptr<const function_entries> entries =
              function_entries::at(get_frame_arch(frame), stop_pc())) {
        const bool at_brace = entries->returns_into_callers_brace(*left, row);
        if (at_brace || (frame_id_eq(run_state().step_returned_into, control.step_frame_id) &&
                         entries->returns_into_call_line(*left, row) && !begins_pass_of_line(frame, row))) {
          infrun_debug("stepped out of inlined function into the rest of the line that called it\n");
          thread_control_state &stepping = ecs.event_thread->control;
          stepping.step_range_start = stop_pc();
          stepping.step_range_end = row.end;
          stepping.until_range_start = 0;
          stepping.may_range_step = true;
          if (at_brace) run_state().step_start_pc = stop_pc();
          set_step_info(frame, row);
          run_state().step_returned_into = get_frame_id(frame);
          keep_going(ecs);
          return true;
        }
      }
  infrun_debug("stepped out of inlined function\n");
  // A finish stops in the middle of the call's line while the caller still has that line's work to do (the result
  // to store), whatever row of another line the compiler began there.
  if (frame_id_p(control.finish_inline_frame))
    if (const block *copy = stepped_block_left(frame, ecs))
      if (const std::shared_ptr<const function_entries> entries =
              function_entries::at(get_frame_arch(frame), stop_pc());
          entries != nullptr && entries->call_line_goes_on_at(*copy, stop_pc()))
        if (const symbol *caller = get_frame_function(get_current_frame()); caller != nullptr) {
          const symtab_and_line here = find_pc_line(stop_pc(), false);
          if (here.symtab != copy->function->symtab || here.line != copy->function->line)
            show_line_at_stop(ecs.ptid, line_named_at_stop{caller, copy->function->symtab, copy->function->line});
        }
  // The step has returned to the copy's caller: code of the caller's next call that the compiler began early, inside
  // the copy left, is no entry into that call, which the stop shows about to begin. Code that the copy shares with
  // another copy of its function, where its call runs on, is the function's still.
  const block *caller = left->superblock;
  while (caller != nullptr && caller->function == nullptr) caller = caller->superblock;
  // Only for the copy that the command stepped or finished: not for one whose code the step went through on the way.
  const bool left_set_out =
      frame_id_p(control.finish_inline_frame) || inlined_copy_of_frame(run_state().step_set_out_frame) == left;
  if (caller != nullptr && left_set_out && copy_of_same_function_at(stop_pc(), left) == nullptr)
    return_to_caller_of_copy(ecs.ptid, *caller);
  end_stepping_range(ecs);
  return true;
}

/// Whether the outermost copy hidden at the stop begins one of its calls there, where its function's breakpoint
/// stops: not code of a call already made that the compiler sank after its caller's later work.
bool hidden_copy_call_begins_here(const execution_control_state &ecs) {
  if (inline_skipped_frames(ecs.ptid) == 0 || !inline_skipped_frame_entered(ecs.ptid)) return false;
  const copies_at_stop at = inlined_copies_at_stop(ecs.ptid);
  if (at.hidden == 0) return false;
  const block &copy = *at.copies[at.hidden - 1];
  const std::shared_ptr<const function_entries> entries =
      function_entries::at(get_frame_arch(get_current_frame()), stop_pc());
  return entries != nullptr &&
         std::ranges::any_of(entries->copy_entries(copy), [](const code_entry &e) { return e.once == stop_pc(); });
}

/// Whether a step that left the frame it stepped has returned into its caller where the caller begins a call of the
/// inlined copy hidden at the stop, in code of no line: the next line's pass begins there, as a return to the first
/// instruction of a line. The step ends there, in the caller, with the copy yet to be entered; where the copy is
/// called from the line of the call just returned from, `step` enters it and `next` goes on over it. True when the
/// step was decided.
bool returned_to_call_of_copy(frame_info *frame, execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  if (executing_reverse() || control.until_range_start != 0 ||
      frame_id_eq(get_frame_id(frame), control.step_frame_id) ||
      frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id) ||
      frame_find_by_id(control.step_stack_frame_id) != nullptr)
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  const std::optional<symtab_and_line> returned = entries ? entries->line_returned_to(stop_pc()) : std::nullopt;
  if (!returned) return false;
  const symtab_and_line call = find_frame_sal(frame);
  const bool same =
      call.symtab != nullptr && call.line == returned->line &&
      (call.symtab == returned->symtab || filename_cmp(call.symtab->filename, returned->symtab->filename) == 0);
  if (same && control.step_over_calls == STEP_OVER_ALL) return false;
  infrun_debug("returned to where the caller begins a call of an inlined function\n");
  if (same) step_into_inline_function(ecs.ptid);
  end_stepping_range(ecs);
  return true;
}

/// Whether a step that left the inlined copy it stepped, for its caller's code in the same stack frame, has come to
/// where the caller begins a call of another inlined copy hidden at the stop, in code of no line: the pass of that
/// call's line begins there, as where a step out of a copy comes to the first instruction of a line. The step ends
/// there, in the caller, with the copy yet to be entered. Where that copy is called from the line that called the
/// copy left (the line's next call), the step is in the middle of the line: `step` enters the copy there, and `next`
/// goes on over it. True when the step was decided.
bool left_copy_for_call_of_copy(frame_info *frame, execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  if (executing_reverse() || control.until_range_start != 0 ||
      frame_id_eq(get_frame_id(frame), control.step_frame_id) ||
      !frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id) ||
      frame_find_by_id(control.step_frame_id) != nullptr)
    return false;
  // The copy left, as the frame's function called it.
  const block *left = inlined_copy_of_frame(control.step_frame_id);
  const block *body = frame_body(frame);
  while (left != nullptr && block_inlined_p(left) && function_block_of(left->superblock) != body)
    left = function_block_of(left->superblock);
  if (left == nullptr || !block_inlined_p(left) || left->function == nullptr || !contained_in(left, body)) return false;
  const symtab_and_line call = find_frame_sal(frame);
  if (call.symtab == nullptr || call.line == 0) return false;
  const symtab *left_file = left->function->symtab;
  const bool same = call.line == left->function->line && left_file != nullptr &&
                    (call.symtab == left_file || filename_cmp(call.symtab->filename, left_file->filename) == 0);
  if (same && control.step_over_calls == STEP_OVER_ALL) return false;
  infrun_debug("left an inlined function for where its caller begins a call of another\n");
  if (same) step_into_inline_function(ecs.ptid);
  end_stepping_range(ecs);
  return true;
}

/// Whether a step that left the frame it stepped, returning from a call that the caller's line makes, has come back
/// to the start of a row of an inlined copy hidden at the stop whose call does not begin there: code of a call of the
/// copy made before (its last work, which the compiler laid out after the line's later call). The return is in the
/// middle of the caller's line, as in unoptimised code, and the step goes on with that line.
bool returned_into_copy_made_before(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || inline_skipped_frames(ecs.ptid) == 0 ||
      frame_id_eq(get_frame_id(frame), tp.control.step_frame_id) ||
      frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id) ||
      frame_find_by_id(tp.control.step_stack_frame_id) != nullptr)
    return false;
  const block *copy = function_block_of(block_for_pc(stop_pc()));
  return copy != nullptr && block_inlined_p(copy) && copy != frame_body(frame) && !hidden_copy_call_begins_here(ecs);
}

/// Whether a finish out of an inlined function has come, past the function's code, to where its caller begins a call
/// of the next copy that it calls: the stop hides that copy, entered there, and shows the caller's frame. The finish
/// is done there even where the line table gives that first instruction no line.
bool finish_returned_to_next_call(frame_info *frame, const execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  if (!frame_id_p(control.finish_inline_frame) || !frame_id_eq(get_frame_id(frame), control.step_frame_id) ||
      !hidden_copy_call_begins_here(ecs))
    return false;
  return returned_from_stepped_block(frame, ecs);
}

/// Coming back into the inlined block being stepped, from code of its caller between its ranges, is no entry into
/// it: its frame, hidden at the stop as at the start of a call, is shown again. True when it was.
bool show_stepped_block_again(execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  const int hidden = inline_skipped_frames(ecs.ptid);
  const block *stepped = stepped_inline_block(control);
  if (hidden == 0 || stepped == nullptr || control.step_range_end == 1 ||
      !frame_id_eq(get_stack_frame_id(get_current_frame()), control.step_stack_frame_id))
    return false;
  // Where the step has come to a new call of the block (the compiler made one copy of several calls), its frame
  // stays hidden, as at the start of any call.
  if (const std::shared_ptr<const function_entries> entries =
          function_entries::at(get_frame_arch(get_current_frame()), stop_pc());
      entries != nullptr && entries->begins_next_call(*stepped, step_ran_last(ecs), stop_pc()))
    return false;
  // Another copy's frames stay hidden, as at any stop at its start.
  return show_hidden_copy(ecs.ptid, *stepped);
}

/// Keeps the shown inlined copy in which the step has just begun a new call, as the entries of the function's code
/// tell, so that the stop shows the call's frame line: the compiler may have made one copy of several calls (a loop
/// around the call that it unrolled, or whose way back lies in the copy's code), whose frames then have one id.
void note_new_inlined_call(const execution_control_state &ecs) {
  if (executing_reverse()) return;
  // A call entered at a hidden copy shows its frame once a step goes into it: the hidden copies count too, where
  // the step goes on into the call begun at the stop.
  const copies_at_stop at = inlined_copies_at_stop(ecs.ptid);
  if (at.copies.empty()) return;
  const std::shared_ptr<const function_entries> entries =
      function_entries::at(get_frame_arch(get_current_frame()), stop_pc());
  if (entries == nullptr) return;
  const code_range ran = step_ran_last(ecs);
  for (const block *b : at.copies)
    if (entries->begins_next_call(*b, ran, stop_pc())) {
      run_state().step_entered_call = b;
      return;
    }
}

/// Whether the hidden inlined call that the step has come to begins straight from another call of the same copy,
/// whose code the step ran last, with the caller's loop around the call all in the copy's code: the caller's line
/// that makes the call runs anew, a turn of that loop, as it does where the loop's way back is the caller's own code.
/// Where the caller's own code runs between the calls, the step stops there.
bool entered_from_another_call(const execution_control_state &ecs) {
  if (executing_reverse()) return false;
  const copies_at_stop at = inlined_copies_at_stop(ecs.ptid);
  if (at.hidden_copies().empty()) return false;
  // The outermost of the hidden copies, the call about to be entered.
  const block &entered = *at.hidden_copies().back();
  const std::shared_ptr<const function_entries> entries =
      function_entries::at(get_frame_arch(get_current_frame()), stop_pc());
  const code_range ran = step_ran_last(ecs);
  return entries != nullptr && entries->begins_next_call(entered, ran, stop_pc()) &&
         entries->loop_around_call_in_copy(entered, ran.start, stop_pc());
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

/// Where the step in the frame it steps has come to an inlined copy hidden at the stop: `step` enters a copy that the
/// stepped line calls and ends there, and so does `next` at another line's call; `next` goes on over a call of the
/// stepped line. False where the stop is in another frame.
bool stepped_into_inlined_function(execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (!frame_id_eq(get_frame_id(get_current_frame()), control.step_frame_id) || inline_skipped_frames(ecs.ptid) == 0)
    return false;
  infrun_debug("stepped into inlined function\n");
  const symtab_and_line call_sal = find_frame_sal(get_current_frame());
  // Code merged from several calls has no call line: it is called from the line being stepped.
  const symbol *entered = inline_skipped_symbol(ecs.ptid);
  const bool called_here = same_line(call_sal, tp) || (entered != nullptr && entered->line == 0);
  if (control.step_over_calls != STEP_OVER_ALL) {
    if (called_here) step_into_inline_function(ecs.ptid);
    end_stepping_range(ecs);
    return true;
  }
  if (called_here && !entered_from_another_call(ecs))
    keep_going(ecs);
  else
    end_stepping_range(ecs);
  return true;
}

/// Whether `step`, inside the stepped line's range in the frame it steps, has come to where a call of an inlined copy
/// that the line makes begins, the line's own transfer into it (the set-up of a frameless function's first statement
/// runs on there): the step enters the copy there, as it does from the line's breakpoint at that place.
bool came_to_copy_called_by_line(execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.step_over_calls == STEP_OVER_ALL || control.until_range_start != 0 ||
      control.step_range_end <= 1 || tp.current_symtab == nullptr || !hidden_copy_call_begins_here(ecs))
    return false;
  return same_line(find_frame_sal(get_current_frame()), tp) && stepped_into_inlined_function(ecs);
}

/// Whether the step of a line in the frame it steps has come, inside its range, to where an inlined copy called from
/// another line of the function is entered (the compiler gave the code of two lines' copies one row): that line's
/// pass begins there, where its breakpoint stops, and the step comes to it.
bool came_to_call_of_other_line(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.until_range_start != 0 || control.step_range_end <= 1 ||
      tp.current_symtab == nullptr || inline_skipped_frames(ecs.ptid) == 0 || !inline_skipped_frame_entered(ecs.ptid) ||
      !frame_id_eq(get_frame_id(frame), control.step_frame_id))
    return false;
  const symtab_and_line call = find_frame_sal(frame);
  if (call.symtab == nullptr || call.line <= 0 || same_line(call, tp)) return false;
  const symbol *function = get_frame_function(frame);
  const block *body = function != nullptr ? line_function_body_at(stop_pc(), call.symtab, call.line) : nullptr;
  return body != nullptr && body == function->ginfo.value.block &&
         line_placed_at(*call.symtab, call.line, stop_pc(), *body);
}

/// Whether the step of a line in the frame it steps has come to a new call of an inlined function that the line
/// makes, straight from another call of it (`entered_from_another_call`): the line runs anew.
bool came_to_next_call_of_line(frame_info *frame, const execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  if (executing_reverse() || control.until_range_start != 0 || inline_skipped_frames(ecs.ptid) == 0 ||
      !frame_id_eq(get_frame_id(frame), control.step_frame_id) || !entered_from_another_call(ecs))
    return false;
  const symtab_and_line call_sal = find_frame_sal(frame);
  return same_line(call_sal, *ecs.event_thread);
}

bool line_begun_here(symtab &file, int line, CORE_ADDR pc, const block &body);
void show_earlier_line_without_code(frame_info *frame, const symtab_and_line &row, const thread_info &tp);

} // namespace

bool later_turn_of_line_at(frame_info *frame, const thread_info &tp, CORE_ADDR from, CORE_ADDR pc) {
  const block *within = frame_body(frame);
  if (from == 0 || within == nullptr || tp.current_symtab == nullptr || tp.current_line <= 0) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || !entries->in_later_turn(from, pc, *within)) return false;
  // The turn's pass begins where the line's breakpoint stops; the rest of the turn's code, after its call, is the
  // same pass.
  return std::ranges::any_of(entries->line_entries(*tp.current_symtab, tp.current_line, *within),
                             [&](const code_entry &e) { return e.once == pc; });
}

std::optional<symtab_and_line> other_line_begun_at(frame_info *frame, const thread_info &tp, CORE_ADDR pc) {
  if (get_frame_type(frame) != NORMAL_FRAME) return std::nullopt;
  // Stepping code of no line, the caller's transfer into a copy, where the pass of the line that calls it begins and
  // that line's breakpoint stops: the step comes to the line there.
  if (tp.current_line <= 0) {
    const block *within = frame_body(frame);
    const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
    if (within == nullptr || block_inlined_p(within) || entries == nullptr || find_pc_line(pc, false).line != 0)
      return std::nullopt;
    const std::optional<CORE_ADDR> into = entries->copy_entered_through(pc);
    const block *copy = into ? outermost_inlined_copy(block_for_pc(*into), within) : nullptr;
    if (copy == nullptr || copy->function == nullptr || copy->function->symtab == nullptr || copy->function->line <= 0)
      return std::nullopt;
    symtab &file = *copy->function->symtab;
    const int line = copy->function->line;
    if (std::ranges::none_of(entries->line_entries(file, line, *within), [&](const code_entry &e) {
          return (e.at == pc || e.once == pc) && e.continues_from == 0 && e.decided_at == 0;
        }))
      return std::nullopt;
    symtab_and_line begun = find_pc_line(*into, false);
    begun.symtab = &file;
    begun.line = line;
    begun.pc = pc;
    return begun;
  }
  // In a function's own body: an inlined copy's lines are the copy's steps, and a place there may begin the next call.
  if (tp.current_symtab == nullptr) return std::nullopt;
  const block *within = frame_body(frame);
  if (within == nullptr || block_inlined_p(within)) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || entries->code() == nullptr) return std::nullopt;
  std::optional<symtab_and_line> begun = entries->line_begun_at(pc, *within);
  if (!begun || begun->symtab == nullptr || (begun->symtab == tp.current_symtab && begun->line == tp.current_line))
    return std::nullopt;
  // Only the line of a loop that control comes into after `pc` (its test or latch lies in the loop, and `pc` does not):
  // the way into the loop that the line heads, whose pass begins there.
  const code_map &code = *entries->code();
  const bool heads_loop_after = std::ranges::any_of(code.loops(), [&](const code_loop &loop) {
    if (ranges_hold(loop.body, pc)) return false;
    for (const code_range &r : loop.body)
      for (CORE_ADDR a = r.start; a < r.end; a += code.width())
        if (const symtab_and_line row = find_pc_line(a, false); row.symtab == begun->symtab && row.line == begun->line)
          return true;
    return false;
  });
  if (heads_loop_after) return begun;
  // Or a later line's pass that the stepped line's row runs straight on into, where the compiler gave that line no row
  // of its own in this turn (its change folded into the row's last write): the line's breakpoint stops there, and
  // unoptimised code comes to the line after the stepped one.
  const symtab_and_line row = find_pc_line(pc, false);
  if (begun->symtab != tp.current_symtab || begun->line <= tp.current_line || row.symtab != tp.current_symtab ||
      row.line != tp.current_line || row.pc == 0 || row.pc >= pc || !code.straight(row.pc, pc))
    return std::nullopt;
  const bool entered_here =
      std::ranges::any_of(entries->line_entries(*begun->symtab, begun->line, *within), [&](const code_entry &e) {
        return e.at == pc && e.once == pc && e.continues_from == 0 && e.decided_at == 0;
      });
  if (!entered_here) return std::nullopt;
  return begun;
}

bool line_begun_in_step_range(frame_info *frame, const thread_info &tp, CORE_ADDR pc) {
  const thread_control_state &control = tp.control;
  if (executing_reverse() || (control.until_range_start != 0 && tp.current_line > 0) || control.step_range_end <= 1 ||
      control.step_range_end <= pc)
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || entries->code() == nullptr) return false;
  const unsigned width = entries->code()->width();
  for (CORE_ADDR a = pc + width; a < control.step_range_end && a - pc <= 64 * width; a += width)
    if (other_line_begun_at(frame, tp, a) || step_enters_line_copy_at(frame, tp, a)) return true;
  return false;
}

bool step_enters_line_copy_at(frame_info *frame, const thread_info &tp, CORE_ADDR pc) {
  if (tp.control.step_over_calls == STEP_OVER_ALL || tp.current_symtab == nullptr || tp.current_line <= 0) return false;
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  return within != nullptr && entries != nullptr &&
         entries->line_call_begins_at(*tp.current_symtab, tp.current_line, *within, pc);
}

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
      if (executing_reverse())
        handle_step_into_function_backward(arch, ecs);
      else
        handle_step_into_function(arch, ecs);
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
    if ((stop_pc_sal.is_stmt || came_to_turn_of_line(frame, ecs)) && !continues_pass_of_line(frame, stop_pc_sal) &&
        !works_for_stepped_call(frame, stop_pc_sal, ecs) && !runs_ahead_of_loop_test(frame, stop_pc_sal, ecs) &&
        !hoisted_above_earlier_line(frame, stop_pc_sal, ecs) && !returned_into_copy &&
        !steps_into_merged_tail(frame, stop_pc_sal, tp)) {
      infrun_debug("stepped to a different line\n");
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
  if (returned_into_pass_of_line(frame, stop_pc_sal, ecs)) {
    infrun_debug("returned to where a pass over the caller's line begins\n");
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

namespace {

/// Whether the instruction at `pc` is a jump to where a pass over `line` of `file` in the body `body` begins, as the
/// line's breakpoint has it: the transfer into a rotated loop's code, which runs nothing of another line first.
bool jumps_to_line_begun(symtab &file, int line, CORE_ADDR pc, const block &body) {
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(get_current_frame()), pc);
  const code_instruction *x =
      entries != nullptr && entries->code() != nullptr ? entries->code()->instruction_at(pc) : nullptr;
  if (x == nullptr || x->flow != code_flow::branch || x->conditional || !x->target) return false;
  return std::ranges::any_of(decode_line_places(file, line), [&](const symtab_and_line &sal) {
    return sal.pc == *x->target && sal.line == line && line_function_body_at(sal.pc, &file, line) == &body;
  });
}

/// Whether `pc` is code of no line through which control comes into the inlined copy `body`, where the pass of `line`
/// of `file`, one of the copy's own, begins: the transfer into the loop of a copy laid out after it.
bool copy_line_entered_at(symtab &file, int line, CORE_ADDR pc, const block &body) {
  if (!block_inlined_p(&body)) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(get_current_frame()), pc);
  const std::optional<symtab_and_line> begun =
      entries != nullptr ? entries->copy_line_begun_at(body, pc) : std::nullopt;
  return begun && begun->line <= line &&
         std::ranges::any_of(entries->line_entries(file, line, body),
                             [&](const code_entry &e) { return e.once == pc; });
}

/// Whether a pass over `line` of `file` in the body `body` begins at `pc` (`line_placed_at`, or the transfer of no line
/// into the copy `body` where that line of it begins), or the line is a statement without code that runs on to the
/// next line, or the `do` of a loop, whose breakpoint takes the place there of a later line whose pass begins at `pc`,
/// or that `pc` jumps to: the line's breakpoint stops there and names the line, and unoptimised code runs it first.
bool line_begun_here(symtab &file, int line, CORE_ADDR pc, const block &body) {
  if (line_placed_at(file, line, pc, body)) return true;
  const std::optional<std::string> text = source_file_text(file);
  if (!text ||
      ((!runs_on_to_next_line(*text, line) || !line_does_work(*text, line)) && !line_opens_do_loop(*text, line)))
    return false;
  const symtabs_and_lines places = decode_line_places(file, line);
  return !places.empty() && std::ranges::all_of(places, [&](const symtab_and_line &sal) {
    return sal.line > line;
  }) && std::ranges::any_of(places, [&](const symtab_and_line &sal) {
    return sal.pc == pc && (line_placed_at(file, sal.line, pc, body) || jumps_to_line_begun(file, sal.line, pc, body) ||
                            copy_line_entered_at(file, sal.line, pc, body));
  });
}

/// The line that the stop shows in `frame`, the innermost, where that line's pass begins at the pc in code that is not
/// the line's own (the compiler left the line no code of its own, or merged it with others), with the body of its
/// function; none for any other stop.
std::optional<std::pair<symtab_and_line, const block *>> shown_line_without_code(frame_info *frame) {
  if (frame == nullptr || executing_reverse() || frame_relative_level(frame) != 0) return std::nullopt;
  const CORE_ADDR pc = get_frame_pc(frame);
  const symtab_and_line shown = find_frame_sal(frame);
  const symbol *function = get_frame_function(frame);
  if (shown.symtab == nullptr || shown.line <= 0 || function == nullptr) return std::nullopt;
  // The code at the pc is the shown line's own, or an inlined call that the stop is about to enter: the line runs
  // before the next begins. Not where the call is a later line's, begun elsewhere.
  if (inline_skipped_frame_entered(inferior_ptid()) && !hidden_call_line_begins_later(frame)) return std::nullopt;
  const symtab_and_line row = find_pc_line(pc, false);
  if (row.symtab != nullptr && row.line == shown.line &&
      (row.symtab == shown.symtab || filename_cmp(row.symtab->filename, shown.symtab->filename) == 0))
    return std::nullopt;
  // A stop shown in an inlined copy at the transfer into its code, which lies elsewhere, is in the copy's body.
  const block *body = line_function_body_at(pc, shown.symtab, shown.line);
  if (body == nullptr && get_frame_type(frame) == INLINE_FRAME) body = frame_body(frame);
  if (body == nullptr || body->function != function || !line_begun_here(*shown.symtab, shown.line, pc, *body))
    return std::nullopt;
  return std::pair(shown, body);
}

/// Where a step forward comes to the start of `row`'s line in `frame`, the innermost and the function's own, past
/// statements between the stepped line and it that the compiler left no code of their own (an initial value folded
/// into the line before's load), that call nothing, lie in the block of the line and whose breakpoints stop here,
/// the stop shows the first of them, as unoptimised code comes to it first; a step from it comes to the next without
/// moving.
void show_earlier_line_without_code(frame_info *frame, const symtab_and_line &row, const thread_info &tp) {
  if (executing_reverse() || frame_relative_level(frame) != 0 || get_frame_type(frame) != NORMAL_FRAME ||
      row.symtab == nullptr || row.symtab != tp.current_symtab || tp.current_line <= 0 ||
      row.line <= tp.current_line + 1 || inline_skipped_frames(inferior_ptid()) > 0)
    return;
  const block *body = frame_body(frame);
  symtab &file = *row.symtab;
  const std::optional<std::string> text = source_file_text(file);
  if (body == nullptr || !text || line_function_body_at(row.pc, &file, row.line) != body) return;
  for (int line = tp.current_line + 1; line < row.line; ++line) {
    // A call written on the line may have run in code the compiler merged elsewhere, before the stop; a statement of
    // a block that the line's own does not hold (a loop's body left) has run, or does not, on other turns.
    if (!line_does_work(*text, line) || !runs_on_to_next_line(*text, line) || call_written_in(*text, line, line) ||
        braceless_body_on_line(*text, line) || !line_in_block_of(*text, line, row.line))
      continue;
    const symtabs_and_lines places = decode_line_places(file, line);
    if (places.empty() || !std::ranges::all_of(places, [&](const symtab_and_line &sal) {
          return sal.pc == row.pc && sal.line > line && sal.line <= row.line;
        }))
      continue;
    if (!line_begun_here(file, line, row.pc, *body)) return;
    symtab_and_line shown = row;
    shown.line = line;
    show_line_beginning_at_pc(inferior_ptid(), frame, shown);
    return;
  }
}

} // namespace

bool hidden_call_line_begins_later(frame_info *frame) {
  if (frame == nullptr || executing_reverse() || frame_relative_level(frame) != 0) return false;
  const copies_at_stop at = inlined_copies_at_stop(inferior_ptid());
  if (at.hidden == 0) return false;
  const block &copy = *at.copies[at.hidden - 1];
  const symtab_and_line shown = find_frame_sal(frame);
  const block *body = frame_body(frame);
  if (shown.symtab == nullptr || body == nullptr || !block_inlined_p(&copy) || copy.function->line <= shown.line ||
      (copy.function->symtab != shown.symtab &&
       (copy.function->symtab == nullptr ||
        filename_cmp(copy.function->symtab->filename, shown.symtab->filename) != 0)))
    return false;
  const CORE_ADDR pc = get_frame_pc(frame);
  symtab &file = *shown.symtab;
  const int call = copy.function->line;
  if (line_placed_at(file, call, pc, *body)) return false;
  return std::ranges::any_of(decode_line_places(file, call), [&](const symtab_and_line &sal) {
    return sal.pc != pc && sal.line == call && line_function_body_at(sal.pc, &file, call) == body;
  });
}

bool stop_begins_later_line(frame_info *frame, symtab &file, int line) {
  const auto shown = shown_line_without_code(frame);
  if (!shown || line <= shown->first.line ||
      (shown->first.symtab != &file && filename_cmp(shown->first.symtab->filename, file.filename) != 0))
    return false;
  const std::optional<std::string> text = source_file_text(*shown->first.symtab);
  const std::optional<int> end = text ? function_definition_end(*text, shown->first.line) : std::nullopt;
  return end && line <= *end && line_begun_here(file, line, get_frame_pc(frame), *shown->second);
}

std::optional<symtab_and_line> next_line_begun_at_stop(frame_info *frame) {
  const auto shown = shown_line_without_code(frame);
  if (!shown) return std::nullopt;
  symtab &file = *shown->first.symtab;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> end = text ? function_definition_end(*text, shown->first.line) : std::nullopt;
  if (!end) return std::nullopt;
  const CORE_ADDR pc = get_frame_pc(frame);
  for (int line = shown->first.line + 1; line <= *end; ++line)
    if (line_begun_here(file, line, pc, *shown->second)) {
      symtab_and_line next = shown->first;
      next.line = line;
      next.pc = pc;
      return next;
    }
  return std::nullopt;
}

} // namespace vesk
