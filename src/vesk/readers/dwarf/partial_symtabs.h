// Partial symbol tables from DWARF: one for each compilation unit, with its file name, code range and the names of its
// global and file-static entities, and an address map from code to units.
#pragma once

#include "vesk/readers/dwarf/units.h"

namespace vesk {

/// Builds the record's partial symtabs. Never throws: an error is printed and every table of this build discarded.
void dwarf2_build_psymtabs(objfile &record);
/// A partial symtab for the unit, reading it through `dwarf2_read_symtab`.
partial_symtab *create_partial_symtab(dwarf2_per_cu_data &per_cu, const char *name);
/// Builds the partial symtab of one compilation unit; a partial unit only when `want_partial_unit`.
void process_psymtab_comp_unit(dwarf2_per_cu_data &per_cu, bool want_partial_unit, enum language pretend_language);

} // namespace vesk
