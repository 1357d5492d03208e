// Searching the loaded symbols by regular expression, for info functions, info variables and info types.
#pragma once

#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"

#include <vector>

namespace vesk {

/// One result of a search: a symbol without debugging information, with its record.
struct symbol_search {
  bound_minimal_symbol msymbol;
};

/// The symbols of the search kind whose natural names the expression (null for all) matches.
std::vector<symbol_search> search_symbols(const char *regexp, search_domain kind);

/// The level of "set debug symtab-create": 1 reports each file's symbols as they are read, 2 each symbol table made.
unsigned &symtab_create_debug();

/// Registers info functions, info variables and info types, and the symbol-table creation debugging setting.
void _initialize_symbol_search();

} // namespace vesk
