// The SPARC side of the assembler: its options, its instructions and the data that has SPARC forms.
#pragma once

#include "libquarn/option_parser.h"
#include "libquarn/output_stream.h"
#include "sorna/directives/directive_table.h"
#include "sorna/model/fixup.h"
#include "sorna/sparc/data_form.h"

namespace sorna {

class assembly;

pseudo_table md_pseudo_table();

class sparc_encoder {
public:
  explicit sparc_encoder(assembly &as);

  /// The rows of the SPARC options. Their ids count from 0 and mean something only to `md_parse_option`.
  static std::span<const option_row<int>> md_options();
  /// False when the option is refused.
  bool md_parse_option(int id, std::string_view argument);
  void md_show_usage(output_stream &out) const;
  std::string_view sparc_target_format() const;
  bool sparc_pic_code() const;

  void md_begin();
  /// Assembles one statement: the mnemonic, in lower case, and its operands, without the terminator.
  void md_assemble(std::string_view statement);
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
  /// Makes the fix-up for the `size` bytes at `place`; `size` is 1, 2, 4 or 8.
  void cons_fix_new_sparc(frag_position place, unsigned size, const expression &value, data_form form);
  /// Fills in the padding of an alignment fragment, whose successor has its final address. Other kinds are left alone.
  void sparc_handle_align(fragment &frag);

private:
  assembly &as_;
};

} // namespace sorna
