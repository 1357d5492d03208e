// Other lines in the stepped line's row: where another line's pass begins, which the step comes to, and the rows of
// other lines that are work of the stepped line, which the step goes through.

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
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace vesk {

namespace {

/// Whether one of `places`, the places of a breakpoint on `line` of `file`, is at `pc` in the function body `body`,
/// names the line itself and counts the way the thread goes on. With `or_left`, also where `body`, an inlined copy,
/// is left at `pc` for the line, in the caller's code. A place that counts only the passes marked on their way there
/// (the `break;` of one case, at the join of all) is not told to begin a pass by where the thread stands.
bool placed_among(const symtabs_and_lines &places, symtab &file, int line, CORE_ADDR pc, const block &body,
                  bool or_left = false) {
  const auto in_body = [&] {
    if (line_function_body_at(pc, &file, line) == &body) return true;
    const std::optional<copy_left> left = or_left ? copy_left_for_line_at(pc, &file, line) : std::nullopt;
    return left && left->copy == &body;
  };
  for (const symtab_and_line &sal : places)
    if (sal.pc == pc && sal.line == line && sal.symtab != nullptr && sal.marked_at.empty() &&
        (sal.symtab == &file || filename_cmp(sal.symtab->filename, file.filename) == 0) && in_body() &&
        !current_thread_goes_other_way(pc, pc, sal.counts_when))
      return true;
  return false;
}

} // namespace

/// Whether a pass over `line` of `file` in the function body `body` begins at `pc` where the thread stands: a
/// breakpoint on the line has a place there that names the line itself, which counts the way the thread goes on.
bool line_placed_at(symtab &file, int line, CORE_ADDR pc, const block &body) {
  return placed_among(decode_line_places(file, line), file, line, pc, body);
}

namespace {

/// The first line after `from` of `file_of`, in the function body `body` (an inlined copy's with `in_copy`, otherwise
/// the function's own), where a pass begins in `where` as the line's breakpoint has it, before any line placed
/// elsewhere (with `past_other_ways`, a statement that does work, past such lines; with `or_left`, also where the copy
/// is left there for the line), at the first such place; none where no such line is there.
std::optional<symtab_and_line> later_line_placed_in(const block *body, symtab *file_of, int from, code_range where,
                                                    bool in_copy = false, bool past_other_ways = false,
                                                    bool or_left = false) {
  if (body == nullptr || block_inlined_p(body) != in_copy || file_of == nullptr || from <= 0) return std::nullopt;
  symtab &file = *file_of;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> end = text ? function_definition_end(*text, from) : std::nullopt;
  if (!end) return std::nullopt;
  // From a loop's `for` or `while` line, the loop's body lies on the way back: a line of it placed elsewhere does not
  // come first, where the loop is left.
  int body_end = from;
  if (for_loop_heads_line(*text, from) || while_loop_heads_line(*text, from)) {
    if (const std::optional<int> brace = block_opened_on_line(*text, from))
      body_end = *brace;
    else if (braceless_body_on_line(*text, from + 1) && runs_on_to_next_line(*text, from + 1))
      body_end = from + 1;
  }
  for (int line = from + 1; line <= *end; ++line) {
    // In a copy, only a statement that does work and runs on, or the copy's `return`, which unoptimised code comes to
    // before the copy is left: the copy's brace is left with the copy. A line that does no work (a brace, a
    // declaration alone) runs nothing before it there.
    const bool copy_return = in_copy && unconditional_jump_on_line(*text, line) == "return";
    if ((in_copy || past_other_ways) && !copy_return && !line_does_work(*text, line)) continue;
    // Past other ways, only a statement whose work the compiler put elsewhere: one with rows of its own is placed at
    // them.
    if (past_other_ways && line_has_rows(file, line)) continue;
    const symtabs_and_lines places = decode_line_places(file, line);
    if (!in_copy || copy_return || runs_on_to_next_line(*text, line)) {
      std::optional<CORE_ADDR> first;
      for (const symtab_and_line &sal : places)
        if (where.contains(sal.pc) && (!first || sal.pc < *first) &&
            placed_among(places, file, line, sal.pc, *body, or_left))
          first = sal.pc;
      if (first) {
        symtab_and_line begun = find_pc_line(*first, false);
        begun.symtab = &file;
        begun.line = line;
        begun.pc = *first;
        return begun;
      }
    }
    // A line placed elsewhere comes first, unless it lies on another way than the step's.
    if (!past_other_ways && line > body_end &&
        std::ranges::any_of(places, [&](const symtab_and_line &sal) { return sal.line == line; }))
      return std::nullopt;
  }
  return std::nullopt;
}

/// The same where a pass begins at `pc`.
std::optional<symtab_and_line> later_line_placed_at(const block *body, symtab *file_of, int from, CORE_ADDR pc,
                                                    bool in_copy = false, bool past_other_ways = false,
                                                    bool or_left = false) {
  return later_line_placed_in(body, file_of, from, code_range{pc, pc + 1}, in_copy, past_other_ways, or_left);
}

/// The same for the body of the function of `frame`.
std::optional<symtab_and_line> later_line_placed_at(frame_info *frame, symtab *file_of, int from, CORE_ADDR pc,
                                                    bool in_copy = false, bool past_other_ways = false) {
  return later_line_placed_at(frame_body(frame), file_of, from, pc, in_copy, past_other_ways);
}

} // namespace

std::optional<symtab_and_line> later_line_begun_in_unlined_code(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.step_range_end <= 1 || get_frame_type(frame) != NORMAL_FRAME ||
      !frame_id_eq(get_frame_id(frame), control.step_frame_id) || !pc_in_thread_step_range(tp.prev_pc, tp))
    return std::nullopt;
  const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> unlined = find_pc_unlined_range(stop_pc());
  if (!unlined || unlined->first != stop_pc()) return std::nullopt;
  return later_line_placed_at(frame, tp.current_symtab, tp.current_line, stop_pc(), false, true);
}

