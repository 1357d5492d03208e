/*
 * Converts, compares and computes decimal floating-point values stored as 4, 8 or 16 target bytes.
 * Operands are decoded into the library's decNumber form, worked on there, and encoded in the
 * requested length and byte order. Operands may differ in length and order, since both are carried
 * with each one. The context made for a length sets the precision and collects status flags, which
 * check_status turns into errors where a function calls it.
 */
#include "vesk/values/decimal_float.h"

#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/values/decimal_library.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vesk {
namespace {

using namespace decimal_library;

constexpr orx_endian host_order = std::endian::native == std::endian::big ? ORX_ENDIAN_BIG : ORX_ENDIAN_LITTLE;

// These three lengths are the only ones with a library format, and the 16-byte buffers in decode
// and encode depend on this check.
void check_length(int length) {
  if (length != 4 && length != 8 && length != 16) error("Unknown decimal floating point type.");
}

/// The bytes in the library's order: reversed when the target's order is not the host's.
void to_host_order(const uint8_t *from, uint8_t *to, int length, orx_endian order) {
  if (order != host_order)
    std::reverse_copy(from, from + length, to);
  else
    std::memcpy(to, from, size_t(length));
}

decContext context_for(int length) {
  decContext context;
  decContextDefault(&context, length == 4   ? DEC_INIT_DECIMAL32
                              : length == 8 ? DEC_INIT_DECIMAL64
                                            : DEC_INIT_DECIMAL128);
  // With traps off, a failed operation only records status bits for check_status to read, instead
  // of raising a signal in the debugger.
  context.traps = 0;
  return context;
}

/// Raises the library's own text for an invalid operation; lost precision, overflow and division by zero are not
/// errors, as with binary floating point.
void check_status(decContext &context) {
  constexpr uint32_t invalid = DEC_IEEE_854_Invalid_operation;
  static_assert(invalid == 0xdd);
  if (context.status & invalid) {
    // The other flags are dropped because the library names a single condition; an accompanying
    // inexact flag would otherwise give a generic text for several conditions. Dividing 5 by 0
    // passes this test and gives infinity, while 0 by 0 is an invalid operation and raises the
    // error.
    context.status &= invalid;
    error("Cannot perform operation: %s", decContextStatusToString(&context));
  }
}

decNumber decode(const uint8_t *bytes, int length, orx_endian order) {
  check_length(length);
  uint8_t host[16];
  to_host_order(bytes, host, length, order);
  decNumber number;
  switch (length) {
  case 4: __dpd32ToNumber(reinterpret_cast<const decimal32 *>(host), &number); break;
  case 8: __dpd64ToNumber(reinterpret_cast<const decimal64 *>(host), &number); break;
  default: __dpd128ToNumber(reinterpret_cast<const decimal128 *>(host), &number); break;
  }
  return number;
}

// Rounds to the target format and records the outcome in context, leaving any check to the caller.
// Reversing bytes is its own inverse, so to_host_order also serves for the way back.
void encode(const decNumber &number, uint8_t *out, int length, orx_endian order, decContext &context) {
  check_length(length);
  uint8_t host[16];
  switch (length) {
  case 4: __dpd32FromNumber(reinterpret_cast<decimal32 *>(host), &number, &context); break;
  case 8: __dpd64FromNumber(reinterpret_cast<decimal64 *>(host), &number, &context); break;
  default: __dpd128FromNumber(reinterpret_cast<decimal128 *>(host), &number, &context); break;
  }
  to_host_order(host, out, length, order);
}

} // namespace

std::string decimal_to_string(const uint8_t *bytes, int length, orx_endian order) {
  const decNumber number = decode(bytes, length, order);
  char text[DECNUMDIGITS + 14 + 16];
  decNumberToString(&number, text);
  return text;
}

void decimal_from_string(uint8_t *out, int length, orx_endian order, std::string_view text) {
  check_length(length);
  decContext context = context_for(length);
  // The library reads up to a null character, which a string_view does not promise, hence the
  // copy.
  const std::string terminated(text);
  decNumber number;
  decNumberFromString(&number, terminated.c_str(), &context);
  encode(number, out, length, order, context);
  // Checked after encoding, so one test covers both malformed text and the conversion to the
  // target format. The output bytes have already been written when this raises.
  check_status(context);
}

