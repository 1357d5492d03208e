// Which of a file's symbols are listed, and in what order.
#pragma once

#include "corvel/nm/settings.h"
#include "orx/elf/symbol.h"

namespace corvel {

struct listed_symbol {
  const asymbol *symbol;
  /// Known only when the list is sorted by size.
  orx_vma size = 0;
};

/// The ELF symbol that the file stores; null for one of another format, and for one that the format made up.
inline const elf_symbol_type *stored_elf_symbol(const asymbol &symbol) {
  return symbol.flags.any(BSF_SYNTHETIC) ? nullptr : elf_symbol_from(symbol);
}

std::vector<listed_symbol> select_symbols(const orx &file, std::span<asymbol *const> symbols,
                                          const lister_settings &settings);

} // namespace corvel
