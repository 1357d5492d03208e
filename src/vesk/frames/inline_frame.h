// Inline frames: one artificial frame for each function inlined at a stop address. At a stop where inlined
// functions begin, they are first hidden, so that the thread is shown about to enter them, and stepping enters them
// one at a time without moving the pc.
#pragma once

#include "vesk/frames/frame_unwind.h"
#include "vesk/support/ptid.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

struct block;
class function_entries;
struct symtab;
struct symtab_and_line;

/// The unwinder of inline frames, second in every architecture's list.
const frame_unwind &inline_frame_unwind();

/// The addresses in which the instruction that the thread ran last lies, [low, high), when the stop ended a step.
struct stepped_from {
  CORE_ADDR low = 0, high = 0;
};

/// Hides the inlined functions that begin at the thread's pc; called at every stop once frames are flushed. A stop
/// of `shown`'s breakpoints shows the function they name: the innermost of them, and its callers, stay visible,
/// about to enter what it calls. A step that came to the first instruction of an inlined function from inside it
/// has not entered it anew: nothing is hidden there; one that branched into it from the caller's code has, wherever
/// in it the branch goes.
/// Where `call_entry` is given, the stop is at the call of the copy that begins there, reached through another copy's
/// last statement at the thread's pc: its frames stand for `call_entry` while the thread stays at the stop, and the
/// copies that begin there are hidden, whatever `shown` names, the program being yet to enter them.
/// A stop of a breakpoint on a line of one of `shown_lines`, the functions that such breakpoints name, shows that
/// function at the line with every copy inside it at the pc hidden, whether the pc is where a copy is entered, inside
/// it or at its way out. Where `left_from` is given, the stop is for a line of a copy that the thread has just left
/// from there, on its way out: the frames stand for that place while the thread stays at the stop.
void skip_inline_frames(ptid_t ptid, std::span<symbol *const> shown = {},
                        std::optional<stepped_from> came_from = std::nullopt,
                        std::optional<CORE_ADDR> call_entry = std::nullopt, std::span<symbol *const> shown_lines = {},
                        std::optional<CORE_ADDR> left_from = std::nullopt);
