// An instruction on its way into a section.
#pragma once

#include "opcodes/instruction_word.h"
#include "orx/core/relocation_code.h"
#include "sorna/expr/expression.h"

namespace sorna {

/// A word, and the value that is still to go into one of its fields.
struct sparc_it {
  uint32_t opcode = 0;
  orx_reloc_code_real_type reloc = ORX_RELOC_NONE;
  bool pcrel = false;
  /// The operand is a number written in decimal, which says what number is meant rather than which bits.
  bool decimal = false;
  expression exp = {};
};

/// The words that the assembler makes up itself, without their operands.
namespace sparc_words {

inline constexpr uint32_t sethi = 0x01000000, nop = sethi;
inline constexpr uint32_t or_registers = 0x80100000, or_immediate = 0x80102000, xor_immediate = 0x80182000;
inline constexpr uint32_t sra_registers = 0x81380000, sllx_immediate = 0x81283000;
inline constexpr uint32_t branch_always = 0x10800000, branch_always_predicted = 0x10680000;

} // namespace sparc_words

constexpr bool is_thread_local(orx_reloc_code_real_type code) {
  return code >= ORX_RELOC_SPARC_TLS_GD_HI22 && code <= ORX_RELOC_SPARC_TLS_TPOFF64;
}

} // namespace sorna
