/*
 * Sorts out symbols by searching their names for fixed texts; a file symbol is also known by its
 * BSF_FILE flag.
 */
#include "corvel/common/symbol_markers.h"

namespace corvel {

bool is_compiler_marker(const asymbol &symbol) {
  const std::string_view name = symbol.name;
  return name.find("ostrel_compiled") != std::string_view::npos ||
         name.find("pelk2_compiled") != std::string_view::npos;
}

bool is_file_marker(const asymbol &symbol) {
  const std::string_view name = symbol.name;
  return symbol.flags.any(BSF_FILE) || name.ends_with(".o") || name.ends_with(".a");
}

} // namespace corvel
