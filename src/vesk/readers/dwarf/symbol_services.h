// What the reading half of the DWARF reader asks of the half that builds symbols, types and scopes: expansion hands
// each unit's top entry to `process_die`; partial symbols need an entry's code range, its qualified name and the
// address of a simple location.
#pragma once

#include "vesk/readers/dwarf/entries.h"
#include "vesk/support/core_addr.h"

class objalloc;

namespace vesk {

struct block;
struct partial_symtab;

/// Reads an entry, and what lies below it, into the symbols, types and blocks of the symtab being built.
void process_die(die_info *die, dwarf2_cu &cu);
/// Gives the methods set aside during the walk their physical names.
void compute_delayed_physnames(dwarf2_cu &cu);
/// Moves the symbols of a Go unit into their packages.
void fixup_go_packaging(dwarf2_cu &cu);

/// What `dwarf2_get_pc_bounds` found.
enum class pc_bounds_kind : int { ranges = -1, not_present = 0, high_low = 1 };
/// An entry's code range; with `pst`, the ranges of a range list also enter the record's partial address map.
pc_bounds_kind dwarf2_get_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu,
                                    partial_symtab *pst);
/// An entry's range, made from its children's when it has none.
void get_scope_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu);
/// Records every range of the entry for the block in the builder's address map.
void dwarf2_record_block_ranges(die_info *die, block *b, CORE_ADDR baseaddr, dwarf2_cu &cu);
/// Enters the ranges of the list at `offset` into the record's partial address map for `pst`, adding `base`.
bool dwarf2_ranges_read(unsigned offset, CORE_ADDR *low_return, CORE_ADDR *high_return, dwarf2_cu &cu,
                        partial_symtab *pst);

/// The address of a simple location expression; 0 with a complaint for one that is more.
CORE_ADDR decode_locdesc(const dwarf_block *blk, dwarf2_cu &cu);

/// The name of an entry qualified by its scopes and, with `physname`, the arguments of a function.
const char *dwarf2_compute_name(const char *name, die_info *die, dwarf2_cu &cu, bool physname);
/// `prefix` and `suffix` joined by the separator of the unit's language, in `obstack`.
const char *typename_concat(objalloc &obstack, const char *prefix, const char *suffix, bool physname, dwarf2_cu &cu);
/// In a C++ unit the canonical spelling of a name, in `obstack` when it differs.
const char *dwarf2_canonicalize_name(const char *name, dwarf2_cu &cu, objalloc &obstack);

} // namespace vesk
