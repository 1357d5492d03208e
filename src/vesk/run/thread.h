// Threads of the debugged programs, as the debugger numbers and tracks them.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk {

struct bpstats;
struct breakpoint;
struct symtab;
struct target_waitstatus;
class ui_out;

enum thread_state : int { THREAD_STOPPED, THREAD_RUNNING, THREAD_EXITED };

/// How a step treats calls: steps into them, over all of them, or over those into functions without line
/// information.
enum step_over_calls_kind : int { STEP_OVER_NONE, STEP_OVER_ALL, STEP_OVER_UNDEBUGGABLE };

/// A delayed action, run with an error flag when an asynchronous execution command completes.
using continuation = std::function<void(bool error)>;

/// The stepping state that run control keeps in each thread.
struct thread_control_state {
  breakpoint *step_resume_breakpoint = nullptr;
  breakpoint *exception_resume_breakpoint = nullptr;
  /// Stepping stops once the pc leaves [step_range_start, step_range_end); an end of 0 means no range step, 1 a
  /// single instruction.
  CORE_ADDR step_range_start = 0, step_range_end = 0;
  /// The target may step the whole range without reporting each instruction.
  bool may_range_step = false;
  frame_id step_frame_id = null_frame_id, step_stack_frame_id = null_frame_id;
  bool trap_expected = false;
  bool proceed_to_finish = false;
  bool in_infcall = false;
  step_over_calls_kind step_over_calls = STEP_OVER_NONE;
  /// The frame of the inlined function that a finish steps out of, or that `until` or `advance` with a location runs
  /// out of; null for any other step.
  frame_id finish_inline_frame = null_frame_id;
  /// Whether the step out of an inlined function is that of `until` or `advance`, whose end is a place the command runs
  /// to, the caller, as the breakpoint set at a caller's return address is.
  bool until_inline_caller = false;
  /// The start of `until`'s range, the start of its function: a jump back to it in the frame being stepped, a loop's
  /// next pass, is no new line, however far the step has gone on the line; 0 for any other step.
  CORE_ADDR until_range_start = 0;
  /// Where `until` set out from, where the map of its function's code tells the loops apart: then a jump back is no
  /// new line only where it goes round a loop through that place (`function_entries::behind_in_loop`), and the step's
  /// range is the line's alone; 0 for any other step, or where the function has no map.
  CORE_ADDR until_from = 0;
  /// Where `until` set out from a stop shown at a loop's heading line at the loop's head, a line that keeps no code
  /// where the turn begins (`function_entries::heading_of_turn_at`): the step runs over the loop's code until it leaves
  /// it, as from the heading line's jump back in unoptimised code; 0 for any other step.
  CORE_ADDR until_loop_head = 0;
  /// Where a step that sets out from another copy's last statement, which falls into an inlined copy shown at the
  /// stop, begins: the copy's place that the step runs to first (`run_to_step_start`), no new pass of its line; 0
  /// once there, or for any other step.
  CORE_ADDR step_start_entry = 0;
  /// Where a step into a function entered without a call (a tail call) waits for it past its prologue: the step ends
  /// there; 0 for any other step.
  CORE_ADDR step_into_function_at = 0;
  bool stop_step = false;
  /// Why the thread stopped: the chain of breakpoints it stopped at.
  std::shared_ptr<bpstats> stop_bpstat;
};

