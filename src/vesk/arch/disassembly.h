// The disassembly driver: prints the machine code of an address range through structured output, reading the code
// through the target stack.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

class ui_out;
class veskarch;

enum disassembly_flags : int {
  DISASSEMBLY_SOURCE = 1,
  DISASSEMBLY_RAW_INSN = 2,
  DISASSEMBLY_OMIT_FNAME = 4,
};

/// Prints the instructions of [low, high), or the first `how_many` of them (-1: no limit), each line "   ADDRESS:\t"
/// with the raw bytes when asked, then the instruction. A failed read is the memory error of its address.
void vesk_disassembly(veskarch *arch, ui_out &out, const char *file_string, int flags, int how_many, CORE_ADDR low,
                      CORE_ADDR high);

} // namespace vesk
