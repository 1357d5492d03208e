#include "vesk/values/target_integer.h"

#include "vesk/support/errors.h"
#include "vesk/types/type.h"

namespace vesk {
namespace {

void check_length(size_t length) {
  if (length > max_integer_length)
    error("That operation is not available on integers of more than %d bytes.", int(max_integer_length));
}

/// The byte of significance I (0 the least significant) among LENGTH bytes.
size_t byte_index(size_t i, size_t length, orx_endian order) { return order == ORX_ENDIAN_BIG ? length - 1 - i : i; }

} // namespace

uint64_t extract_unsigned_integer(const uint8_t *bytes, size_t length, orx_endian order) {
  check_length(length);
  uint64_t number = 0;
  for (size_t i = length; i-- > 0;) number = number << 8 | bytes[byte_index(i, length, order)];
  return number;
}

int64_t extract_signed_integer(const uint8_t *bytes, size_t length, orx_endian order) {
  const uint64_t number = extract_unsigned_integer(bytes, length, order);
  if (length == 0 || length == max_integer_length) return int64_t(number);
  const uint64_t sign = uint64_t(1) << (8 * length - 1);
  return int64_t((number ^ sign) - sign);
}

std::optional<uint64_t> extract_long_unsigned_integer(const uint8_t *bytes, size_t length, orx_endian order) {
  // The most significant bytes are the leading ones in big-endian order, the trailing ones otherwise.
  const uint8_t *first = bytes;
  while (length > max_integer_length) {
    const uint8_t top = order == ORX_ENDIAN_BIG ? first[0] : first[length - 1];
    if (top != 0) return std::nullopt;
    if (order == ORX_ENDIAN_BIG) ++first;
    --length;
  }
  return extract_unsigned_integer(first, length, order);
}

void store_unsigned_integer(uint8_t *buffer, size_t length, orx_endian order, uint64_t number) {
  for (size_t i = 0; i < length; ++i) {
    buffer[byte_index(i, length, order)] = i < max_integer_length ? uint8_t(number) : 0;
    number = i < max_integer_length ? number >> 8 : 0;
  }
}

void store_signed_integer(uint8_t *buffer, size_t length, orx_endian order, int64_t number) {
  const uint8_t sign = number < 0 ? 0xff : 0;
  store_unsigned_integer(buffer, length, order, uint64_t(number));
  for (size_t i = max_integer_length; i < length; ++i) buffer[byte_index(i, length, order)] = sign;
}

orx_endian type_byte_order(const type *) { return ORX_ENDIAN_BIG; }

CORE_ADDR extract_typed_address(const uint8_t *bytes, const type *t) {
  if (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF)
    internal_error(__FILE__, __LINE__, "extract_typed_address: type is not a pointer or reference");
  return extract_unsigned_integer(bytes, t->length, type_byte_order(t));
}

void store_typed_address(uint8_t *buffer, const type *t, CORE_ADDR address) {
  if (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF)
    internal_error(__FILE__, __LINE__, "store_typed_address: type is not a pointer or reference");
  store_unsigned_integer(buffer, t->length, type_byte_order(t), address);
}

} // namespace vesk
