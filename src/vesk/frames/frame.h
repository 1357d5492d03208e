// Frames: the stack of calls of a stopped thread, built from the innermost frame outwards by unwinders and kept in a
// cache that every resume and register change flushes. Frame records live until that flush; code that keeps a frame
// across a resume keeps its `frame_id` and finds the frame again.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"

#include <memory>

namespace vesk {

class address_space;
class program_space;
class frame_unwind;
class frame_base;
class veskarch;

enum frame_type : unsigned char {
  NORMAL_FRAME,
  /// A function the debugger called.
  DUMMY_FRAME,
  INLINE_FRAME,
  TAILCALL_FRAME,
  SIGTRAMP_FRAME,
  ARCH_FRAME,
  SENTINEL_FRAME
};

/// Why a frame has no caller; reasons from `UNWIND_FIRST_ERROR` on are errors that a backtrace reports.
enum unwind_stop_reason : unsigned char {
  UNWIND_NO_REASON,
  UNWIND_NULL_ID,
  UNWIND_OUTERMOST,
  UNWIND_UNAVAILABLE,
  UNWIND_INNER_ID,
  UNWIND_SAME_ID,
  UNWIND_NO_SAVED_PC,
  UNWIND_FIRST = UNWIND_NO_REASON,
  UNWIND_LAST = UNWIND_NO_SAVED_PC,
  UNWIND_FIRST_ERROR = UNWIND_UNAVAILABLE
};

enum cached_copy_status : unsigned char { CC_UNKNOWN, CC_VALUE, CC_NOT_SAVED, CC_UNAVAILABLE };

/// What an unwinder or a frame base works out about one frame, kept with the frame and freed with it; each one's
/// cache derives from this.
class frame_cache {
public:
  virtual ~frame_cache() = default;
};

/// One built frame. Its caches of the caller's architecture, pc and function live here, in the frame inner to the
/// one they describe, because this frame's unwinder computes them.
class frame_info {
public:
  /// 0 for the innermost frame, one more for each caller; -1 for the sentinel.
  int level = 0;
  program_space *pspace = nullptr;
  address_space *aspace = nullptr;
  /// The unwinder chosen for this frame, and its own cache of this frame.
  const frame_unwind *unwind = nullptr;
  std::unique_ptr<frame_cache> prologue_cache;
  struct {
    bool p = false;
    veskarch *arch = nullptr;
  } prev_arch;
  struct {
    cached_copy_status status = CC_UNKNOWN;
    CORE_ADDR value = 0;
  } prev_pc;
  struct {
    CORE_ADDR addr = 0;
    /// 0 not computed, 1 known, -1 the pc is unavailable.
    int p = 0;
  } prev_func;
  struct {
    bool p = false;
    frame_id value = outer_frame_id;
  } this_id;
  const frame_base *base = nullptr;
  std::unique_ptr<frame_cache> base_cache;
  /// The called frame (the sentinel's is itself), and the caller once sought.
  frame_info *next = nullptr;
  bool prev_p = false;
  frame_info *prev = nullptr;
  unwind_stop_reason stop_reason = UNWIND_NO_REASON;
};

} // namespace vesk
