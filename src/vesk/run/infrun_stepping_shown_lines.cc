// The lines that a stop shows where their pass begins in code that is not their own: the compiler left them no code,
// or merged it with a later line's.

#include "libquarn/file_name.h"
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
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <functional>

namespace vesk {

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

/// Whether line `line` of `text` is the only `return` of its function: unoptimised code runs the function's end under
/// that line, and nothing of the function comes after it, not even the brace placed where the `return` is shown.
/// Where the function has several, its brace is the end that they share, which runs next.
bool only_return_on_line(std::string_view text, int line) {
  const std::optional<std::pair<int, int>> lines = function_definition_lines(text, line);
  if (!lines || unconditional_jump_on_line(text, line) != "return") return false;
  return lines_naming_return(text, lines->first, lines->second) == 1;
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

/// Whether the step of `tp`, stepping a line of the function body `body`, has passed `mark`, a place on the one way
/// that a stop at another line's place counts for (`symtab_and_line::marked_at`): the mark lies in the range stepped,
/// or in an inlined copy called from the stepped line, whose code the step runs through as that line's.
bool step_passed_mark(CORE_ADDR mark, const thread_info &tp, const block &body) {
  if (pc_in_thread_step_range(mark, tp)) return true;
  const block *copy = function_block_of(block_for_pc(mark));
  if (copy == nullptr || !block_inlined_p(copy) || copy->function == nullptr || tp.current_symtab == nullptr ||
      copy->function->line != tp.current_line || function_block_of(copy->superblock) != &body)
    return false;
  const symtab *called_in = copy->function->symtab;
  return called_in == tp.current_symtab ||
         (called_in != nullptr && filename_cmp(called_in->filename, tp.current_symtab->filename) == 0);
}

} // namespace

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

namespace {

/// `line_after_stepped_call` for a step of line `stepped` of `file`, whose code `stepped_over` tells (the call) and
/// whose pass `passed_mark` tells (a place that marks it).
std::optional<symtab_and_line> line_after_call(const block &body, CORE_ADDR pc, symtab &file, int stepped,
                                               const std::function<bool(CORE_ADDR)> &stepped_over,
                                               const std::function<bool(CORE_ADDR)> &passed_mark, bool left_copy) {
  // An inlined copy's symbol has the line of its call; the function it copies, of its definition.
  const symbol *function =
      body.function == nullptr || !body.function->is_inlined ? body.function : declared_function(*body.function);
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> end = text && function != nullptr ? closing_brace_line(*text, function->line) : std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(get_current_frame()), pc);
  if (!end || entries == nullptr || entries->code() == nullptr) return std::nullopt;
  // The call that the step stepped over returns here, after its delay slot.
  const CORE_ADDR call = pc - 2 * entries->code()->width();
  const code_instruction *x = entries->code()->instruction_at(call);
  const bool returned = x != nullptr && x->flow == code_flow::call && stepped_over(call);
  const auto in_body = [&](int line) {
    if (line_function_body_at(pc, &file, line) == &body) return true;
    const std::optional<copy_left> left = copy_left_for_line_at(pc, &file, line);
    return left && left->copy == &body;
  };
  // After a `return`, unoptimised code comes to the closing brace that the function's returns share, and after its
  // only `return` to nothing more of it; after another jump, not to the next statement written.
  const std::string_view jump = unconditional_jump_on_line(*text, stepped);
  if (!jump.empty() && (jump != "return" || only_return_on_line(*text, stepped))) return std::nullopt;
  for (int line = jump.empty() ? stepped + 1 : *end; line <= *end; ++line) {
    if (line != *end && !statement_on_line(*text, line)) continue;
    // Out of a copy, its only `return` ends it under that line, and unoptimised code goes on with the rest of the
    // caller's line from there, as the step does.
    if (left_copy && only_return_on_line(*text, line)) return std::nullopt;
    for (const symtab_and_line &sal : decode_line_places(file, line))
      if (sal.line == line && sal.pc == pc && in_body(line) &&
          (returned || std::ranges::any_of(sal.marked_at, passed_mark)))
        return sal;
    // Only the statement that unoptimised code runs next.
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace

std::optional<symtab_and_line> line_after_stepped_call(const block &body, CORE_ADDR pc, const thread_info &tp,
                                                       bool left_copy) {
  if (executing_reverse() || tp.current_symtab == nullptr || tp.current_line <= 0) return std::nullopt;
  return line_after_call(
      body, pc, *tp.current_symtab, tp.current_line, [&](CORE_ADDR at) { return pc_in_thread_step_range(at, tp); },
      [&](CORE_ADDR mark) { return step_passed_mark(mark, tp, body); }, left_copy);
}

std::optional<line_named_at_stop> line_after_returned_call(frame_info *frame, const thread_info &tp) {
  const CORE_ADDR pc = stop_pc();
  if (executing_reverse() || frame_relative_level(frame) != 0 ||
      frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id))
    return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), pc);
  const code_map *code = entries != nullptr ? entries->code() : nullptr;
  if (code == nullptr) return std::nullopt;
  // The thread has just returned here from the call before, the last instruction it ran the return's delay slot.
  const CORE_ADDR call = pc - 2 * code->width();
  const code_instruction *x = code->instruction_at(call);
  const std::shared_ptr<const code_map> callee = function_code_map(get_frame_arch(frame), tp.prev_pc);
  const code_instruction *ret = callee != nullptr ? callee->instruction_at(tp.prev_pc - callee->width()) : nullptr;
  if (x == nullptr || x->flow != code_flow::call || ret == nullptr || ret->flow != code_flow::ret ||
      callee.get() == code)
    return std::nullopt;
  const symtab_and_line row = find_pc_line(call, false);
  const block *body = function_block_of(block_for_pc(call));
  if (row.symtab == nullptr || row.line <= 0 || body == nullptr || body->function == nullptr) return std::nullopt;
  const auto made_call = [&](CORE_ADDR at) { return at == call; };
  const std::optional<symtab_and_line> after =
      line_after_call(*body, pc, *row.symtab, row.line, made_call, made_call, block_inlined_p(body));
  if (!after) return std::nullopt;
  return line_named_at_stop{body->function, after->symtab, after->line};
}

