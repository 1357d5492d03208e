// Decimal floating point: the 4-, 8- and 16-byte decimal formats, held in the target's byte order and computed with
// through the decimal library.
#pragma once

#include "vesk/support/byte_order.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

struct type;

/// A decimal number's bytes in the target's order, with their length.
struct decimal_operand {
  const uint8_t *bytes;
  int length;
  orx_endian order;
};

std::string decimal_to_string(const uint8_t *bytes, int length, orx_endian order);
/// Raises "Cannot perform operation: ..." when TEXT is not a number.
void decimal_from_string(uint8_t *out, int length, orx_endian order, std::string_view text);
/// An integer value of at most 4 bytes, converted exactly.
void decimal_from_integral(value &integer, uint8_t *out, int length, orx_endian order);
void decimal_from_floating(value &floating, uint8_t *out, int length, orx_endian order);
long double decimal_to_doublest(const uint8_t *bytes, int length, orx_endian order);
void decimal_binop(exp_opcode op, decimal_operand x, decimal_operand y, uint8_t *out, int length, orx_endian order);
bool decimal_is_zero(const uint8_t *bytes, int length, orx_endian order);
/// -1, 0 or 1.
int decimal_compare(decimal_operand x, decimal_operand y);
void decimal_convert(decimal_operand from, uint8_t *out, int length, orx_endian order);

} // namespace vesk

namespace vesk {
/// A value of the decimal type T holding BYTES, which are in the target's order.
value_ref_ptr value_from_decfloat(struct type *t, const uint8_t *bytes);
} // namespace vesk
