// The main part of the map: the statements, with the addresses that they have led to.
#pragma once

#include "ld/script/statements.h"

#include <unordered_map>

class output_stream;

namespace ld {

class linker;
class messages;

class layout_printer {
public:
  /// A map file must be open.
  explicit layout_printer(linker &link);

  void print_statements();
  void print_input_section(const asection &section, bool is_discarded);
  bool is_output(const asection &input) const;

private:
  void collect_symbols();
  void print_list(statement_list &list);
  void print(lang_output_section_statement_type *os);
  void print(const lang_input_statement_type *input);
  void print(const assignment_statement &statement);
  void print(const address_statement &statement);
  void print(const wild_statement &wild);
  void print(const input_section_statement &input);
  void print(const object_symbols_statement &);
  void print(const fill_statement &statement);
  void print(const data_statement &data);
  void print(const reloc_statement &reloc);
  void print(const target_statement &statement);
  void print(const output_statement &statement);
  void print(const group_statement &group);
  void print(const insert_statement &insert);
  void print(const constructors_statement &);
  void print_value(const assignment_statement &statement);
  void print_padding(const std::optional<padding> &pad);
  /// Starts the line of something that lies at `offset` of the current output section.
  void print_extent(std::string_view label, orx_vma offset, orx_size_type size);

  linker &link_;
  messages &report_;
  output_stream &out_;
  std::unordered_map<const asection *, std::vector<const orx_link_hash_entry *>> symbols_;
  asection *section_ = orx_abs_section_ptr;
  /// Where the location counter was, as far as what has been printed shows.
  orx_vma print_dot_ = 0;
};

} // namespace ld
