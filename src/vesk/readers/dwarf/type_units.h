// Type units: each holds one type, named by a 64-bit signature, that compilation units refer to with
// `DW_FORM_ref_sig8`. Type units that share a line table form a group, which gets one partial and one full symtab.
#pragma once

#include "vesk/readers/dwarf/units.h"

namespace vesk {

/// Makes a record for every type unit of the record's type sections; false when there is none.
bool create_all_type_units(dwarf2_per_objfile &state);
/// Makes the groups of the type units and their partial symtabs.
void build_type_psymtabs(dwarf2_per_objfile &state);
/// Reads every entry of a type unit and keeps them in the cache; false when the unit has no entry.
bool load_full_type_unit(dwarf2_per_cu_data &per_cu);
/// Reads every type unit of the sections, calling `add` with each that has entries.
struct type_unit_fields;
void read_type_sections(
    objfile &record, std::vector<dwarf2_section_info> &types, dwarf2_section_info &abbrev, bool is_dwo,
    const std::function<void(dwarf2_section_info &, const comp_unit_head &, const type_unit_fields &)> &add);
/// Scans the partial entries of a type unit into its partial symtab, with no address map.
struct partial_die_info;
void scan_type_unit_partial_symbols(partial_die_info *first, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu);
/// Reads a type unit for reference following: loads its entries when they are not; false when it has none.
bool read_signatured_type(signatured_type &sig_type);

} // namespace vesk
