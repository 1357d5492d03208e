// The instructions of call-frame information, taken apart but not carried out.
#pragma once

#include "formats/dwarf/constants.h"
#include "formats/dwarf/cursor.h"

struct dwarf_frame_instruction {
  uint8_t opcode = DW_CFA_nop;    ///< Without the operand that three of them carry. One that is not known has none.
  std::optional<uint64_t> column; ///< The register whose rule it sets.
  uint64_t cfa_register = 0;      ///< The register that it bases the frame address on.
  /// A distance, an offset or a second register, as stored; a signed one as its two's complement. For an expression,
  /// the length that it claims.
  uint64_t operand = 0;
  uint64_t operand_offset = 0; ///< Where an expression, or the address of `DW_CFA_set_loc`, begins.

  bool has_expression() const {
    return opcode == DW_CFA_def_cfa_expression || opcode == DW_CFA_expression || opcode == DW_CFA_val_expression;
  }
};

/// Reads one instruction, skipping what `operand_offset` points to. Addresses are as wide as the cursor's.
dwarf_frame_instruction read_dwarf_frame_instruction(dwarf_cursor &in);
