/*
 * Encodes records into a list of byte chunks. The record methods write their code, then numbers
 * and names, and all of these come down to single bytes added to the last chunk. Finished lists
 * are joined by moving chunks, and a flat copy is made only when the bytes are asked for.
 */
#include "corvel/debuginfo/ieee/record_buffer.h"

#include "corvel/debuginfo/ieee/records.h"
#include "corvel/debuginfo/model/failure.h"

#include <bit>

namespace corvel::ieee {

void ieee_buflist::append(ieee_buflist &other) {
  for (byte_vector &chunk : other.chunks_) chunks_.push_back(std::move(chunk));
  other.chunks_.clear();
}

byte_vector ieee_buflist::bytes() const {
  byte_vector all;
  for (const byte_vector &chunk : chunks_) all.insert(all.end(), chunk.begin(), chunk.end());
  return all;
}

void ieee_buflist::byte(uint8_t value) {
  // After an append the last chunk may be one taken from the other list; it is filled up before a
  // new one starts.
  if (chunks_.empty() || chunks_.back().size() == chunk_size) chunks_.emplace_back().reserve(chunk_size);
  chunks_.back().push_back(value);
}

void ieee_buflist::bytes_2(unsigned value) {
  byte(uint8_t(value >> 8));
  byte(uint8_t(value));
}

void ieee_buflist::number(uint64_t value) {
  if (value < ieee_number_start) return byte(uint8_t(value));
  // Whole bytes needed, without leading zeros: 300 has 9 bits, so two bytes, written 82 01 2c.
  const size_t count = (std::bit_width(value) + 7) / 8;
  byte(uint8_t(ieee_number_start + count));
  for (size_t i = count; i-- > 0;) byte(uint8_t(value >> (8 * i)));
}

void ieee_buflist::id(std::string_view name) {
  constexpr size_t longest_one_byte_length = 0xff;
  if (name.size() > ieee_longest_name) debug_fail("IEEE string length overflow: %u", unsigned(name.size()));
  // A length of 0x7f fits the single byte, 0x80 needs the one-byte extension and 0x100 the
  // two-byte one.
  if (name.size() > longest_one_byte_length) {
    byte(ieee_extension_length_2_enum);
    bytes_2(unsigned(name.size()));
  } else if (name.size() > ieee_longest_short_name) {
    byte(ieee_extension_length_1_enum);
    byte(uint8_t(name.size()));
  } else {
    byte(uint8_t(name.size()));
  }
  for (const char c : name) byte(uint8_t(c));
}

void ieee_buflist::asn(uint64_t name_index, uint64_t value) {
  bytes_2(ieee_asn_record_enum);
  number(name_index);
  number(value);
}

void ieee_buflist::atn65(uint64_t name_index, std::string_view name) {
  // The type index must be 0, or ieee_require_atn65 rejects the record.
  atn(name_index, 0, ieee_misc_name);
  id(name);
}

void ieee_buflist::nn(uint64_t name_index, std::string_view name) {
  byte(ieee_nn_record);
  number(name_index);
  id(name);
}

void ieee_buflist::atn(uint64_t name_index, uint64_t type_index, uint64_t attribute) {
  bytes_2(ieee_atn_record_enum);
  number(name_index);
  number(type_index);
  number(attribute);
}

void ieee_buflist::bb(uint8_t kind, std::string_view name) {
  byte(ieee_bb_record_enum);
  byte(kind);
  number(0);
  id(name);
}

} // namespace corvel::ieee