// Integers wider than 4 bytes are refused because the library calls used here take 32 bits.
// Signedness picks the call, so 4294967295 stays positive. A 4-byte decimal holds 7 digits and
// rounds it to 4.294967E+9.
void decimal_from_integral(value &integer, uint8_t *out, int length, orx_endian order) {
  struct type *t = check_typedef(integer.type);
  if (t->length > 4) error("Conversion of large integer to a decimal floating type is not supported.");
  check_length(length);
  decContext context = context_for(length);
  const int64_t number = value_as_long(integer);
  decNumber converted;
  if (t->is_unsigned())
    decNumberFromUInt32(&converted, uint32_t(number));
  else
    decNumberFromInt32(&converted, int32_t(number));
  encode(converted, out, length, order, context);
}

void decimal_from_floating(value &floating, uint8_t *out, int length, orx_endian order) {
  char text[64];
  std::snprintf(text, sizeof text, "%.30Lg", value_as_double(floating));
  decimal_from_string(out, length, order, text);
}

long double decimal_to_doublest(const uint8_t *bytes, int length, orx_endian order) {
  // Through the text, so the result has only the precision of a double.
  return std::strtod(decimal_to_string(bytes, length, order).c_str(), nullptr);
}

// The result format, not the operands, sets the working precision: adding two 16-byte values into
// a 4-byte result rounds to 7 digits.
void decimal_binop(exp_opcode op, decimal_operand x, decimal_operand y, uint8_t *out, int length, orx_endian order) {
  const decNumber a = decode(x.bytes, x.length, x.order), b = decode(y.bytes, y.length, y.order);
  check_length(length);
  decContext context = context_for(length);
  decNumber result;
  switch (op) {
  case BINOP_ADD: decNumberAdd(&result, &a, &b, &context); break;
  case BINOP_SUB: decNumberSubtract(&result, &a, &b, &context); break;
  case BINOP_MUL: decNumberMultiply(&result, &a, &b, &context); break;
  case BINOP_DIV: decNumberDivide(&result, &a, &b, &context); break;
  case BINOP_EXP: decNumberPower(&result, &a, &b, &context); break;
  default: internal_error(__FILE__, __LINE__, "Unknown decimal floating point operation.");
  }
  // An invalid operation raises here, before encode, so out is left untouched.
  check_status(context);
  encode(result, out, length, order, context);
}

// Tests the decoded number rather than the bytes, since zero has many encodings, with either sign
// and different exponents.
bool decimal_is_zero(const uint8_t *bytes, int length, orx_endian order) {
  const decNumber number = decode(bytes, length, order);
  return decNumberIsZero(&number);
}

int decimal_compare(decimal_operand x, decimal_operand y) {
  const decNumber a = decode(x.bytes, x.length, x.order), b = decode(y.bytes, y.length, y.order);
  // The longer operand picks the context, so a 4-byte and a 16-byte value are compared under the
  // 16-byte settings.
  decContext context = context_for(std::max(x.length, y.length));
  decNumber result;
  decNumberCompare(&result, &a, &b, &context);
  check_status(context);
  // The library reports an unordered comparison as a NaN result, which has no place among -1, 0
  // and 1. It must be caught before the sign is read.
  if (decNumberIsNaN(&result)) error("Comparison with an invalid number (NaN).");
  if (decNumberIsZero(&result)) return 0;
  return decNumberIsNegative(&result) ? -1 : 1;
}

// Narrowing rounds without an error: 1.23456789 from 8 bytes becomes 1.234568 in 4. The same path
// handles a change of byte order alone.
void decimal_convert(decimal_operand from, uint8_t *out, int length, orx_endian order) {
  const decNumber number = decode(from.bytes, from.length, from.order);
  check_length(length);
  decContext context = context_for(length);
  encode(number, out, length, order, context);
}

} // namespace vesk

namespace vesk {
// The bytes are passed on as they stand, so they must already be in the byte order of the type.
value_ref_ptr value_from_decfloat(struct type *t, const uint8_t *bytes) { return value_from_contents(t, bytes); }
} // namespace vesk
