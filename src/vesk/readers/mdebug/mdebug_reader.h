// The reader of ECOFF symbolic tables ("mdebug"), inside an ECOFF object or an ELF section ".mdebug": minimal symbols
// for the external symbols and one partial symbol table a source file, which expands into symbols, blocks, types and
// lines on first need. No object-file flavour of this system has such tables; the reader is registered all the same.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/readers/mdebug/ecoff_records.h"
#include "vesk/support/core_addr.h"

#include <optional>
#include <string_view>
#include <vector>

struct asection;

namespace vesk {

class objfile;
class minimal_symbol_reader;
struct type;

/// Builds the record's partial symbol tables from the tables of INFO, and records the external symbols as minimal
/// symbols unless an ELF symbol table supplies them.
void mdebug_build_psymtabs(minimal_symbol_reader &reader, objfile &record, const ecoff_debug_swap &swap,
                           ecoff_debug_info &info);
/// The same from an ELF file's ".mdebug" section; "Error reading ECOFF debugging information: %s" when its tables do
/// not fit in it.
void elfmdebug_build_psymtabs(objfile &record, const ecoff_debug_swap &swap, asection &section);

/// One entry of a procedure's packed line numbers.
struct mdebug_line_entry {
  int line;
  CORE_ADDR address;
};
/// The entries of one procedure's packed line bytes, its lines starting at FIRST_LINE and its code at START; at most
/// ROOM of them, OVERFLOW set when more were there.
std::vector<mdebug_line_entry> decode_packed_lines(byte_view bytes, int first_line, CORE_ADDR start, size_t room,
                                                   bool &overflow);

/// The type of basic type BT of the record (one table a record, made on first use); null for none.
type *mdebug_basic_type(int bt, objfile &record);

void _initialize_mdebugread();

} // namespace vesk
