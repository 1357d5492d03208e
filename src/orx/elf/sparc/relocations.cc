#include "orx/elf/sparc/relocations.h"

#include "libquarn/ascii.h"
#include "orx/core/error.h"
#include "orx/elf/backend.h"
#include "orx/elf/sparc/instruction_fields.h"

#include <algorithm>

namespace {

using enum reloc_field;
using special_function = decltype(reloc_howto_type::special_function);

constexpr auto unchecked = complain_overflow_dont, either_sign = complain_overflow_bitfield;
constexpr auto as_signed = complain_overflow_signed, as_unsigned = complain_overflow_unsigned;
constexpr orx_vma all_ones = ~orx_vma{0};

struct code_mapping {
  orx_reloc_code_real_type code;
  elf_sparc_reloc_type type;
};

constexpr code_mapping types_by_code[] = {
    {ORX_RELOC_64, R_SPARC_64},
    {ORX_RELOC_32, R_SPARC_32},
    {ORX_RELOC_16, R_SPARC_16},
    {ORX_RELOC_8, R_SPARC_8},
    {ORX_RELOC_64_PCREL, R_SPARC_DISP64},
    {ORX_RELOC_32_PCREL, R_SPARC_DISP32},
    {ORX_RELOC_16_PCREL, R_SPARC_DISP16},
    {ORX_RELOC_8_PCREL, R_SPARC_DISP8},
    {ORX_RELOC_32_PCREL_S2, R_SPARC_WDISP30},
    {ORX_RELOC_HI22, R_SPARC_HI22},
    {ORX_RELOC_LO10, R_SPARC_LO10},
    {ORX_RELOC_NONE, R_SPARC_NONE},
    {ORX_RELOC_SPARC_WDISP22, R_SPARC_WDISP22},
    {ORX_RELOC_SPARC22, R_SPARC_22},
    {ORX_RELOC_SPARC13, R_SPARC_13},
    {ORX_RELOC_SPARC_GOT10, R_SPARC_GOT10},
    {ORX_RELOC_SPARC_GOT13, R_SPARC_GOT13},
    {ORX_RELOC_SPARC_GOT22, R_SPARC_GOT22},
    {ORX_RELOC_SPARC_PC10, R_SPARC_PC10},
    {ORX_RELOC_SPARC_PC22, R_SPARC_PC22},
    {ORX_RELOC_SPARC_WPLT30, R_SPARC_WPLT30},
    {ORX_RELOC_SPARC_COPY, R_SPARC_COPY},
    {ORX_RELOC_SPARC_GLOB_DAT, R_SPARC_GLOB_DAT},
    {ORX_RELOC_SPARC_JMP_SLOT, R_SPARC_JMP_SLOT},
    {ORX_RELOC_SPARC_RELATIVE, R_SPARC_RELATIVE},
    {ORX_RELOC_SPARC_UA16, R_SPARC_UA16},
    {ORX_RELOC_SPARC_UA32, R_SPARC_UA32},
    {ORX_RELOC_SPARC_UA64, R_SPARC_UA64},
    {ORX_RELOC_SPARC_GOTDATA_HIX22, R_SPARC_GOTDATA_HIX22},
    {ORX_RELOC_SPARC_GOTDATA_LOX10, R_SPARC_GOTDATA_LOX10},
    {ORX_RELOC_SPARC_GOTDATA_OP_HIX22, R_SPARC_GOTDATA_OP_HIX22},
    {ORX_RELOC_SPARC_GOTDATA_OP_LOX10, R_SPARC_GOTDATA_OP_LOX10},
    {ORX_RELOC_SPARC_GOTDATA_OP, R_SPARC_GOTDATA_OP},
    {ORX_RELOC_SPARC_JMP_IREL, R_SPARC_JMP_IREL},
    {ORX_RELOC_SPARC_IRELATIVE, R_SPARC_IRELATIVE},
    {ORX_RELOC_SPARC_10, R_SPARC_10},
    {ORX_RELOC_SPARC_11, R_SPARC_11},
    {ORX_RELOC_SPARC_OLO10, R_SPARC_OLO10},
    {ORX_RELOC_SPARC_HH22, R_SPARC_HH22},
    {ORX_RELOC_SPARC_HM10, R_SPARC_HM10},
    {ORX_RELOC_SPARC_LM22, R_SPARC_LM22},
    {ORX_RELOC_SPARC_PC_HH22, R_SPARC_PC_HH22},
    {ORX_RELOC_SPARC_PC_HM10, R_SPARC_PC_HM10},
    {ORX_RELOC_SPARC_PC_LM22, R_SPARC_PC_LM22},
    {ORX_RELOC_SPARC_WDISP16, R_SPARC_WDISP16},
    {ORX_RELOC_SPARC_WDISP19, R_SPARC_WDISP19},
    {ORX_RELOC_SPARC_7, R_SPARC_7},
    {ORX_RELOC_SPARC_6, R_SPARC_6},
    {ORX_RELOC_SPARC_5, R_SPARC_5},
    {ORX_RELOC_SPARC_PLT32, R_SPARC_PLT32},
    {ORX_RELOC_SPARC_PLT64, R_SPARC_PLT64},
    {ORX_RELOC_SPARC_HIX22, R_SPARC_HIX22},
    {ORX_RELOC_SPARC_LOX10, R_SPARC_LOX10},
    {ORX_RELOC_SPARC_H44, R_SPARC_H44},
    {ORX_RELOC_SPARC_M44, R_SPARC_M44},
    {ORX_RELOC_SPARC_L44, R_SPARC_L44},
    {ORX_RELOC_SPARC_REGISTER, R_SPARC_REGISTER},
    {ORX_RELOC_SPARC_H34, R_SPARC_H34},
    {ORX_RELOC_SPARC_SIZE32, R_SPARC_SIZE32},
    {ORX_RELOC_SPARC_SIZE64, R_SPARC_SIZE64},
    {ORX_RELOC_SPARC_WDISP10, R_SPARC_WDISP10},
    {ORX_RELOC_SPARC_REV32, R_SPARC_REV32},
    {ORX_RELOC_SPARC_TLS_GD_HI22, R_SPARC_TLS_GD_HI22},
    {ORX_RELOC_SPARC_TLS_GD_LO10, R_SPARC_TLS_GD_LO10},
    {ORX_RELOC_SPARC_TLS_GD_ADD, R_SPARC_TLS_GD_ADD},
    {ORX_RELOC_SPARC_TLS_GD_CALL, R_SPARC_TLS_GD_CALL},
    {ORX_RELOC_SPARC_TLS_LDM_HI22, R_SPARC_TLS_LDM_HI22},
    {ORX_RELOC_SPARC_TLS_LDM_LO10, R_SPARC_TLS_LDM_LO10},
    {ORX_RELOC_SPARC_TLS_LDM_ADD, R_SPARC_TLS_LDM_ADD},
    {ORX_RELOC_SPARC_TLS_LDM_CALL, R_SPARC_TLS_LDM_CALL},
    {ORX_RELOC_SPARC_TLS_LDO_HIX22, R_SPARC_TLS_LDO_HIX22},
    {ORX_RELOC_SPARC_TLS_LDO_LOX10, R_SPARC_TLS_LDO_LOX10},
    {ORX_RELOC_SPARC_TLS_LDO_ADD, R_SPARC_TLS_LDO_ADD},
    {ORX_RELOC_SPARC_TLS_IE_HI22, R_SPARC_TLS_IE_HI22},
    {ORX_RELOC_SPARC_TLS_IE_LO10, R_SPARC_TLS_IE_LO10},
    {ORX_RELOC_SPARC_TLS_IE_LD, R_SPARC_TLS_IE_LD},
    {ORX_RELOC_SPARC_TLS_IE_LDX, R_SPARC_TLS_IE_LDX},
    {ORX_RELOC_SPARC_TLS_IE_ADD, R_SPARC_TLS_IE_ADD},
    {ORX_RELOC_SPARC_TLS_LE_HIX22, R_SPARC_TLS_LE_HIX22},
    {ORX_RELOC_SPARC_TLS_LE_LOX10, R_SPARC_TLS_LE_LOX10},
    {ORX_RELOC_SPARC_TLS_DTPMOD32, R_SPARC_TLS_DTPMOD32},
    {ORX_RELOC_SPARC_TLS_DTPMOD64, R_SPARC_TLS_DTPMOD64},
    {ORX_RELOC_SPARC_TLS_DTPOFF32, R_SPARC_TLS_DTPOFF32},
    {ORX_RELOC_SPARC_TLS_DTPOFF64, R_SPARC_TLS_DTPOFF64},
    {ORX_RELOC_SPARC_TLS_TPOFF32, R_SPARC_TLS_TPOFF32},
    {ORX_RELOC_SPARC_TLS_TPOFF64, R_SPARC_TLS_TPOFF64},
    {ORX_RELOC_VTABLE_INHERIT, R_SPARC_GNU_VTINHERIT},
    {ORX_RELOC_VTABLE_ENTRY, R_SPARC_GNU_VTENTRY},
};

static_assert(std::ranges::is_sorted(types_by_code, {}, &code_mapping::code));

constexpr orx_reloc_code_real_type code_of(elf_sparc_reloc_type type) {
  const auto *found = std::ranges::find(types_by_code, type, &code_mapping::type);
  return found == std::end(types_by_code) ? ORX_RELOC_UNUSED : found->code;
}

/// What a value is measured from. The two absolute kinds apply alike, and differ only in their `pcrel_offset`.
enum origin { relative, absolute, absolute_only };

orx_reloc_status_type not_supported(relocation_site &) { return orx_reloc_notsupported; }
orx_reloc_status_type nothing_to_apply(relocation_site &) { return orx_reloc_ok; }

constexpr reloc_howto_type howto(elf_sparc_reloc_type type, std::string_view name, reloc_field size, unsigned bits,
                                 unsigned shift, origin from, complain_overflow check, orx_vma mask,
                                 special_function special = orx_elf_generic_reloc) {
  return {.type = type,
          .rightshift = shift,
          .size = size,
          .bitsize = bits,
          .pc_relative = from == relative,
          .complain_on_overflow = check,
          .special_function = special,
          .name = name,
          .dst_mask = mask,
          .pcrel_offset = from != absolute_only,
          .code = code_of(type)};
}

/// A type that has no field of its own: it marks an instruction for the linker, or is meant for the loader.
constexpr reloc_howto_type marker(elf_sparc_reloc_type type, std::string_view name,
                                  special_function special = orx_elf_generic_reloc) {
  return howto(type, name, byte, 0, 0, absolute, unchecked, 0, special);
}

/// The standard types, then those from R_SPARC_JMP_IREL on.
constexpr reloc_howto_type howtos[] = {
    // It takes no room: a partial link may leave one at the very end of a section from which entries were dropped.
    howto(R_SPARC_NONE, "R_SPARC_NONE", reloc_field::none, 0, 0, absolute, unchecked, 0),
    howto(R_SPARC_8, "R_SPARC_8", byte, 8, 0, absolute, either_sign, 0xff),
    howto(R_SPARC_16, "R_SPARC_16", half, 16, 0, absolute, either_sign, 0xffff),
    howto(R_SPARC_32, "R_SPARC_32", word, 32, 0, absolute, either_sign, 0xffffffff),
    howto(R_SPARC_DISP8, "R_SPARC_DISP8", byte, 8, 0, relative, as_signed, 0xff),
    howto(R_SPARC_DISP16, "R_SPARC_DISP16", half, 16, 0, relative, as_signed, 0xffff),
    howto(R_SPARC_DISP32, "R_SPARC_DISP32", word, 32, 0, relative, as_signed, 0xffffffff),
    howto(R_SPARC_WDISP30, "R_SPARC_WDISP30", word, 30, 2, relative, as_signed, 0x3fffffff),
    howto(R_SPARC_WDISP22, "R_SPARC_WDISP22", word, 22, 2, relative, as_signed, 0x3fffff),
    howto(R_SPARC_HI22, "R_SPARC_HI22", word, 22, 10, absolute, unchecked, 0x3fffff),
    howto(R_SPARC_22, "R_SPARC_22", word, 22, 0, absolute, either_sign, 0x3fffff),
    howto(R_SPARC_13, "R_SPARC_13", word, 13, 0, absolute, either_sign, 0x1fff),
    howto(R_SPARC_LO10, "R_SPARC_LO10", word, 10, 0, absolute, unchecked, 0x3ff),
    howto(R_SPARC_GOT10, "R_SPARC_GOT10", word, 10, 0, absolute, unchecked, 0x3ff),
    howto(R_SPARC_GOT13, "R_SPARC_GOT13", word, 13, 0, absolute, as_signed, 0x1fff),
    howto(R_SPARC_GOT22, "R_SPARC_GOT22", word, 22, 10, absolute, unchecked, 0x3fffff),
    howto(R_SPARC_PC10, "R_SPARC_PC10", word, 10, 0, relative, unchecked, 0x3ff),
    howto(R_SPARC_PC22, "R_SPARC_PC22", word, 22, 10, relative, either_sign, 0x3fffff),
    howto(R_SPARC_WPLT30, "R_SPARC_WPLT30", word, 30, 2, relative, as_signed, 0x3fffffff),
    marker(R_SPARC_COPY, "R_SPARC_COPY"),
    marker(R_SPARC_GLOB_DAT, "R_SPARC_GLOB_DAT"),
    marker(R_SPARC_JMP_SLOT, "R_SPARC_JMP_SLOT"),
    marker(R_SPARC_RELATIVE, "R_SPARC_RELATIVE"),
    howto(R_SPARC_UA32, "R_SPARC_UA32", word, 32, 0, absolute, either_sign, 0xffffffff),
    howto(R_SPARC_PLT32, "R_SPARC_PLT32", word, 32, 0, absolute, either_sign, 0xffffffff),
    marker(R_SPARC_HIPLT22, "R_SPARC_HIPLT22", not_supported),
    marker(R_SPARC_LOPLT10, "R_SPARC_LOPLT10", not_supported),
    marker(R_SPARC_PCPLT32, "R_SPARC_PCPLT32", not_supported),
    marker(R_SPARC_PCPLT22, "R_SPARC_PCPLT22", not_supported),
    marker(R_SPARC_PCPLT10, "R_SPARC_PCPLT10", not_supported),
    howto(R_SPARC_10, "R_SPARC_10", word, 10, 0, absolute, either_sign, 0x3ff),
    howto(R_SPARC_11, "R_SPARC_11", word, 11, 0, absolute, either_sign, 0x7ff),
    howto(R_SPARC_64, "R_SPARC_64", doubleword, 64, 0, absolute, either_sign, all_ones),
    howto(R_SPARC_OLO10, "R_SPARC_OLO10", word, 13, 0, absolute, as_signed, 0x1fff, not_supported),
    howto(R_SPARC_HH22, "R_SPARC_HH22", word, 22, 42, absolute, as_unsigned, 0x3fffff),
    howto(R_SPARC_HM10, "R_SPARC_HM10", word, 10, 32, absolute, unchecked, 0x3ff),
    howto(R_SPARC_LM22, "R_SPARC_LM22", word, 22, 10, absolute, unchecked, 0x3fffff),
    howto(R_SPARC_PC_HH22, "R_SPARC_PC_HH22", word, 22, 42, relative, as_unsigned, 0x3fffff),
    howto(R_SPARC_PC_HM10, "R_SPARC_PC_HM10", word, 10, 32, relative, unchecked, 0x3ff),
    howto(R_SPARC_PC_LM22, "R_SPARC_PC_LM22", word, 22, 10, relative, unchecked, 0x3fffff),
    howto(R_SPARC_WDISP16, "R_SPARC_WDISP16", word, 16, 2, relative, as_signed, 0, sparc_elf_wdisp16_reloc),
    howto(R_SPARC_WDISP19, "R_SPARC_WDISP19", word, 19, 2, relative, as_signed, 0x7ffff),
    marker(R_SPARC_UNUSED_42, "R_SPARC_UNUSED_42"),
    howto(R_SPARC_7, "R_SPARC_7", word, 7, 0, absolute, either_sign, 0x7f),
    howto(R_SPARC_5, "R_SPARC_5", word, 5, 0, absolute, either_sign, 0x1f),
    howto(R_SPARC_6, "R_SPARC_6", word, 6, 0, absolute, either_sign, 0x3f),
    howto(R_SPARC_DISP64, "R_SPARC_DISP64", doubleword, 64, 0, relative, as_signed, all_ones),
    howto(R_SPARC_PLT64, "R_SPARC_PLT64", doubleword, 64, 0, absolute, either_sign, all_ones),
    howto(R_SPARC_HIX22, "R_SPARC_HIX22", doubleword, 0, 0, absolute_only, either_sign, all_ones,
          sparc_elf_hix22_reloc),
    howto(R_SPARC_LOX10, "R_SPARC_LOX10", doubleword, 0, 0, absolute_only, unchecked, all_ones, sparc_elf_lox10_reloc),
    howto(R_SPARC_H44, "R_SPARC_H44", word, 22, 22, absolute_only, as_unsigned, 0x3fffff),
    howto(R_SPARC_M44, "R_SPARC_M44", word, 10, 12, absolute_only, unchecked, 0x3ff),
    howto(R_SPARC_L44, "R_SPARC_L44", word, 13, 0, absolute_only, unchecked, 0xfff),
    howto(R_SPARC_REGISTER, "R_SPARC_REGISTER", doubleword, 0, 0, absolute_only, either_sign, all_ones, not_supported),
    howto(R_SPARC_UA64, "R_SPARC_UA64", doubleword, 64, 0, absolute, either_sign, all_ones),
    howto(R_SPARC_UA16, "R_SPARC_UA16", half, 16, 0, absolute, either_sign, 0xffff),
    howto(R_SPARC_TLS_GD_HI22, "R_SPARC_TLS_GD_HI22", word, 22, 10, absolute, unchecked, 0x3fffff),
    howto(R_SPARC_TLS_GD_LO10, "R_SPARC_TLS_GD_LO10", word, 10, 0, absolute, unchecked, 0x3ff),
    marker(R_SPARC_TLS_GD_ADD, "R_SPARC_TLS_GD_ADD"),
    howto(R_SPARC_TLS_GD_CALL, "R_SPARC_TLS_GD_CALL", word, 30, 2, relative, as_signed, 0x3fffffff),
    howto(R_SPARC_TLS_LDM_HI22, "R_SPARC_TLS_LDM_HI22", word, 22, 10, absolute, unchecked, 0x3fffff),
    howto(R_SPARC_TLS_LDM_LO10, "R_SPARC_TLS_LDM_LO10", word, 10, 0, absolute, unchecked, 0x3ff),
    marker(R_SPARC_TLS_LDM_ADD, "R_SPARC_TLS_LDM_ADD"),
    howto(R_SPARC_TLS_LDM_CALL, "R_SPARC_TLS_LDM_CALL", word, 30, 2, relative, as_signed, 0x3fffffff),
    howto(R_SPARC_TLS_LDO_HIX22, "R_SPARC_TLS_LDO_HIX22", word, 0, 0, absolute_only, either_sign, 0x3fffff,
          sparc_elf_hix22_reloc),
    howto(R_SPARC_TLS_LDO_LOX10, "R_SPARC_TLS_LDO_LOX10", word, 0, 0, absolute_only, unchecked, 0x3ff,
          sparc_elf_lox10_reloc),
    marker(R_SPARC_TLS_LDO_ADD, "R_SPARC_TLS_LDO_ADD"),
    howto(R_SPARC_TLS_IE_HI22, "R_SPARC_TLS_IE_HI22", word, 22, 10, absolute, unchecked, 0x3fffff),
    howto(R_SPARC_TLS_IE_LO10, "R_SPARC_TLS_IE_LO10", word, 10, 0, absolute, unchecked, 0x3ff),
    marker(R_SPARC_TLS_IE_LD, "R_SPARC_TLS_IE_LD"),
    marker(R_SPARC_TLS_IE_LDX, "R_SPARC_TLS_IE_LDX"),
    marker(R_SPARC_TLS_IE_ADD, "R_SPARC_TLS_IE_ADD"),
    howto(R_SPARC_TLS_LE_HIX22, "R_SPARC_TLS_LE_HIX22", word, 0, 0, absolute_only, either_sign, 0x3fffff,
          sparc_elf_hix22_reloc),
    howto(R_SPARC_TLS_LE_LOX10, "R_SPARC_TLS_LE_LOX10", word, 0, 0, absolute_only, unchecked, 0x3ff,
          sparc_elf_lox10_reloc),
    marker(R_SPARC_TLS_DTPMOD32, "R_SPARC_TLS_DTPMOD32"),
    marker(R_SPARC_TLS_DTPMOD64, "R_SPARC_TLS_DTPMOD64"),
    howto(R_SPARC_TLS_DTPOFF32, "R_SPARC_TLS_DTPOFF32", word, 32, 0, absolute, either_sign, 0xffffffff),
    howto(R_SPARC_TLS_DTPOFF64, "R_SPARC_TLS_DTPOFF64", doubleword, 64, 0, absolute, either_sign, all_ones),
    marker(R_SPARC_TLS_TPOFF32, "R_SPARC_TLS_TPOFF32"),
    marker(R_SPARC_TLS_TPOFF64, "R_SPARC_TLS_TPOFF64"),
    howto(R_SPARC_GOTDATA_HIX22, "R_SPARC_GOTDATA_HIX22", word, 0, 0, absolute_only, either_sign, 0x3fffff,
          sparc_elf_hix22_reloc),
    howto(R_SPARC_GOTDATA_LOX10, "R_SPARC_GOTDATA_LOX10", word, 0, 0, absolute_only, unchecked, 0x3ff,
          sparc_elf_lox10_reloc),
    howto(R_SPARC_GOTDATA_OP_HIX22, "R_SPARC_GOTDATA_OP_HIX22", word, 0, 0, absolute_only, either_sign, 0x3fffff,
          sparc_elf_hix22_reloc),
    howto(R_SPARC_GOTDATA_OP_LOX10, "R_SPARC_GOTDATA_OP_LOX10", word, 0, 0, absolute_only, unchecked, 0x3ff,
          sparc_elf_lox10_reloc),
    marker(R_SPARC_GOTDATA_OP, "R_SPARC_GOTDATA_OP"),
    howto(R_SPARC_H34, "R_SPARC_H34", word, 22, 12, absolute_only, as_unsigned, 0x3fffff),
    howto(R_SPARC_SIZE32, "R_SPARC_SIZE32", word, 32, 0, absolute, either_sign, 0xffffffff),
    howto(R_SPARC_SIZE64, "R_SPARC_SIZE64", doubleword, 64, 0, absolute, either_sign, all_ones),
    howto(R_SPARC_WDISP10, "R_SPARC_WDISP10", word, 10, 2, relative, as_signed, 0, sparc_elf_wdisp10_reloc),
    marker(R_SPARC_JMP_IREL, "R_SPARC_JMP_IREL"),
    marker(R_SPARC_IRELATIVE, "R_SPARC_IRELATIVE"),
    howto(R_SPARC_GNU_VTINHERIT, "R_SPARC_GNU_VTINHERIT", word, 0, 0, absolute_only, unchecked, 0, nullptr),
    howto(R_SPARC_GNU_VTENTRY, "R_SPARC_GNU_VTENTRY", word, 0, 0, absolute_only, unchecked, 0, nothing_to_apply),
    howto(R_SPARC_REV32, "R_SPARC_REV32", word, 32, 0, absolute, either_sign, 0xffffffff),
};

constexpr const reloc_howto_type *howto_of(uint32_t type) {
  if (type < R_SPARC_max_std) return &howtos[type];
  if (type >= R_SPARC_JMP_IREL && type < R_SPARC_max) return &howtos[R_SPARC_max_std + (type - R_SPARC_JMP_IREL)];
  return nullptr;
}

static_assert(std::ranges::all_of(howtos, [](const reloc_howto_type &row) { return howto_of(row.type) == &row; }));

} // namespace

const reloc_howto_type *orx_sparc_elf_find_howto(uint32_t r_type) { return howto_of(r_type); }

const reloc_howto_type *orx_sparc_elf_info_to_howto_ptr(uint32_t r_type) {
  if (const reloc_howto_type *found = howto_of(r_type)) return found;
  orx_error_handler("invalid relocation type %d", r_type);
  return howto_of(R_SPARC_NONE);
}

const reloc_howto_type *orx_sparc_elf_reloc_type_lookup(orx_reloc_code_real_type code) {
  const auto *found = std::ranges::lower_bound(types_by_code, code, {}, &code_mapping::code);
  if (found == std::end(types_by_code) || found->code != code) return orx_fail(orx_error_bad_value);
  return howto_of(found->type);
}

const reloc_howto_type *orx_sparc_elf_reloc_name_lookup(std::string_view name) {
  for (const reloc_howto_type &row : howtos) {
    const bool only_made_by_the_linker = row.type == R_SPARC_JMP_IREL || row.type == R_SPARC_IRELATIVE;
    if (!only_made_by_the_linker && ascii::equal_ignoring_case(row.name, name)) return &row;
  }
  return nullptr;
}
