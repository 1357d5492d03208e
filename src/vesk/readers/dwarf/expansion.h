// Expanding units into full symbol tables: the queue of units to expand, the walk of each unit's entries, and the
// include lists of units that import others.
#pragma once

#include "vesk/readers/dwarf/units.h"

namespace vesk {

/// The read-symtab hook of every partial symtab made from DWARF.
void dwarf2_read_symtab(partial_symtab &pst, objfile &record);
/// Queues, loads and expands the unit and what it pulls in, then ages the cache.
void dw2_do_instantiate_symtab(dwarf2_per_cu_data &per_cu);
/// Gives the units expanded last their include lists.
void process_cu_includes(dwarf2_per_objfile &state);
/// Whether the unit has been expanded, through the index or its partial symtab.
bool unit_is_expanded(const dwarf2_per_cu_data &per_cu);
/// The unit's expanded symtab, or null.
symtab *unit_symtab(const dwarf2_per_cu_data &per_cu);

} // namespace vesk
