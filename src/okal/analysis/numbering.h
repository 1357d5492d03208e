// Orders the call graph from the leaves up, and finds its cycles on the way.
#pragma once

#include "okal/symbols/symbol_names.h"
#include "okal/symbols/symbol_table.h"

namespace okal {

/// Gives each symbol its `top_order`. Symbols that reach each other share one, and are chained through `cyc.next` from
/// the one that was met first, which becomes the `cyc.head` of them all.
void number_depth_first(Sym_Table &symtab, const symbol_names &names);

} // namespace okal
