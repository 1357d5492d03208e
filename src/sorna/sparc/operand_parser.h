// Fitting the operands of a statement to the forms of its mnemonic.
#pragma once

#include "opcodes/opcode_table.h"
#include "sorna/messages.h"
#include "sorna/source/cursor.h"
#include "sorna/sparc/architecture.h"
#include "sorna/sparc/instruction.h"

#include <optional>

namespace sorna {

/// A %-operator of an immediate, or a marker behind the last operand.
struct relocation_operator {
  std::string_view name;
  orx_reloc_code_real_type reloc;
  /// How many bits of the instruction its relocation fills.
  unsigned width = 0;
  bool is_v9 = false;
};

/// Lives for one statement.
class operand_parser {
public:
  operand_parser(assembly &as, const architecture_tracker &architecture, const cursor &operands)
      : as_(as), architecture_(architecture), operands_(operands), in_(operands) {}

  /// The first of `rows` that the operands fit; null, after an error, when none does.
  const sparc_opcode *match(std::span<const sparc_opcode> rows);

  /// What the last row that was tried has made of the operands.
  sparc_it &insn() { return insn_; }
  bool uses_v9_operand() const { return uses_v9_operand_; }

private:
  using name_encoder = std::optional<unsigned> (*)(std::string_view);
  using register_reader = std::optional<unsigned> (*)(cursor &);
  struct keyword_operand;

  // Each of these takes its operand, and says whether it was there.
  bool operands_fit(const sparc_opcode &row);
  bool operand(const sparc_opcode &row, char letter);
  bool uncommon_operand(const sparc_opcode &row, char letter);
  bool repeated_register(sparc_field field);
  bool float_register(sparc_field field, unsigned size);
  bool coprocessor_register(sparc_field field);
  bool named_register(register_reader take, sparc_field field, std::string_view complaint);
  bool named_ancillary_register(const sparc_opcode &row, sparc_field field);
  bool numbered_ancillary_register(sparc_field field);
  bool sparclet_register(sparc_field field);
  bool keyword_or_number(const keyword_operand &kind);
  bool crypto_immediate();
  bool implementation_field();

  bool immediate(orx_reloc_code_real_type reloc, bool pcrel = false);
  bool plain_immediate();
  bool operator_immediate();
  bool add_to_operator(const relocation_operator &applied, orx_reloc_code_real_type plain_reloc);
  bool fit_operator(const relocation_operator &applied, orx_reloc_code_real_type plain_reloc);
  bool work_out_operator(orx_reloc_code_real_type plain_reloc);
  bool check_constant();
  bool unimp_constant();
  bool whole_value();
  bool trailing_marker();

  std::optional<unsigned> keyword(name_encoder encode);
  std::optional<int64_t> constant();
  std::optional<expression> argument_of(const relocation_operator &applied);
  const expression &read(cursor &from);

  bool put(sparc_field field, std::optional<unsigned> value) {
    if (value) insn_.opcode |= field(*value);
    return value.has_value();
  }

  /// The row does not fit; `complaint` says why, should no other fit either.
  bool mismatch(std::string_view complaint) {
    complaint_ = complaint;
    return false;
  }

  /// No other row is worth trying.
  template <class... Args> bool abandon(format_string<Args...> format, const Args &...arguments) {
    as_bad<Args...>(as_, format, arguments...);
    abandoned_ = true;
    return false;
  }

  assembly &as_;
  const architecture_tracker &architecture_;
  const cursor operands_;
  cursor in_;
  sparc_it insn_;
  std::string_view complaint_;
  bool uses_v9_operand_ = false;
  bool abandoned_ = false;

  /// The last expression. Rows often differ only behind it, and reading it again would repeat its messages.
  struct {
    std::string_view text;
    const char *end = nullptr;
    expression value;
  } last_read_;
};

} // namespace sorna
