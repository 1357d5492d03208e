/*
 * Checks the text, number and allocation helpers, mostly by looping over tables of inputs with
 * their expected results. Where the C library has a counterpart, as for character classes and
 * number reading, its answer is the expected one. The tests do not depend on each other's order.
 */
#include "libquarn/allocation.h"
#include "libquarn/ascii.h"
#include "libquarn/concat.h"
#include "libquarn/dyn_string.h"
#include "libquarn/number_parsing.h"
#include "libquarn/program.h"
#include "libquarn/split_list.h"
#include "libquarn/terminal_width.h"
#include "support/scoped_environment.h"

#include <cctype>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(Ascii, ClassesAreThoseOfTheCLocale) {
  const std::pair<bool (*)(int), int (*)(int)> classes[] = {
      {ascii::is_blank, isblank}, {ascii::is_cntrl, iscntrl}, {ascii::is_alnum, isalnum}, {ascii::is_print, isprint},
      {ascii::is_punct, ispunct}, {ascii::is_space, isspace}, {ascii::is_upper, isupper}, {ascii::is_xdigit, isxdigit}};
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    // The platform functions take the code as 0 to 255, while ours get the char, which is negative
    // from 128 on where char is signed. The platform may answer with any nonzero value, hence the
    // comparison with 0.
    for (const auto &[ours, platform] : classes) EXPECT_EQ(ours(c), platform(code) != 0) << code;
    EXPECT_EQ(ascii::to_upper(c), static_cast<char>(toupper(code)));
    // NUL, tab, vertical tab, form feed and space count; newline and carriage return do not.
    EXPECT_EQ(ascii::is_nvspace(c), code == 0 || code == 9 || code == 11 || code == 12 || code == 32);
  }
  EXPECT_EQ(ascii::hex_value('F'), 15u);
  // 99 marks a character that is not a hexadecimal digit; it is above any digit's value.
  EXPECT_EQ(ascii::hex_value('g'), 99u);
}

TEST(Ascii, AnOctalEscapeTakesAtMostThreeDigitsAndNoMoreThanThereAre) {
  const struct {
    std::string_view text;
    size_t available;
    unsigned value;
    size_t taken;
  } cases[] = {
      {"1234", 4, 0123, 3}, {"777", 3, 0777, 3}, {"78", 2, 07, 1}, {"129", 3, 012, 2},
      {"123", 2, 012, 2},   {"1", 0, 0, 0},      {"x", 1, 0, 0},
  };
  for (const auto &c : cases) {
    // The reader advances this pointer past the digits it takes. For "129" it stops at the 9,
    // giving 012 after two characters; for "123" with two available it stops before the 3.
    const char *from = c.text.data();
    EXPECT_EQ(ascii::read_octal_escape(from, c.available), c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(from - c.text.data()), c.taken) << c.text;
  }
}

