// The inside of run control's engine, shared by its resuming, event handling, stepping and normal-stop halves.
#pragma once

#include "vesk/frames/inline_frame.h"
#include "vesk/run/infrun.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

struct bpstats;
struct obj_section;

/// One event being handled.
struct execution_control_state {
  ptid_t ptid = null_ptid;
  thread_info *event_thread = nullptr;
  target_waitstatus ws;
  bool stop_func_filled_in = false;
  CORE_ADDR stop_func_start = 0, stop_func_end = 0;
  std::string stop_func_name;
  /// Where the instruction that the thread ran last lies, when the stop ends a step.
  std::optional<stepped_from> came_from;
  /// The engine waits for another event; cleared when the command ends.
  bool wait_some_more = false;
  bool stepped_after_stopped_by_watchpoint = false;
};

/// The last event taken from the target.
struct last_target_wait {
  ptid_t ptid = minus_one_ptid;
  target_waitstatus status;
};
last_target_wait &last_wait();

/// Whether "set debug infrun" is on: a trace whose arguments take work to make (a thread's name, an address) is made
/// only then, since run control passes these points at every internal stop.
inline bool infrun_debugging() { return run_control_settings().debug_infrun != 0; }

/// Writes "infrun: " and the text to the log when "set debug infrun" is on.
template <class... Args> void infrun_debug(format_string<Args...> format, const Args &...arguments) {
  if (!infrun_debugging()) return;
  fprintf_unfiltered(*vesk_stdlog(), "infrun: ");
  fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

bool non_stop();
bool executing_reverse();

/// Resumes the event thread after an event that does not end the command.
void keep_going(execution_control_state &ecs);
/// Asks for another event; or for none: the command ends.
void prepare_to_wait(execution_control_state &ecs);
void stop_stepping(execution_control_state &ecs);
/// Ends a step at the end of its range: the thread's `stop_step`, the reason for a front end, no more waiting.
void end_stepping_range(execution_control_state &ecs);
/// The line whose pass begins at `pc` in the frame's body (`line_begun_at`), where that is another line than the one
/// the thread steps: a step comes to that line there, though the line table goes on with the stepped line's row.
std::optional<symtab_and_line> other_line_begun_at(frame_info *frame, const thread_info &tp, CORE_ADDR pc);
/// A later line than the one the thread steps in `frame`, without rows of its own, whose pass begins at `pc` inside
/// the stepped line's row, as its breakpoint has it: at a branch that the row runs straight on to (a `continue;` whose
/// jump the compiler folded into the test before it, on the way it takes, `counts_when`), or at the branch's delay
/// slot (a store that the compiler sank into it). The first such line in the source.
std::optional<symtab_and_line> unrowed_line_placed_in_row(frame_info *frame, const thread_info &tp, CORE_ADDR pc);
/// Whether `step` of the thread's line in `frame` comes at `pc` to where a call of an inlined copy that the line makes
/// begins: the step enters the copy there.
bool step_enters_line_copy_at(frame_info *frame, const thread_info &tp, CORE_ADDR pc);
/// Whether a step of the thread's line that set out at `from` in the frame's body comes at `pc` to where the line's
/// pass begins in a later turn of a loop that the compiler unrolled (`in_later_turn`), where the line's breakpoint
/// stops: each turn is a new pass over the line, though the line table gives the turns one row.
bool later_turn_of_line_at(frame_info *frame, const thread_info &tp, CORE_ADDR from, CORE_ADDR pc);
/// Whether another line's pass than the one the thread steps begins inside the step range after `pc` in the frame's
/// body (`line_begun_at`), where the line table goes on with the stepped line's row: the step must see each
/// instruction, and not let the target step the range whole.
bool line_begun_in_step_range(frame_info *frame, const thread_info &tp, CORE_ADDR pc);

void handle_inferior_event(execution_control_state &ecs);
/// Shows the stop of the breakpoints of `chain` at the stop pc: the inlined copies that its stopping breakpoints name
/// and the line they stand for. The frames are skipped anew unless they already show `shown`, the functions of the
/// breakpoints there, and `shown_lines`, those of line breakpoints, for which the stop was first shown.
void show_breakpoint_stop(ptid_t ptid, bpstats *chain, const std::optional<stepped_from> &came_from,
                          std::span<symbol *const> shown = {}, std::span<symbol *const> shown_lines = {});
void process_event_stop_test(execution_control_state &ecs);
/// All-stop: resumes another thread that was stepping; true when it did.
bool switch_back_to_stepped_thread(execution_control_state &ecs);
void context_switch(ptid_t ptid);
/// The bounds and name of the function at `stop_pc`, found once per event.
void fill_in_stop_func(veskarch *arch, execution_control_state &ecs);
/// Where a step into the function that starts at `start` (and ends at `end`), stopped at `pc` in it, waits: past
/// its prologue, at the start of a line.
CORE_ADDR step_into_function_start(veskarch *arch, CORE_ADDR pc, CORE_ADDR start, CORE_ADDR end);
/// Where `tp`'s step, stopped at the first instruction of the function at `target` after a call of `frame` (the
/// frame being stepped), would find that it stepped into a subroutine and wait with a step-resume breakpoint:
/// `step_into_function_start` of a function with lines that no `skip` names, entered by no resolver or trampoline,
/// for `step` going forward in a program of one thread. None where the stop there would decide anything else.
std::optional<CORE_ADDR> step_into_call_waits_at(veskarch *arch, frame_info *frame, const thread_info &tp,
                                                 CORE_ADDR target);
/// Forgets the software single-step breakpoints, lifting them from the program.
void remove_single_step_breakpoints_if_inserted();
/// For the front end: the "end-stepping-range" reason, once the step of a counted command was the last.
void print_end_stepping_range_reason();

/// The breakpoint of `insert_step_resume_breakpoint_at_sal` for PC, with the current frame's program space.
void insert_step_resume_breakpoint_at_pc(veskarch *arch, CORE_ADDR pc, obj_section *section);
/// The same at each of `pcs`, one breakpoint: the step goes on from whichever the thread comes to first.
void insert_step_resume_breakpoint_at_pcs(veskarch *arch, std::span<const CORE_ADDR> pcs);
void insert_longjmp_resume_breakpoint(veskarch *arch, CORE_ADDR pc);
void check_exception_resume(execution_control_state &ecs, frame_info *frame);
void delete_step_resume_breakpoint(thread_info &thread);
void delete_exception_resume_breakpoint(thread_info &thread);

/// Hands the signal table to the target that it may pass without a report, or an empty one while a thread steps
/// off a removed breakpoint.
void pass_signals_for_resume(bool stepping_off_breakpoint);

} // namespace vesk
