// The codes of call-frame information, and the pointer encodings of exception frames.
#pragma once

#include <cstdint>

/// The last three carry an operand in their low six bits.
enum dwarf_call_frame_info : uint8_t {
  DW_CFA_nop = 0x00,
  DW_CFA_set_loc = 0x01,
  DW_CFA_advance_loc1 = 0x02,
  DW_CFA_advance_loc2 = 0x03,
  DW_CFA_advance_loc4 = 0x04,
  DW_CFA_offset_extended = 0x05,
  DW_CFA_restore_extended = 0x06,
  DW_CFA_undefined = 0x07,
  DW_CFA_same_value = 0x08,
  DW_CFA_register = 0x09,
  DW_CFA_remember_state = 0x0a,
  DW_CFA_restore_state = 0x0b,
  DW_CFA_def_cfa = 0x0c,
  DW_CFA_def_cfa_register = 0x0d,
  DW_CFA_def_cfa_offset = 0x0e,
  DW_CFA_def_cfa_expression = 0x0f,
  DW_CFA_expression = 0x10,
  DW_CFA_offset_extended_sf = 0x11,
  DW_CFA_def_cfa_sf = 0x12,
  DW_CFA_def_cfa_offset_sf = 0x13,
  DW_CFA_val_offset = 0x14,
  DW_CFA_val_offset_sf = 0x15,
  DW_CFA_val_expression = 0x16,
  DW_CFA_lo_user = 0x1c,
  DW_CFA_MIPS_advance_loc8 = 0x1d,
  DW_CFA_GNU_window_save = 0x2d,
  DW_CFA_GNU_args_size = 0x2e,
  DW_CFA_GNU_negative_offset_extended = 0x2f,
  DW_CFA_hi_user = 0x3f,
  DW_CFA_advance_loc = 0x40,
  DW_CFA_offset = 0x80,
  DW_CFA_restore = 0xc0,
};

inline constexpr uint8_t dwarf_cfa_opcode_mask = 0xc0, dwarf_cfa_operand_mask = 0x3f;

/// What a common information entry of `.debug_frame` has in place of a pointer to one.
inline constexpr uint32_t DW_CIE_ID = 0xffffffff;
inline constexpr uint64_t DW64_CIE_ID = 0xffffffffffffffff;

// A pointer encoding is a value format, what the value is relative to, and an indirection bit.
inline constexpr uint8_t DW_EH_PE_absptr = 0x00;
inline constexpr uint8_t DW_EH_PE_uleb128 = 0x01;
inline constexpr uint8_t DW_EH_PE_udata2 = 0x02;
inline constexpr uint8_t DW_EH_PE_udata4 = 0x03;
inline constexpr uint8_t DW_EH_PE_udata8 = 0x04;
inline constexpr uint8_t DW_EH_PE_signed = 0x08;
inline constexpr uint8_t DW_EH_PE_sleb128 = 0x09;
inline constexpr uint8_t DW_EH_PE_sdata2 = 0x0a;
inline constexpr uint8_t DW_EH_PE_sdata4 = 0x0b;
inline constexpr uint8_t DW_EH_PE_sdata8 = 0x0c;
inline constexpr uint8_t DW_EH_PE_pcrel = 0x10;
inline constexpr uint8_t DW_EH_PE_textrel = 0x20;
inline constexpr uint8_t DW_EH_PE_datarel = 0x30;
inline constexpr uint8_t DW_EH_PE_funcrel = 0x40;
inline constexpr uint8_t DW_EH_PE_aligned = 0x50;
inline constexpr uint8_t DW_EH_PE_indirect = 0x80;
inline constexpr uint8_t DW_EH_PE_omit = 0xff;
inline constexpr uint8_t dwarf_pointer_format_mask = 0x0f, dwarf_pointer_base_mask = 0x70;
