/*
 * Compares the formatter's results with snprintf and with fixed strings, while format_matches
 * checks directives against argument letters at compile time. A directive assembled at run time
 * goes in through runtime_format; the other calls pass literals. The format_traits specialization
 * gives point a conversion letter and an append function, after which it takes widths like the
 * built-in kinds.
 */
#include "libquarn/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace {
struct point {
  int x, y;
};
} // namespace

template <> struct format_traits<point> {
  static constexpr char conversion = 'P';
  static void append(std::string &out, const point &p) { format_to(out, "(%d,%d)", p.x, p.y); }
};

// A star takes an argument of its own, so width, text and number need "dsd", while `%%` takes
// none.
static_assert(format_matches("%-*s %08lx%%", "dsd"));
static_assert(!format_matches("%s", "d") && !format_matches("%d %d", "d") && !format_matches("%d", "dd"));

TEST(Format, IntegersAgreeWithTheCLibrary) {
  for (const char *flags : {"", "-", "0", "+", " ", "#", "#0", "-0", "+0"})
    for (const char *size : {"", "1", "12", ".0", ".4", "8.8", "12.3"})
      for (const char conversion : std::string_view("duxXo"))
        for (const int value : {0, 1, -1, 255, INT_MAX, INT_MIN}) {
          // Flags "#0", size "8.8" and conversion x build `%#08.8x`.
          const std::string directive = std::string("%") + flags + size + conversion;
          char expected[64];
          std::snprintf(expected, sizeof expected, directive.c_str(), value);
          EXPECT_EQ(format(runtime_format{directive}, value), expected) << directive;
        }
}

TEST(Format, TakesTextsNumbersAndTypesOfOurOwn) {
  const std::string owned = "abcdef";
  // The star width -3 aligns left, giving "x  "; the star precision 3 cuts "abcdef" to "abc".
  EXPECT_EQ(format("[%5s|%-5.2s|%*s|%.*s]", "ab", owned, -3, std::string_view("x"), 3, owned), "[   ab|ab   |x  |abc]");
  EXPECT_EQ(format("%c%3c %lx %ld", 'a', 'b', int64_t{-1}, INT64_MIN), "a  b ffffffffffffffff -9223372036854775808");
  EXPECT_EQ(format("%6.2f%% %g", 12.345678, 0.5), " 12.35% 0.5");
  EXPECT_EQ(format("%P %7P", point{1, 2}, point{3, 4}), "(1,2)   (3,4)");
  // A directive without an argument stays in the text as written.
  EXPECT_EQ(format(runtime_format{"%s and %d"}, "one"), "one and %d");
}

TEST(Format, AppendsNumbersWithoutAFormat) {
  std::string out;
  append_hex(out, 0xbeef, 8);
  append_decimal(out, -12);
  // The count is a minimum: 0x123 keeps its three digits.
  append_hex(out, 0x123, 2);
  append_hex(out, 0);
  EXPECT_EQ(out, "0000beef-121230");
}
