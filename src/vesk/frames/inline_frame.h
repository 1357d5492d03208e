// Inline frames: one artificial frame for each function inlined at a stop address. At a stop where inlined
// functions begin, they are first hidden, so that the thread is shown about to enter them, and stepping enters them
// one at a time without moving the pc.
#pragma once

#include "vesk/frames/frame_unwind.h"
#include "vesk/support/ptid.h"

#include <span>

namespace vesk {

struct symtab;

/// The unwinder of inline frames, second in every architecture's list.
const frame_unwind &inline_frame_unwind();

/// A source position at which a breakpoint that the user set stopped the thread.
struct breakpoint_position {
  const symtab *file = nullptr;
  int line = 0;
};

/// Hides the inlined functions that begin at the thread's pc; called at every stop once frames are flushed. An
/// inlined function in which one of `breakpoints` was set is not hidden, nor are those inlined into it: the stop
/// shows where the user asked to stop. A breakpoint on the line that calls an inlined function stops before it.
void skip_inline_frames(ptid_t ptid, std::span<const breakpoint_position> breakpoints = {});
/// Shows one more of the hidden functions.
void step_into_inline_frame(ptid_t ptid);
/// How many inlined functions are hidden at the thread's stop.
int inline_skipped_frames(ptid_t ptid);
/// The outermost hidden inlined function.
symbol *inline_skipped_symbol(ptid_t ptid);
/// Forgets the states of one thread, of a process's threads or of all.
void clear_inline_frame_state(ptid_t ptid);
/// The number of inline frames directly inner to `this_frame`, counting the hidden ones at frame 0.
int frame_inlined_callees(frame_info *this_frame);

} // namespace vesk
