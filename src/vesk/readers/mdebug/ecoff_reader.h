// The reader of ECOFF objects: their symbolic tables go to the mdebug reader, and an Alpha object's dynamic symbol
// table adds minimal symbols. The object-file library opens no ECOFF file, so the registry never chooses this reader;
// it is registered for the flavour all the same.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/readers/mdebug/ecoff_records.h"
#include "vesk/symbols/minimal_symbols.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

/// The symbolic tables of an ECOFF object in IMAGE: the header is where the file header's symbol pointer says, and
/// the byte order follows the file's magic number. An error text when the file is no ECOFF object this reader knows
/// or its tables do not fit in it.
struct ecoff_object_tables {
  const ecoff_debug_swap *swap = nullptr;
  ecoff_debug_read read;
};
ecoff_object_tables read_ecoff_object_tables(byte_view image);

/// One minimal symbol that an Alpha object's dynamic symbol table gives, before relocation: the section kind says
/// which offset it moves by (text, data, bss, or none).
struct alpha_dynamic_symbol {
  std::string_view name;
  CORE_ADDR address;
  minimal_symbol_type kind;
  enum class moves { none, text, data, bss } by;
};
/// The symbols of ".dynsym" (with ".dynstr", ".dynamic" and ".got"); defined ones only when the object has no
/// ordinary symbol table.
std::vector<alpha_dynamic_symbol> alphacoff_dynamic_symbols(byte_view dynsym, byte_view dynstr, byte_view dynamic,
                                                            byte_view got, byte_order order, bool has_ordinary_symbols);

void _initialize_mipsread();

} // namespace vesk
