// Where a symbol described by DWARF lives: a location expression or a location list, read in a frame, and the
// frame base of a function. The reader attaches one of four address-class implementations to each such symbol.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class objalloc;

namespace vesk {

class frame_info;
struct dwarf2_per_cu_data;
struct symbol;
struct type;

/// One location expression, in the section that holds it.
struct dwarf2_locexpr_baton {
  std::span<const uint8_t> data;
  dwarf2_per_cu_data *per_cu = nullptr;
};

/// One location list.
struct dwarf2_loclist_baton {
  /// The unit's base address, not yet relocated.
  CORE_ADDR base_address = 0;
  std::span<const uint8_t> data;
  dwarf2_per_cu_data *per_cu = nullptr;
  /// The list has the form of a split unit's `.debug_loc.dwo`.
  bool from_dwo = false;
};

/// The registered address classes: variables by expression and by list, and function frame bases by either.
struct dwarf2_symbol_classes {
  int locexpr_index, loclist_index, locexpr_block_index, loclist_block_index;
  /// A parameter whose entry gives no location: optimized out, but read where it arrived while the function's frame
  /// stops before its body.
  int arrival_only_index;
};
const dwarf2_symbol_classes &dwarf2_symbol_classes_of();

/// The value of an object of type `t` at the location the expression gives in `frame`; `byte_offset` selects a part
/// of it (for the object a synthetic pointer points into).
value_ref_ptr dwarf2_evaluate_loc_desc(struct type *t, frame_info *frame, std::span<const uint8_t> expression,
                                       dwarf2_per_cu_data &per_cu);
value_ref_ptr dwarf2_evaluate_loc_desc_full(struct type *t, frame_info *frame, std::span<const uint8_t> expression,
                                            dwarf2_per_cu_data &per_cu, LONGEST byte_offset);

/// The expression of a list that applies at `pc`; empty when none does.
std::span<const uint8_t> dwarf2_find_location_expression(const dwarf2_loclist_baton &baton, CORE_ADDR pc);

/// The frame-base expression of a function at `pc`: "Could not find the frame base for \"%s\"." when it has none.
std::vector<uint8_t> dwarf_expr_frame_base_1(const symbol &framefunc, CORE_ADDR pc);

/// The location expression of the entry at a section offset (resolving a location list at the pc that `frame_pc`
/// gives), for DW_OP_call* and synthetic pointers; empty when the entry has no location.
dwarf2_locexpr_baton dwarf2_fetch_die_loc_sect_off(uint64_t offset, dwarf2_per_cu_data &per_cu,
                                                   const std::function<CORE_ADDR()> &frame_pc);
dwarf2_locexpr_baton dwarf2_fetch_die_loc_cu_off(uint64_t offset_in_cu, dwarf2_per_cu_data &per_cu,
                                                 const std::function<CORE_ADDR()> &frame_pc);
/// The bytes of the entry's constant value, in `obstack`; empty when it has none.
std::span<const uint8_t> dwarf2_fetch_constant_bytes(uint64_t offset, dwarf2_per_cu_data &per_cu, objalloc &obstack);
/// The type already read for the entry at a unit-relative offset, or null.
struct type *dwarf2_get_die_type(uint64_t die_offset, dwarf2_per_cu_data &per_cu);
class objfile;
objfile *dwarf2_per_cu_objfile(dwarf2_per_cu_data &per_cu);
int dwarf2_per_cu_addr_size(dwarf2_per_cu_data &per_cu);
int dwarf2_per_cu_offset_size(dwarf2_per_cu_data &per_cu);
int dwarf2_per_cu_ref_addr_size(dwarf2_per_cu_data &per_cu);
CORE_ADDR dwarf2_per_cu_text_offset(dwarf2_per_cu_data &per_cu);

/// Whether reading the location needs a frame.
bool dwarf2_locexpr_needs_frame(std::span<const uint8_t> expression, dwarf2_per_cu_data &per_cu);

} // namespace vesk