std::optional<symtab_and_line> later_copy_line_at_stop(frame_info *frame) {
  if (frame == nullptr || executing_reverse() || get_next_frame(frame) != nullptr ||
      get_frame_type(frame) != INLINE_FRAME || inline_skipped_frames(inferior_ptid()) > 0)
    return std::nullopt;
  const CORE_ADDR pc = get_frame_pc(frame);
  const symtab_and_line shown = find_frame_sal(frame);
  const symtab_and_line row = find_pc_line(pc, false);
  if (shown.symtab == nullptr || row.symtab == nullptr || row.pc != pc || row.line != shown.line ||
      filename_cmp(row.symtab->filename, shown.symtab->filename) != 0)
    return std::nullopt;
  return later_line_placed_at(frame, shown.symtab, shown.line, pc, true);
}

bool returned_to_later_copy_line(frame_info *frame, const execution_control_state &ecs) {
  const thread_control_state &control = ecs.event_thread->control;
  if (executing_reverse() || get_frame_type(frame) != INLINE_FRAME ||
      frame_id_eq(get_frame_id(frame), control.step_frame_id) ||
      frame_find_by_id(control.step_stack_frame_id) != nullptr)
    return false;
  // The copy whose line's call has returned here, past the call's delay slot: the code there may be the caller's,
  // where the compiler merged the copy's last work into it.
  const CORE_ADDR pc = stop_pc();
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || entries->code() == nullptr) return false;
  const CORE_ADDR call = pc - 2 * entries->code()->width();
  const code_instruction *x = entries->code()->instruction_at(call);
  const block *copy = function_block_of(block_for_pc(call));
  if (x == nullptr || x->flow != code_flow::call || copy == nullptr || !block_inlined_p(copy) ||
      (!frame_in_copy(frame, *copy) && !contained_in(copy, frame_body(frame))))
    return false;
  const symtab_and_line row = find_pc_line(call, false);
  if (row.symtab == nullptr || row.line <= 0) return false;
  const std::optional<symtab_and_line> later = later_line_placed_at(copy, row.symtab, row.line, pc, true, false, true);
  if (!later) return false;
  // The stop shows the copy at that line, though the code where the call returns may be the caller's, where the copy
  // is left: its frames stand for the copy's code that control comes there from, as for the line's breakpoint.
  symbol *function = copy->function;
  const std::optional<copy_left> left = copy_left_for_line_at(pc, later->symtab, later->line);
  clear_inline_frame_state(ecs.ptid);
  reinit_frame_cache();
  skip_inline_frames(ecs.ptid, {}, std::nullopt, std::nullopt, std::span<symbol *const>(&function, 1),
                     left && left->copy == copy ? std::optional<CORE_ADDR>(left->from) : std::nullopt);
  show_line_at_stop(ecs.ptid, line_named_at_stop{function, later->symtab, later->line, true});
  return true;
}

