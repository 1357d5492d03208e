/*
 * Checks the text printed for debugger values: scalars under format letters, wide integers in
 * several bases, arrays, enums and strings, with the collapsing of runs and the cut at the element
 * limit. The helpers build a value or a text, print it into the fixture's stream and take the
 * output out again, which leaves the stream empty for the next case. Options start from the user's
 * settings or a format letter, and tests change only their own copies, so a changed limit does not
 * reach another test.
 */
#include "vesk/values/value_format.h"

#include "../support/console_fixture.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace vesk {
namespace {

// The current language is cleared for the life of each fixture object and put back when it is
// destroyed, so that tests run later see the one they had.
class value_format : public testing::console_test {
protected:
  /// The generic printers and rules, which no language's own replace.
  scoped_restore<const language_defn *> no_language{current_language(), nullptr};
  const builtin_type &b = get_builtin_type(nullptr);

  std::string formatted(type *t, int64_t number, int format, int size = 0) {
    value_print_options options = get_formatted_print_options(format);
    value_ref_ptr v = value_from_longest(t, number);
    // Size 0 keeps the type's own length; a size letter such as 'b' or 'h' replaces it.
    print_scalar_formatted(value_contents(*v).data(), t, options, size, out);
    return out.release();
  }
  /// An int array of the elements, printed with the options.
  std::string array(const std::vector<int> &elements, const value_print_options &options) {
    // The range is inclusive, so n elements run from 0 to n - 1.
    type *t = lookup_array_range_type(b.builtin_int, 0, int64_t(elements.size()) - 1);
    value_ref_ptr v = allocate_value(t);
    for (size_t i = 0; i < elements.size(); ++i)
      store_signed_integer(value_contents_raw(*v).data() + 4 * i, 4, ORX_ENDIAN_BIG, elements[i]);
    common_val_print(v.get(), out, 0, options, nullptr);
    return out.release();
  }
  std::string string(std::string_view text, const value_print_options &options) {
    // The length counts elements, not bytes; the two agree here because a char is one byte. As it
    // is passed apart from the text, no terminator is needed.
    generic_printstr(out, b.builtin_char, reinterpret_cast<const uint8_t *>(text.data()), unsigned(text.size()), "",
                     false, '"', true, options);
    return out.release();
  }
};

TEST_F(value_format, FormatLettersPrintScalarsAsThePrintCommandSays) {
  struct row {
    type *t;
    int64_t number;
    int format, size;
    const char *expected;
  };
  // In these rows zeros are padded for 'z' or an explicit size: 5 in a short is 0x0005, and 5 in
  // binary with size 'b' has eight digits, while plain 'x' and 't' drop leading zeros. Octal puts
  // a 0 before a non-zero number, but 0 stays a single digit. 200 and -56 are the same byte, 0xc8,
  // told apart by the sign of their type (200 - 256 = -56).
  const row rows[] = {
      {b.builtin_int, 255, 'x', 0, "0xff"},
      {b.builtin_int, 10, 't', 0, "1010"},
      {b.builtin_int, 0, 't', 0, "0"},
      {b.builtin_int, 5, 't', 'b', "00000101"},
      {b.builtin_int, 0, 'o', 0, "0"},
      {b.builtin_int, 8, 'o', 0, "010"},
      {b.builtin_short, -1, 'u', 0, "65535"},
      {b.builtin_unsigned_char, 200, 'd', 0, "200"},
      {b.builtin_signed_char, -56, 'd', 0, "-56"},
      {b.builtin_short, 5, 'z', 0, "0x0005"},
      {b.builtin_int, 1, 'x', 'h', "0x0001"},
      {b.builtin_int, 65, 'c', 0, "65 'A'"},
  };
  for (const row &r : rows)
    EXPECT_EQ(formatted(r.t, r.number, r.format, r.size), r.expected) << char(r.format) << " " << r.number;
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { formatted(b.builtin_int, 1, 'y'); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Undefined output format \"y\".");
  // A bad size is refused even though the format letter is good.
  caught = catch_exception(RETURN_MASK_ERROR, [&] { formatted(b.builtin_int, 1, 'x', 'q'); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Undefined output size \"q\".");
}

TEST_F(value_format, WideIntegersPrintWholeInEveryBase) {
  // Ten octal digits cover 30 of the 32 bits, leaving two for the top digit: 2^31 is a 2 and ten
  // zeros, and all ones are a 3 and ten 7s, each after the leading 0.
  const uint8_t top_bit[4] = {0x80, 0, 0, 0}, ones[4] = {0xff, 0xff, 0xff, 0xff};
  print_octal_chars(out, top_bit, 4, ORX_ENDIAN_BIG);
  EXPECT_EQ(out.release(), "020000000000");
  print_octal_chars(out, ones, 4, ORX_ENDIAN_BIG);
  EXPECT_EQ(out.release(), "037777777777");
  uint8_t two_to_64[16] = {};
  // Eight lower bytes follow byte 7 in big-endian order, so its 1 is worth 2^64, one more than 64
  // bits can hold.
  two_to_64[7] = 1;
  print_decimal_chars(out, two_to_64, 16, ORX_ENDIAN_BIG);
  EXPECT_EQ(out.release(), "18446744073709551616");
  // Leading zeros are dropped, but a number that is all zeros must still print one digit.
  const uint8_t zero[3] = {};
  print_decimal_chars(out, zero, 3, ORX_ENDIAN_BIG);
  EXPECT_EQ(out.release(), "0");
  const uint8_t little[2] = {0x34, 0x12};
  print_hex_chars(out, little, 2, ORX_ENDIAN_LITTLE);
  EXPECT_EQ(out.release(), "0x1234");
}

TEST_F(value_format, ArraysCollapseRunsAndStopAtTheLimit) {
  value_print_options options = get_user_print_options();
  // Eleven 2s between single elements collapse, while the ten 7s below are still written out: a
  // run must be longer than 10.
  std::vector<int> run{1};
  run.insert(run.end(), 11, 2);
  run.push_back(3);
  EXPECT_EQ(array(run, options), "{1, 2 <repeats 11 times>, 3}");
  EXPECT_EQ(array(std::vector<int>(10, 7), options), "{7, 7, 7, 7, 7, 7, 7, 7, 7, 7}");
  EXPECT_EQ(array(std::vector<int>(300, 0), options), "{0 <repeats 300 times>}");
  value_print_options individual = options;
  // No run can be longer than this threshold, so the zeros are printed one by one and the limit of
  // 200 elements takes effect: 200 zeros have 199 commas between them, and then come the dots.
  individual.repeat_count_threshold = UINT_MAX;
  std::string limited = array(std::vector<int>(300, 0), individual);
  EXPECT_EQ(limited.substr(limited.size() - 8), "0, 0...}");
  EXPECT_EQ(std::count(limited.begin(), limited.end(), ','), 199);
  // A repeat counts as the threshold, so repeats can cover more than the limit.
  value_print_options small = options;
  // The twelve 4s use up more than the limit of 3 at once, so neither the 5s nor the 6 is printed.
  small.print_max = 3;
  std::vector<int> runs(12, 4);
  runs.insert(runs.end(), 12, 5);
  runs.push_back(6);
  EXPECT_EQ(array(runs, small), "{4 <repeats 12 times>...}");
  value_print_options indexes = options;
  indexes.print_array_indexes = true;
  EXPECT_EQ(array({8, 9}, indexes), "{[0] = 8, [1] = 9}");
  // The format applies to the elements, not to the array as a whole.
  value_print_options hex = get_formatted_print_options('x');
  EXPECT_EQ(array({255, 16}, hex), "{0xff, 0x10}");
}

TEST_F(value_format, ArraysTheDebuggerLeftZeroPrintAsArraysWrittenWithZeros) {
  // The runs of an array whose bytes are still the zeros it was made with are not compared element by element; the
  // same array with its zeros written must print the same.
  type *shorts = lookup_array_range_type(b.builtin_short, 0, 11);
  // Eleven planes of three rows of twelve shorts. The shorts in a row and the planes collapse, but
  // three equal rows are too few to.
  type *cube = lookup_array_range_type(lookup_array_range_type(shorts, 1, 3), 0, 10);
  struct row {
    type *t;
    // Offset of the first of four bytes to mark unavailable, or -1 for none. Offset 20 is element
    // 5 of an int array, which splits twelve zeros into runs of 5 and 6, both too short to
    // collapse.
    int unavailable_byte;
    unsigned print_max;
    const char *expected;
  };
  const row rows[] = {
      {cube, -1, 200, "{{{0 <repeats 12 times>}, {0 <repeats 12 times>}, {0 <repeats 12 times>}} <repeats 11 times>}"},
      {lookup_array_range_type(b.builtin_int, 0, 299), -1, 200, "{0 <repeats 300 times>}"},
      {lookup_array_range_type(b.builtin_int, 0, 299), -1, 5, "{0 <repeats 300 times>}"},
      {lookup_array_range_type(b.builtin_int, 0, 11), 20, 200, "{0, 0, 0, 0, 0, <unavailable>, 0, 0, 0, 0, 0, 0}"},
  };
  value_print_options options = get_user_print_options();
  for (const row &r : rows) {
    options.print_max = r.print_max;
    std::string printed[2];
    // The first pass leaves the value as it was allocated, and the second writes zeros over it.
    for (int written = 0; written < 2; ++written) {
      value_ref_ptr v = allocate_value(r.t);
      if (written) std::ranges::fill(value_contents_raw(*v), 0);
      // Marked after the fill, so that both passes reach the printer with the same bytes
      // unavailable.
      if (r.unavailable_byte >= 0) mark_value_bytes_unavailable(*v, r.unavailable_byte, 4);
      common_val_print(v.get(), out, 0, options, nullptr);
      printed[written] = out.release();
    }
    EXPECT_EQ(printed[0], r.expected);
    EXPECT_EQ(printed[1], printed[0]);
  }
}

TEST_F(value_format, ScalarsPrintByTheirTypeCode) {
  value_print_options options = get_user_print_options();
  auto print = [&](value_ref_ptr v) {
    common_val_print(v.get(), out, 0, options, nullptr);
    return out.release();
  };
  // Nine significant digits for a float and seventeen for a double are enough to read the same
  // number back.
  EXPECT_EQ(print(value_from_double(b.builtin_float, 0.1)), "0.100000001");
  EXPECT_EQ(print(value_from_double(b.builtin_double, 0.1)), "0.10000000000000001");
  // A bool that holds neither 0 nor 1 prints as its number instead of passing for true.
  EXPECT_EQ(print(value_from_longest(b.builtin_bool, 2)), "2");
  EXPECT_EQ(print(value_from_longest(b.builtin_bool, 1)), "true");
  EXPECT_EQ(print(value_from_longest(b.builtin_true_char, 65)), "65 'A'");
  EXPECT_EQ(print(allocate_optimized_out_value(b.builtin_int)), "<optimized out>");

  // A flag enum: A = 1 and C = 4.
  type *e = alloc_type_arch(nullptr);
  e->main_type->code = TYPE_CODE_ENUM;
  e->main_type->flag_flag_enum = true;
  e->main_type->flag_unsigned = true;
  e->length = 4;
  field a, c;
  a.name = "A", a.loc.enumval = 1, c.name = "C", c.loc.enumval = 4;
  set_fields(*e->main_type, {a, c});
  // 5 is 1 | 4. In 7 the bit 2 belongs to no enumerator and is shown as what remains, 7 - 5 = 2. A
  // value without a known flag, such as 0, has just the unknown part, and a single enumerator
  // needs no parentheses.
  EXPECT_EQ(print(value_from_longest(e, 5)), "(A | C)");
  EXPECT_EQ(print(value_from_longest(e, 7)), "(A | C | unknown: 2)");
  EXPECT_EQ(print(value_from_longest(e, 0)), "(unknown: 0)");
  EXPECT_EQ(print(value_from_longest(e, 4)), "C");

  // A member pointer goes to the scalar printer with a format of its own.
  type *member = lookup_memberptr_type(b.builtin_int, alloc_type_arch(nullptr));
  EXPECT_EQ(print(value_from_longest(member, 8)), "8");

  // The text is first encoded into four big-endian bytes and must print back unchanged.
  uint8_t decimal[4];
  decimal_from_string(decimal, 4, ORX_ENDIAN_BIG, "1.5");
  EXPECT_EQ(print(value_from_decfloat(b.builtin_decfloat, decimal)), "1.5");
}

TEST_F(value_format, DamagedTypesNeverReadPastTheValue) {
  // A struct whose member claims to lie beyond the value's four bytes.
  type *s = alloc_type_arch(nullptr);
  s->main_type->code = TYPE_CODE_STRUCT;
  s->length = 4;
  value_ref_ptr v = allocate_value(s);
  value_print_options options = get_user_print_options();
  // Eight bytes cannot lie within a four-byte value, so a marker is printed and nothing beyond the
  // value is shown.
  val_print(b.builtin_long_long, 2, 0, out, 0, *v, options, nullptr);
  EXPECT_EQ(out.release(), "<invalid type length>");
  field beyond;
  // Bit 64 is byte 8, past the end of the four-byte struct. Taking the field raises an error with
  // these numbers, where printing above puts a marker in the text and goes on.
  beyond.name = "beyond", beyond.type = b.builtin_int, beyond.loc.bitpos = 64;
  append_field(*s->main_type, beyond);
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { value_field(*v, 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "The type places 4 bytes at offset 8, beyond the 4 bytes of the value.");
}

TEST_F(value_format, StringsEscapeAndCompressAsTheyPrint) {
  value_print_options options = get_user_print_options();
  EXPECT_EQ(string("", options), "\"\"");
  EXPECT_EQ(string("a\tb\"c\\", options), "\"a\\tb\\\"c\\\\\"");
  // A run of 11 leaves the quoted text and stands alone with its count, so the quotes close before
  // it and open again after it. A run of 10 stays in the string.
  EXPECT_EQ(string("a" + std::string(11, 'x') + "b", options), "\"a\", 'x' <repeats 11 times>, \"b\"");
  EXPECT_EQ(string("a" + std::string(10, 'x') + "b", options), "\"a" + std::string(10, 'x') + "b\"");
  // The run is counted whole although it passes the limit of 200, but the characters after it are
  // cut to dots. When nothing follows, there are no dots.
  EXPECT_EQ(string(std::string(250, 'a') + "bc", options), "'a' <repeats 250 times>...");
  EXPECT_EQ(string(std::string(250, 'a'), options), "'a' <repeats 250 times>");
  // A digit after a numeric escape is escaped too, so that it is not read as part of it.
  EXPECT_EQ(string("\x1b"
                   "1",
                   options),
            "\"\\033\\061\"");
  value_print_options short_limit = options;
  // The dots stand outside the closing quote, so they cannot be taken for part of the string.
  short_limit.print_max = 3;
  EXPECT_EQ(string("abcdef", short_limit), "\"abc\"...");
  generic_emit_char('\n', b.builtin_char, out, '\'', "");
  EXPECT_EQ(out.release(), "\\n");
  // A single quote is escaped here because it is also the quoter that is passed in.
  generic_emit_char('\'', b.builtin_char, out, '\'', "");
  EXPECT_EQ(out.release(), "\\'");
}

TEST_F(value_format, LongRunsOfOneCharacterCountWhole) {
  const value_print_options options = get_user_print_options();
  const size_t run = 3000000;
  EXPECT_EQ(string(std::string(run, 'a'), options), "'a' <repeats 3000000 times>");
  // 0xff is printed as octal 377. The run uses up the limit, so the c after it is cut to dots.
  EXPECT_EQ(string("b" + std::string(run, '\xff') + "c", options), "\"b\", '\\377' <repeats 3000000 times>...");
  value_print_options no_limit = options;
  // With the limit lifted, what follows a long run is printed too, and the later twelve characters
  // collapse on their own.
  no_limit.print_max = UINT_MAX;
  EXPECT_EQ(string(std::string(run, 'a') + "b" + std::string(12, 'a'), no_limit),
            "'a' <repeats 3000000 times>, \"b\", 'a' <repeats 12 times>");

  // Sixteen-bit elements: without a byte-order mark every element converts alone; after a little-endian mark
  // the converter keeps the byte order it read, and the run is still counted whole.
  auto utf16 = [&](bool mark, size_t count) {
    std::vector<uint8_t> bytes;
    // The mark takes up one element, which counts in the length passed below but is not printed.
    if (mark) bytes = {0xff, 0xfe};
    // Low byte first, as the mark says when there is one.
    for (size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), {'a', 0});
    bytes.insert(bytes.end(), {'b', 0});
    generic_printstr(out, b.builtin_char16, bytes.data(), unsigned(bytes.size() / 2), "UTF-16", false, '"', true,
                     no_limit);
    return out.release();
  };
  EXPECT_EQ(utf16(false, run), "'a' <repeats 3000000 times>, \"b\"");
  EXPECT_EQ(utf16(true, 50000), "'a' <repeats 50000 times>, \"b\"");
}

} // namespace
} // namespace vesk
