// What the call-frame directives have said about one function.
#pragma once

#include "formats/dwarf/frame_constants.h"
#include "opcodes/instruction_word.h"
#include "sorna/model/symbol.h"
#include "sorna/sparc/registers.h"

#include <variant>
#include <vector>

namespace sorna {

/// Offsets are stored in units of these.
inline constexpr int cie_code_alignment = sparc_insn_size, cie_data_alignment = -4;

/// An address, and how it is to be written.
struct encoded_pointer {
  bool is_present() const { return encoding != DW_EH_PE_omit; }
  bool is_pcrel() const { return (encoding & dwarf_pointer_base_mask) == DW_EH_PE_pcrel; }

  uint8_t encoding = DW_EH_PE_omit;
  expression value = {};
};

/// An instruction whose operands are all numbers: at most a register, and an offset or a second register.
struct cfi_rule {
  dwarf_call_frame_info opcode;
  uint32_t reg = 0;
  int64_t operand = 0;

  friend auto operator<=>(const cfi_rule &, const cfi_rule &) = default;
};

struct cfi_advance {
  frag_position from, to;
};

/// One byte that the source gives as it is.
struct cfi_escape {
  expression byte;
};

/// A register whose value is an address.
struct cfi_address_rule {
  uint32_t reg;
  encoded_pointer address;
};

using cfi_insn = std::variant<cfi_rule, cfi_advance, cfi_escape, cfi_address_rule>;

struct fde_entry {
  symbol *start_address;
  /// Null until the function is closed.
  symbol *end_address = nullptr;
  std::vector<cfi_insn> instructions;
  encoded_pointer personality, lsda;
  uint32_t return_column = link_register;
  bool signal_frame = false;
};

} // namespace sorna
