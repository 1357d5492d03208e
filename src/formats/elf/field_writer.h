// Filling in a record of fixed layout.
#pragma once

#include "libquarn/bytes.h"

/// Stores one field after another into bytes that the caller has sized for the record.
class elf_field_writer {
public:
  constexpr elf_field_writer(byte_span record, byte_order order) : rest_(record), order_(order) {}

  /// Each keeps the low bits of its value.
  constexpr elf_field_writer &u8(uint64_t value) { return put(1, value); }
  constexpr elf_field_writer &u16(uint64_t value) { return put(2, value); }
  constexpr elf_field_writer &u32(uint64_t value) { return put(4, value); }

private:
  constexpr elf_field_writer &put(size_t width, uint64_t value) {
    store_unsigned(rest_.first(width), value, order_);
    rest_ = rest_.subspan(width);
    return *this;
  }

  byte_span rest_;
  byte_order order_;
};
