// Searching the loaded symbols by regular expression: info functions, info variables and info types list the
// declarations that match, grouped by source file, and then the matching symbols without debugging information;
// info sources lists the source files the debugger knows.
#pragma once

#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"

#include <string>
#include <vector>

namespace vesk {

/// One result of a search: a debugging symbol with its symtab and file-level block, or a symbol without debugging
/// information with its record.
struct symbol_search {
  /// `GLOBAL_BLOCK` or `STATIC_BLOCK` for a debugging symbol.
  int block = 0;
  struct symtab *symtab = nullptr;
  struct symbol *symbol = nullptr;
  bound_minimal_symbol msymbol;
};

/// Global first, then by file name, block and print name.
bool compare_search_syms(const symbol_search &a, const symbol_search &b);

/// The symbols of the search kind whose natural names the expression (null for all) matches, in the files named
/// (none: all), sorted, with the symbols that lack debugging information after them.
std::vector<symbol_search> search_symbols(const char *regexp, search_domain kind,
                                          const std::vector<std::string> &files = {});

/// Prints one debugging symbol of a search, with a "File" heading when its file differs from `last`.
void print_symbol_info(search_domain kind, symtab *s, const symbol *sym, int block, const char *last);

/// The level of "set debug symtab-create": 1 reports each file's symbols as they are read, 2 each symbol table made.
unsigned &symtab_create_debug();

/// Registers info functions, info variables, info types and info sources, and the symbol-table creation debugging
/// setting.
void _initialize_symbol_search();

} // namespace vesk
