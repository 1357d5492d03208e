/*
 * Decodes LEB128 numbers and NUL-ended texts through the cursor's own reads, so running out of
 * bytes marks the reader as failed.
 */
#include "libquarn/byte_reader.h"

namespace {

struct leb128 {
  uint64_t value = 0;
  unsigned bits = 0;
};

leb128 read_leb128(byte_reader &in) {
  leb128 number;
  // A read past the end gives 0, which also ends the loop.
  for (uint8_t byte = 0x80; byte & 0x80;) {
    byte = in.u8();
    // Excess bytes are still consumed, so the cursor ends up after the number.
    if (number.bits >= 64) continue;
    number.value |= uint64_t{byte & 0x7fu} << number.bits;
    number.bits += 7;
  }
  return number;
}

} // namespace

uint64_t byte_reader::uleb128() { return read_leb128(*this).value; }

int64_t byte_reader::sleb128() {
  const leb128 number = read_leb128(*this);
  // Ten bytes count 70 bits, but `sign_extend` takes at most 64.
  return sign_extend(number.value, number.bits < 64 ? number.bits : 64);
}

std::string_view byte_reader::c_string() {
  const std::string_view text = string_at(bytes_, offset_).value_or("");
  skip(text.size() + 1);
  return text;
}
