// Which of a file's symbols are listed, and in what order.
#pragma once

#include "corvel/nm/settings.h"

namespace corvel {

struct listed_symbol {
  const asymbol *symbol;
  /// Known only when the list is sorted by size.
  orx_vma size = 0;
};

std::vector<listed_symbol> select_symbols(const orx &file, std::span<asymbol *const> symbols,
                                          const lister_settings &settings);

} // namespace corvel
