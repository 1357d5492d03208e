// Scalars printed from their bytes: integers in each print format (decimal, unsigned, hex, octal, binary, characters,
// sizes of words), floating-point and decimal floating-point numbers, flag sets, and the choice among them by a
// format letter and a size.
#include "vesk/values/value_format.h"

#include "libquarn/floatformat.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/target_float.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vesk {
namespace {

orx_endian order_of(struct type *t) { return type_byte_order(t); }

/// The most significant byte first, whatever the order.
std::vector<uint8_t> big_endian_bytes(const uint8_t *bytes, unsigned length, orx_endian order) {
  // Works on a copy, so the caller's bytes keep their order: little-endian 34 12 comes back as 12
  // 34.
  std::vector<uint8_t> out(bytes, bytes + length);
  if (order == ORX_ENDIAN_LITTLE) std::reverse(out.begin(), out.end());
  return out;
}

} // namespace

void val_print_type_code_int(struct type *t, const uint8_t *bytes, ui_file &stream) {
  const orx_endian order = order_of(t);
  // Beyond 8 bytes, an unsigned number is still printed in decimal when it can be extracted into
  // 64 bits. Other wide integers, including every signed one, are printed as hex bytes.
  if (t->length > 8) {
    if (t->is_unsigned()) {
      if (std::optional<uint64_t> number = extract_long_unsigned_integer(bytes, t->length, order)) {
        print_longest(stream, 'u', false, int64_t(*number));
        return;
      }
    }
    print_hex_chars(stream, bytes, t->length, order);
    return;
  }
  print_longest(stream, t->is_unsigned() ? 'u' : 'd', false, unpack_long(t, bytes));
}

void val_print_type_code_flags(struct type *t, const uint8_t *bytes, ui_file &stream) {
  const uint64_t number = uint64_t(unpack_long(t, bytes));
  fputs_filtered("[ ", stream);
  const field_list &fields = t->fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    // The index of a field is the number of its bit; `bitpos` serves just to skip entries marked
    // -1. Indexes from 64 on are dropped before the shift, which would be undefined. The number 5
    // with fields A, B and C prints `[ A C ]`.
    if (fields[i].loc.bitpos == -1 || i >= 64 || !(number & (uint64_t(1) << i))) continue;
    if (fields[i].name.empty())
      fprintf_filtered(stream, "#%d ", int(i));
    else
      fprintf_filtered(stream, "%s ", fields[i].name);
  }
  fputs_filtered("]", stream);
}

// The letters b, h, w and g are word sizes, giving hex padded to 2, 4, 8 or 16 digits, so b is not
// binary here. C_FORMAT matters for x and o alone; the other cases fix their own style.
void print_longest(ui_file &stream, int format, bool c_format, int64_t number) {
  std::string text;
  switch (format) {
  case 'd': text = int_string(number, 10, true, 0, true); break;
  case 'u': text = int_string(number, 10, false, 0, true); break;
  case 'x': text = int_string(number, 16, false, 0, c_format); break;
  case 'o': text = int_string(number, 8, false, 0, c_format); break;
  case 'b': text = int_string(number, 16, false, 2, true); break;
  case 'h': text = int_string(number, 16, false, 4, true); break;
  case 'w': text = int_string(number, 16, false, 8, true); break;
  case 'g': text = int_string(number, 16, false, 16, true); break;
  default: internal_error(__FILE__, __LINE__, "failed internal consistency check");
  }
  fputs_filtered(text, stream);
}

int longest_to_int(int64_t number) {
  if (number > INT_MAX || number < INT_MIN) error("Value out of range.");
  return int(number);
}

void print_floating(const uint8_t *bytes, struct type *t, ui_file &stream) {
  t = check_typedef(t);
  const floatformat *format = nullptr;
  // A type without a usable format must not stop the printing: the error is caught, `format` stays
  // null, and the number goes through `unpack_double` below.
  if (t->code() == TYPE_CODE_FLT) catch_exception(RETURN_MASK_ERROR, [&] { format = floatformat_from_type(t); });
  if (format && format->byte_size() <= t->length) {
    const byte_view view(bytes, format->byte_size());
    const float_kind kind = floatformat_classify(format, view);
    // NaN and infinity are spelled out here because the host's printf has its own spelling for
    // them and would lose the mantissa bits of a NaN.
    if (kind == float_nan) {
      if (floatformat_is_negative(format, view)) fputs_filtered("-", stream);
      fputs_filtered("nan(0x", stream);
      fputs_filtered(floatformat_mantissa(format, view).value_or("0"), stream);
      fputs_filtered(")", stream);
      return;
    }
    if (kind == float_infinite) {
      if (floatformat_is_negative(format, view)) fputs_filtered("-", stream);
      fputs_filtered("inf", stream);
      return;
    }
  }
  const unpacked_double unpacked = unpack_double(t, bytes);
  if (unpacked.invalid) {
    fputs_filtered("<invalid float value>", stream);
    return;
  }
  char text[128];
  // Nine and seventeen digits are enough to read an IEEE single or double back unchanged, at the
  // price of tails such as 0.100000001 for a float holding 0.1. The longer types need the `L`
  // form, since a cast to double would cut them.
  if (t->length < 8)
    std::snprintf(text, sizeof text, "%.9g", double(unpacked.number));
  else if (t->length == 8)
    std::snprintf(text, sizeof text, "%.17g", double(unpacked.number));
  else
    std::snprintf(text, sizeof text, "%.35Lg", unpacked.number);
  fputs_filtered(text, stream);
}

