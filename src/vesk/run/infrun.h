// Run control's engine: setting the program going, waiting for it, deciding what each event means and whether the
// command that resumed it is finished, and bringing the debugger back to the user when it is. Every execution
// command, a call into the program and the start of a remote connection end in `clear_proceed_status` and `proceed`.
#pragma once

#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame_id.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/signals.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/support/signals.h"
#include "vesk/symbols/code_map.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vesk {

class frame_info;
class regcache;
class target_ops;
class thread_info;
class veskarch;
struct block;
struct bpstats;
struct symbol;
struct symtab;
struct symtab_and_line;
struct target_waitstatus;
struct type;
class value_ref_ptr;

/// Why a stop ended a call into the program (defined with the breakpoints, whose stop summary reports it).
enum stop_stack_kind : int;

/// What the next wait is for.
enum infwait_states : int {
  infwait_normal_state,
  infwait_thread_hop_state,
  infwait_step_watch_state,
  infwait_nonstep_watch_state,
};

// The settings that steer run control (`run_control_settings()`) and the signal dispositions are declared with
// their commands.

/// The run-control state that resuming, event handling, stepping and the normal stop share.
struct run_control_state {
  run_control_state();
  ~run_control_state();
  run_control_state(const run_control_state &) = delete;
  run_control_state &operator=(const run_control_state &) = delete;

  /// Set by `proceed` when its step argument is negative: the next trap stops the program silently.
  bool stop_after_trap = false;
  /// The registers at the stop of a `finish` or of a call into the program; dropped by `clear_proceed_status`.
  std::unique_ptr<regcache> stop_registers;
  bool stopped_by_random_signal = false;
  stop_stack_kind stop_stack_dummy{};
  bool stop_print_frame = false;
  ptid_t waiton_ptid = minus_one_ptid;
  infwait_states infwait_state = infwait_normal_state;
  /// The current thread when the program was last resumed, to announce a switch at the stop.
  ptid_t previous_inferior_ptid = null_ptid;
  /// The thread to switch back to and step once another thread stepped off its breakpoint.
  ptid_t deferred_step_ptid = null_ptid;
  // Software single-step bookkeeping.
  bool singlestep_breakpoints_inserted_p = false;
  ptid_t singlestep_ptid = null_ptid;
  CORE_ADDR singlestep_pc = 0;
  bool stepping_past_singlestep_breakpoint = false;
  ptid_t saved_singlestep_ptid = null_ptid;
  /// The straight code that the single-step breakpoint ends, when it was planted past the next instruction; kept
  /// from the resume to the stop that follows it.
  std::optional<straight_run> straight_step;
  /// Where the current step set out from.
  CORE_ADDR step_start_pc = 0;
  /// Where the last step entered a loop from before it and showed the loop's heading line there, a
  /// line that keeps no code where the turn begins (`show_heading_come_round`); 0 where it came round the loop.
  /// `until` from such a stop goes on to the turn's first line, as from the heading line's code before the loop in
  /// unoptimised code, and does not run the loop.
  CORE_ADDR heading_entered_at = 0;
  /// The frame whose line the current step took up in the middle of its row on the way back from a call (the
  /// caller's, or an inlined copy in it): the step returns through that frame's code.
  frame_id step_returned_into = null_frame_id;
  /// The function that held the pc when a stepping command started.
  symbol *step_start_function = nullptr;
  /// The frame and the function that the stepping command set out from, kept over all the steps of a count. The
  /// step's own frame follows the step into the code it passes through (a thunk, or its caller after a return), so
  /// that it tells no stop in another frame.
  frame_id step_start_frame = null_frame_id;
  /// The frame that the current step of the command set out from, which the step's own frame does not follow.
  frame_id step_set_out_frame = null_frame_id;
  symbol *step_command_function = nullptr;
  /// The command's steps went into another frame on the way (a callee, or the caller after a return): a stop back in
  /// a frame of the same id, a new call of the function that the command set out from, is still in another frame.
  bool step_left_frame = false;
  /// The inlined copy in which the command's steps last began a new call, as the entries of the function's code tell
  /// (the compiler may have made one copy, and one frame, of several calls): a stop in that call, or in a function
  /// inlined into it, is in another call than the one the command set out from.
  const block *step_entered_call = nullptr;
  /// The last frame whose line the command's steps stepped.
  frame_id step_lined_frame = null_frame_id;
  /// The frame and the function of a copy that the stop the next stepping command sets out from showed just left:
  /// the command steps from the caller's code where the thread is, and the copy's frame is the one it began in.
  frame_id step_left_copy_frame = null_frame_id;
  symbol *step_left_copy_function = nullptr;
  /// The next stepping `proceed` is a further step of a command with a count, not a command of its own.
  bool step_continues_command = false;
  /// "set exec-done-display": an asynchronous command says "completed." when it ends.
  bool exec_done_display = false;
  /// The program's exit code once it exited, -1 until then: with --return-child-result the debugger's own.
  int return_child_result_value = -1;
};
run_control_state &run_state();

