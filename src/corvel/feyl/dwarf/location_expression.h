// Location expressions as one line of operations.
#pragma once

#include "corvel/feyl/dwarf/dwarf_object.h"

namespace corvel {

/// Where an expression stands.
struct expression_context {
  output_stream &out;
  const dwarf_section &section;
  uint8_t eh_addr_size;
  std::optional<uint64_t> cu_offset; ///< Nothing in call-frame information, which belongs to no unit.
};

/// Prints all that `in` has left, by its encoding, and tells whether that refers to the frame base.
bool decode_location_expression(const expression_context &context, const dwarf_cursor &in);

/// The same in parentheses, with a remark when it needs a frame base that it does not have.
void print_location(const expression_context &context, const dwarf_cursor &in, bool have_frame_base);

} // namespace corvel
