/*
 * Checks how messages are expanded, wrapped, padded and escaped by comparing the finished text
 * with literals. Most cases pass a printer by value to one helper, so its settings carry into the
 * call while the caller's own printer gains no text and can be used again. Malformed formats run
 * inside a captured_run, which lets the test go on after the internal error and read its status
 * and message.
 */
#include "pelk/diagnostics/pretty_printer.h"

#include "pelk/captured_run.h"
#include "pelk/diagnostics/printable_identifier.h"

#include <gtest/gtest.h>

namespace {
struct declaration {
  std::string_view name;
};
} // namespace

template <> struct format_traits<declaration> {
  static constexpr char conversion = 'D';
  static void append(std::string &out, const declaration &value) { out += value.name; }
};

namespace pelk {
namespace {

template <class... Args>
std::string printed(pretty_printer printer, message_format<Args...> format, const Args &...arguments) {
  printer.pp_printf(format, arguments...);
  return std::string(printer.pp_base_formatted_text());
}

TEST(pretty_printer, expands_directives) {
  const pretty_printer plain;
  // %m takes its text from errno, so this must be set before the call that formats it.
  errno = ENOENT;
  EXPECT_EQ(printed(plain, "%qs %<%%%> %m", "abc"), "'abc' '%' No such file or directory");
  EXPECT_EQ(printed(plain, "%d %u %lo %x %wx %qc %p", -1, -1, 8L, 255, int64_t{255}, 'c', printed_pointer{}),
            "-1 4294967295 10 ff 0xff 'c' (nil)");
  EXPECT_EQ(printed(plain, "%.*s %q.2s", 3, "abcdef", "abcdef"), "abc 'ab'");
  // Positions count from one: argument 3 comes first, then argument 2 cut to the length held in
  // argument 1, so "ab" with length 1 becomes "a".
  EXPECT_EQ(printed(plain, "%3$s %2$.*1$s", 1, "ab", "c"), "c a");

  pretty_printer extended;
  // The argument arrives without its type, so the cast below holds only while declaration is the
  // one type sent through this decoder. It writes into the printer that is still building the
  // outer message, and the quotes of %q enclose what it wrote.
  extended.format_decoder = [](pretty_printer &out, const text_info &, const message_directive &directive,
                               const format_argument &argument) {
    out.pp_printf("%s%s", directive.hash ? "int " : "", static_cast<const declaration *>(argument.object)->name);
    return true;
  };
  EXPECT_EQ(printed(extended, "no %q#D", declaration{"x"}), "no 'int x'");
}

TEST(pretty_printer, treats_a_malformed_format_as_an_internal_error) {
  for (const std::string_view format :
       {"%", "%1$s %s", "%1$s %1$s", "%31$s", "%qqs", "%wld", "%.s", "%d", "%s %s", "%Z"}) {
    const captured_run run([&] { printed(pretty_printer(), runtime_format{format}, "text"); });
    EXPECT_EQ(run.status, 4) << format;
    EXPECT_NE(run.first_message().find(", at pretty_printer.cc:"), std::string::npos) << run.messages;
  }
}

TEST(pretty_printer, wraps_lines_under_its_prefix) {
  pretty_printer printer("p: ", 12);
  EXPECT_EQ(printed(printer, "one two three four"), "p: one two \n   three \n   four");
  // With the prefix on every line, 12 is no longer a hard limit: the first line runs to 43
  // characters before its final blank, and "too" would make it 47.
  printer.wrapping = {DIAGNOSTICS_SHOW_PREFIX_EVERY_LINE, 12};
  EXPECT_EQ(printed(printer, "a long prefix leaves some room for words too"),
            "p: a long prefix leaves some room for words \np: too");
}

TEST(pretty_printer, escapes_graph_labels) {
  output_stream out;
  pretty_printer printer;
  printer.stream = &out;
  printer.pp_base_string("a |{\n");
  printer.pp_write_text_as_dot_label_to_stream(true);
  EXPECT_EQ(out.buffer(), "a\\ \\|\\{\\l\\\n");
}

TEST(printable_identifier, escapes_what_a_terminal_might_not_show) {
  // Bytes that form no valid UTF-8, such as a lone lead byte, an overlong form or a surrogate,
  // come out in octal one by one, as does the control character U+0085.
  const std::pair<std::string_view, std::string_view> examples[] = {
      {"plain", "plain"},         {"a\x01", "a\\001"},        {"\xc3\xa9", "\\U000000e9"},        {"\xc3", "\\303"},
      {"\xc0\xaf", "\\300\\257"}, {"\xc2\x85", "\\302\\205"}, {"\xed\xa0\x80", "\\355\\240\\200"}};
  for (const auto &[identifier, expected] : examples) EXPECT_EQ(identifier_to_locale(identifier), expected);
  EXPECT_EQ(identifier_to_locale("\xc3\xa9", true), "\xc3\xa9");
}

TEST(pretty_printer, writes_pending_padding_once_and_shows_the_last_character) {
  const std::tuple<pp_padding, std::string_view, std::string_view> cases[] = {
      {pp_none, "a", "ab"}, {pp_before, "a", "a b"}, {pp_after, "a", "a b"}, {pp_before, "", " b"}};
  for (const auto &[padding, before, after] : cases) {
    pretty_printer printer;
    EXPECT_EQ(printer.pp_base_last_position_in_text(), std::nullopt);
    printer.pp_base_string(before);
    printer.padding = padding;
    printer.pp_base_maybe_space();
    EXPECT_EQ(printer.padding, pp_none);
    // The first call has reset the padding, so this one must add no second blank.
    printer.pp_base_maybe_space();
    printer.pp_base_character('b');
    EXPECT_EQ(printer.pp_base_formatted_text(), after) << padding;
    EXPECT_EQ(printer.pp_base_last_position_in_text(), 'b');
    printer.pp_base_clear_output_area();
    EXPECT_EQ(printer.pp_base_last_position_in_text(), std::nullopt);
  }
}

} // namespace
} // namespace pelk
