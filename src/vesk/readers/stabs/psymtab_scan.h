// What the first pass over a table of stabs keeps while it walks the entries: the open partial symtab, the header
// files and dependencies it has seen, and what the partial symbols of a stab's text are read against. The walk is in
// partial_symtabs.cc, the reading of those texts in partial_symbols.cc.
#pragma once

#include "formats/stab.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/symbols/minimal_symbols.h"

#include <limits>
#include <vector>

namespace vesk {

class objfile;
struct partial_symtab;

namespace stab_scan {

/// The entry types whose text is a name, a symbol descriptor and a type: the entries that make partial symbols.
constexpr bool describes_symbol(int type) {
  switch (type) {
  case N_GSYM:
  case N_FUN:
  case N_STSYM:
  case N_LCSYM:
  case N_ROSYM:
  case N_PC:
  case N_M2C:
  case N_LSYM:
  case N_SCOPE:
  case N_NBSTS:
  case N_NBLCS: return true;
  default: return false;
  }
}

/// One N_BINCL seen, for the N_EXCL entries that name it again.
struct header_file_location {
  const char *name;
  unsigned long instance;
  partial_symtab *pst;
};

/// The state of one walk over the entries.
struct scan_state {
  objfile &record;
  dbx_symfile_info &info;
  minimal_symbol_reader &reader;
  std::vector<header_file_location> bincl_list;
  std::vector<const char *> includes;
  std::vector<partial_symtab *> dependencies;
  partial_symtab *pst = nullptr;
  bool textlow_not_set = true;
  bool past_first_source_file = false;
  int prev_so_symnum = -10;
  int first_so_symnum = 0;
  CORE_ADDR lowest_text_address = std::numeric_limits<CORE_ADDR>::max();
  enum language psymtab_language = language_unknown;
  const char *last_function_name = nullptr;
  CORE_ADDR last_function_start = 0;
  const char *dirname_nso = nullptr;
  int data_sect_index = -1;
};

/// Whether functions' entries may give no address, which their minimal symbols then supply.
bool sofun_address_maybe_missing(objfile &record);
/// The offset of section INDEX of the record; 0 for none (a negative index).
CORE_ADDR offset_of(const objfile &record, int index);
/// The section that static data counts from: the data section, else bss, else read-only data; -1 for none.
int data_section_index(const objfile &record);

/// Records the minimal symbol of a linker symbol's entry of TYPE at ADDRESS, and says which kind it made.
minimal_symbol_type record_minimal_symbol(objfile &record, minimal_symbol_reader &reader, const char *name,
                                          CORE_ADDR address, int type);
/// Adds the partial symbols that the text of a debugging entry defines to the open partial symtab.
void debugging_symbol(scan_state &s, const internal_nlist &nlist, const char *namestring);

/// The minimal symbols and partial symtabs of the record's table of entries.
void read_entries(objfile &record, dbx_symfile_info &info);
/// The minimal symbols of a dynamically linked a.out file: its dynamic symbols when it has no others, and a
/// trampoline for each procedure-linkage slot that its dynamic relocations fill.
void read_aout_dynamic_symbols(objfile &record, dbx_symfile_info &info, minimal_symbol_reader &reader);

} // namespace stab_scan
} // namespace vesk
