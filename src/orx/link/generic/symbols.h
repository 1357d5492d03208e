// The symbols of the generic linker, which works on the canonical symbol tables of its inputs.
#pragma once

#include "orx/link/generic/link_info.h"

/// The entry of the formats that have no linker of their own.
struct generic_link_hash_entry : orx_link_hash_entry {
  bool written = false;   ///< It is in the output's symbol table.
  asymbol *sym = nullptr; ///< The input symbol that describes it best, if one is of the output's format.
};

using generic_link_hash_table = link_hash_table_of<generic_link_hash_entry>;

/// Reads the symbol table of an input into its `outsymbols`, once.
[[nodiscard]] bool orx_generic_link_read_symbols(orx &file);

/// Enters the symbols of an object, or of the members of an archive that the link needs. With `collect`, global
/// constructors and destructors are reported.
[[nodiscard]] bool orx_generic_link_add_symbols(orx &file, orx_link_info &info, bool collect = false);

/// Whether an input's symbol is one for the link hash table.
bool orx_is_link_symbol(const asymbol &symbol);

/// The entry that an input's symbol was, or would have been, entered as; null when there is none.
orx_link_hash_entry *orx_link_entry_of(orx &file, orx_link_info &info, const asymbol &symbol);

/// Gives `symbol` the section and value that the link has settled on for `entry`.
void set_symbol_from_hash(asymbol &symbol, const orx_link_hash_entry &entry);
