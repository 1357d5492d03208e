// What the scan and the relocation pass must agree on: how each relocation type reaches its symbol, and which cheaper
// model a thread-local access is turned into.
#pragma once

#include <string_view>

#include "formats/elf/sparc.h"

inline constexpr std::string_view sparc_got_symbol = "_GLOBAL_OFFSET_TABLE_";

/// The function that finds a thread-local variable at run time.
inline constexpr std::string_view sparc_tls_get_addr = "__tls_get_addr";

enum class sparc_reloc_group : uint8_t {
  other,
  plain,       ///< The symbol's own address, which may be left to the dynamic linker.
  pc,          ///< The same, except that it is how code finds the GOT.
  got,         ///< The symbol's GOT slot.
  got_data,    ///< The symbol's distance from the GOT.
  got_data_op, ///< That distance when the symbol binds locally, otherwise its GOT slot.
  plt,         ///< The symbol's PLT entry, if it has one.
  tls          ///< Part of an access to a thread-local variable.
};

constexpr sparc_reloc_group sparc_group_of(uint32_t type) {
  // clang-format off
  switch (type) {
  case R_SPARC_8: case R_SPARC_16: case R_SPARC_32: case R_SPARC_64:
  case R_SPARC_UA16: case R_SPARC_UA32: case R_SPARC_UA64:
  case R_SPARC_DISP8: case R_SPARC_DISP16: case R_SPARC_DISP32: case R_SPARC_DISP64:
  case R_SPARC_WDISP10: case R_SPARC_WDISP16: case R_SPARC_WDISP19: case R_SPARC_WDISP22: case R_SPARC_WDISP30:
  case R_SPARC_5: case R_SPARC_6: case R_SPARC_7: case R_SPARC_10: case R_SPARC_11: case R_SPARC_13: case R_SPARC_22:
  case R_SPARC_HI22: case R_SPARC_LO10: case R_SPARC_OLO10: case R_SPARC_HIX22: case R_SPARC_LOX10:
  case R_SPARC_HH22: case R_SPARC_HM10: case R_SPARC_LM22:
  case R_SPARC_H34: case R_SPARC_H44: case R_SPARC_M44: case R_SPARC_L44:
    return sparc_reloc_group::plain;
  case R_SPARC_PC10: case R_SPARC_PC22: case R_SPARC_PC_HH22: case R_SPARC_PC_HM10: case R_SPARC_PC_LM22:
    return sparc_reloc_group::pc;
  case R_SPARC_GOT10: case R_SPARC_GOT13: case R_SPARC_GOT22:
    return sparc_reloc_group::got;
  case R_SPARC_GOTDATA_HIX22: case R_SPARC_GOTDATA_LOX10:
    return sparc_reloc_group::got_data;
  case R_SPARC_GOTDATA_OP_HIX22: case R_SPARC_GOTDATA_OP_LOX10:
    return sparc_reloc_group::got_data_op;
  case R_SPARC_WPLT30: case R_SPARC_PLT32: case R_SPARC_PLT64: case R_SPARC_HIPLT22: case R_SPARC_LOPLT10:
  case R_SPARC_PCPLT32: case R_SPARC_PCPLT22: case R_SPARC_PCPLT10:
    return sparc_reloc_group::plt;
  default:
    return type >= R_SPARC_TLS_GD_HI22 && type <= R_SPARC_TLS_TPOFF64 ? sparc_reloc_group::tls
                                                                      : sparc_reloc_group::other;
  }
  // clang-format on
}

/// The type that a thread-local relocation becomes. A program knows the offsets of its own variables from the thread
/// pointer, and those of its libraries' variables are fixed when it starts.
constexpr uint32_t sparc_elf_tls_transition(uint32_t type, bool shared, bool has_tlsgd, bool is_local) {
  if (type == R_SPARC_TLS_GD_HI22 && !has_tlsgd) return R_SPARC_REV32;
  if (shared) return type;
  switch (type) {
  case R_SPARC_TLS_GD_HI22:
  case R_SPARC_TLS_IE_HI22: return is_local ? R_SPARC_TLS_LE_HIX22 : R_SPARC_TLS_IE_HI22;
  case R_SPARC_TLS_GD_LO10:
  case R_SPARC_TLS_IE_LO10: return is_local ? R_SPARC_TLS_LE_LOX10 : R_SPARC_TLS_IE_LO10;
  case R_SPARC_TLS_LDM_HI22: return R_SPARC_TLS_LE_HIX22;
  case R_SPARC_TLS_LDM_LO10: return R_SPARC_TLS_LE_LOX10;
  default: return type;
  }
}
