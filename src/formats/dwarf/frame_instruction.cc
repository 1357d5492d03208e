#include "formats/dwarf/frame_instruction.h"

namespace {

void read_register(dwarf_cursor &in, dwarf_frame_instruction &instruction) {
  switch (instruction.opcode) {
  case DW_CFA_offset_extended:
  case DW_CFA_offset_extended_sf:
  case DW_CFA_GNU_negative_offset_extended:
  case DW_CFA_restore_extended:
  case DW_CFA_undefined:
  case DW_CFA_same_value:
  case DW_CFA_register:
  case DW_CFA_expression:
  case DW_CFA_val_offset:
  case DW_CFA_val_offset_sf:
  case DW_CFA_val_expression: instruction.column = in.uleb128(); break;
  case DW_CFA_def_cfa:
  case DW_CFA_def_cfa_sf:
  case DW_CFA_def_cfa_register: instruction.cfa_register = in.uleb128(); break;
  default: break;
  }
}

uint64_t read_operand(dwarf_cursor &in, uint8_t opcode) {
  switch (opcode) {
  case DW_CFA_advance_loc1: return in.u8();
  case DW_CFA_advance_loc2: return in.u16();
  case DW_CFA_advance_loc4: return in.u32();
  case DW_CFA_MIPS_advance_loc8: return in.unsigned_of(8);
  case DW_CFA_offset_extended:
  case DW_CFA_GNU_negative_offset_extended:
  case DW_CFA_val_offset:
  case DW_CFA_register:
  case DW_CFA_def_cfa:
  case DW_CFA_def_cfa_offset:
  case DW_CFA_def_cfa_expression:
  case DW_CFA_expression:
  case DW_CFA_val_expression:
  case DW_CFA_GNU_args_size: return in.uleb128();
  case DW_CFA_offset_extended_sf:
  case DW_CFA_val_offset_sf:
  case DW_CFA_def_cfa_sf:
  case DW_CFA_def_cfa_offset_sf: return static_cast<uint64_t>(in.sleb128());
  default: return 0;
  }
}

} // namespace

dwarf_frame_instruction read_dwarf_frame_instruction(dwarf_cursor &in) {
  const uint8_t first = in.u8();
  const uint64_t packed = first & dwarf_cfa_operand_mask;
  switch (first & dwarf_cfa_opcode_mask) {
  case DW_CFA_advance_loc: return {.opcode = DW_CFA_advance_loc, .operand = packed};
  case DW_CFA_offset: return {.opcode = DW_CFA_offset, .column = packed, .operand = in.uleb128()};
  case DW_CFA_restore: return {.opcode = DW_CFA_restore, .column = packed};
  default: break;
  }

  dwarf_frame_instruction instruction = {.opcode = first};
  read_register(in, instruction);
  instruction.operand = read_operand(in, first);
  instruction.operand_offset = in.offset();
  if (instruction.has_expression()) in.skip(instruction.operand);
  if (first == DW_CFA_set_loc) in.skip(in.encoding.address_size);
  return instruction;
}
