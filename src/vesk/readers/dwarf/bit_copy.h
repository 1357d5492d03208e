// Copying runs of bits between byte buffers, for values whose pieces do not start or end on byte boundaries.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

/// Copies `bit_count` bits from `source` at bit `source_offset_bits` to `dest` at bit `dest_offset_bits`; the bits of
/// `dest` outside that run keep their values. Bits are counted along the bytes, within a byte from its most
/// significant bit when `bits_big_endian`, else from its least significant one.
void copy_bitwise(uint8_t *dest, size_t dest_offset_bits, const uint8_t *source, size_t source_offset_bits,
                  size_t bit_count, bool bits_big_endian);

} // namespace vesk
