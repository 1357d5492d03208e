// What an architecture tells the call-frame reader: the first rule of each register, which frames are signal
// frames, and how its call-frame register numbers map to the debugger's.
#pragma once

#include "vesk/readers/dwarf/call_frame_info.h"

namespace vesk {

using dwarf2_frame_init_reg_ftype = void(veskarch *arch, int regnum, dwarf2_frame_state_reg &reg,
                                         frame_info *this_frame);
using dwarf2_frame_signal_frame_p_ftype = bool(veskarch *arch, frame_info *this_frame);
using dwarf2_frame_adjust_regnum_ftype = int(veskarch *arch, int regnum, bool eh_frame_p);

/// By default the pc is the return address and the stack pointer is the CFA; the rest is unspecified.
void dwarf2_frame_set_init_reg(veskarch *arch, dwarf2_frame_init_reg_ftype *init_reg);
void dwarf2_frame_set_signal_frame_p(veskarch *arch, dwarf2_frame_signal_frame_p_ftype *signal_frame_p);
void dwarf2_frame_set_adjust_regnum(veskarch *arch, dwarf2_frame_adjust_regnum_ftype *adjust_regnum);

void dwarf2_frame_init_reg(veskarch *arch, int regnum, dwarf2_frame_state_reg &reg, frame_info *this_frame);
bool dwarf2_frame_signal_frame_p(veskarch *arch, frame_info *this_frame);
/// The architecture's number for a column, or the column unchanged.
int dwarf2_frame_adjust_regnum(veskarch *arch, int regnum, bool eh_frame_p);

} // namespace vesk
