// Unwinders: what decides a frame's kind and finds its caller's registers. Each architecture keeps an ordered list
// of them; the first whose sniffer claims a frame unwinds it. The list always begins with the dummy-frame and the
// inline-frame unwinders, which no architecture can displace.
#pragma once

#include "vesk/frames/frame.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vesk {

/// The slot in which an unwinder keeps what it worked out about one frame; it lives until the frame cache is
/// flushed.
using frame_cache_slot = std::unique_ptr<frame_cache>;

/// One unwinder: a constant object, made once, whose methods describe the frames it claims.
class frame_unwind {
public:
  explicit constexpr frame_unwind(frame_type type) : type(type) {}
  frame_unwind(const frame_unwind &) = delete;
  frame_unwind &operator=(const frame_unwind &) = delete;
  virtual ~frame_unwind() = default;

  /// The kind of every frame that this unwinder claims.
  const frame_type type;

  /// Whether the caller of `this_frame` can be unwound; by default, outermost when the frame's id is the outer id.
  virtual unwind_stop_reason stop_reason(frame_info *this_frame, frame_cache_slot &this_cache) const;
  /// Stores the frame's id in `id`, which comes preset to `outer_frame_id`.
  virtual void this_id(frame_info *this_frame, frame_cache_slot &this_cache, frame_id &id) const = 0;
  /// The caller's register `regnum`, made with the `frame_unwind_got_...` constructors below.
  virtual value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const = 0;
  /// Whether this unwinder claims `this_frame`; it may fill the cache only when it claims. By default every frame
  /// is claimed, as the last unwinder of a list must.
  virtual bool sniffer(frame_info *this_frame, frame_cache_slot &this_cache) const;
  /// Releases what the cache holds outside itself; called when the frame cache is flushed.
  virtual void dealloc_cache(frame_info * /*this_frame*/, frame_cache * /*cache*/) const {}
  /// The caller's architecture, or null when the caller has the frame's own.
  virtual veskarch *prev_arch(frame_info * /*this_frame*/, frame_cache_slot & /*this_cache*/) const { return nullptr; }
};

/// The stop reason of the sentinel, dummy and inline unwinders: outermost when the frame's id is `outer_frame_id`.
unwind_stop_reason default_frame_unwind_stop_reason(frame_info *this_frame, frame_cache_slot &this_cache);
/// Claims every frame: for unwinders that are last in a list.
bool default_frame_sniffer(const frame_unwind &self, frame_info *this_frame, frame_cache_slot &this_cache);

/// Inserts `unwinder` right after the two built-in unwinders, before every unwinder added earlier.
void frame_unwind_prepend_unwinder(veskarch *arch, const frame_unwind *unwinder);
/// Appends `unwinder` at the end of the architecture's list.
void frame_unwind_append_unwinder(veskarch *arch, const frame_unwind *unwinder);
/// The architecture's unwinders in the order they are tried.
std::span<const frame_unwind *const> frame_unwinders(veskarch *arch);
/// Chooses the unwinder of `this_frame`: the first in the list whose sniffer claims it. A sniffer that cannot read
/// what it needs (`NOT_AVAILABLE_ERROR`) declines; any other error goes on.
void frame_unwind_find_by_frame(frame_info *this_frame, frame_cache_slot &this_cache);

// What unwinders answer from `prev_register`: each is a value of the register's type in the caller's architecture
// (`frame_unwind_arch` of `frame`).

/// The register cannot be recovered.
value_ref_ptr frame_unwind_got_optimized(frame_info *frame, int regnum);
/// The caller's register is held unchanged in register `new_regnum` of `frame`.
value_ref_ptr frame_unwind_got_register(frame_info *frame, int regnum, int new_regnum);
/// The caller's register was saved on the stack at `addr`.
value_ref_ptr frame_unwind_got_memory(frame_info *frame, int regnum, CORE_ADDR addr);
/// A constant, not an lvalue.
value_ref_ptr frame_unwind_got_constant(frame_info *frame, int regnum, uint64_t val);
/// A copy of the register's size in bytes, not an lvalue.
value_ref_ptr frame_unwind_got_bytes(frame_info *frame, int regnum, std::span<const uint8_t> bytes);
/// An address packed as the register's type, not an lvalue.
value_ref_ptr frame_unwind_got_address(frame_info *frame, int regnum, CORE_ADDR addr);

} // namespace vesk
