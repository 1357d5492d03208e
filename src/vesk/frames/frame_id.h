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

constexpr frame_id frame_id_build(CORE_ADDR stack_addr, CORE_ADDR code_addr) {
  return {.stack_addr = stack_addr, .code_addr = code_addr, .stack_status = FID_STACK_VALID, .code_addr_p = true};
}
constexpr frame_id frame_id_build_special(CORE_ADDR stack_addr, CORE_ADDR code_addr, CORE_ADDR special_addr) {
  return {.stack_addr = stack_addr,
          .code_addr = code_addr,
          .special_addr = special_addr,
          .stack_status = FID_STACK_VALID,
          .code_addr_p = true,
          .special_addr_p = true};
}
/// A frame whose stack address could not be read.
constexpr frame_id frame_id_build_unavailable_stack(CORE_ADDR code_addr) {
  return {.code_addr = code_addr, .stack_status = FID_STACK_UNAVAILABLE, .code_addr_p = true};
}
/// Matches every frame at `stack_addr` whatever its code and special addresses.
constexpr frame_id frame_id_build_wild(CORE_ADDR stack_addr) {
  return {.stack_addr = stack_addr, .stack_status = FID_STACK_VALID};
}

} // namespace vesk
