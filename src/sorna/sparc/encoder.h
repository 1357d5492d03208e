// The SPARC side of the assembler: its options, its instructions and the data that has SPARC forms.
#pragma once

#include "libquarn/option_parser.h"
#include "libquarn/output_stream.h"
#include "sorna/directives/directive_table.h"
#include "sorna/model/fixup.h"
#include "sorna/sparc/architecture.h"
#include "sorna/sparc/data_form.h"
#include "sorna/sparc/instruction.h"

namespace sorna {

class assembly;

pseudo_table md_pseudo_table();

class sparc_encoder {
public:
  explicit sparc_encoder(assembly &as) : as_(as), architecture_(as) {}

  /// The rows of the SPARC options. Their ids count from 0 and mean something only to `md_parse_option`.
  static std::span<const option_row<int>> md_options();
  /// False when the option is refused.
  bool md_parse_option(int id, std::string_view argument);
  void md_show_usage(output_stream &out) const;
  std::string_view sparc_target_format() const { return "elf32-sparc"; }
  bool sparc_pic_code() const { return pic_code_; }
  /// Whether a call whose return address is thrown away may become a branch.
  bool sparc_relax() const { return relax_; }
  const architecture_tracker &architecture() const { return architecture_; }

  void md_begin() { architecture_.begin(); }
  /// Assembles one statement: the mnemonic, in lower case, and its operands, without the terminator.
  void md_assemble(std::string_view statement);
  /// Adds one word to the current section.
  void output_insn(const sparc_it &insn);
  /// The next instruction is not to be checked against the last one.
  void forget_last_insn() { last_flags_ = {}; }
  void sparc_md_end();
  /// Sets the flags of the ELF header.
  void sparc_elf_final_processing();

  struct datum {
    expression value;
    data_form form = data_form::plain;
  };
  /// Reads one operand of a data directive from the assembly's cursor.
  datum sparc_cons(unsigned size);
  /// Called before a list of data of `size` bytes each.
  void sparc_cons_align(unsigned size);
  /// Reads a list of data that need not be aligned.
  void unaligned_cons(int size);
  /// Makes the fix-up for the `size` bytes at `place`; `size` is 1, 2, 4 or 8.
  void cons_fix_new_sparc(frag_position place, unsigned size, const expression &value, data_form form);
  /// Fills in the padding of an alignment fragment, whose successor has its final address. Other kinds are left alone.
  void sparc_handle_align(fragment &frag);

private:
  bool select_variant(std::string_view option, std::string_view name);
  void guard_float_branch();

  assembly &as_;
  architecture_tracker architecture_;
  bool pic_code_ = false;
  bool relax_ = false;
  bool enforce_aligned_data_ = false;
  bool no_align_cons_ = false;

  /// The last instruction: the flags of its mnemonic, and its word.
  sparc_opcode_flags last_flags_;
  uint32_t last_opcode_ = 0;
};

} // namespace sorna
