// Steps into, through and out of inlined calls: where the step leaves the inlined block it steps, comes back into
// it, or comes to where a call of a copy begins.

#include "libquarn/file_name.h"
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
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>

namespace vesk {

namespace {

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

} // namespace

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
  const bool enters_here =
      entries->enters_copy_at(*copy, stop_pc()) && !entries->goes_on_with_call_begun_before(*copy, stop_pc());
  if (here == code.end() || ranges_hold(code, ran.start) || enters_here ||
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

namespace {

/// Whether a pass over the line of `row` begins at the stop, where the line's breakpoint stops (`line_entries`): the
/// compiler unrolled a loop around the call, whose next turn begins where the call's line ends.
bool begins_pass_of_line(frame_info *frame, const symtab_and_line &row) {
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (within == nullptr || entries == nullptr || entries->code() == nullptr || row.symtab == nullptr) return false;
  return std::ranges::any_of(entries->line_entries(*row.symtab, row.line, *within),
                             [](const code_entry &e) { return e.once == stop_pc(); });
}

} // namespace

namespace {

/// The closing brace of `left`, the inlined copy that the step has just left, where the step set out at the brace's
/// place inside the copy, at the start of another line's statement whose one instruction runs on out of the copy to
/// the stop: the brace's stop there and the statement's were one, and the statement has run.
std::optional<brace_on_way_out> brace_left_past_stepped_line(frame_info *frame, const block &left,
                                                             const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const CORE_ADDR from = run_state().step_start_pc;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  if (executing_reverse() || from == 0 || entries == nullptr || entries->code() == nullptr ||
      function_block_of(block_for_pc(from)) != &left || tp.current_symtab == nullptr)
    return std::nullopt;
  const code_map &code = *entries->code();
  const code_instruction *x = code.instruction_at(from);
  const symtab_and_line row = find_pc_line(from, false);
  // The statement begins there: a row of its own, or a place of its line's breakpoint inside a row that the line
  // table runs on from the line's code before (the other copy's case of the same line).
  const auto begins_statement = [&] {
    if (row.pc == from) return true;
    return std::ranges::any_of(decode_line_places(*tp.current_symtab, tp.current_line),
                               [&](const symtab_and_line &sal) { return sal.pc == from && same_line(sal, tp); });
  };
  if (x == nullptr || x->flow != code_flow::on || !same_line(row, tp) || !begins_statement()) return std::nullopt;
  // The statement's instruction runs on to the stop, or through the jump on to the join that the compiler laid out
  // in another copy of the function's ranges, with the statement's last work in its slot.
  std::vector<code_place> way = code.places_after({from, false});
  for (int steps = 0; way.size() == 1 && way.front().pc != stop_pc() && steps < 2; ++steps) {
    if (copy_of_same_function_at(way.front().pc, &left) == nullptr) return std::nullopt;
    way = code.places_after(way.front());
  }
  if (std::ranges::none_of(way, [](code_place p) { return p.pc == stop_pc(); })) return std::nullopt;
  std::optional<brace_on_way_out> brace = entries->brace_on_way_out_at(left, from);
  if (!brace || (brace->file == tp.current_symtab && brace->line == tp.current_line) ||
      std::ranges::find(brace->counts_when, transfer_way::either) == brace->counts_when.end())
    return std::nullopt;
  return brace;
}

} // namespace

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
        // So does a step from inside the copy where the rest of its line goes straight on to the line's next call,
        // unless the copy's closing brace is the stop there: unoptimised code returns into the middle of the line,
        // and the step enters that call or goes over it.
        const bool on_way_back =
            frame_id_eq(run_state().step_returned_into, control.step_frame_id) ||
            (inlined_copy_of_frame(run_state().step_set_out_frame) == left &&
             entries->call_line_calls_on_at(*left, row, stop_pc()) && !brace_left_past_stepped_line(frame, *left, ecs));
        if (at_brace ||
            (on_way_back && entries->returns_into_call_line(*left, row) && !begins_pass_of_line(frame, row))) {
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
  // A step from the copy's last statement, set out where the copy's closing brace is placed too (the brace has no
  // code, and the statement's work is the copy's way out), comes to the brace as it leaves the copy there, shown in
  // the copy just left: unoptimised code runs the brace before the caller goes on.
  if (!frame_id_p(control.finish_inline_frame) && control.step_over_calls != STEP_OVER_NONE)
    if (const std::optional<brace_on_way_out> brace = brace_left_past_stepped_line(frame, *left, ecs)) {
      infrun_debug("stepped out of inlined function past the line before its closing brace\n");
      symbol *function = left->function;
      const CORE_ADDR from = run_state().step_start_pc;
      clear_inline_frame_state(ecs.ptid);
      reinit_frame_cache();
      skip_inline_frames(ecs.ptid, {}, std::nullopt, std::nullopt, std::span<symbol *const>(&function, 1), from);
      show_line_at_stop(ecs.ptid, line_named_at_stop{function, brace->file, brace->line, true});
      end_stepping_range(ecs);
      return true;
    }
  // A step over the call that the copy's line ends in, which returns where the copy is left, at the place of the
  // copy's next statement (a `return;` after the call): the step comes to that line, shown in the copy just left, as
  // unoptimised code runs it before the copy returns.
  if (!frame_id_p(control.finish_inline_frame) && control.step_over_calls != STEP_OVER_NONE)
    if (const std::optional<symtab_and_line> marked =
            line_after_stepped_call(*left, stop_pc(), *ecs.event_thread, true))
      if (const std::optional<copy_left> from = copy_left_for_line_at(stop_pc(), marked->symtab, marked->line);
          from && from->copy == left) {
        infrun_debug("stepped out of inlined function to the line after the call it returned from\n");
        symbol *function = left->function;
        clear_inline_frame_state(ecs.ptid);
        reinit_frame_cache();
        skip_inline_frames(ecs.ptid, {}, std::nullopt, std::nullopt, std::span<symbol *const>(&function, 1),
                           from->from);
        show_line_at_stop(ecs.ptid, line_named_at_stop{function, marked->symtab, marked->line});
        end_stepping_range(ecs);
        return true;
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
  if (caller != nullptr && left_set_out && copy_of_same_function_at(stop_pc(), left) == nullptr) {
    // A finish that comes to where a call of code merged from several copies begins stops before that call, as at
    // the entry of a copy of one call: the caller shows the line of the call finished.
    const block *merged = inlined_copy_at(stop_pc());
    const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
    const bool before_merged = frame_id_p(control.finish_inline_frame) && merged != nullptr &&
                               block_merged_copy(merged) && entries != nullptr &&
                               entries->begins_merged_call(*merged, stop_pc()) && left->function != nullptr &&
                               left->function->line > 0 && caller->function != nullptr;
    return_to_caller_of_copy(ecs.ptid, *caller, before_merged);
    if (before_merged)
      show_line_at_stop(ecs.ptid,
                        line_named_at_stop{caller->function, left->function->symtab, left->function->line, true});
  }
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

namespace {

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

} // namespace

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
    if (called_here)
      step_into_inline_function(ecs.ptid);
    else
      show_heading_come_round(get_current_frame(), find_pc_line(stop_pc(), false), tp);
    end_stepping_range(ecs);
    return true;
  }
  if (called_here && !entered_from_another_call(ecs)) {
    keep_going(ecs);
    return true;
  }
  show_heading_come_round(get_current_frame(), find_pc_line(stop_pc(), false), tp);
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

} // namespace vesk