/// The line that a breakpoint names where it stops at code of an earlier line: a breakpoint on a line without code
/// of its own, placed where control goes on to it from that code (where it leaves a loop for a `return` or a copy's
/// closing brace), and not where a statement of that line starts. The stop shows `line` of `file` where its
/// innermost frame is `function`'s, the function the breakpoint names; none where `file` is null.
struct line_named_at_stop {
  const symbol *function = nullptr;
  symtab *file = nullptr;
  int line = 0;
  /// Whether the stop is inside a copy called in the function, not where it is entered: the line is shown also over
  /// the hidden copies' call.
  bool inside_copy = false;
  /// Whether the program has run past the line's code to the pc, through the delay slot of its jump: a step from the
  /// stop comes at once to the line whose statement begins there, wherever in the source it is.
  bool run_past = false;
};
/// Shows the thread's stop at the line `named`.
void show_line_at_stop(ptid_t ptid, const line_named_at_stop &named);
/// The line that a stop shows in `frame`, the innermost, where a breakpoint that stopped it named one
/// (`show_line_at_stop`); its position is the frame's pc. With `over_copies`, only a line shown over hidden copies.
std::optional<symtab_and_line> line_shown_at_stop(frame_info *frame, bool over_copies = false);
/// Where the stop shows an earlier line of the innermost frame's function than the one whose statement begins at the
/// pc (a line whose code ran before, placed where the next line begins, such as a loop's set-up scheduled into the
/// code before the loop, or a declaration's store done in the set-up), the row of the line that begins there: a step
/// from the stop has already come to it.
std::optional<symtab_and_line> line_begun_past_shown(frame_info *frame);
/// Shows the thread's stop, in `frame`, the innermost, at the line of `row`, which begins at the pc.
void show_line_beginning_at_pc(ptid_t ptid, frame_info *frame, const symtab_and_line &row);
/// The function that a stop at `pc` shows for a breakpoint set on `file`:`line`: the innermost one there, but for an
/// inlined function that begins at `pc` and is called on that line, whose call the breakpoint stops before.
symbol *function_shown_at(CORE_ADDR pc, const symtab *file, int line);
/// The function that a stop at `pc` shows when no breakpoint names one: the innermost whose code does not begin
/// at `pc`, as the inlined functions that begin there are about to be entered.
symbol *function_entered_at(CORE_ADDR pc);
/// Where control first comes into the code of the inlined copy `copy`, which need not be its lowest address: the
/// address that its frames are known by, and where a stop begins its first line.
CORE_ADDR inlined_copy_start(const block &copy);
/// The entries of the function that holds the inlined copy `copy`, which tell where control enters it.
std::shared_ptr<const function_entries> inlined_copy_entries(const block &copy);
/// The inlined copy whose frame has id `id`: the one at its depth among those that hold the id's code address, known
/// by that address; null for the id of a frame that is no inlined copy's.
const block *inlined_copy_of_frame(const frame_id &id);
/// Whether the frames of ids `a` and `b` are one call of an inlined function: the same frame, or, in one caller's
/// frame at one depth, a copy of the function and the code that the compiler merged from it and other copies of it,
/// which runs on as its continuation.
bool frames_of_one_inlined_call(const frame_id &a, const frame_id &b);
/// Shows one more of the hidden functions.
void step_into_inline_frame(ptid_t ptid);
/// A step into the hidden functions: shows one more, and the next while the one shown has no line there, as a
/// thunk's copy that begins with its copy of the function has none: the step stops in the first with a line.
void step_into_inline_function(ptid_t ptid);
/// How many inlined functions are hidden at the thread's stop.
int inline_skipped_frames(ptid_t ptid);
/// Whether the outermost of the thread's hidden frames is a copy entered at the stop, one that a step into it begins:
/// a copy hidden because the stop is for a line of the function around it, inside the copy or at its way out, is
/// not entered there, and a step goes on from the line shown.
bool inline_skipped_frame_entered(ptid_t ptid);
/// Where the thread's stop shows a copy that it has just left, for a breakpoint on a line of that copy, shows the
/// code where the thread is instead: a step goes on from there, in the caller, as from the copy's end.
void forget_left_copy(ptid_t ptid);
/// As `forget_left_copy`, for a finish of the copy: its caller is shown at the line of the copy's call, to which the
/// copy has returned, or, where it begins a call of another copy there, at that call.
void return_from_left_copy(ptid_t ptid);
/// Whether the thread's stop shows a copy that it has just left (`forget_left_copy`).
bool inline_left_copy_shown(ptid_t ptid);
/// Whether the copy shown as just left is left at the thread's pc itself, its transfer into code outside it (a
/// loop's test that runs on into the next call's copy): past it, the caller is about to make that call.
bool inline_left_copy_at_transfer(ptid_t ptid);
/// Where the thread's stop shows, in `frame`, a copy that it has just left past the copy's last work, which ran on from
/// there to the pc (not at its transfer out), the address of that work: the copy's variables are read there, as they
/// are when the copy ends. None for any other frame or stop.
std::optional<CORE_ADDR> left_copy_work_of_frame(frame_info *frame);
/// At a stop that shows, in `frame`, the innermost, a copy just left past its last work, the next line of the copy
/// after the one shown whose place is that same work (the closing brace after a `return`), or the pc itself where the
/// copy is left for that line: a step from the stop comes to it at once, in the copy.
std::optional<symtab_and_line> later_line_of_left_copy(frame_info *frame);
/// Where `frame`, the innermost, is the caller of a copy just left, in its own code, at the start of a statement of
/// the caller's or where a line's pass begins: that line, which a step from the copy's end comes to at once.
std::optional<symtab_and_line> caller_line_begun_at_pc(frame_info *frame);
/// The outermost hidden inlined function.
symbol *inline_skipped_symbol(ptid_t ptid);
/// The inlined copies that hold the code of the thread's stop, innermost first, up to the function they are inlined
/// into: the first `hidden` of them are hidden there, about to be entered, and the others are shown.
struct copies_at_stop {
  std::vector<const block *> copies;
  size_t hidden = 0;
  std::span<const block *const> hidden_copies() const { return std::span(copies).first(hidden); }
  std::span<const block *const> shown_copies() const { return std::span(copies).subspan(hidden); }
};
copies_at_stop inlined_copies_at_stop(ptid_t ptid);
/// Shows the hidden inlined copy `copy` at the thread's stop, and the hidden ones around it, as stepping into them
/// one at a time does; false, showing nothing, where `copy` is not hidden there.
bool show_hidden_copy(ptid_t ptid, const block &copy);
/// Where a step or finish out of an inlined copy has returned to the function whose body `caller` is, and the stop
/// lies in code of other copies called from that body, which the step came to without entering them (code that the
/// compiler began early, inside the copy left): hides those copies, as at the start of their call, so that the stop
/// shows the caller at their call's line, and a step from there enters them. Nothing changes elsewhere. With
/// `merged_too`, also code that the compiler merged from several calls, entered where one of them begins: the caller
/// then shows the line it is given (`show_line_at_stop`).
void return_to_caller_of_copy(ptid_t ptid, const block &caller, bool merged_too = false);
/// Whether the frame is that of the inlined copy `copy` or of a function inlined into it.
bool frame_in_copy(frame_info *frame, const block &copy);
/// Forgets the states of one thread, of a process's threads or of all.
void clear_inline_frame_state(ptid_t ptid);
/// Which inlined functions are hidden at the thread's stop, kept over a call into the program.
struct saved_inline_frames {
  CORE_ADDR pc = 0;
  int skipped_frames = 0;
  std::vector<symbol *> skipped_symbols;
  line_named_at_stop shown_line;
  std::optional<CORE_ADDR> call_entry;
  std::vector<bool> skipped_entered;
  bool left_copy = false;
};
std::optional<saved_inline_frames> save_inline_frame_state(ptid_t ptid);
/// Hides again what was hidden before the call, when the thread is back at the pc it had then.
void restore_inline_frame_state(ptid_t ptid, const std::optional<saved_inline_frames> &saved);
/// The address whose blocks the code at `pc` stands in, from the code alone: `pc`, or, where `pc` is the caller's
/// transfer into an inlined copy that is all loop, at which the copy's breakpoint stops once a call, the copy's entry
/// (also where the transfer is a conditional branch, which enters the copy where it is taken); or, where `pc` is a
/// copy's test of its value that the compiler merged with the caller's test of it and laid out of no line outside
/// the copy, the copy's place that runs straight on to it. What a breakpoint's location names.
CORE_ADDR inline_code_address(CORE_ADDR pc);
/// The same for a frame at `pc`: a stop there is at the start of the copy, but where the program has stopped at a
/// conditional branch into the copy that does not go there, the stop is at `pc`'s own code; at a copy's merged test,
/// the stop is in the copy, at its test.
CORE_ADDR inline_frame_address(CORE_ADDR pc);
/// The copy's entry that the caller's transfer at `pc` stands for in a frame (`inline_frame_address`), where the
/// frame is on the way into the copy; `pc` elsewhere.
CORE_ADDR inline_transfer_address(CORE_ADDR pc);
/// The number of inline frames directly inner to `this_frame`, counting the hidden ones at frame 0.
int frame_inlined_callees(frame_info *this_frame);

} // namespace vesk
