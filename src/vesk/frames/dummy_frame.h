// Dummy frames: the frames of functions that the debugger itself called in the program. Each call in progress keeps
// the state of its caller, so that the caller sees exactly the registers it had before the call, and so that the
// call can be abandoned.
#pragma once

#include "vesk/frames/frame_unwind.h"

#include <memory>

namespace vesk {

/// The state saved before a call into the program: the caller's registers, stop pc and signal. Its owner frees it;
/// restoring it writes the registers back.
struct infcall_suspend_state;
/// Frees a saved state without restoring it, through the services run control installed.
struct infcall_suspend_state_deleter {
  void operator()(infcall_suspend_state *state) const;
};
using infcall_suspend_state_up = std::unique_ptr<infcall_suspend_state, infcall_suspend_state_deleter>;

/// The unwinder of dummy frames, first in every architecture's list.
const frame_unwind &dummy_frame_unwind();

/// Records a new call, taking ownership of the caller's state.
void dummy_frame_push(infcall_suspend_state_up caller_state, const frame_id &dummy_id);
/// Ends the call `dummy_id`: restores its caller's state and deletes the call's return breakpoint.
void dummy_frame_pop(const frame_id &dummy_id);
/// Forgets the call `dummy_id`, if any, without restoring its caller's state.
void dummy_frame_discard(const frame_id &dummy_id);
/// Whether any call into the program is in progress.
bool dummy_frames_p();

/// What the dummy-frame stack needs of run control, installed by it: restoring and freeing a saved state, the
/// registers kept inside one, and deleting the return breakpoint of a call.
class dummy_frame_services {
public:
  virtual ~dummy_frame_services() = default;
  /// Restores the state and frees it.
  virtual void restore_infcall_suspend_state(infcall_suspend_state *state) const = 0;
  virtual void discard_infcall_suspend_state(infcall_suspend_state *state) const = 0;
  virtual regcache *get_infcall_suspend_state_regcache(infcall_suspend_state &state) const = 0;
  /// Deletes the first breakpoint of the current thread, disposed of after one hit, whose frame is `dummy_id`,
  /// with the breakpoints linked to it.
  virtual void pop_dummy_frame_breakpoint(const frame_id &dummy_id) const = 0;
};
void install_dummy_frame_services(const dummy_frame_services *services);

} // namespace vesk
