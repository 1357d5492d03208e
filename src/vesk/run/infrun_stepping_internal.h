// What the parts of the stop test share: the questions about the stop that several of them ask, and the rules that
// the stop test (process_event_stop_test) runs in order.
#pragma once

#include "vesk/frames/inline_frame.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/symbols/code_map.h"

#include <optional>

namespace vesk {

// Questions about the stop that the parts share (infrun_stepping.cc).
bool in_solib_dynsym_resolve_code(CORE_ADDR pc);
bool same_line(const symtab_and_line &sal, const thread_info &tp);
const block *frame_body(frame_info *frame);
code_range step_ran_last(const execution_control_state &ecs);

// Steps into called functions (infrun_stepping_calls.cc).
void handle_step_into_function(veskarch *arch, execution_control_state &ecs);
const block *inlined_copy_at(CORE_ADDR pc);
bool step_into_thunk_body(veskarch *arch, execution_control_state &ecs);
bool step_through_unlined_thunk(frame_info *frame, execution_control_state &ecs);
bool entered_without_call(frame_info *frame, const execution_control_state &ecs);
/// Whether the step has come from the stepped line's call of the function it steps, which the compiler made a jump
/// into the function's own code (`call_made_jump_on_line`), to where the jump goes: a new call all the same, whose
/// work ends at the function's returns. `next` runs on to the first of them that control comes to, where the call
/// returns; `step` enters the call as a step into a function called does, its frame shown. Whether the step was
/// decided here.
bool stepped_into_call_made_jump(frame_info *frame, execution_control_state &ecs);
void handle_step_into_function_backward(veskarch *arch, execution_control_state &ecs);

// Other lines in the stepped line's row (infrun_stepping_lines.cc).
bool line_placed_at(symtab &file, int line, CORE_ADDR pc, const block &body);
bool came_to_line_begun_in_row(frame_info *frame, const execution_control_state &ecs, bool leaving_copy = false);
bool steps_into_merged_tail(frame_info *frame, const symtab_and_line &sal, const thread_info &tp);
bool came_to_line_inside_row(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs);
std::optional<line_named_at_stop> came_to_merged_brace(frame_info *frame, const execution_control_state &ecs);
bool continues_pass_of_line(frame_info *frame, const symtab_and_line &sal);
bool row_begins_placed_pass(frame_info *frame, const symtab_and_line &sal, const thread_info &tp);
bool runs_ahead_of_loop_test(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs);
bool hoisted_above_earlier_line(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs);
bool works_for_stepped_call(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs);
bool begins_later_line_of_frame(frame_info *frame, int after);
/// Where a step in the function's own frame that it steps has come from the stepped line's range straight to the
/// start of code of no line, the first later statement of the function that does work and whose pass begins there, as
/// its breakpoint has it: the compiler put the statement's work there (`t += i * j;` made a move into the register
/// that the loop's way back adds). The lines between that are placed elsewhere lie on other ways (a `continue;` on
/// the test's other way), and did not run. None elsewhere, backwards, and for `stepi`.
std::optional<symtab_and_line> later_line_begun_in_unlined_code(frame_info *frame, const execution_control_state &ecs);
/// Whether a step has left the frame it stepped, returning into an inlined copy from the call that a line of the copy
/// makes, to where a later line of the copy begins its pass, as its breakpoint has it (the copy's `return`, folded
/// into the code after the call, whose row may even name the caller's line): unoptimised code comes to that line
/// next, and the stop shows the copy there.
bool returned_to_later_copy_line(frame_info *frame, const execution_control_state &ecs);

// New passes over the stepped line (infrun_stepping_turns.cc).
bool stepped_into_later_turn(frame_info *frame, const execution_control_state &ecs);
bool returned_into_pass_of_line(frame_info *frame, const symtab_and_line &sal, const execution_control_state &ecs);
bool came_to_next_turn(frame_info *frame, const execution_control_state &ecs);
bool came_to_pass_at_loop_head(frame_info *frame, const execution_control_state &ecs);
bool came_to_turn_of_line(frame_info *frame, const execution_control_state &ecs);
bool came_to_new_pass_of_line(frame_info *frame, const execution_control_state &ecs);
void stop_at_next_turn(execution_control_state &ecs);

// Inlined calls (infrun_stepping_inlined.cc).
bool returned_from_stepped_block(frame_info *frame, const execution_control_state &ecs);
bool step_through_gap_of_stepped_block(frame_info *frame, execution_control_state &ecs);
bool run_through_rest_of_call(frame_info *frame, execution_control_state &ecs);
bool stop_after_stepped_block(frame_info *frame, execution_control_state &ecs);
bool hidden_copy_call_begins_here(const execution_control_state &ecs);
bool returned_to_call_of_copy(frame_info *frame, execution_control_state &ecs);
bool left_copy_for_call_of_copy(frame_info *frame, execution_control_state &ecs);
bool returned_into_copy_made_before(frame_info *frame, const execution_control_state &ecs);
bool finish_returned_to_next_call(frame_info *frame, const execution_control_state &ecs);
bool show_stepped_block_again(execution_control_state &ecs);
void note_new_inlined_call(const execution_control_state &ecs);
bool stepped_into_inlined_function(execution_control_state &ecs);
bool came_to_copy_called_by_line(execution_control_state &ecs);
bool came_to_call_of_other_line(frame_info *frame, const execution_control_state &ecs);
bool came_to_next_call_of_line(frame_info *frame, const execution_control_state &ecs);

/// The places of a breakpoint on `line` of `file` (`decode_line_places`) where the line has no rows of its own; none
/// where it has (infrun_stepping_lines.cc).
const symtabs_and_lines &unrowed_line_places(symtab &file, int line);

// Lines shown without code of their own (infrun_stepping_shown_lines.cc).
void show_earlier_line_without_code(frame_info *frame, const symtab_and_line &row, const thread_info &tp);
/// Where a step in `frame`, the innermost and the function's own, leaving the row of the line it steps for `row`,
/// comes to where the stop of a later line without rows is decided, whose place the step's range holds (a loop
/// body's closing brace placed at the store before the loop's test and decided past it), shows that line, as its
/// breakpoint does there: unoptimised code runs it first. A step from the stop comes at once to the statement that
/// begins there. Whether it did.
bool show_later_line_decided_here(frame_info *frame, const symtab_and_line &row, const thread_info &tp);
/// Where a step has come back to `pc` from a call that its range holds, the place there of the statement that
/// unoptimised code runs next in the function of `body` (its own body, or an inlined copy left at `pc`): the line
/// after the stepped one whose pass begins where the call returns, or is marked by the call there (a `return;` after
/// the call, at the return that the function's other ways out join). A step from it comes to the next line placed
/// there without running.
/// With `left_copy`, `body` is a copy that the step has left at `pc`; its only `return` is no line to come to there.
std::optional<symtab_and_line> line_after_stepped_call(const block &body, CORE_ADDR pc, const thread_info &tp,
                                                       bool left_copy = false);
/// Where a step in `frame`, the innermost, has just returned out of the frame it stepped to its caller, after the
/// call: the line that unoptimised code runs next there, as `line_after_stepped_call` finds it for the call's line,
/// with the function of the body that made the call.
std::optional<line_named_at_stop> line_after_returned_call(frame_info *frame, const thread_info &tp);
/// Where a step in `frame`, the innermost and the function's own, set out from a line of a loop's body (or of a copy
/// inlined there, which the step leaves) and comes round to the start of `row`, the row that begins the loop's turn,
/// where the loop's heading line keeps no code (`function_entries::heading_of_turn_at`, `for (;;) {`), shows the
/// heading line, as unoptimised code comes round through its jump back; so too where it set out from a line of the
/// function's own before the heading and enters the loop there, as unoptimised code runs on into the heading line.
/// A step from the stop comes at once to the line that begins there. Whether it did.
bool show_heading_come_round(frame_info *frame, const symtab_and_line &row, const thread_info &tp);

} // namespace vesk
