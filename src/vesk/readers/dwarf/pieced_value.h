// Values whose DWARF location is a composite of pieces (in registers, in memory, computed, constant, or nowhere),
// and synthetic pointers: pointers whose pieces name an object that has no address.
#pragma once

#include "vesk/readers/dwarf/expression.h"
#include "vesk/values/value.h"

#include <vector>

namespace vesk {

class frame_info;
struct dwarf2_per_cu_data;

/// A computed value over the pieces, for type `t` at `byte_offset` into them, in `frame`.
value_ref_ptr make_pieced_value(struct type *t, frame_info *frame, dwarf2_per_cu_data &per_cu,
                                std::vector<dwarf_expr_piece> pieces, int addr_size, LONGEST byte_offset);

/// Where a piece of `piece_bits` bits in a register of `register_bytes` bytes lies: a piece smaller than its register
/// holds the register's bits from `piece_offset` bits above its least significant one (the offset of a bit piece),
/// which on a big-endian target are its last, else its first ones. The result is the bit offset of the piece's
/// first bit in the register's contents.
size_t register_piece_bit_offset(size_t piece_bits, size_t piece_offset, size_t register_bytes, bool big_endian);

} // namespace vesk
