// The numbers of DWARF versions 2 to 4, with the vendor extensions that our programs know.
#pragma once

#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/frame_constants.h"
#include "formats/dwarf/operation_constants.h"

#include <cstdint>

enum dwarf_type : uint8_t {
  DW_ATE_void = 0x00,
  DW_ATE_address = 0x01,
  DW_ATE_boolean = 0x02,
  DW_ATE_complex_float = 0x03,
  DW_ATE_float = 0x04,
  DW_ATE_signed = 0x05,
  DW_ATE_signed_char = 0x06,
  DW_ATE_unsigned = 0x07,
  DW_ATE_unsigned_char = 0x08,
  DW_ATE_imaginary_float = 0x09,
  DW_ATE_packed_decimal = 0x0a,
  DW_ATE_numeric_string = 0x0b,
  DW_ATE_edited = 0x0c,
  DW_ATE_signed_fixed = 0x0d,
  DW_ATE_unsigned_fixed = 0x0e,
  DW_ATE_decimal_float = 0x0f,
  DW_ATE_UTF = 0x10,
  DW_ATE_HP_float80 = 0x80,
  DW_ATE_HP_complex_float80 = 0x81,
  DW_ATE_HP_float128 = 0x82,
  DW_ATE_HP_complex_float128 = 0x83,
  DW_ATE_HP_floathpintel = 0x84,
  DW_ATE_HP_imaginary_float80 = 0x85,
  DW_ATE_HP_imaginary_float128 = 0x86,
  DW_ATE_HP_VAX_float = 0x88,
  DW_ATE_HP_VAX_float_d = 0x89,
  DW_ATE_HP_packed_decimal = 0x8a,
  DW_ATE_HP_zoned_decimal = 0x8b,
  DW_ATE_HP_edited = 0x8c,
  DW_ATE_HP_signed_fixed = 0x8d,
  DW_ATE_HP_unsigned_fixed = 0x8e,
  DW_ATE_HP_VAX_complex_float = 0x8f,
  DW_ATE_HP_VAX_complex_float_d = 0x90,
};

inline constexpr uint32_t DW_ATE_lo_user = 0x80, DW_ATE_hi_user = 0xff;

enum dwarf_source_language : uint32_t {
  DW_LANG_C89 = 0x01,
  DW_LANG_C = 0x02,
  DW_LANG_Ada83 = 0x03,
  DW_LANG_C_plus_plus = 0x04,
  DW_LANG_Cobol74 = 0x05,
  DW_LANG_Cobol85 = 0x06,
  DW_LANG_Fortran77 = 0x07,
  DW_LANG_Fortran90 = 0x08,
  DW_LANG_Pascal83 = 0x09,
  DW_LANG_Modula2 = 0x0a,
  DW_LANG_Java = 0x0b,
  DW_LANG_C99 = 0x0c,
  DW_LANG_Ada95 = 0x0d,
  DW_LANG_Fortran95 = 0x0e,
  DW_LANG_PLI = 0x0f,
  DW_LANG_ObjC = 0x10,
  DW_LANG_ObjC_plus_plus = 0x11,
  DW_LANG_UPC = 0x12,
  DW_LANG_D = 0x13,
  DW_LANG_Python = 0x14,
  DW_LANG_OpenCL = 0x15,
  DW_LANG_Go = 0x16,
  DW_LANG_Mips_Assembler = 0x8001,
  DW_LANG_Upc = 0x8765,
};

inline constexpr uint32_t DW_LANG_lo_user = 0x8000, DW_LANG_hi_user = 0xffff;

enum dwarf_decimal_sign : uint8_t {
  DW_DS_unsigned = 0x01,
  DW_DS_leading_overpunch = 0x02,
  DW_DS_trailing_overpunch = 0x03,
  DW_DS_leading_separate = 0x04,
  DW_DS_trailing_separate = 0x05,
};

enum dwarf_endianity : uint8_t {
  DW_END_default = 0x00,
  DW_END_big = 0x01,
  DW_END_little = 0x02,
};

enum dwarf_accessibility : uint8_t {
  DW_ACCESS_public = 0x01,
  DW_ACCESS_protected = 0x02,
  DW_ACCESS_private = 0x03,
};

enum dwarf_visibility : uint8_t {
  DW_VIS_local = 0x01,
  DW_VIS_exported = 0x02,
  DW_VIS_qualified = 0x03,
};

enum dwarf_virtuality : uint8_t {
  DW_VIRTUALITY_none = 0x00,
  DW_VIRTUALITY_virtual = 0x01,
  DW_VIRTUALITY_pure_virtual = 0x02,
};

