/*
 * Splits one call-frame instruction into opcode, registers and operand, and leaves the cursor at
 * the next. Opcodes with a packed operand are settled at once; the others are read by the list
 * from `dwarf_cfa_operands_of`, so a new opcode has to be described there.
 */
#include "formats/dwarf/frame_instruction.h"

#include "formats/dwarf/frame_operands.h"

dwarf_frame_instruction read_dwarf_frame_instruction(dwarf_cursor &in) {
  const uint8_t first = in.u8();
  const uint64_t packed = first & dwarf_cfa_operand_mask;
  switch (first & dwarf_cfa_opcode_mask) {
  case DW_CFA_advance_loc: return {.opcode = DW_CFA_advance_loc, .operand = packed};
  // The bytes 0x83 0x02 give column 3 and operand 2.
  case DW_CFA_offset: return {.opcode = DW_CFA_offset, .column = packed, .operand = in.uleb128()};
  case DW_CFA_restore: return {.opcode = DW_CFA_restore, .column = packed};
  default: break;
  }

  // An opcode that is not known is taken to have no operands.
  dwarf_frame_instruction instruction = {.opcode = first};
  const dwarf_cfa_operands operands = dwarf_cfa_operands_of(first).value_or(dwarf_cfa_operands());
  // The numbers first: the bytes of an address or an expression are skipped after them.
  for (const dwarf_cfa_operand operand : operands) {
    switch (operand) {
    case dwarf_cfa_operand::column: instruction.column = in.uleb128(); break;
    case dwarf_cfa_operand::cfa_register: instruction.cfa_register = in.uleb128(); break;
    case dwarf_cfa_operand::uleb128:
    case dwarf_cfa_operand::block: instruction.operand = in.uleb128(); break;
    case dwarf_cfa_operand::sleb128: instruction.operand = static_cast<uint64_t>(in.sleb128()); break;
    case dwarf_cfa_operand::address: break;
    default: instruction.operand = in.unsigned_of(dwarf_cfa_operand_size(operand)); break;
    }
  }
  // Must be taken before the skips, so that a client can return to the bytes with `at`. For
  // instructions without such bytes it is the offset of the next one.
  instruction.operand_offset = in.offset();
  if (instruction.has_expression()) in.skip(instruction.operand);
  if (first == DW_CFA_set_loc) in.skip(in.encoding.address_size);
  return instruction;
}
