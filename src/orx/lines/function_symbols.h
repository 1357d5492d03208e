// What the symbol table of an ELF file tells of an address: the function and the source file, but no line.
#pragma once

#include "orx/lines/line_lookup.h"

#include <unordered_map>
#include <vector>

class function_symbols {
public:
  /// The nearest symbol at or below `offset` that may begin a function.
  std::optional<orx_source_line> elf_find_function(std::span<asymbol *const> symbols, const asection &section,
                                                   orx_vma offset);

private:
  struct function {
    orx_vma start;
    orx_size_type size;
    const asymbol *symbol;
    const asymbol *file; ///< Null when it is not known.
  };

  void index(std::span<asymbol *const> symbols);

  std::span<asymbol *const> indexed_; ///< Only compared, to notice another table.
  std::unordered_map<const asection *, std::vector<function>> by_section_;
  const function *last_found_ = nullptr;
};
