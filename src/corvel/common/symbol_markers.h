// Symbols that say where code came from, rather than name it: a compiler's mark and the name of a source or object
// file. Listings that order or choose symbols by address put them behind the names of functions and data.
#pragma once

#include "orx/core/symbol.h"

namespace corvel {

/// Whether `symbol` only tells which compiler made the code.
bool is_compiler_marker(const asymbol &symbol);

/// Whether `symbol` names the file that the code came from.
bool is_file_marker(const asymbol &symbol);

} // namespace corvel