class thread_info {
public:
  ptid_t ptid;
  /// Numbered 1 upwards.
  int num = 0;
  /// Which record this is, among all the debugger made: numbers start again when the list is emptied, this does not.
  uint64_t serial = 0;
  std::string name;
  /// The target runs the thread now (the target's view), and what the user sees.
  bool executing = false;
  thread_state state = THREAD_STOPPED;
  /// Holders that keep the record from being freed.
  int refcount = 0;
  thread_control_state control;
  /// The signal to deliver at the next resume.
  int stop_signal = 0;
  int current_line = 0;
  symtab *current_symtab = nullptr;
  CORE_ADDR prev_pc = 0;
  bool stepping_over_breakpoint = false;
  /// Where a breakpoint's stop waits for the transfer into an inlined copy and its delay slot to run: the transfer.
  std::optional<CORE_ADDR> slot_stop;
  /// Whether `slot_stop` is the caller's statement that falls into a copy (one instruction, no slot) rather than a
  /// transfer.
  bool slot_stop_statement = false;
  /// Where the thread steps on from a breakpoint whose stop is decided past a tail that other ways share
  /// (`runs_on_to_decided_stop`): the breakpoint's address.
  std::optional<CORE_ADDR> decided_run_from;
  /// Where the thread stopped past a statement for a breakpoint whose stop is decided past it: the place it ran from
  /// and where it stands. The next run from there follows the way on where another breakpoint's stop, decided further
  /// on, waits with the thread on its way.
  std::optional<std::pair<CORE_ADDR, CORE_ADDR>> decided_run_waiting;
  bool step_after_step_resume_breakpoint = false;
  std::vector<continuation> continuations, intermediate_continuations;
  bool step_multi = false;
  bool stop_requested = false;
  /// A fork or vfork event, followed at the thread's next resume; null when none waits.
  std::shared_ptr<target_waitstatus> pending_follow;
  frame_id initiating_frame = null_frame_id;
  /// Data of the target's own.
  std::shared_ptr<void> target_private;
};

/// The records of the thread list, newest first, with an index by identifier and the place of each record, so that
/// adding a thread, finding one or removing one costs the same however many there are: a stub may list threads by
/// the hundred thousand.
class thread_records {
public:
  /// A list, whose places stay valid as others are added and removed.
  using container = std::list<std::unique_ptr<thread_info>>;

  container::const_iterator begin() const { return records_.begin(); }
  container::const_iterator end() const { return records_.end(); }
  bool empty() const { return records_.empty(); }
  size_t size() const { return records_.size(); }
  const std::unique_ptr<thread_info> &front() const { return records_.front(); }
  const std::unique_ptr<thread_info> &back() const { return records_.back(); }

  /// Adds a record as the newest, or as the oldest.
  thread_info &push_front(std::unique_ptr<thread_info> record);
  thread_info &push_back(std::unique_ptr<thread_info> record);
  /// Removes the record, which must be listed, and frees it.
  void erase(const thread_info &record);
  void clear();
  /// The newest record of PTID, or null.
  thread_info *find(ptid_t ptid) const;
  /// Whether RECORD is listed.
  bool holds(const thread_info *record) const;
  /// Gives the record a new identifier: its `ptid` is changed only through this.
  void change_ptid(thread_info &record, ptid_t ptid);

private:
  void index(thread_info &record);
  void unindex(const thread_info &record);

  container records_;
  /// The records of each identifier, oldest first: more than one when a record held by its users (or current)
  /// outlived its thread and the target used the identifier again.
  std::unordered_map<ptid_t, std::vector<thread_info *>, ptid_hash> by_ptid_;
  /// Where each listed record is.
  std::unordered_map<const thread_info *, container::iterator> places_;
};

/// The thread list, newest first.
thread_records &thread_list();
/// The selected thread's identity, or `null_ptid`.
ptid_t &inferior_ptid();
/// The pc of the current thread where it stopped; all ones when unknown.
CORE_ADDR &stop_pc();
/// "set print thread-events".
bool &print_thread_events();

/// Ends every record without announcements; numbering starts again at 1.
void init_thread_list();
/// Adds a thread, without announcing it ("[New ...]") or with, and with data of the target's own.
thread_info *add_thread_silent(ptid_t ptid);
thread_info *add_thread_with_info(ptid_t ptid, std::shared_ptr<void> target_private);
thread_info *add_thread(ptid_t ptid);
/// A thread that is current or held only becomes exited; others are freed.
void delete_thread(ptid_t ptid);
void delete_thread_silent(ptid_t ptid);
/// Deletes the exited threads and those the target reports dead; then asks the target for new ones.
void prune_threads();
void update_thread_list();

