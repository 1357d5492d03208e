// The rules by which a function's caller is found, as call-frame instructions build them up, and the table of them.
#pragma once

#include "formats/dwarf/constants.h"
#include "libquarn/output_stream.h"

#include <algorithm>
#include <map>

namespace corvel {

/// Registers from this number on get no column. SPARC's end near 100.
inline constexpr uint64_t frame_column_limit = 1024;

struct register_rule {
  /// `DW_CFA_` undefined, same_value, offset, val_offset, register, expression or val_expression.
  dwarf_call_frame_info kind = DW_CFA_undefined;
  int32_t operand = 0; ///< The offset from the frame address, or the other register.
};

struct frame_rules {
  std::map<uint64_t, register_rule> columns; ///< Of the registers that the record, or its CIE, names.
  /// The columns below this number are held, named or not. A CIE has no rule to restore for a register beyond.
  uint64_t width = 0;
  int32_t cfa_reg = 0;
  int32_t cfa_offset = 0;
  bool cfa_exp = false; ///< An expression stands in for those two.
  int32_t ra = 0;       ///< The column of the return address.

  void widen(int64_t column) {
    if (column >= 0 && static_cast<uint64_t>(column) < frame_column_limit)
      width = std::max(width, static_cast<uint64_t>(column) + 1);
  }

  void print_column_names(output_stream &out, uint8_t address_size) const;
  void print_row(output_stream &out, uint64_t location, uint8_t address_size) const;
};

} // namespace corvel
