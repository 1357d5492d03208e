// New passes over the stepped line: the next turn of a loop that the compiler unrolled, a loop's head, and code
// where control comes into the line anew.

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/languages/language.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/infrun_stepping_internal.h"
#include "vesk/run/thread.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>

namespace vesk {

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
    return e.at == pc && e.once == pc && e.counts_when == transfer_way::either && e.continues_from.empty();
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

namespace {

/// Asks the entries of the stepped function `question` of the stop's pc in the body the frame runs in, where a step in
/// the frame it steps has come there (not in reverse, nor in `until`'s range, which goes on past a loop, but with
/// `until_too`), or, with `or_returned_to`, one that returned there from the inlined function it steps; false
/// elsewhere, and where the function has no entries.
bool stepped_frame_meets(frame_info *frame, const execution_control_state &ecs,
                         bool (function_entries::*question)(CORE_ADDR, const block &) const,
                         bool or_returned_to = false, bool until_too = false) {
  const thread_info &tp = *ecs.event_thread;
  if (executing_reverse() || (tp.control.until_range_start != 0 && !until_too)) return false;
  if (!frame_id_eq(get_frame_id(get_current_frame()), tp.control.step_frame_id) &&
      !(or_returned_to && frame == get_current_frame() && returned_from_stepped_block(frame, ecs)))
    return false;
  const CORE_ADDR pc = stop_pc();
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  return within != nullptr && entries != nullptr && ((*entries).*question)(pc, *within);
}

} // namespace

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
/// `until` comes to the turn of another line than its own, as to an outer loop's latch where the inner loop that it
/// steps is left: that code runs after the inner loop in the source's flow, and only coming round to its own line is
/// going back.
bool came_to_turn_of_line(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  if (tp.control.until_range_start != 0) {
    const symtab_and_line row = find_pc_line(stop_pc(), false);
    if (row.symtab == nullptr || row.line <= 0 || same_line(row, tp)) return false;
  }
  return stepped_frame_meets(frame, ecs, &function_entries::turn_of_line_begins_at, true, true);
}

namespace {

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

} // namespace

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
        return e.once == pc && e.continues_from.empty() && !current_thread_goes_other_way(pc, pc, e.counts_when);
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

/// Ends the step where the next turn of an unrolled loop begins: the turn's calls begin here, and the stop is before
/// them, in the function whose loop it is.
void stop_at_next_turn(execution_control_state &ecs) {
  infrun_debug("came to the next turn of an unrolled loop\n");
  clear_inline_frame_state(ecs.ptid);
  reinit_frame_cache();
  skip_inline_frames(ecs.ptid);
  end_stepping_range(ecs);
}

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

} // namespace vesk
