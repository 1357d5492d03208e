// The unwinders that find a frame's caller from call-frame information, the frame base that is the canonical frame
// address, and the CFA query of location expressions. An architecture enables them with `dwarf2_append_unwinders`.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

class frame_base;
class frame_info;
class frame_unwind;
class veskarch;

/// Appends the tail-call unwinder, the DWARF unwinder and the signal-frame one.
void dwarf2_append_unwinders(veskarch *arch);
const frame_unwind &dwarf2_frame_unwind();
const frame_unwind &dwarf2_signal_frame_unwind();
/// Whether the frame's call-frame information leaves its return address undefined, which marks the outermost frame;
/// an architecture that unwinds by its own analysis asks this of the entry code.
bool dwarf2_frame_outermost_p(frame_info *this_frame);
/// The CFA base when an entry covers the frame, else null.
const frame_base *dwarf2_frame_base_sniffer(frame_info *this_frame);
/// The frame's canonical frame address: "can't compute CFA for this frame" unless the DWARF unwinder unwinds it.
CORE_ADDR dwarf2_frame_cfa(frame_info *this_frame);

} // namespace vesk
