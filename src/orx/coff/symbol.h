// The symbols of a COFF file, with the entries that they were read from. Debugging information lives in those entries.
#pragma once

#include <optional>
#include <span>

#include "orx/coff/symbol_entries.h"
#include "orx/core/symbol.h"

/// A symbol as the file has it.
struct coff_native_symbol {
  internal_syment syment;
  std::span<internal_auxent> auxents;
  std::optional<uint32_t> index; ///< Of its first entry; nothing when it was not read from a table.
};

struct coff_symbol_type : asymbol {
  std::optional<coff_native_symbol> native; ///< Nothing for a symbol made in memory.
  std::span<const alent> lineno;            ///< The function's own entry, then its lines; there is no end mark.
};

/// `symbol` as a COFF symbol; null when its file has another format.
coff_symbol_type *coff_symbol_from(asymbol &symbol);
const coff_symbol_type *coff_symbol_from(const asymbol &symbol);

/// The entry of a symbol, and its auxiliary entries, whose indexes count the entries of the file's table. Nothing,
/// with `orx_error_invalid_operation`, when there is no such entry.
std::optional<internal_syment> orx_coff_get_syment(const asymbol &symbol);
std::optional<internal_auxent> orx_coff_get_auxent(const asymbol &symbol, unsigned index);

/// Sets the class that a COFF symbol is written with; any other is refused with `orx_error_invalid_operation`.
bool orx_coff_set_symbol_class(asymbol &symbol, uint8_t storage_class);

/// A new debugging symbol of the COFF file `file`, with a blank entry for the caller to fill.
coff_symbol_type *coff_orx_make_debug_symbol(orx &file);

void coff_print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how);