std::optional<symtab_and_line> caller_line_at_copy_end(frame_info *frame) {
  if (frame == nullptr || executing_reverse() || get_next_frame(frame) != nullptr ||
      get_frame_type(frame) != INLINE_FRAME || inline_skipped_frames(inferior_ptid()) > 0)
    return std::nullopt;
  const symtab_and_line shown = find_frame_sal(frame);
  frame_info *caller = get_prev_frame(frame);
  if (shown.symtab == nullptr || shown.line <= 0 || caller == nullptr || get_frame_type(caller) != INLINE_FRAME)
    return std::nullopt;
  // Only at the copy's closing brace: the copy ends where the program stands.
  const std::optional<std::string> text = source_file_text(*shown.symtab);
  if (!text || function_definition_end(*text, shown.line) != shown.line) return std::nullopt;
  const symtab_and_line call = find_frame_sal(caller);
  if (call.symtab == nullptr || call.line <= 0) return std::nullopt;
  return later_line_placed_at(caller, call.symtab, call.line, get_frame_pc(frame), true);
}

namespace {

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

} // namespace

/// Whether a step inside the row of the line it steps has come to where another line's pass begins, though the line
/// table goes on with the stepped line's row there: the transfer into a loop that a `for` line controls, which the
/// compiler gave the line before it. The line's breakpoint stops there and a stop there shows that line; the step
/// comes to the line there, as it does at the start of a row. `until` keeps to its own range. The place may also lie
/// in the code of an inlined copy that the stepped line calls, or of the copy stepped past its last line, where control
/// leaves the copy: the step comes to the function's line there, shown in the function's frame with the copy hidden.
/// With `leaving_copy`, outside the step's range in the copies that the line calls, only a later line of the function
/// whose breakpoint stops where they are left counts, for `until` too.
bool came_to_line_begun_in_row(frame_info *frame, const execution_control_state &ecs, bool leaving_copy) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  // `until` keeps to its own range, but from code of no line, where it too comes to the line begun there, and where
  // the copies that the line calls are left at a later line's place.
  if (executing_reverse() || control.step_range_end <= 1) return false;
  // Inside the row of an inlined copy's line, a later line of the copy whose breakpoint stops there (its own code
  // folded into the row's, as a count kept in a register over unrolled calls): the step comes to it, `until` too.
  if (!leaving_copy && get_frame_type(frame) == INLINE_FRAME &&
      frame_id_eq(get_frame_id(frame), control.step_frame_id) && find_pc_line(stop_pc(), false).pc != stop_pc())
    if (const std::optional<symtab_and_line> later =
            later_line_placed_at(frame, tp.current_symtab, tp.current_line, stop_pc(), true)) {
      show_line_at_stop(ecs.ptid, line_named_at_stop{get_frame_function(frame), later->symtab, later->line, true});
      return true;
    }
  // A later line without rows whose pass begins inside the row is no way back: `until` comes to it too.
  if (control.until_range_start != 0 && tp.current_line > 0 && !leaving_copy) {
    const std::optional<symtab_and_line> taken = unrowed_line_placed_in_row(frame, tp, stop_pc());
    if (!taken || current_thread_goes_other_way(stop_pc(), stop_pc(), taken->counts_when)) return false;
    show_line_at_stop(ecs.ptid, line_named_at_stop{get_frame_function(frame), taken->symtab, taken->line});
    return true;
  }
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
  const std::optional<symtab_and_line> begun =
      !leaving_copy      ? other_line_begun_at(stepped, tp, stop_pc())
      : stepped != frame ? later_line_placed_at(stepped, tp.current_symtab, tp.current_line, stop_pc())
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
  } else if (unrowed_line_placed_in_row(frame, tp, stop_pc())) {
    // Shown where the thread stands, as the line's breakpoint shows it there.
    show_line_at_stop(ecs.ptid, line_named_at_stop{get_frame_function(frame), begun->symtab, begun->line});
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
    return e.once == pc && e.at == pc && e.continues_from.empty() &&
           !current_thread_goes_other_way(pc, pc, e.counts_when);
  });
}

