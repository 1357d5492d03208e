// The identity of a stack frame: what survives when the frame cache is flushed, so that code which keeps a frame across
// a resume keeps its id and finds the frame again.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

/// Whether the stack address of a frame id is known; unavailable when the registers or memory it needs could not
/// be read.
enum frame_id_stack_status : signed char { FID_STACK_INVALID = 0, FID_STACK_VALID = 1, FID_STACK_UNAVAILABLE = -1 };

struct frame_id {
  /// The frame's stack address (its canonical frame address), and the start of its function.
  CORE_ADDR stack_addr = 0;
  CORE_ADDR code_addr = 0;
  CORE_ADDR special_addr = 0;
  frame_id_stack_status stack_status = FID_STACK_INVALID;
  bool code_addr_p = false;
  bool special_addr_p = false;
  /// How many inline frames lie between this one and the real frame that holds it.
  int artificial_depth = 0;
};

/// No frame (or, to callers that use it so, any frame).
inline constexpr frame_id null_frame_id{};
/// The id an unwinder reports for the outermost frame of a stack.
inline constexpr frame_id outer_frame_id{.special_addr_p = true};

} // namespace vesk
