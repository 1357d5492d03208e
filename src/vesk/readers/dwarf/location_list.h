// Location lists: the entries of `.debug_loc` (and of a split unit's `.debug_loc.dwo`) that give a variable a
// different location expression over each range of pcs.
#pragma once

#include "vesk/support/byte_order.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vesk {

/// What decoding one entry found.
enum debug_loc_kind : int8_t {
  DEBUG_LOC_END_OF_LIST = 0,
  DEBUG_LOC_BASE_ADDRESS = 1,
  DEBUG_LOC_START_END = 2,
  DEBUG_LOC_START_LENGTH = 3,
  DEBUG_LOC_BUFFER_OVERFLOW = -1,
  DEBUG_LOC_INVALID_ENTRY = -2,
};

/// How the list's unit writes it, and what the search needs of the symbol tables.
struct location_list_form {
  int addr_size = 4;
  orx_endian byte_order = ORX_ENDIAN_BIG;
  /// The object file's addresses are sign-extended.
  bool sign_extend = false;
  /// The split-unit form, whose addresses are indexes into `.debug_addr`.
  bool from_dwo = false;
  /// The unit's base address, not yet relocated, and the relocation of the object file's text.
  CORE_ADDR base_address = 0;
  CORE_ADDR text_offset = 0;
  /// An entry of the unit's `.debug_addr`.
  std::function<CORE_ADDR(uint64_t index)> addr_index;
  /// Whether `pc` is the entry of the function that contains it.
  std::function<bool(CORE_ADDR pc)> is_function_entry;
};

/// One decoded entry: its kind, its two addresses (or index-resolved addresses) and where it ends.
struct debug_loc_entry {
  debug_loc_kind kind;
  CORE_ADDR low = 0, high = 0;
  size_t next = 0;
};
debug_loc_entry decode_debug_loc_addresses(std::span<const uint8_t> list, size_t position,
                                           const location_list_form &form);
debug_loc_entry decode_debug_loc_dwo_addresses(std::span<const uint8_t> list, size_t position,
                                               const location_list_form &form);

/// The expression of the first entry that applies at `pc`; empty when none does. A damaged entry is the error
/// "dwarf2_find_location_expression: Corrupted DWARF expression."; an expression that runs past the list is a
/// complaint and gives none.
std::span<const uint8_t> dwarf2_find_location_expression(std::span<const uint8_t> list, const location_list_form &form,
                                                         CORE_ADDR pc);
/// The ranges of pcs [low, high) of the list's entries that apply over some pcs, in the list's order.
std::vector<std::pair<CORE_ADDR, CORE_ADDR>> dwarf2_location_ranges(std::span<const uint8_t> list,
                                                                    const location_list_form &form);
/// The lowest address after `pc` at which an entry of the list begins; nothing when none does.
std::optional<CORE_ADDR> dwarf2_next_location_start(std::span<const uint8_t> list, const location_list_form &form,
                                                    CORE_ADDR pc);

} // namespace vesk