/// The closing brace of the inlined copy that a step in the frame it steps has come to, where the compiler gave the
/// brace no code of its own: where the copy is left for good on a way out, as the brace's breakpoint stops there (the
/// brace's code merged into the row of the line being stepped, a clamp's last test), and no statement of another
/// line starts. The line runs there, as the other levels show.
std::optional<line_named_at_stop> came_to_merged_brace(frame_info *frame, const execution_control_state &ecs) {
  const thread_info &tp = *ecs.event_thread;
  const thread_control_state &control = tp.control;
  const bool stepped_frame = frame_id_eq(get_frame_id(frame), control.step_frame_id);
  if (executing_reverse() || control.step_range_end <= 1 || control.step_over_calls == STEP_OVER_NONE ||
      tp.current_symtab == nullptr || get_frame_type(frame) != INLINE_FRAME ||
      (!stepped_frame && !frame_id_eq(get_stack_frame_id(frame), control.step_stack_frame_id)))
    return std::nullopt;
  const CORE_ADDR pc = stop_pc();
  // A statement of another line that starts there is that line's stop.
  const block *copy = frame_body(frame);
  if (copy == nullptr || copy->function == nullptr || function_block_of(block_for_pc(pc)) != copy) return std::nullopt;
  const symtab_and_line row = find_pc_line(pc, false);
  const bool other_line = row.line != 0 && !same_line(row, tp);
  if (other_line && row.pc == pc && row.is_stmt) return std::nullopt;
  // Another copy of the same function, called in the same frame, whose code the stepped call goes on in: the compiler
  // laid the end that the two calls share out once, in that copy's ranges. Its way out ends the stepped call too.
  if (!stepped_frame) {
    const symbol *declared = declared_function(*copy->function);
    const std::optional<std::string> text =
        declared != nullptr && declared->symtab != nullptr ? source_file_text(*declared->symtab) : std::nullopt;
    const std::optional<int> end = text ? closing_brace_line(*text, declared->line) : std::nullopt;
    if (!end || tp.current_line < declared->line || tp.current_line > *end ||
        (declared->symtab != tp.current_symtab &&
         filename_cmp(declared->symtab->filename, tp.current_symtab->filename) != 0))
      return std::nullopt;
  }
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  std::optional<brace_on_way_out> brace = entries ? entries->brace_on_way_out_at(*copy, pc) : std::nullopt;
  // The stepped call may be left for good there too, inside that copy's ranges: its jump on to the join, which the
  // compiler laid out among the other copy's code.
  if (const block *stepped = stepped_frame ? nullptr : inlined_copy_of_frame(control.step_frame_id);
      !brace && entries != nullptr && stepped != nullptr && stepped != copy && stepped->function != nullptr &&
      declared_function(*stepped->function) == declared_function(*copy->function))
    brace = entries->brace_on_way_out_at(*stepped, pc);
  if (!brace || (brace->file == tp.current_symtab && brace->line == tp.current_line) ||
      std::ranges::all_of(brace->counts_when,
                          [&](transfer_way way) { return current_thread_goes_other_way(pc, pc, way); }))
    return std::nullopt;
  // So is a row that runs on from the line's code in another copy where the line's breakpoint begins a pass. Asked
  // last: it decodes the line's places, too dear for every instruction a step passes.
  if (other_line && row.symtab != nullptr && line_placed_at(*row.symtab, row.line, pc, *copy)) return std::nullopt;
  return line_named_at_stop{copy->function, brace->file, brace->line};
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

/// Whether the row of `sal` that starts at the stop, in the stack frame being stepped, starts no statement but is
/// where a pass over its line begins, as the line's breakpoint has it: the compiler laid the line's code out once for
/// each way into it (a test after an inlined copy's several ways out) and marked only one of them the statement.
/// Control comes to the line anew here, as at the marked one.
bool row_begins_placed_pass(frame_info *frame, const symtab_and_line &sal, const thread_info &tp) {
  if (executing_reverse() || sal.is_stmt || sal.symtab == nullptr || sal.line <= 0 || sal.pc != stop_pc() ||
      !frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id))
    return false;
  const block *within = frame_body(frame);
  return within != nullptr && line_placed_at(*sal.symtab, sal.line, stop_pc(), *within);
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
          return (e.at == pc || e.once == pc) && e.continues_from.empty() && e.decided_at == 0;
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
  if (!begun) return unrowed_line_placed_in_row(frame, tp, pc);
  if (begun->symtab == nullptr || (begun->symtab == tp.current_symtab && begun->line == tp.current_line))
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
        return e.at == pc && e.once == pc && e.continues_from.empty() && e.decided_at == 0;
      });
  if (!entered_here) return std::nullopt;
  return begun;
}

