/*
 * Writes LEB128 numbers, sized in advance so that only the last byte lacks the continuation bit:
 * 300 becomes ac 02.
 */
#include "libquarn/byte_writer.h"

namespace {

template <class Integer> void write_leb128(byte_writer &out, Integer value, size_t size) {
  // A signed value shifts in copies of its sign, so -1 takes the single byte 7f.
  for (; size > 0; --size, value >>= 7) out.u8((value & 0x7f) | (size > 1 ? 0x80 : 0));
}

} // namespace

void byte_writer::uleb128(uint64_t value) { write_leb128(*this, value, uleb128_size(value)); }

void byte_writer::sleb128(int64_t value) { write_leb128(*this, value, sleb128_size(value)); }
