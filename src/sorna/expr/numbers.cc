/*
 * Turns the digits at the cursor into an expression, choosing by prefix and length between a
 * constant, a big integer, a float and a numbered label. Short integers are summed in 64 bits, and
 * only these can go on to be label references; longer ones are built up in a bignum and come back
 * as a constant if they fit after all. A big integer's digits stay in the assembly's one
 * `generic_bignum`, so they hold only until the next big number is stored there. Floats are
 * measured and skipped, and their value is not kept.
 */
#include "sorna/expr/numbers.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/expr/float_literal.h"

namespace sorna {
namespace {

constexpr unsigned littlenum_bits = 16;
constexpr size_t littlenums_in_constant = 4;

/// Below this many digits a number certainly fits in a constant.
constexpr size_t small_digit_limit(unsigned radix) {
  // 64 binary or 16 hexadecimal digits fill 64 bits exactly, and 21 octal digits need 63, while a
  // 22nd might need 66. The decimal limit is lower than it has to be, which only sends a few
  // numbers the longer way.
  switch (radix) {
  case 2: return 65;
  case 8: return 22;
  case 10: return 18;
  default: return 17;
  }
}

// The result may be empty, as after a bare "0x", and then counts as 0.
std::string_view take_digits(cursor &in, unsigned radix) {
  return in.take_while([radix](char c) { return ascii::hex_value(c) < radix; });
}

uint64_t value_of(std::string_view digits, unsigned radix) {
  uint64_t value = 0;
  for (const char digit : digits) value = value * radix + ascii::digit_value(digit);
  return value;
}

/// What does not fit is dropped.
void multiply_add(bignum &number, uint64_t factor, uint64_t addend) {
  // `addend` carries what is left over to the next digit. A factor of 2 to the 32nd moves each
  // digit up two places, since its product passes through two carries before it lands.
  for (uint16_t &littlenum : number) {
    addend += littlenum * factor;
    littlenum = static_cast<uint16_t>(addend);
    addend >>= littlenum_bits;
  }
}

/// A constant if the number is small enough for one.
expression expression_for(assembly &as, const bignum &number) {
  size_t count = number.size();
  while (count > littlenums_in_constant && number[count - 1] == 0) --count;
  // Four littlenums are 64 bits; one more that is not zero makes the number big.
  if (count > littlenums_in_constant) {
    as.generic_bignum = number;
    return {.X_add_number = static_cast<int64_t>(count), .X_op = O_big};
  }
  uint64_t value = 0;
  while (count != 0) value = value << littlenum_bits | number[--count];
  return expression::constant(static_cast<int64_t>(value));
}

/// Reads on from the first of the 32-bit words of "0x1_2_3_4".
expression read_grouped_words(assembly &as, cursor &in, std::string_view digits) {
  constexpr size_t word_digits = 8, required_words = 4;
  bignum number = {};
  size_t words = 0;
  // The first word written is the most significant. "0x1_2_3_4" gives the littlenums 4, 0, 3, 0,
  // 2, 0, 1 from the lowest up, so its count is 7.
  for (;; digits = take_digits(in, 16)) {
    if (digits.size() > word_digits)
      as_bad(as, "a bignum with underscores may not have more than 8 hex digits in any word");
    multiply_add(number, uint64_t{1} << 32, static_cast<uint32_t>(value_of(digits, 16)));
    ++words;
    if (!in.accept('_')) break;
  }
  if (words != required_words) as_bad(as, "a bignum with underscores must have exactly 4 words");
  return expression_for(as, number);
}

expression backward_reference(assembly &as, uint64_t number) {
  // This only looks the name up, so an unknown label is reported and leaves no symbol behind.
  symbol *label = as.symbols.symbol_find(as.labels.fb_label_name(number, local_labels::latest));
  if (label && label->is_defined()) return expression::of(*label);
  as_bad(as, "backward ref to unknown label \"%d:\"", number);
  return expression::constant(0);
}

// After hexadecimal digits only '$' can still match, because b and f were taken as digits.
expression number_or_label(assembly &as, cursor &in, uint64_t number) {
  if (in.accept('b')) return backward_reference(as, number);
  if (in.accept('f'))
    return expression::of(as.symbols.symbol_find_or_make(as.labels.fb_label_name(number, local_labels::next)));
  if (in.accept('$')) {
    // A '$' label has no direction letter: it means the current definition if there is one, and
    // otherwise the one to come.
    const auto which = as.labels.dollar_label_defined(number) ? local_labels::latest : local_labels::next;
    return expression::of(as.symbols.symbol_find_or_make(as.labels.dollar_label_name(number, which)));
  }
  return expression::constant(static_cast<int64_t>(number));
}

expression integer_constant(assembly &as, cursor &in, unsigned radix) {
  const std::string_view digits = take_digits(in, radix);
  if (radix == 16 && in.peek() == '_') return read_grouped_words(as, in, digits);
  if (digits.size() < small_digit_limit(radix)) return number_or_label(as, in, value_of(digits, radix));

  bignum number = {};
  for (const char digit : digits) multiply_add(number, radix, ascii::digit_value(digit));
  return expression_for(as, number);
}

/// `in` stands on the zero that comes before the format's letter.
expression floating_constant(assembly &as, cursor &in) {
  in.advance(2);
  const float_extent literal = scan_float(in.rest());
  if (literal.exponent_overflow) as_bad(as, "bad floating-point constant: exponent overflow");
  in.advance(literal.length);
  // The count of 0 is what marks this as a float.
  return {.X_op = O_big};
}

/// Tells "0f1.5" from the label references in "0f" and "0f-0b". `text` follows the "0f".
bool is_float_after_0f(std::string_view text) {
  // "1.5" has a digit and nothing after it, so it is a float. In "-0b" the scan takes "-0", and
  // the "b" that follows shows a label. An empty scan or a lone sign has no letter or digit.
  const size_t length = scan_float(text).length;
  const std::string_view after = text.substr(length);
  return std::ranges::any_of(text.substr(0, length), ascii::is_alnum) && !after.starts_with('f') &&
         !after.starts_with('b');
}

expression read_after_zero(assembly &as, cursor &in) {
  constexpr std::string_view float_letters = "dDeEFgGrRsSpP";
  const char letter = in.peek(1);
  // A small b needs a digit after it, since "0b" alone refers back to label 0.
  if (letter == 'x' || letter == 'X' || letter == 'B' || (letter == 'b' && ascii::is_digit(in.peek(2)))) {
    in.advance(2);
    return integer_constant(as, in, ascii::to_lower(letter) == 'x' ? 16 : 2);
  }
  const bool is_float = letter == 'f' ? is_float_after_0f(in.rest().substr(2))
                                      : ascii::is_alpha(letter) && float_letters.find(letter) != std::string_view::npos;
  return is_float ? floating_constant(as, in) : integer_constant(as, in, 8);
}

} // namespace

expression read_number(assembly &as, cursor &in) {
  return in.peek() == '0' ? read_after_zero(as, in) : integer_constant(as, in, 10);
}

bignum convert_to_bignum(const expression &constant) {
  bignum number;
  // The upper 16 littlenums repeat the 65th bit: -1 with the bit set becomes all 0xffff, and
  // without it only the low four are.
  number.fill(constant.X_extrabit ? 0xffff : 0);
  for (size_t i = 0; i < littlenums_in_constant; ++i)
    number[i] = static_cast<uint16_t>(constant.X_add_number >> (i * littlenum_bits));
  return number;
}

void complement(bignum &number) {
  for (uint16_t &littlenum : number) littlenum = static_cast<uint16_t>(~littlenum);
}

void negate(bignum &number) {
  complement(number);
  // Adding 1 to the complement gives the two's complement. For zero the carry runs off the top and
  // leaves zero.
  multiply_add(number, 1, 1);
}

} // namespace sorna