const symtabs_and_lines &unrowed_line_places(symtab &file, int line) {
  // Kept while the symbols stay as they were: a step asks again at each instruction of its range.
  struct kept_places {
    unsigned long generation = 0;
    std::map<const symtab *, std::set<int>> rowed;
    std::map<std::pair<const symtab *, int>, symtabs_and_lines> places;
  };
  static kept_places kept;
  static const symtabs_and_lines none;
  if (kept.generation != symbols_generation()) kept = kept_places{symbols_generation()};
  auto rows = kept.rowed.find(&file);
  if (rows == kept.rowed.end()) {
    std::set<int> lines;
    if (file.linetable != nullptr)
      for (const linetable_entry &row : file.linetable->items) lines.insert(row.line);
    rows = kept.rowed.emplace(&file, std::move(lines)).first;
  }
  if (rows->second.contains(line)) return none;
  auto found = kept.places.find({&file, line});
  if (found == kept.places.end())
    found = kept.places.emplace(std::pair(&file, line), decode_line_places(file, line)).first;
  return found->second;
}

std::optional<symtab_and_line> unrowed_line_placed_in_row(frame_info *frame, const thread_info &tp, CORE_ADDR pc) {
  if (executing_reverse() || get_frame_type(frame) != NORMAL_FRAME || tp.current_symtab == nullptr ||
      tp.current_line <= 0)
    return std::nullopt;
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (within == nullptr || block_inlined_p(within) || entries == nullptr || entries->code() == nullptr)
    return std::nullopt;
  // A branch that the row's code runs straight on to, or its delay slot.
  const code_map &code = *entries->code();
  const code_instruction *x = code.instruction_at(pc);
  const code_instruction *before = pc >= code.width() ? code.instruction_at(pc - code.width()) : nullptr;
  const bool branch = x != nullptr && x->flow == code_flow::branch;
  const bool slot = before != nullptr && before->flow == code_flow::branch && before->delayed;
  const symtab_and_line row = find_pc_line(pc, false);
  if ((!branch && !slot) || row.symtab != tp.current_symtab || row.line != tp.current_line || row.pc == 0 ||
      row.pc >= pc || !code.straight(row.pc, branch ? pc : pc - code.width()))
    return std::nullopt;
  symtab &file = *tp.current_symtab;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> end = text ? function_definition_end(*text, tp.current_line) : std::nullopt;
  if (!end) return std::nullopt;
  for (int line = tp.current_line + 1; line <= *end; ++line)
    for (const symtab_and_line &sal : unrowed_line_places(file, line))
      if (sal.pc == pc && sal.line == line && sal.decided_at == 0 && line_function_body_at(pc, &file, line) == within) {
        symtab_and_line begun = row;
        begun.symtab = &file;
        begun.line = line;
        begun.pc = pc;
        begun.counts_when = sal.counts_when;
        return begun;
      }
  return std::nullopt;
}

bool line_begun_in_step_range(frame_info *frame, const thread_info &tp, CORE_ADDR pc) {
  const thread_control_state &control = tp.control;
  if (executing_reverse() || control.step_range_end <= 1 || control.step_range_end <= pc) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  if (entries == nullptr || entries->code() == nullptr) return false;
  const unsigned width = entries->code()->width();
  // A later line of the inlined copy stepped whose pass begins inside the row (its `return`, folded into the row's
  // code), which the step comes to there (`came_to_line_begun_in_row`), `until` too.
  if (get_frame_type(frame) == INLINE_FRAME && frame_id_eq(get_frame_id(frame), control.step_frame_id) &&
      later_line_placed_in(frame_body(frame), tp.current_symtab, tp.current_line,
                           code_range{pc + width, control.step_range_end}, true))
    return true;
  const bool until = control.until_range_start != 0 && tp.current_line > 0;
  for (CORE_ADDR a = pc + width; a < control.step_range_end && a - pc <= 64 * width; a += width)
    if (until ? unrowed_line_placed_in_row(frame, tp, a).has_value()
              : other_line_begun_at(frame, tp, a) || step_enters_line_copy_at(frame, tp, a))
      return true;
  return false;
}

bool step_enters_line_copy_at(frame_info *frame, const thread_info &tp, CORE_ADDR pc) {
  if (tp.control.step_over_calls == STEP_OVER_ALL || tp.current_symtab == nullptr || tp.current_line <= 0) return false;
  const block *within = frame_body(frame);
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  return within != nullptr && entries != nullptr &&
         entries->line_call_begins_at(*tp.current_symtab, tp.current_line, *within, pc);
}

} // namespace vesk
