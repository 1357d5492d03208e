// Package files (".dwp"): the split units of a whole program in one file, found through two index sections that map
// a unit's signature to its sections (version 1) or to its contributions to shared sections (version 2).
#pragma once

#include "vesk/readers/dwarf/split_units.h"

#include <map>
#include <string>

namespace vesk {

/// One of ".debug_cu_index" and ".debug_tu_index".
struct dwp_hash_table {
  uint32_t version = 0, nr_columns = 0, nr_units = 0, nr_slots = 0;
  const uint8_t *hash_table = nullptr, *unit_table = nullptr;
  /// Version 1: the pool of section numbers. Version 2: the column identifiers and the two tables.
  const uint8_t *indices = nullptr;
  int section_ids[8] = {};
  const uint8_t *offsets = nullptr, *sizes = nullptr;
  const uint8_t *end = nullptr;
};

struct dwp_sections {
  dwarf2_section_info str, cu_index, tu_index;
  dwarf2_section_info abbrev, info, line, loc, macinfo, macro, str_offsets, types;
};

struct dwp_file {
  std::string name;
  uint32_t version = 0;
  orx_ref dbfd;
  dwp_sections sections;
  std::unique_ptr<dwp_hash_table> cus, tus;
  std::map<uint64_t, std::unique_ptr<dwo_unit>> loaded_cus, loaded_tus;
  /// Version 1 names sections by number.
  std::vector<dwarf2_section_info> elf_sections;
  /// The sections of version 2 units, each a range of one of the package's.
  std::vector<std::unique_ptr<dwarf2_section_info>> virtual_sections;
};

/// The record's package file, looked for once; null when it has none.
dwp_file *get_dwp_file(dwarf2_per_objfile &state);
/// The unit of a signature in a package, or null.
dwo_unit *lookup_dwo_unit_in_dwp(dwarf2_per_objfile &state, dwp_file &dwp, const char *comp_dir, uint64_t signature,
                                 bool is_debug_types);
/// Reads one index of a package; null when the section is missing or empty.
std::unique_ptr<dwp_hash_table> create_dwp_hash_table(dwp_file &dwp, bool is_debug_types);

} // namespace vesk