thread_info *find_thread_id(int num);
thread_info *find_thread_ptid(ptid_t ptid);
/// Whether the record SERIAL of thread PTID is still listed and has not exited: code that ran meanwhile (a
/// breakpoint's condition or script) may have detached, disconnected or killed the program.
bool thread_still_listed(ptid_t ptid, uint64_t serial);
/// The current thread, which must be listed.
thread_info &inferior_thread();
/// Calls EACH on every record in list order until it returns true; safe against deleting the record given.
thread_info *iterate_over_threads(const std::function<bool(thread_info &)> &each);
int thread_count();
bool valid_thread_id(int num);
bool in_thread_list(ptid_t ptid);
/// The debugger's number of the thread, 0 when not listed; the identifier of number NUM, `minus_one_ptid` if none.
int pid_to_thread_id(ptid_t ptid);
ptid_t thread_id_to_pid(int num);
/// The lowest-numbered thread of PID (-1: any process), the first in list order, the first live one.
thread_info *first_thread_of_process(int pid);
thread_info *any_thread_of_process(int pid);
thread_info *any_live_thread_of_process(int pid);
void thread_change_ptid(ptid_t old_ptid, ptid_t new_ptid);
bool thread_alive(thread_info &thread);
bool pc_in_thread_step_range(CORE_ADDR pc, const thread_info &thread);

// States, for all threads (`minus_one_ptid`), those of a process (a whole-process identifier) or one thread.
void set_running(ptid_t ptid, bool running);
bool is_running(ptid_t ptid);
bool is_stopped(ptid_t ptid);
bool is_exited(ptid_t ptid);
bool any_running();
void set_executing(ptid_t ptid, bool executing);
bool is_executing(ptid_t ptid);
void set_stop_requested(ptid_t ptid, bool stop);
/// Makes the state the user sees agree with whether the target executes the thread.
void finish_thread_state(ptid_t ptid);

/// Makes the thread current, with its program; the frame cache is flushed when it changes.
void switch_to_thread(ptid_t ptid);

/// Saves the current inferior, thread and selected frame, and restores them when it ends.
class scoped_restore_current_thread {
public:
  scoped_restore_current_thread();
  ~scoped_restore_current_thread();
  scoped_restore_current_thread(const scoped_restore_current_thread &) = delete;
  scoped_restore_current_thread &operator=(const scoped_restore_current_thread &) = delete;

private:
  ptid_t inferior_ptid_;
  frame_id selected_frame_id_ = null_frame_id;
  int selected_frame_level_ = -1;
  bool was_stopped_ = false;
  int inf_id_ = 0;
  bool was_removable_ = false;
};

/// The thread table of "info threads": REQUESTED is its number list (null for none), PID -1 for all processes.
void print_thread_info(ui_out &out, const char *requested, int pid);

/// Makes the thread whose number `tidstr` gives current, printing the switch and its frame to `out`; an error for a
/// thread that is not known or has terminated.
void vesk_thread_select(ui_out &out, const char *tidstr);

/// How the thread commands print a thread's selected frame: by default through the stack printer; a front end may
/// install its own.
struct thread_frame_printer {
  virtual ~thread_frame_printer() = default;
  /// The selected frame of the current thread: its location only (LOCATION_ONLY) or with its source line, and its
  /// level when asked.
  virtual void print_selected_frame(ui_out &out, bool location_only, bool with_level);
};
/// Prints the current thread's selected frame through the installed printer.
void print_selected_thread_frame(ui_out &out, bool location_only, bool with_level);
thread_frame_printer *install_thread_frame_printer(thread_frame_printer *printer);

/// Registers the thread commands and settings.
void _initialize_thread();

} // namespace vesk
