// The /FMT letters of the print and examine commands: count, format and size, and the defaults that fill what is
// not given.
#include "vesk/printing/print_commands.h"
#include "vesk/support/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace vesk {
namespace {

TEST(FormatDecoding, LettersAndDefaultsGiveCountFormatAndSize) {
  // Text, default format, default size; then count, format, size and what is left of the text.
  const std::tuple<const char *, char, char, int, char, char, const char *> cases[] = {
      {"4xb rest", 0, 0, 4, 'x', 'b', "rest"}, {"bx", 0, 0, 1, 'x', 'b', ""},    {"s", 'x', 'w', 1, 's', 0, ""},
      {"a", 'x', 'w', 1, 'a', 'a', ""},        {"a", 'x', 0, 1, 'a', 0, ""},     {"f", 'x', 'h', 1, 'f', 'g', ""},
      {"f", 'x', 'w', 1, 'f', 'w', ""},        {"c", 'x', 'w', 1, 'c', 'b', ""}, {"w", 'i', 0, 1, 'x', 'w', ""},
      {"h", 'd', 0, 1, 'd', 'h', ""},          {"", 'x', 'g', 1, 'x', 'g', ""},  {"xr  1", 0, 0, 1, 'x', 0, "1"},
  };
  for (const auto &[text, oformat, osize, count, format, size, rest] : cases) {
    const char *p = text;
    const format_data fmt = decode_format(&p, oformat, osize);
    EXPECT_EQ(fmt.count, count) << text;
    EXPECT_EQ(fmt.format, format) << text;
    EXPECT_EQ(fmt.size, size) << text;
    EXPECT_STREQ(p, rest) << text;
  }
  const char *raw = "xr";
  EXPECT_TRUE(decode_format(&raw, 0, 0).raw);
  const char *huge = "99999999999x";
  EXPECT_THROW(decode_format(&huge, 0, 0), vesk_exception);
}

TEST(FormatDecoding, PrintRefusesWhatOnlyExaminingUses) {
  const std::pair<format_data, const char *> cases[] = {
      {{.count = 1, .format = 'x', .size = 'w'}, "Size letters are meaningless in \"print\" command."},
      {{.count = 2, .format = 'x', .size = 0}, "Item count other than 1 is meaningless in \"print\" command."},
      {{.count = 1, .format = 'i', .size = 0}, "Format letter \"i\" is meaningless in \"print\" command."},
  };
  for (const auto &[fmt, message] : cases) {
    try {
      validate_format(fmt, "print");
      ADD_FAILURE() << message;
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, message);
    }
  }
  EXPECT_NO_THROW(validate_format({.count = 1, .format = 'x', .size = 0}, "print"));
}

} // namespace
} // namespace vesk