// Resuming (the program goes on).

/// Resumes the current thread at ADDR (all ones: where it stopped) with SIGGNAL (`VESK_SIGNAL_DEFAULT`: the pending
/// signal if it is to be passed); STEP > 0 for a stepping command, 0 to continue, < 0 to stop silently at the next
/// trap. On a synchronous target it returns once the program stopped again and `normal_stop` ran.
void proceed(CORE_ADDR addr, vesk_signal siggnal, int step);
/// Ends a command that would run the current thread on from a stop that held back the breakpoints of later lines
/// at the same place (`take_held_stop`): the thread comes to their stop, `held`, without running, and it is reported
/// as a breakpoint's stop.
void stop_at_held_breakpoints(std::shared_ptr<bpstats> held);
/// Moves the current thread one instruction (STEP) or freely, delivering SIG.
void resume(int step, vesk_signal sig);
/// Forgets the stepping state of the threads a new command moves, before the command sets up its own.
void clear_proceed_status();
void clear_proceed_status_thread(thread_info &thread);
/// The threads a resume moves, as the user sees it: one thread, a whole process or `minus_one_ptid` for all.
ptid_t user_visible_resume_ptid(int step);
/// Records FRAME and the line SAL as where the current thread's step starts.
void set_step_info(frame_info *frame, const symtab_and_line &sal);
void init_thread_stepping_state(thread_info &thread);
/// Whether the thread moves by single steps at its next resume.
bool currently_stepping(thread_info &thread);
/// Plants the software single-step breakpoints for the current frame when the architecture steps so; false then
/// (the target must not step by itself), true when the target is to step.
bool maybe_software_singlestep(veskarch *arch, CORE_ADDR pc);
/// At a stop of `tp` at `pc` (by a breakpoint, when `trapped`), after a resume that ran straight code to the end of
/// a step's single-step breakpoint: its `prev_pc` becomes the instruction that a single step would have run last.
void note_straight_step_stop(thread_info &tp, CORE_ADDR pc, bool trapped);

// Step-resume and exception-resume breakpoints of the current thread.

void insert_step_resume_breakpoint_at_sal(veskarch *arch, const symtab_and_line &sal, frame_id id);
void insert_hp_step_resume_breakpoint_at_frame(frame_info *frame);
void insert_step_resume_breakpoint_at_caller(frame_info *next_frame);
/// The exception-resume breakpoint at the handler that the exception thrown in the frame of BLOCK will reach, read
/// from the handler symbol SYM in FRAME.
void insert_exception_resume_breakpoint(thread_info &thread, const block *block, frame_info *frame, symbol *sym);
/// Deletes the step-resume and exception-resume breakpoints of the threads that stepped: all of them in all-stop
/// mode, the current one in non-stop mode.
void delete_step_thread_step_resume_breakpoint();

/// The first wait after connecting to a remote target: the stop is taken quietly and then reported.
void start_remote(int from_tty);

// Waiting and event handling.

/// Waits for and handles events until the command that resumed the program ends.
void wait_for_inferior();
/// Handles one event in asynchronous mode; the event loop calls it when the target has one.
void fetch_inferior_event();
/// Resets run control before a program is started or attached.
void init_wait_for_inferior();
/// The thread and status of the last event taken from the target.
void get_last_target_status(ptid_t &ptid, target_waitstatus &status);
void nullify_last_target_wait_ptid();
/// Clears `$_exitcode` and `$_exitsignal`.
void clear_exit_convenience_vars();
/// True when FILTER is `minus_one_ptid`, the whole process of PTID, or PTID itself.
bool ptid_match(ptid_t ptid, ptid_t filter);

// The normal stop.

/// Ends an execution command: announces a thread switch, lifts breakpoints, runs the stop hook, prints the stop
/// and tells the normal-stop observers.
void normal_stop();

/// The program's own state that a call into it changes: the pending signal, the stop pc, the registers and the
/// signal information. Restoring or discarding it ends it. Its owning pointer is the dummy frames' (the dummy-frame
/// stack keeps a caller's state for the length of a call).
infcall_suspend_state_up save_infcall_suspend_state();
void restore_infcall_suspend_state(infcall_suspend_state_up state);
void discard_infcall_suspend_state(infcall_suspend_state_up state);
/// The registers saved in STATE, which the dummy-frame unwinder reads as the caller's.
regcache &get_infcall_suspend_state_regcache(infcall_suspend_state &state);

