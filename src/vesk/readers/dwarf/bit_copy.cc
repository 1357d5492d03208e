#include "vesk/readers/dwarf/bit_copy.h"

namespace vesk {
namespace {

/// The mask of bit `bit` within its byte.
uint8_t bit_mask(size_t bit, bool bits_big_endian) {
  return uint8_t(bits_big_endian ? 0x80u >> (bit % 8) : 1u << (bit % 8));
}

} // namespace

void copy_bitwise(uint8_t *dest, size_t dest_offset_bits, const uint8_t *source, size_t source_offset_bits,
                  size_t bit_count, bool bits_big_endian) {
  // Whole bytes when both runs are aligned; bit by bit at the edges and otherwise.
  if (dest_offset_bits % 8 == 0 && source_offset_bits % 8 == 0) {
    const size_t bytes = bit_count / 8;
    for (size_t i = 0; i < bytes; ++i) dest[dest_offset_bits / 8 + i] = source[source_offset_bits / 8 + i];
    dest_offset_bits += 8 * bytes;
    source_offset_bits += 8 * bytes;
    bit_count -= 8 * bytes;
  }
  for (size_t i = 0; i < bit_count; ++i) {
    const size_t from = source_offset_bits + i, to = dest_offset_bits + i;
    const bool set = (source[from / 8] & bit_mask(from, bits_big_endian)) != 0;
    if (set)
      dest[to / 8] |= bit_mask(to, bits_big_endian);
    else
      dest[to / 8] &= uint8_t(~bit_mask(to, bits_big_endian));
  }
}

} // namespace vesk
