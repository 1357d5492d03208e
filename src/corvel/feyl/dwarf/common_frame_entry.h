// A common information entry (CIE): what the frame descriptions that point to it share.
#pragma once

#include "corvel/feyl/dwarf/dwarf_section.h"
#include "corvel/feyl/dwarf/frame_rules.h"

namespace corvel {

struct common_frame_entry {
  /// From this version on, an entry gives the sizes of addresses and of segment selectors.
  static constexpr uint8_t first_sized_version = 4;

  uint8_t version = 0;
  std::string_view augmentation;
  byte_view augmentation_data;
  uint8_t ptr_size = 0;
  uint8_t segment_size = 0;
  uint8_t fde_encoding = DW_EH_PE_absptr;
  uint32_t code_factor = 0;
  int32_t data_factor = 0;
  frame_rules rules; ///< What its own instructions leave, once they have been run.

  /// Whether its sizes can be read by; if not, a warning names the entry by its `offset`.
  bool check_sizes(uint64_t offset) const;

  /// Reads the counted data that this entry's augmentation adds to it and to its descriptions.
  byte_view read_augmentation_data(dwarf_cursor &in) const;
};

/// Reads from behind the identifier up to the instructions. Nothing when the section ends too soon.
std::optional<common_frame_entry> read_cie(dwarf_cursor &in, uint8_t eh_addr_size);

} // namespace corvel
