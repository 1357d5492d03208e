// What the a.out code keeps for one object or program.
#pragma once

#include <string>
#include <unordered_set>

#include "formats/stab.h"
#include "orx/aout/exec_header.h"
#include "orx/core/handle.h"

/// All that follows the contents in a file, ready to be written.
struct aout_tables {
  byte_vector text_relocations;
  byte_vector data_relocations;
  uint32_t symbol_count = 0;
  byte_vector symbols; ///< With their strings.
};

struct aoutdata : orx_private_data {
  internal_exec header;
  asection *textsec = nullptr;
  asection *datasec = nullptr;
  asection *bsssec = nullptr;
  bool is_q_magic_format = false; ///< When it is demand-paged, it is QMAGIC.

  std::optional<orx_symbol_table> symbols; ///< Both once they have been read.
  std::optional<orx_symbol_table> dynamic_symbols;
  bool dynamic_sizes_checked = false;         ///< The sizes of the dynamic tables are reported on once.
  std::unordered_set<std::string> line_names; ///< The names that line lookup has put together.

  std::optional<aout_tables> linked_tables; ///< Set by a link; they replace the output symbols and relocations.

  /// The section with this code; the absolute one for any other number.
  asection &section_by_code(unsigned code) const {
    if (code == N_TEXT) return *textsec;
    if (code == N_DATA) return *datasec;
    return code == N_BSS ? *bsssec : *orx_abs_section_ptr;
  }

  /// The reverse: N_ABS for all but the file's three sections.
  uint8_t code_of(const asection *section) const {
    if (section == textsec) return N_TEXT;
    if (section == datasec) return N_DATA;
    return section == bsssec ? N_BSS : N_ABS;
  }
};

inline bool orx_is_aout(const orx &file) {
  return file.flavour() == orx_target_aout_flavour && file.format == orx_object;
}

inline aoutdata &aout_data(const orx &file) { return file.data<aoutdata>(); }