TEST(Numbers, AreReadAsTheCLibraryReadsThem) {
  for (const char *text :
       {"", " +12x", "-1", "0x", "0X1fg", "089", "- 1", "z", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551615", "18446744073709551616"}) {
    for (const int base : {0, 8, 10, 16, 36}) {
      SCOPED_TRACE(std::string(text) + " in base " + std::to_string(base));
      char *end = nullptr;
      // strtoull sets errno on overflow but does not clear it on success, so an earlier ERANGE
      // would spoil the comparison. It is read again before strtoll can change it.
      errno = 0;
      const uint64_t expected = std::strtoull(text, &end, base);
      const auto number = scan_unsigned(text, base);
      EXPECT_EQ(std::tuple(number.value, number.length, number.overflow),
                std::tuple(expected, size_t(end - text), errno == ERANGE));
      EXPECT_EQ(scan_signed(text, base).value, std::strtoll(text, nullptr, base));
    }
  }
}

TEST(Numbers, AWholeNumberHasNothingAfterItAndFits) {
  // The view ends after "0x12", so the result is 0x12 even though more digits follow in memory.
  EXPECT_EQ(parse_unsigned(std::string_view("0x1234", 4)), 0x12u);
  // The leading 0 selects octal: 010 is 8.
  EXPECT_EQ(parse_signed("-010"), -8);
  // "0x" fails because only its 0 is a number and the x is left over; the last text is 2^64, one
  // more than fits.
  for (const char *bad : {"", "12 ", "0x", "18446744073709551616"}) EXPECT_FALSE(parse_unsigned(bad)) << bad;
}

TEST(Concat, TheReplacedStringMayBeAPiece) {
  std::string text = concat("a", std::string("b"), std::string_view("c"));
  // The target is also the first and last piece, so its old text must be read before it is
  // replaced.
  EXPECT_EQ(reconcat(text, text, "-", text), "abc-abc");
  EXPECT_EQ(concat_copy(text, "x", "y"), "xy");
  EXPECT_EQ(concat(), "");
}

TEST(SplitList, KeepsEveryPieceBetweenSeparators) {
  using pieces = std::vector<std::string_view>;
  // Each character of the separator list separates by itself, so ", " between a and b leaves an
  // empty piece. Without separators the whole text is one piece.
  const std::tuple<std::string_view, std::string_view, pieces> cases[] = {
      {"", ":", {""}},
      {"a", "", {"a"}},
      {"/bin:/usr/bin", ":", {"/bin", "/usr/bin"}},
      {":a::b:", ":", {"", "a", "", "b", ""}},
      {"a, b,c", ", ", {"a", "", "b", "c"}},
  };
  for (const auto &[text, separators, expected] : cases) {
    EXPECT_EQ(split_list(text, separators), expected) << text;
    pieces nonempty = expected;
    std::erase(nonempty, "");
    EXPECT_EQ(split_nonempty(text, separators), nonempty) << text;
  }
}

TEST(ColumnsSetting, IsTheNumberThatTheVariableBeginsWith) {
  // Reading is decimal, so "0x50" stops after its 0, and a number that is too large becomes
  // INT64_MAX.
  const std::pair<std::optional<std::string>, int64_t> cases[] = {
      {std::nullopt, 0}, {"", 0},    {"wide", 0}, {" 132", 132},
      {"+100cols", 100}, {"-7", -7}, {"0x50", 0}, {"99999999999999999999", INT64_MAX}};
  for (const auto &[value, expected] : cases) {
    const scoped_environment columns("COLUMNS", value);
    EXPECT_EQ(columns_setting(), expected) << value.value_or("(unset)");
  }
}

TEST(DynString, DoublesAndKeepsRoomForItsTerminator) {
  dyn_string text;
  // The terminator needs a place too: the second character needs 3 bytes and gets 4, the fourth
  // needs 5 and gets 8, the eighth needs 9 and gets 16.
  for (const size_t expected : {2, 4, 4, 8, 8, 8, 8, 16}) {
    text.append('x');
    EXPECT_EQ(text.allocated(), expected);
  }
}

TEST(DynString, EditsInPlace) {
  dyn_string text(3);
  text.copy("ad");
  text.insert(1, "bc");
  // The string is its own source here and in the substring call below, so its characters must
  // survive the move. Positions 3 up to 6 of "abcdabcd" are "dab".
  text.prepend(text);
  EXPECT_STREQ(text.c_str(), "abcdabcd");
  text.substring(text, 3, 6);
  // The end 4 lies past the three characters of "abc". Both failed calls must leave the text as it
  // was, which the release confirms.
  EXPECT_THROW(text.substring("abc", 1, 4), std::out_of_range);
  EXPECT_THROW(text.insert(4, 'x'), std::out_of_range);
  EXPECT_EQ(text.release(), "dab");
  EXPECT_TRUE(text == dyn_string(8));
}

TEST(Allocation, CopiesArePaddedAndAnImpossibleSizeEndsTheRun) {
  EXPECT_EQ(xmemdup(as_byte_view("ab"), 4), (byte_vector{'a', 'b', 0, 0}));
  EXPECT_EQ(xstrndup("abcdef", 2), "ab");
  EXPECT_NE(xmalloc(0), nullptr);
  testing::internal::CaptureStderr();
  // The product is 2^64, which wraps to 0 in a 64-bit size_t, so a plain multiplication would look
  // like a request for nothing. run_to_exit turns the exit into a status inside this process.
  EXPECT_EQ(run_to_exit([] { return static_cast<int>(xcalloc(size_t{1} << 32, size_t{1} << 32).size()); }), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("out of memory"), std::string::npos);
}

TEST(Allocation, AStringCopyOwnsItsOwnCharacters) {
  const std::string long_text(1000, 'q');
  for (const std::string_view source : {std::string_view(""), std::string_view("a"), std::string_view(long_text)}) {
    std::string copy = xstrdup(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.c_str()[copy.size()], '\0');
    // An empty copy has no first character to change, and its address tells nothing.
    if (copy.empty()) continue;
    EXPECT_NE(copy.data(), source.data());
    copy[0] = '!';
    EXPECT_NE(source[0], '!');
  }
}

} // namespace