void print_decimal_floating(const uint8_t *bytes, struct type *t, ui_file &stream) {
  fputs_filtered(decimal_to_string(bytes, int(check_typedef(t)->length), order_of(t)), stream);
}

void print_binary_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order) {
  std::string text;
  // Each byte gives eight digits with no prefix, so leading zeros stay: the two bytes 00 05 print
  // as 0000000000000101.
  for (uint8_t byte : big_endian_bytes(bytes, length, order))
    for (int bit = 7; bit >= 0; --bit) text += (byte >> bit) & 1 ? '1' : '0';
  fputs_filtered(text, stream);
}

void print_octal_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order) {
  // Three bits at a time from the most significant end, so that the digits are those of the whole number.
  const std::vector<uint8_t> big = big_endian_bytes(bytes, length, order);
  const unsigned bits = 8 * length;
  std::string text = "0";
  // The first digit takes the bits left over from groups of three. For 16 bits that is one bit and
  // then five full groups, so 01 ff prints as 0000777, the leading 0 of `text` included.
  for (unsigned start = bits % 3 == 0 ? 3 : bits % 3, taken = 0; taken < bits; start = 3) {
    unsigned digit = 0;
    for (unsigned k = 0; k < start; ++k, ++taken) {
      const uint8_t byte = big[taken / 8];
      digit = digit << 1 | ((byte >> (7 - taken % 8)) & 1);
    }
    text += char('0' + digit);
  }
  fputs_filtered(text, stream);
}

void print_decimal_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order) {
  const std::vector<uint8_t> big = big_endian_bytes(bytes, length, order);
  // Little-endian decimal digits, multiplied by 16 and added to for each nibble from the most significant.
  std::vector<uint8_t> digits(1, 0);
  // A byte adds fewer than three decimal digits, so this capacity is enough.
  digits.reserve(4 * length);
  for (uint8_t byte : big) {
    for (int nibble : {byte >> 4, byte & 0xf}) {
      // The bytes are taken as one unsigned magnitude. For ff, the first nibble leaves the digits
      // 5, 1; the second makes 5 * 16 + 15 = 95, keeps 5 and carries 9, then 1 * 16 + 9 = 25 keeps
      // 5 and carries 2, which is appended: 255.
      unsigned carry = unsigned(nibble);
      for (uint8_t &d : digits) {
        const unsigned next = d * 16u + carry;
        d = uint8_t(next % 10), carry = next / 10;
      }
      while (carry) digits.push_back(uint8_t(carry % 10)), carry /= 10;
    }
  }
  while (digits.size() > 1 && digits.back() == 0) digits.pop_back();
  std::string text;
  for (size_t i = digits.size(); i > 0; --i) text += char('0' + digits[i - 1]);
  fputs_filtered(text, stream);
}

void print_hex_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order) {
  std::string text = "0x";
  // Two digits for each byte keep the leading zeros, so the text shows the width of the data: 00
  // 1f prints as 0x001f.
  for (uint8_t byte : big_endian_bytes(bytes, length, order)) text += ::format("%02x", byte);
  fputs_filtered(text, stream);
}

void print_char_chars(ui_file &stream, struct type *t, const uint8_t *bytes, unsigned length, orx_endian order) {
  std::vector<uint8_t> big = big_endian_bytes(bytes, length, order);
  // Leading zero bytes are padding and are skipped, but the last byte is kept, so a zero still
  // prints one character. Zeros after the first non-zero byte are printed.
  size_t start = 0;
  while (start + 1 < big.size() && big[start] == 0) ++start;
  for (size_t i = start; i < big.size(); ++i) {
    if (const language_defn *language = current_language())
      language->emitchar(big[i], t, stream, '\'');
    else
      generic_emit_char(big[i], t, stream, '\'', "");
  }
}

struct type *float_type_from_length(struct type *t) {
  const builtin_type &b = get_builtin_type(get_type_arch(t));
  const unsigned length = check_typedef(t)->length;
  // The order matters where two of these share a length: double is chosen before a long double of
  // the same size. When none fits, T comes back as given, and the caller must check its code.
  for (struct type *candidate : {b.builtin_float, b.builtin_double, b.builtin_long_double})
    if (candidate->length == length) return candidate;
  return t;
}