bool show_later_line_decided_here(frame_info *frame, const symtab_and_line &row, const thread_info &tp) {
  if (executing_reverse() || frame_relative_level(frame) != 0 || get_frame_type(frame) != NORMAL_FRAME ||
      tp.current_symtab == nullptr || tp.current_line <= 0 || inline_skipped_frames(inferior_ptid()) > 0 ||
      !frame_id_eq(get_frame_id(frame), tp.control.step_frame_id))
    return false;
  const block *body = frame_body(frame);
  symtab &file = *tp.current_symtab;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> end = text ? function_definition_end(*text, tp.current_line) : std::nullopt;
  if (body == nullptr || !end) return false;
  const CORE_ADDR pc = stop_pc();
  if (const std::optional<symtab_and_line> after = line_after_stepped_call(*body, pc, tp);
      after && after->line != row.line) {
    show_line_at_stop(inferior_ptid(), line_named_at_stop{get_frame_function(frame), &file, after->line});
    return true;
  }
  // The places where the stepped line's passes begin, asked for where a later line's stop decided here begins its
  // pass at one of them too (the stepped call's work made part of the function's own code, run past by the stop).
  std::optional<symtabs_and_lines> stepped_places;
  const auto begun_where_stepped = [&](CORE_ADDR place) {
    if (!stepped_places) stepped_places = decode_line_places(file, tp.current_line);
    return std::ranges::any_of(
        *stepped_places, [&](const symtab_and_line &sal) { return sal.pc == place && sal.line == tp.current_line; });
  };
  for (int line = tp.current_line + 1; line <= *end; ++line) {
    if (line == row.line) continue;
    for (const symtab_and_line &sal : unrowed_line_places(file, line))
      if (sal.line == line && sal.decided_at != 0 &&
          (sal.decided_at == pc || std::ranges::find(sal.also_decided_at, pc) != sal.also_decided_at.end()) &&
          (pc_in_thread_step_range(sal.pc, tp) || begun_where_stepped(sal.pc)) &&
          line_function_body_at(sal.pc, &file, line) == body) {
        // Where the test of the loop's heading begins here, that comes next, at once.
        const bool heading = for_loop_heads_line(*text, row.line) || while_loop_heads_line(*text, row.line);
        show_line_at_stop(inferior_ptid(), line_named_at_stop{get_frame_function(frame), &file, line, false, heading});
        return true;
      }
  }
  return false;
}

bool show_heading_come_round(frame_info *frame, const symtab_and_line &row, const thread_info &tp) {
  if (executing_reverse() || frame_relative_level(frame) != 0 || get_frame_type(frame) != NORMAL_FRAME ||
      !frame_id_eq(get_stack_frame_id(frame), tp.control.step_stack_frame_id) || row.pc != stop_pc())
    return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_frame_arch(frame), stop_pc());
  const function_entries::loop_heading *loop = entries != nullptr ? entries->heading_of_turn_at(stop_pc()) : nullptr;
  const CORE_ADDR from = run_state().step_start_pc;
  // Where the turn begins with the call of an inlined copy, the stop is at the copy's entry, the copy hidden.
  if (loop == nullptr || loop->first != stop_pc() || from == 0 ||
      loop->enters_copy != (inline_skipped_frames(inferior_ptid()) > 0))
    return false;
  const symbol *function = get_frame_function(frame);
  if (function == nullptr) return false;
  const bool from_copy = function_block_of(block_for_pc(from)) != function->ginfo.value.block;
  if (!ranges_hold(loop->code, from)) {
    // Into the loop from before it: a line written before the heading (the function's own, or of a copy called
    // there), which unoptimised code runs on from, or returns to, into the heading line's code.
    if (tp.current_symtab != loop->file || tp.current_line <= 0 || tp.current_line >= loop->line) return false;
  } else if (tp.current_line > 0 ? tp.current_symtab != loop->file || tp.current_line == loop->line ||
                                       tp.current_line == loop->turn_line
                                 : !from_copy) {
    // Round the loop, the line stepped is another of the body's, or, where the step left an inlined copy into the
    // caller's code of no line on its way round, the copy's.
    return false;
  }
  run_state().heading_entered_at = ranges_hold(loop->code, from) ? 0 : stop_pc();
  // Over a hidden copy's call, the shown line stands for it, and a step from the stop comes at once to the call.
  show_line_at_stop(inferior_ptid(),
                    line_named_at_stop{function, loop->file, loop->line, loop->enters_copy, loop->enters_copy});
  return true;
}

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
  if (!end || only_return_on_line(*text, shown->first.line)) return std::nullopt;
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