enum dwarf_identifier_case : uint8_t {
  DW_ID_case_sensitive = 0x00,
  DW_ID_up_case = 0x01,
  DW_ID_down_case = 0x02,
  DW_ID_case_insensitive = 0x03,
};

enum dwarf_calling_convention : uint8_t {
  DW_CC_normal = 0x01,
  DW_CC_program = 0x02,
  DW_CC_nocall = 0x03,
};

inline constexpr uint32_t DW_CC_lo_user = 0x40, DW_CC_hi_user = 0xff;

enum dwarf_inline : uint8_t {
  DW_INL_not_inlined = 0x00,
  DW_INL_inlined = 0x01,
  DW_INL_declared_not_inlined = 0x02,
  DW_INL_declared_inlined = 0x03,
};

enum dwarf_array_ordering : uint8_t {
  DW_ORD_row_major = 0x00,
  DW_ORD_col_major = 0x01,
};

enum dwarf_discriminant : uint8_t {
  DW_DSC_label = 0x00,
  DW_DSC_range = 0x01,
};

enum dwarf_line_opcode : uint8_t {
  DW_LNS_extended_op = 0x00,
  DW_LNS_copy = 0x01,
  DW_LNS_advance_pc = 0x02,
  DW_LNS_advance_line = 0x03,
  DW_LNS_set_file = 0x04,
  DW_LNS_set_column = 0x05,
  DW_LNS_negate_stmt = 0x06,
  DW_LNS_set_basic_block = 0x07,
  DW_LNS_const_add_pc = 0x08,
  DW_LNS_fixed_advance_pc = 0x09,
  DW_LNS_set_prologue_end = 0x0a,
  DW_LNS_set_epilogue_begin = 0x0b,
  DW_LNS_set_isa = 0x0c,
};

enum dwarf_extended_line_opcode : uint8_t {
  DW_LNE_end_sequence = 0x01,
  DW_LNE_set_address = 0x02,
  DW_LNE_define_file = 0x03,
  DW_LNE_set_discriminator = 0x04,
  DW_LNE_HP_negate_is_UV_update = 0x11,
  DW_LNE_HP_push_context = 0x12,
  DW_LNE_HP_pop_context = 0x13,
  DW_LNE_HP_set_file_line_column = 0x14,
  DW_LNE_HP_set_routine_name = 0x15,
  DW_LNE_HP_set_sequence = 0x16,
  DW_LNE_HP_negate_post_semantics = 0x17,
  DW_LNE_HP_negate_function_exit = 0x18,
  DW_LNE_HP_negate_front_end_logical = 0x19,
  DW_LNE_HP_define_proc = 0x20,
  DW_LNE_HP_source_file_correlation = 0x80,
};

inline constexpr uint32_t DW_LNE_lo_user = 0x80, DW_LNE_hi_user = 0xff;

enum dwarf_file_correlation_opcode : uint8_t {
  DW_LNE_HP_SFC_formfeed = 0x01,
  DW_LNE_HP_SFC_set_listing_line = 0x02,
  DW_LNE_HP_SFC_associate = 0x03,
};

enum dwarf_macinfo_record : uint8_t {
  DW_MACINFO_define = 0x01,
  DW_MACINFO_undef = 0x02,
  DW_MACINFO_start_file = 0x03,
  DW_MACINFO_end_file = 0x04,
  DW_MACINFO_vendor_ext = 0xff,
};

enum dwarf_macro_record : uint8_t {
  DW_MACRO_GNU_define = 0x01,
  DW_MACRO_GNU_undef = 0x02,
  DW_MACRO_GNU_start_file = 0x03,
  DW_MACRO_GNU_end_file = 0x04,
  DW_MACRO_GNU_define_indirect = 0x05,
  DW_MACRO_GNU_undef_indirect = 0x06,
  DW_MACRO_GNU_transparent_include = 0x07,
  DW_MACRO_GNU_define_indirect_alt = 0x08,
  DW_MACRO_GNU_undef_indirect_alt = 0x09,
  DW_MACRO_GNU_transparent_include_alt = 0x0a,
};

inline constexpr uint32_t DW_MACRO_GNU_lo_user = 0xe0, DW_MACRO_GNU_hi_user = 0xff;

/// The columns of a package file's unit index.
enum dwarf_package_section : uint32_t {
  DW_SECT_INFO = 0x01,
  DW_SECT_TYPES = 0x02,
  DW_SECT_ABBREV = 0x03,
  DW_SECT_LINE = 0x04,
  DW_SECT_LOC = 0x05,
  DW_SECT_STR_OFFSETS = 0x06,
  DW_SECT_MACINFO = 0x07,
  DW_SECT_MACRO = 0x08,
};
