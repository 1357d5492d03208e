// A debugging section as the displays read it: decompressed and, in a relocatable object, relocated.
#pragma once

#include "formats/dwarf/cursor.h"

namespace corvel {

struct dwarf_section {
  std::string_view name;
  byte_view bytes;
  uint64_t address = 0;
  byte_order order = byte_order::big;

  uint64_t size() const { return bytes.size(); }

  /// Whether it belongs to the half of split debugging information that is not linked.
  bool is_dwo() const { return name.ends_with(".dwo"); }

  dwarf_cursor cursor(uint64_t position = 0, dwarf_encoding encoding = {}) const {
    dwarf_cursor in(bytes, order, position, encoding);
    in.keeps_cut_numbers = true;
    return in;
  }
};

} // namespace corvel
