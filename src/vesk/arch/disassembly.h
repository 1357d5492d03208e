// The disassembly driver: prints the machine code of an address range through structured output, one tuple an
// instruction and optionally under the source lines the line table gives them, reading the code through the target
// stack; and the single-instruction printer and length measures built on the same connection.
#pragma once

#include "vesk/support/core_addr.h"

#include <functional>
#include <optional>

namespace vesk {

class ui_file;
class ui_out;
class veskarch;

enum disassembly_flags : int {
  DISASM_WITH_SOURCE = 1,
  DISASM_SHOW_BYTES = 2,
  DISASM_NO_FUNC_NAME = 4,
  DISASM_SOURCE_FILENAMES = 8,
  DISASM_NO_PC_MARK = 16,
};

/// Prints the instructions of [low, high), or the first `how_many` of them (-1: no limit), interleaved with their
/// source lines when asked and the code has a line table. A failed read is the memory error of its address.
void vesk_disassembly(veskarch *arch, ui_out &out, const char *file_string, int flags, int how_many, CORE_ADDR low,
                      CORE_ADDR high);
/// Prints the instruction at `address` to `stream`; its length. `branch_delay`, when given, receives the number of
/// delay-slot instructions the printer reported.
int vesk_print_insn(veskarch *arch, CORE_ADDR address, ui_file &stream, int *branch_delay);
int vesk_insn_length(veskarch *arch, CORE_ADDR address);
/// The length of the instruction whose bytes are in `buffer`, standing for code at `address`; no memory is read.
int vesk_buffered_insn_length(veskarch *arch, const uint8_t *buffer, int max_len, CORE_ADDR address);

/// The selected frame's pc, which the listing marks; the frame layer installs it.
std::function<std::optional<CORE_ADDR>()> &disassembly_selected_pc();
/// A window that shows disassembly in place of the "disassemble" command's dump, when one is up: it is given the
/// architecture and the first address, and answers whether it took them. The text windows install it.
std::function<bool(veskarch *arch, CORE_ADDR low)> &disassembly_window();

} // namespace vesk
