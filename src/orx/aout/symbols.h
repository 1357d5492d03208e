// Between the entries of an a.out symbol table and the library's symbols.
#pragma once

#include "orx/aout/symbol_table.h"
#include "orx/core/symbol.h"

struct aout_symbol_type : asymbol {
  int16_t desc = 0;
  int8_t other = 0;
  uint8_t type = N_UNDF;
};

/// `symbol` as an a.out symbol; null when its file has another format.
const aout_symbol_type *aout_symbol_from(const asymbol &symbol);

aout_symbol_type *aout_32_make_empty_symbol(orx &file);

/// New symbols of `file` for all entries of `table`.
orx_symbol_table aout_32_translate_symbol_table(orx &file, const aout_symbol_table &table);

std::optional<orx_symbol_table> aout_32_canonicalize_symtab(orx &file);

/// Adds the output symbols of `file` to `table`, and notes its index in each.
[[nodiscard]] bool aout_32_write_syms(orx &file, aout_symbol_table_builder &table);

void aout_32_print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how);
symbol_info aout_32_get_symbol_info(const asymbol &symbol);
