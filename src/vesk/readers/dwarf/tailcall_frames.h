// Tail-call frames: the functions that tail-called on between a frame's real caller and the frame itself, shown
// as virtual frames when the call sites tell the chain.
#pragma once

#include "vesk/frames/frame_unwind.h"

#include <optional>

namespace vesk {

class tailcall_cache;

/// The unwinder of the virtual frames, appended with the call-frame unwinders.
const frame_unwind &dwarf2_tailcall_frame_unwind();
/// Called once for a bottom frame: makes its chain when one can be told. The frame's reference is `cache`.
void dwarf2_tailcall_sniffer_first(frame_info *this_frame, tailcall_cache *&cache,
                                   std::optional<int64_t> entry_cfa_sp_offset);
/// The registers that differ along the chain, for the bottom frame; null for every other register.
value_ref_ptr dwarf2_tailcall_prev_register_first(frame_info *this_frame, tailcall_cache *cache, int regnum);
/// Drops the bottom frame's reference.
void dwarf2_tailcall_release(tailcall_cache *cache);

} // namespace vesk
