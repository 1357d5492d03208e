// What follows each call-frame opcode, for every program that steps over call-frame instructions.
#pragma once

#include "formats/dwarf/frame_constants.h"

#include <array>
#include <optional>

/// One operand of a call-frame instruction.
enum class dwarf_cfa_operand : uint8_t {
  u8,           ///< An unsigned number of one byte,
  u16,          ///< two,
  u32,          ///< four
  u64,          ///< or eight.
  address,      ///< A location, as wide as the pointers of its entry.
  column,       ///< An unsigned LEB128 register, whose rule the instruction sets.
  cfa_register, ///< An unsigned LEB128 register, which the frame address is based on.
  uleb128,
  sleb128,
  block, ///< An unsigned LEB128 length and that many bytes.
};

/// The width of an operand that has one of its own; 0 for the others.
constexpr unsigned dwarf_cfa_operand_size(dwarf_cfa_operand operand) {
  switch (operand) {
  case dwarf_cfa_operand::u8: return 1;
  case dwarf_cfa_operand::u16: return 2;
  case dwarf_cfa_operand::u32: return 4;
  case dwarf_cfa_operand::u64: return 8;
  default: return 0;
  }
}

/// Whether an operand is a single LEB128 number, which is as long whether it is signed or not.
constexpr bool is_dwarf_cfa_leb128(dwarf_cfa_operand operand) {
  return operand == dwarf_cfa_operand::column || operand == dwarf_cfa_operand::cfa_register ||
         operand == dwarf_cfa_operand::uleb128 || operand == dwarf_cfa_operand::sleb128;
}

/// The operands of one instruction, in the order in which they follow its opcode.
class dwarf_cfa_operands {
public:
  constexpr dwarf_cfa_operands() = default;
  constexpr explicit dwarf_cfa_operands(dwarf_cfa_operand only) : list_{only}, end_(1) {}
  constexpr dwarf_cfa_operands(dwarf_cfa_operand first, dwarf_cfa_operand second) : list_{first, second}, end_(2) {}

  constexpr const dwarf_cfa_operand *begin() const { return list_.data() + begin_; }
  constexpr const dwarf_cfa_operand *end() const { return list_.data() + end_; }
  constexpr bool empty() const { return begin_ == end_; }
  constexpr dwarf_cfa_operand front() const { return list_[begin_]; }
  /// Drops the first operand, once it has been read.
  constexpr void pop_front() { ++begin_; }

private:
  std::array<dwarf_cfa_operand, 2> list_{};
  uint8_t begin_ = 0, end_ = 0;
};

/// What follows the opcode byte `opcode`; nothing for one that is not known. Of the three that carry an operand in
/// their low six bits, only what comes after that byte.
constexpr std::optional<dwarf_cfa_operands> dwarf_cfa_operands_of(uint8_t opcode) {
  using enum dwarf_cfa_operand;
  using operands = dwarf_cfa_operands;
  switch (opcode & dwarf_cfa_opcode_mask ? opcode & dwarf_cfa_opcode_mask : opcode) {
  case DW_CFA_advance_loc:
  case DW_CFA_restore:
  case DW_CFA_nop:
  case DW_CFA_remember_state:
  case DW_CFA_restore_state:
  case DW_CFA_GNU_window_save: return operands();
  case DW_CFA_set_loc: return operands(address);
  case DW_CFA_advance_loc1: return operands(u8);
  case DW_CFA_advance_loc2: return operands(u16);
  case DW_CFA_advance_loc4: return operands(u32);
  case DW_CFA_MIPS_advance_loc8: return operands(u64);
  case DW_CFA_offset:
  case DW_CFA_def_cfa_offset:
  case DW_CFA_GNU_args_size: return operands(uleb128);
  case DW_CFA_def_cfa_offset_sf: return operands(sleb128);
  case DW_CFA_restore_extended:
  case DW_CFA_undefined:
  case DW_CFA_same_value: return operands(column);
  case DW_CFA_def_cfa_register: return operands(cfa_register);
  case DW_CFA_offset_extended:
  case DW_CFA_register:
  case DW_CFA_val_offset:
  case DW_CFA_GNU_negative_offset_extended: return operands(column, uleb128);
  case DW_CFA_offset_extended_sf:
  case DW_CFA_val_offset_sf: return operands(column, sleb128);
  case DW_CFA_def_cfa: return operands(cfa_register, uleb128);
  case DW_CFA_def_cfa_sf: return operands(cfa_register, sleb128);
  case DW_CFA_def_cfa_expression: return operands(block);
  case DW_CFA_expression:
  case DW_CFA_val_expression: return operands(column, block);
  default: return std::nullopt;
  }
}
