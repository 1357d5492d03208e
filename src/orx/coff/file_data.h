// What the COFF code keeps for a file and for each of its sections.
#pragma once

#include <vector>

#include "orx/coff/symbol.h"
#include "orx/core/handle.h"

struct coff_section : asection {
  file_ptr line_filepos = 0;
  unsigned lineno_count = 0;

  /// A function that has line numbers here.
  struct function {
    const coff_symbol_type *symbol;
    std::span<const alent> lines; ///< Its own entry comes first.
  };
  std::vector<function> functions; ///< By address; filled when the symbols are read.

  /// Where the code of a source file begins.
  struct source_file {
    orx_vma offset;
    std::string_view name;
  };
  std::vector<source_file> source_files; ///< Likewise.
};

inline coff_section &coff_section_data(asection &section) { return static_cast<coff_section &>(section); }

struct coff_tdata : orx_private_data {
  ufile_ptr sym_filepos = 0;
  uint32_t raw_syment_count = 0; ///< The entries of the table, auxiliary ones included.
  uint32_t timestamp = 0;
  std::vector<asection *> numbered_sections; ///< Those of an input, in the order of their headers.

  bool symbols_are_read = false;
  std::vector<coff_symbol_type *> symbols;
  std::vector<uint32_t> conversion_table; ///< For each entry, the number of the symbol that it belongs to.
  std::optional<std::string_view> first_source_file;

  ufile_ptr relocbase = 0; ///< Where an output's relocations begin; 0 until it has been laid out.

  /// Whether the index in an auxiliary entry stands for an entry, and so changes when the table is reordered.
  bool is_reference(uint32_t index) const { return index != 0 && index < raw_syment_count; }

  /// The symbol whose own entry has this index, or null.
  coff_symbol_type *symbol_at(uint32_t index) const {
    coff_symbol_type *const symbol = index < conversion_table.size() ? symbols[conversion_table[index]] : nullptr;
    return symbol && symbol->native->index == index ? symbol : nullptr;
  }
};

inline coff_tdata &coff_data(const orx &file) { return file.data<coff_tdata>(); }
