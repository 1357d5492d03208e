// Displaced stepping: a thread steps off a breakpoint without the breakpoints being taken out of the program. The
// instruction under the breakpoint is copied to a scratch area, the thread steps the copy, and the registers are then
// fixed up as if the instruction had run in its place. One thread of a process uses the scratch area at a time; the
// others wait in the process's queue.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/support/signals.h"

#include <cstdint>
#include <deque>
#include <list>
#include <vector>

namespace vesk {

class veskarch;
struct displaced_step_closure;

/// The displaced-stepping state of one process.
struct displaced_step_inferior_state {
  displaced_step_inferior_state() = default;
  displaced_step_inferior_state(const displaced_step_inferior_state &) = delete;
  displaced_step_inferior_state &operator=(const displaced_step_inferior_state &) = delete;
  /// Releases the copy's record when the process goes while a step through the scratch area is unfinished.
  ~displaced_step_inferior_state();

  int pid = 0;
  /// The threads waiting for the scratch area, first in first out.
  std::deque<ptid_t> step_request_queue;
  /// The thread stepping through the scratch area now, or `null_ptid`.
  ptid_t step_ptid = null_ptid;
  veskarch *step_veskarch = nullptr;
  /// The architecture's own record of the copy, released through its free method.
  displaced_step_closure *step_closure = nullptr;
  CORE_ADDR step_original = 0, step_copy = 0;
  /// The scratch area's bytes before the copy went there.
  std::vector<uint8_t> step_saved_copy;
};

/// The state of every process that ever displaced-stepped, newest first.
std::list<displaced_step_inferior_state> &displaced_step_inferior_states();
displaced_step_inferior_state *get_displaced_stepping_state(int pid);

/// Whether resuming steps over breakpoints out of line: the setting says so (or, at auto, non-stop mode is on), the
/// architecture can copy instructions, and no recording is going on.
bool use_displaced_stepping(veskarch *arch);
/// Puts the copy of the current instruction of PTID in place and moves its pc there: 1; 0 when another thread of the
/// process is stepping through the scratch area and the request was queued.
int displaced_step_prepare(ptid_t ptid);
/// For every stop event: when EVENT_PTID was displaced-stepping, the scratch area is put back and its registers
/// fixed up (or, when the copy did not run, its pc moved back), and the next queued thread steps.
void displaced_step_fixup(ptid_t event_ptid, vesk_signal signal);
/// Writes the saved bytes of the scratch area back, in the memory of PTID.
void displaced_step_restore(displaced_step_inferior_state &state, ptid_t ptid);
void displaced_step_clear(displaced_step_inferior_state &state);
/// The closure of the current process's step when ADDR is its scratch address.
displaced_step_closure *get_displaced_step_closure_by_addr(CORE_ADDR addr);

/// Before the current inferior is detached: lets a displaced step in progress finish, handling the events of the
/// process meanwhile; an error when the program exits first.
void prepare_for_detach();

/// Keeps the states up to date as processes exit, threads are asked to stop and thread ids change.
void _initialize_displaced_stepping();

} // namespace vesk
