// The SPARC disassembler.
#pragma once

#include "opcodes/disassemble_info.h"

/// Appends the instruction at `address` to `info.stream`, or "unknown", and fills in the facts about it. Gives its
/// length; nothing, after `memory_error_func`, when it could not be read. A machine number that SPARC does not have is
/// the caller's mistake, and throws `std::out_of_range`.
std::optional<unsigned> print_insn_sparc(uint64_t address, disassemble_info &info);
