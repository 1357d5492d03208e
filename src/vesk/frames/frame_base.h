// Frame bases: where a frame's locals and arguments start. Each architecture keeps a list of sniffers that may offer
// a provider for a frame, and a default provider for the frames that none claims.
#pragma once

#include "vesk/frames/frame_unwind.h"

#include <functional>

namespace vesk {

/// One provider of frame bases: a constant object, made once.
class frame_base {
public:
  /// `unwind` is the unwinder the provider belongs to, or null; a provider of the frame's own unwinder shares its
  /// cache.
  explicit constexpr frame_base(const frame_unwind *unwind = nullptr) : unwind(unwind) {}
  frame_base(const frame_base &) = delete;
  frame_base &operator=(const frame_base &) = delete;
  virtual ~frame_base() = default;

  const frame_unwind *const unwind;

  /// By default each is the stack address of the frame's id.
  virtual CORE_ADDR this_base(frame_info *this_frame, frame_cache_slot &this_cache) const;
  virtual CORE_ADDR this_locals(frame_info *this_frame, frame_cache_slot &this_cache) const;
  virtual CORE_ADDR this_args(frame_info *this_frame, frame_cache_slot &this_cache) const;
};

/// A sniffer offers a provider for a frame, or null.
using frame_base_sniffer_ftype = std::function<const frame_base *(frame_info *this_frame)>;

/// The provider used when no sniffer claims a frame, until an architecture sets its own.
const frame_base &default_frame_base();
void frame_base_append_sniffer(veskarch *arch, frame_base_sniffer_ftype sniffer);
void frame_base_set_default(veskarch *arch, const frame_base *base);
/// The first sniffer's provider for `this_frame`, else the architecture's default.
const frame_base *frame_base_find_by_frame(frame_info *this_frame);

} // namespace vesk
