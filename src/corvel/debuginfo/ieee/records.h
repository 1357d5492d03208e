// The records of IEEE-695 debugging information, as the reader and the writer share them: the codes, the limits of
// numbers and names, the index spaces, and the types that need no definition.
#pragma once

#include "corvel/debuginfo/model/type_factory.h"
#include "orx/core/architecture.h"

#include <array>

namespace corvel::ieee {

// Record codes. Only 0xF1 takes a second byte into the code.
inline constexpr uint8_t ieee_bb_record_enum = 0xf8;
inline constexpr uint8_t ieee_be_record_enum = 0xf9;
inline constexpr uint8_t ieee_nn_record = 0xf0;
inline constexpr uint8_t ieee_ty_record_enum = 0xf2;
inline constexpr uint16_t ieee_atn_record_enum = 0xf1ce;
inline constexpr uint16_t ieee_asn_record_enum = 0xe2ce;
inline constexpr uint8_t ieee_variable_N_enum = 0xce;
/// The first of the record codes; it also ends an expression.
inline constexpr uint8_t ieee_module_beginning_enum = 0xe0;

// The items of an expression besides numbers.
inline constexpr uint8_t ieee_variable_R_enum = 0xd2;
inline constexpr uint8_t ieee_function_plus_enum = 0xa5;
inline constexpr uint8_t ieee_function_minus_enum = 0xa6;
inline constexpr uint8_t ieee_comma = 0x90;

// A number is a byte below 0x80, or 0x80 + n followed by n bytes, big-endian.
inline constexpr uint8_t ieee_number_start = 0x80;
inline constexpr uint8_t ieee_number_end = 0x88;
inline constexpr size_t ieee_largest_number_bytes = 8;

// A name is its length and its bytes.
inline constexpr uint8_t ieee_extension_length_1_enum = 0xde;
inline constexpr uint8_t ieee_extension_length_2_enum = 0xdf;
inline constexpr size_t ieee_longest_short_name = 0x7f;
inline constexpr size_t ieee_longest_name = 0xffff;

// Index spaces.
inline constexpr uint64_t ieee_first_defined_type = 256;
inline constexpr uint64_t ieee_first_name = 32;
/// The reader's tables hold no more entries than a 32-bit size can count.
inline constexpr uint64_t ieee_table_limit = uint64_t{1} << 31;

/// Block kinds of BB records.
enum ieee_block_kind : uint8_t {
  ieee_local_types = 1,
  ieee_global_types = 2,
  ieee_module = 3,
  ieee_global_function = 4,
  ieee_source_file = 5,
  ieee_local_function = 6,
  ieee_assembler_scope = 10,
  ieee_section_part = 11,
};

/// The kind that a BB6 block gets on the reader's stack when it is a nested block, not a function.
inline constexpr uint8_t ieee_nested_block = 0x86;

/// The name of the procedure that holds a unit's C++ records. It is no function of the program.
inline constexpr std::string_view ieee_cxx_procedure = "__XRYCPP";

/// Attribute numbers of ATN records.
enum ieee_attribute : uint8_t {
  ieee_automatic = 1,
  ieee_register = 2,
  ieee_static = 3,
  ieee_external_function = 4,
  ieee_external_variable = 5,
  ieee_line_number = 7,
  ieee_global = 8,
  ieee_lifetime = 9,
  ieee_locked_register = 10,
  ieee_fortran_common = 11,
  ieee_based = 12,
  ieee_constant = 16,
  ieee_assembler_static = 19,
  ieee_procedure_misc = 62,
  ieee_variable_misc = 63,
  ieee_module_misc = 64,
  ieee_misc_name = 65,
};

/// The miscellaneous records of this type carry C++ information.
inline constexpr uint64_t ieee_cxx_misc = 80;

/// The types that every index below 60 names. Those from 32 on point to the one 32 below.
enum builtin_types : uint8_t {
  builtin_unknown = 0,
  builtin_void = 1,
  builtin_signed_char = 2,
  builtin_unsigned_char = 3,
  builtin_signed_short_int = 4,
  builtin_unsigned_short_int = 5,
  builtin_signed_long = 6,
  builtin_unsigned_long = 7,
  builtin_signed_long_long = 8,
  builtin_unsigned_long_long = 9,
  builtin_float = 10,
  builtin_double = 11,
  builtin_long_double = 12,
  builtin_long_long_double = 13,
  builtin_quoted_string = 14,
  builtin_instruction_address = 15,
  builtin_int = 16,
  builtin_unsigned = 17,
  builtin_unsigned_int = 18,
  builtin_char = 19,
  builtin_long = 20,
  builtin_short = 21,
  builtin_unsigned_short = 22,
  builtin_short_int = 23,
  builtin_signed_short = 24,
  builtin_bcd_float = 25,
};

inline constexpr unsigned builtin_pointer_offset = 32;
inline constexpr unsigned builtin_count = 60;
/// The pointer to void, which also marks variable arguments.
inline constexpr unsigned builtin_void_pointer = builtin_pointer_offset + builtin_void;

/// What the built-in types below the quoted string and from the instruction address to `builtin_bcd_float` are.
/// The unknown type at 0 has no name.
inline constexpr std::array<debug_basic_type, builtin_bcd_float> builtin_basic_types = {{
    {"", DEBUG_KIND_VOID, 0, false},
    {"void", DEBUG_KIND_VOID, 0, false},
    {"signed char", DEBUG_KIND_INT, 1, false},
    {"unsigned char", DEBUG_KIND_INT, 1, true},
    {"signed short int", DEBUG_KIND_INT, 2, false},
    {"unsigned short int", DEBUG_KIND_INT, 2, true},
    {"signed long", DEBUG_KIND_INT, 4, false},
    {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"signed long long", DEBUG_KIND_INT, 8, false},
    {"unsigned long long", DEBUG_KIND_INT, 8, true},
    {"float", DEBUG_KIND_FLOAT, 4, false},
    {"double", DEBUG_KIND_FLOAT, 8, false},
    {"long double", DEBUG_KIND_FLOAT, 12, false},
    {"long long double", DEBUG_KIND_FLOAT, 16, false},
    {"QUOTED STRING", DEBUG_KIND_ARRAY, 0, false},
    {"instruction address", DEBUG_KIND_INT, 4, true},
    {"int", DEBUG_KIND_INT, 4, false},
    {"unsigned", DEBUG_KIND_INT, 4, true},
    {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"char", DEBUG_KIND_INT, 1, false},
    {"long", DEBUG_KIND_INT, 4, false},
    {"short", DEBUG_KIND_INT, 2, false},
    {"unsigned short", DEBUG_KIND_INT, 2, true},
    {"short int", DEBUG_KIND_INT, 2, false},
    {"signed short", DEBUG_KIND_INT, 2, false},
}};

/// The register number that the model uses for one that a record of an object of `arch` gives.
constexpr orx_vma ieee_regno_to_genreg(orx_architecture arch, orx_vma regno) {
  constexpr orx_vma first_m68k_shifted = 16, m68k_shift = 2;
  if (arch == orx_arch_m68k && regno >= first_m68k_shifted) return regno + m68k_shift;
  if (arch == orx_arch_i960) return regno - 1;
  return regno;
}

/// The other way.
constexpr orx_vma ieee_genreg_to_regno(orx_architecture arch, orx_vma regno) {
  constexpr orx_vma first_m68k_shifted = 18, m68k_shift = 2;
  if (arch == orx_arch_m68k && regno >= first_m68k_shifted) return regno - m68k_shift;
  if (arch == orx_arch_i960) return regno + 1;
  return regno;
}

} // namespace corvel::ieee
