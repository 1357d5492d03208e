// Threads of the debugged programs, as the debugger numbers and tracks them.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

struct bpstats;
struct breakpoint;
struct symtab;

enum thread_state : int { THREAD_STOPPED, THREAD_RUNNING, THREAD_EXITED };

/// A delayed action, run with an error flag when an asynchronous execution command completes.
using continuation = std::function<void(bool error)>;

/// The stepping state that run control keeps in each thread.
struct thread_control_state {
  breakpoint *step_resume_breakpoint = nullptr;
  breakpoint *exception_resume_breakpoint = nullptr;
  /// Stepping stops once the pc leaves [step_range_start, step_range_end).
  CORE_ADDR step_range_start = 0, step_range_end = 0;
  frame_id step_frame_id = null_frame_id, step_stack_frame_id = null_frame_id;
  bool trap_expected = false;
  bool proceed_to_finish = false;
  bool in_infcall = false;
  int step_over_calls = 0;
  bool stop_step = false;
  /// Why the thread stopped: the chain of breakpoints it stopped at.
  bpstats *stop_bpstat = nullptr;
};

class thread_info {
public:
  ptid_t ptid;
  /// Numbered 1 upwards.
  int num = 0;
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
  bool step_after_step_resume_breakpoint = false;
  std::vector<continuation> continuations, intermediate_continuations;
  bool step_multi = false;
  bool stop_requested = false;
  frame_id initiating_frame = null_frame_id;
  /// Data of the target's own.
  std::shared_ptr<void> target_private;
};

/// The thread list, newest first.
std::vector<std::unique_ptr<thread_info>> &thread_list();
/// The selected thread's identity, or `null_ptid`.
ptid_t &inferior_ptid();

} // namespace vesk
