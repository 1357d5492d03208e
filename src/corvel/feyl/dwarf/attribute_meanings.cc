#include "corvel/feyl/dwarf/attribute_meanings.h"

#include "formats/dwarf/constants.h"
#include "libquarn/format.h"

namespace corvel {
namespace {

struct meaning {
  uint64_t value;
  std::string_view text;
};

// clang-format off
constexpr meaning inline_states[] = {
    {DW_INL_not_inlined, "not inlined"}, {DW_INL_inlined, "inlined"},
    {DW_INL_declared_not_inlined, "declared as inline but ignored"},
    {DW_INL_declared_inlined, "declared as inline and inlined"},
};

constexpr meaning languages[] = {
    {DW_LANG_C89, "ANSI C"}, {DW_LANG_C, "non-ANSI C"}, {DW_LANG_Ada83, "Ada"}, {DW_LANG_C_plus_plus, "C++"},
    {DW_LANG_Cobol74, "Cobol 74"}, {DW_LANG_Cobol85, "Cobol 85"}, {DW_LANG_Fortran77, "FORTRAN 77"},
    {DW_LANG_Fortran90, "Fortran 90"}, {DW_LANG_Pascal83, "ANSI Pascal"}, {DW_LANG_Modula2, "Modula 2"},
    {DW_LANG_Java, "Java"}, {DW_LANG_C99, "ANSI C99"}, {DW_LANG_Ada95, "ADA 95"}, {DW_LANG_Fortran95, "Fortran 95"},
    {DW_LANG_PLI, "PLI"}, {DW_LANG_ObjC, "Objective C"}, {DW_LANG_ObjC_plus_plus, "Objective C++"},
    {DW_LANG_UPC, "Unified Parallel C"}, {DW_LANG_D, "D"}, {DW_LANG_Python, "Python"}, {DW_LANG_Go, "Go"},
    {DW_LANG_Mips_Assembler, "MIPS assembler"}, {DW_LANG_Upc, "Unified Parallel C"},
};

constexpr meaning encodings[] = {
    {DW_ATE_void, "void"}, {DW_ATE_address, "machine address"}, {DW_ATE_boolean, "boolean"},
    {DW_ATE_complex_float, "complex float"}, {DW_ATE_float, "float"}, {DW_ATE_signed, "signed"},
    {DW_ATE_signed_char, "signed char"}, {DW_ATE_unsigned, "unsigned"}, {DW_ATE_unsigned_char, "unsigned char"},
    {DW_ATE_imaginary_float, "imaginary float"}, {DW_ATE_packed_decimal, "packed_decimal"},
    {DW_ATE_numeric_string, "numeric_string"}, {DW_ATE_edited, "edited"}, {DW_ATE_signed_fixed, "signed_fixed"},
    {DW_ATE_unsigned_fixed, "unsigned_fixed"}, {DW_ATE_decimal_float, "decimal float"},
    {DW_ATE_HP_float80, "HP_float80"}, {DW_ATE_HP_complex_float80, "HP_complex_float80"},
    {DW_ATE_HP_float128, "HP_float128"}, {DW_ATE_HP_complex_float128, "HP_complex_float128"},
    {DW_ATE_HP_floathpintel, "HP_floathpintel"}, {DW_ATE_HP_imaginary_float80, "HP_imaginary_float80"},
    {DW_ATE_HP_imaginary_float128, "HP_imaginary_float128"},
};

constexpr meaning accessibilities[] = {
    {DW_ACCESS_public, "public"}, {DW_ACCESS_protected, "protected"}, {DW_ACCESS_private, "private"},
};

constexpr meaning visibilities[] = {
    {DW_VIS_local, "local"}, {DW_VIS_exported, "exported"}, {DW_VIS_qualified, "qualified"},
};

constexpr meaning virtualities[] = {
    {DW_VIRTUALITY_none, "none"}, {DW_VIRTUALITY_virtual, "virtual"}, {DW_VIRTUALITY_pure_virtual, "pure_virtual"},
};

constexpr meaning identifier_cases[] = {
    {DW_ID_case_sensitive, "case_sensitive"}, {DW_ID_up_case, "up_case"}, {DW_ID_down_case, "down_case"},
    {DW_ID_case_insensitive, "case_insensitive"},
};

constexpr meaning conventions[] = {{DW_CC_normal, "normal"}, {DW_CC_program, "program"}, {DW_CC_nocall, "nocall"}};

constexpr meaning orderings[] = {
    {~uint64_t{0}, "undefined"}, {DW_ORD_row_major, "row major"}, {DW_ORD_col_major, "column major"},
};
// clang-format on

} // namespace

std::optional<std::string> describe_enumerated_value(uint64_t attribute, uint64_t value) {
  const auto look_up = [&](std::span<const meaning> table, std::string otherwise) {
    const auto found = std::ranges::find(table, value, &meaning::value);
    return found == table.end() ? otherwise : format("(%s)", found->text);
  };
  const auto within = [&](uint64_t first, uint64_t last) { return value >= first && value <= last; };

  switch (attribute) {
  case DW_AT_inline: return look_up(inline_states, format("  (Unknown inline attribute value: %x)", value));
  case DW_AT_language:
    return look_up(
        languages,
        format("(%s: %x)", within(DW_LANG_lo_user, DW_LANG_hi_user) ? "implementation defined" : "Unknown", value));
  case DW_AT_encoding:
    return look_up(encodings, within(DW_ATE_lo_user, DW_ATE_hi_user) ? "(user defined type)" : "(unknown type)");
  case DW_AT_accessibility: return look_up(accessibilities, "(unknown accessibility)");
  case DW_AT_visibility: return look_up(visibilities, "(unknown visibility)");
  case DW_AT_virtuality: return look_up(virtualities, "(unknown virtuality)");
  case DW_AT_identifier_case: return look_up(identifier_cases, "(unknown case)");
  case DW_AT_calling_convention:
    return look_up(conventions, within(DW_CC_lo_user, DW_CC_hi_user) ? "(user defined)" : "(unknown convention)");
  case DW_AT_ordering: return look_up(orderings, "");
  default: return std::nullopt;
  }
}

} // namespace corvel
