// The /FMT letters of the print and examine commands: count, format and size, and the defaults that fill what is
// not given.
#include "vesk/languages/c_language_fixture.h"
#include "vesk/printing/print_commands.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace vesk {
namespace {

// Decodes letter strings with decode_format and compares count, format, size and the text left
// over, then checks which requests validate_format turns down for print. The last test builds
// symbols by hand and prints them into a string_file through print_variable_and_value. The tests
// pass no data to each other, but the last one switches the current language and puts it back at
// its end.
TEST(FormatDecoding, LettersAndDefaultsGiveCountFormatAndSize) {
  // Text, default format, default size; then count, format, size and what is left of the text.
  const std::tuple<const char *, char, char, int, char, char, const char *> cases[] = {
      {"4xb rest", 0, 0, 4, 'x', 'b', "rest"}, {"bx", 0, 0, 1, 'x', 'b', ""},    {"s", 'x', 'w', 1, 's', 0, ""},
      {"a", 'x', 'w', 1, 'a', 'a', ""},        {"a", 'x', 0, 1, 'a', 0, ""},     {"f", 'x', 'h', 1, 'f', 'g', ""},
      {"f", 'x', 'w', 1, 'f', 'w', ""},        {"c", 'x', 'w', 1, 'c', 'b', ""}, {"w", 'i', 0, 1, 'x', 'w', ""},
      {"h", 'd', 0, 1, 'd', 'h', ""},          {"", 'x', 'g', 1, 'x', 'g', ""},  {"xr  1", 0, 0, 1, 'x', 0, "1"},
  };
  // The default size is not simply copied: with default size 'w', "a" gives 'a' and "c" gives 'b',
  // while "a" with default size 0 leaves 0. A default format can change too, as "w" over 'i' gives
  // 'x'.
  for (const auto &[text, oformat, osize, count, format, size, rest] : cases) {
    // decode_format moves the pointer it is given, so each row decodes through a copy and keeps
    // its text for the failure messages.
    const char *p = text;
    const format_data fmt = decode_format(&p, oformat, osize);
    EXPECT_EQ(fmt.count, count) << text;
    EXPECT_EQ(fmt.format, format) << text;
    EXPECT_EQ(fmt.size, size) << text;
    EXPECT_STREQ(p, rest) << text;
  }
  const char *raw = "xr";
  EXPECT_TRUE(decode_format(&raw, 0, 0).raw);
  // The number does not fit a 32-bit count and must raise an error, not wrap to some other count.
  const char *huge = "99999999999x";
  EXPECT_THROW(decode_format(&huge, 0, 0), vesk_exception);
}

TEST(FormatDecoding, PrintRefusesWhatOnlyExaminingUses) {
  // Each row breaks a single rule, so the message does not depend on the order of the checks.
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

namespace vesk {
namespace {

TEST(VariablePrinting, ANameAValueOrTheErrorOfReadingIt) {
  const language_defn *saved = testing::use_c_language();
  const builtin_type &b = get_builtin_type(nullptr);
  symbol seven;
  seven.ginfo.name = "seven";
  seven.aclass_index = LOC_CONST;
  seven.type = b.builtin_int;
  seven.ginfo.value.ivalue = 7;
  // The copy keeps the int type, but as a static its value has to be read from memory, and the
  // failed read becomes text in the output instead of an exception.
  symbol counter = seven;
  counter.ginfo.name = "counter";
  counter.aclass_index = LOC_STATIC;
  counter.ginfo.value.address = 0x4000;
  string_file stream;
  print_variable_and_value(nullptr, seven, nullptr, stream, 1);
  print_variable_and_value("other", seven, nullptr, stream, 0);
  print_variable_and_value(nullptr, counter, nullptr, stream, 0);
  EXPECT_EQ(stream.string(),
            "  seven = 7\nother = 7\ncounter = <error reading variable counter (Cannot access memory at "
            "address 0x4000)>\n");
  current_language() = saved;
}

} // namespace
} // namespace vesk
