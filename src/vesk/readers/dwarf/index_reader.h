// The index section ".vesk_index": a ready-made table of a file's units, address ranges and names that takes the
// place of partial symbol tables. Its numbers are little-endian whatever the target.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/symbols/symbol_reader.h"

#include <cstdint>
#include <string_view>

namespace vesk {

class objfile;
struct dwarf2_per_objfile;
struct dwarf2_per_cu_data;

struct mapped_index {
  int version = 0;
  uint64_t total_size = 0;
  byte_view address_table;
  /// Pairs of 32-bit offsets into the pool: a name and its unit vector.
  byte_view symbol_table;
  uint32_t symbol_table_slots = 0;
  byte_view constant_pool;
};

/// The version of the record's index, or 0 without one.
int dwarf2_index_version(const dwarf2_per_objfile &state);

/// Reads the index, or (for a file read at once) scans the units; true when the quick functions can serve.
bool dwarf2_initialize_objfile(objfile &record);
/// The quick functions over the index.
const quick_symbol_functions &dwarf2_vesk_index_functions();

/// The hash of a name in the index of `version`.
uint32_t mapped_index_string_hash(int version, std::string_view name);

/// Expands a unit through the index, and returns its primary symtab.
symtab *dw2_instantiate_symtab(dwarf2_per_cu_data &per_cu);

} // namespace vesk