void print_scalar_formatted(const uint8_t *bytes, struct type *t_arg, const value_print_options &options, int size,
                            ui_file &stream) {
  struct type *t = check_typedef(t_arg);
  const int format = options.format;
  // Strings must be dealt with by the caller before it comes here; a format of 0 is refused in the
  // same way further down.
  if (format == 's') internal_error(__FILE__, __LINE__, "options->format != 's'");
  unsigned length = t->length;
  const orx_endian order = order_of(t);
  // These integers do not fit the 64-bit `number` used below, so the formats listed print straight
  // from the bytes. Other letters go on to the general path.
  if (length > 8 && (t->code() == TYPE_CODE_INT || t->code() == TYPE_CODE_ENUM)) {
    switch (format) {
    case 'o': print_octal_chars(stream, bytes, length, order); return;
    case 'd':
    case 'u': print_decimal_chars(stream, bytes, length, order); return;
    case 't': print_binary_chars(stream, bytes, length, order); return;
    case 'x': print_hex_chars(stream, bytes, length, order); return;
    case 'c': print_char_chars(stream, t, bytes, length, order); return;
    default: break;
    }
  }
  uint64_t number = 0;
  // The f and z formats work from the bytes themselves, so nothing is unpacked for them;
  // `unpack_long` would end in an error for a type that has no integer reading.
  if (format != 'f' && format != 'z') {
    if (t->code() == TYPE_CODE_PTR) length = get_type_layout(get_type_arch(t)).addr_bit / 8;
    if (length <= 8 || t->code() == TYPE_CODE_FLT)
      number = uint64_t(unpack_long(t, bytes));
    else
      number = extract_unsigned_integer(bytes + length - 8, 8, order);
    // Undoes the sign extension of short types: a signed byte of -1 is 0xff in hex and 255 under
    // u, while d on a signed type keeps -1. Eight bytes are left out because a shift by 64 is
    // undefined.
    if (!(format == 'd' && !t->is_unsigned()) && length < 8) number &= (uint64_t(1) << (8 * length)) - 1;
  }
  switch (format) {
  case 'x':
    if (size == 0) {
      print_longest(stream, 'x', true, int64_t(number));
    } else if (size == 'b' || size == 'h' || size == 'w' || size == 'g') {
      print_longest(stream, size, true, int64_t(number));
    } else {
      error("Undefined output size \"%c\".", char(size));
    }
    break;
  case 'd': print_longest(stream, 'd', true, int64_t(number)); break;
  case 'u': print_longest(stream, 'u', false, int64_t(number)); break;
  case 'o':
    // Zero is written by hand as a single 0, apart from the prefixed form the other numbers get.
    fputs_filtered(number == 0 ? std::string("0") : int_string(int64_t(number), 8, false, 0, true), stream);
    break;
  case 't': {
    unsigned width;
    switch (size) {
    case 0: width = 0; break;
    case 'b': width = 8; break;
    case 'h': width = 16; break;
    case 'w': width = 32; break;
    case 'g': width = 64; break;
    default: error("Undefined output size \"%c\".", char(size));
    }
    std::string text;
    // All 64 digits are built first and then cut. With size b, 5 gives 00000101, and a larger
    // number keeps its low 8 bits; with no size the text starts at the first 1, giving 101, or 0
    // when there is none.
    for (int bit = 63; bit >= 0; --bit) text += (number >> bit) & 1 ? '1' : '0';
    if (width) {
      text = text.substr(64 - width);
    } else {
      const size_t first = text.find('1');
      text = first == std::string::npos ? "0" : text.substr(first);
    }
    fputs_filtered(text, stream);
    break;
  }
  case 'a': print_services().print_address(get_type_arch(t), CORE_ADDR(number), stream); break;
  case 'c': {
    value_print_options plain = options;
    // Clearing the format makes `value_print` show the character in its natural form instead of
    // asking for format c again.
    plain.format = 0;
    const builtin_type &b = get_builtin_type(get_type_arch(t));
    struct type *char_type = t->is_unsigned() ? b.builtin_true_unsigned_char : b.builtin_true_char;
    value_ref_ptr v = value_from_longest(char_type, int64_t(number));
    value_print(v.get(), stream, plain);
    break;
  }
  case 'f': {
    // The bytes are reinterpreted, not converted: a 4-byte integer holding 0x3f800000 prints as 1
    // where float is a 4-byte IEEE single.
    struct type *float_type = float_type_from_length(t_arg);
    if (check_typedef(float_type)->code() != TYPE_CODE_FLT) {
      // Not a float's length: the number, as the type holds it.
      print_longest(stream, t->is_unsigned() ? 'u' : 'd', false, unpack_long(t, bytes));
      break;
    }
    print_floating(bytes, check_typedef(float_type), stream);
    break;
  }
  // Uses the type's own length, not `length`, which may have been replaced by the architecture's
  // address size for other formats.
  case 'z': print_hex_chars(stream, bytes, t->length, order); break;
  case 0: internal_error(__FILE__, __LINE__, "failed internal consistency check");
  default: error("Undefined output format \"%c\".", char(format));
  }
}

} // namespace vesk
