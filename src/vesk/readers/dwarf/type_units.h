// Type units: each holds one type, named by a 64-bit signature, that compilation units refer to with
// `DW_FORM_ref_sig8`. Type units that share a line table form a group, which gets one partial and one full symtab.
#pragma once

#include "vesk/readers/dwarf/units.h"

namespace vesk {

/// Makes a record for every type unit of the record's type sections; false when there is none.
bool create_all_type_units(dwarf2_per_objfile &state);
/// Makes the groups of the type units and their partial symtabs.
void build_type_psymtabs(dwarf2_per_objfile &state);
/// Reads every entry of a type unit and keeps them in the cache.
void load_full_type_unit(dwarf2_per_cu_data &per_cu);
/// Reads a type unit for reference following: loads its entries when they are not.
void read_signatured_type(signatured_type &sig_type);

} // namespace vesk
