// The symbol table of an ELF output, as it grows during the final link.
#pragma once

#include "formats/elf/records.h"
#include "orx/core/string_table.h"
#include "orx/link/elf/hash_table.h"

/// The order is: the null symbol, the section symbols, each input's local symbols, the global symbols that have become
/// local, and the global ones.
class elf_output_symbols {
public:
  /// The output's sections must have been numbered. Each gets its section symbol, whose index becomes its
  /// `target_index`. When the output is to have no table, symbols are counted and forgotten.
  explicit elf_output_symbols(orx_link_info &info);

  /// Appends a symbol and returns its index. A symbol of an excluded `section` loses its name.
  uint32_t add(std::string_view name, elf_internal_sym symbol, const asection &section);

  /// Appends a file symbol, which tells where the local symbols after it come from.
  void add_file_symbol(std::string_view name);

  /// Turns the place of `symbol`, whose value is an offset in the input section `section`, into one in the output.
  /// False, with the error set, when the section is not there.
  [[nodiscard]] bool locate(elf_internal_sym &symbol, const asection &section) const;

  /// The symbols from here on are global.
  void end_locals() { first_global_ = count_; }

  /// Hands the table to the output.
  void finish();

  size_t filesym_count = 0; ///< The file symbols of the inputs, their own and those made for them.

private:
  void add_section_symbols();

  /// What the output needs until it is closed.
  struct tables {
    byte_vector symbols;
    byte_vector extended_indices;
    orx_strtab_hash names;
  };

  orx_link_info &info_;
  orx &output_;
  tables &tables_;
  const bool is_wanted_;
  const bool has_extended_indices_;
  uint32_t count_ = 0;
  uint32_t first_global_ = 0;
};