/// The debugger's own run-control state around a call into the program: the thread's stepping state, the
/// inferior's quiet-stop mode, three globals and the selected frame.
struct infcall_control_state;
struct infcall_control_state_deleter {
  void operator()(infcall_control_state *state) const;
};
using infcall_control_state_up = std::unique_ptr<infcall_control_state, infcall_control_state_deleter>;
infcall_control_state_up save_infcall_control_state();
void restore_infcall_control_state(infcall_control_state_up state);
/// Marks the saved step-resume and exception-resume breakpoints for deletion at the next stop, and frees.
void discard_infcall_control_state(infcall_control_state_up state);

// The execution commands' services to other floors.

/// The resuming half of "continue", which the machine interface also uses.
void continue_1(bool all_threads);
/// Stops the current thread, or all threads.
void interrupt_target_1(bool all_threads);
/// The body of "detach".
void detach_command(const char *args, int from_tty);
/// Finishes setting up a just created or attached program: its target description, stop pc, shared libraries,
/// breakpoints re-set and the inferior-created observers told.
void post_create_inferior(target_ops *target, int from_tty);
/// Treats a process that the target has just found as attached, leaving it running when asked.
void notice_new_inferior(ptid_t ptid, bool leave_running, int from_tty);
/// Where a step from `frame` starts: its pc, or, where the frame is an inlined copy's shown at its caller's transfer
/// into the copy, the place where that transfer enters the copy, at which the stop shows the program standing.
CORE_ADDR step_start_pc(frame_info *frame);
/// Where the stop shows `frame`, the innermost, at a line whose pass begins at the pc though no statement of it
/// starts there (the compiler left the line no code of its own, or merged it), whether the pass of the later `line` of
/// `file`, in the same function, begins there too: the program stands at that line's start as well, and a command
/// that runs to it comes to it without running.
bool stop_begins_later_line(frame_info *frame, symtab &file, int line);
/// The first such later line at the stop: unoptimised code would go on to it next, so a step from the stop comes to
/// it without running anything.
std::optional<symtab_and_line> next_line_begun_at_stop(frame_info *frame);
/// Where the stop shows the inlined copy of `frame`, the innermost, at the start of its line's row, the first later
/// statement of the copy whose breakpoint stops at that same place (its own code folded into other code, as a count
/// kept in a register over unrolled calls): unoptimised code runs it after the line, so a step from the stop, or a
/// command that runs to that statement, comes to it without running anything.
std::optional<symtab_and_line> later_copy_line_at_stop(frame_info *frame);
/// Where the stop shows the inlined copy of `frame`, the innermost, at its closing brace, the first later statement of
/// the copy that calls it whose breakpoint stops at that same place (its own code folded into other code): a step
/// from the brace returns to the caller and comes to that statement without running anything.
std::optional<symtab_and_line> caller_line_at_copy_end(frame_info *frame);
/// Whether the outermost inlined copy hidden at the stop in `frame`, the innermost, is called on a later line than
/// the one shown, whose pass begins elsewhere, where that line's breakpoint stops (the stop is at the shown line's
/// transfer into the middle of the copy): the lines before it run first, and a step comes to that line there before
/// it enters the copy.
bool hidden_call_line_begins_later(frame_info *frame);
/// Sets the current thread's step to run until the inlined function of the frame `selected` has returned to its
/// caller, where the step ends; false, and nothing set, where `selected` is no inlined function's frame to step out
/// of (a copy inside a thunk returns with the thunk, as a function does).
bool step_out_of_inlined_frame(frame_info *selected);

/// The value a just-finished FUNCTION returned as VALUE_TYPE, or null when the convention hides it (defined with
/// the calls into the program).
value_ref_ptr get_return_value(symbol *function, type *value_type);

/// The current inferior's arguments for its next run, and its terminal (null for the debugger's own).
void set_inferior_args(const char *text);
const std::string &get_inferior_args();
void set_inferior_io_terminal(const char *name);
const char *get_inferior_io_terminal();
/// Cuts a trailing background marker "&" and the blanks before it off ARGS; true when it was there.
bool strip_bg_char(std::string &args);

/// Registers the execution commands; attaches the engine's observers of thread and process changes.
void _initialize_infcmd();
/// Registers the commands that edit the program's environment and search path.
void _initialize_environment_commands();
void _initialize_infrun_events();

} // namespace vesk
