/*
 * Checks the traditional mode, in which macros are expanded on the text of whole logical lines
 * instead of on tokens. A test switches the mode on before the start, then drains the output line
 * by line and compares the joined text and the messages. Directives run while lines are being
 * read, so definitions, includes and diagnostics can be inspected only after the draining.
 * Separate tables cover ordinary expansion and expansions that grow beyond the limit.
 */
#include "session.h"

#include "preproc/macro_definitions.h"
#include "preproc/traditional.h"

#include <gtest/gtest.h>

namespace {

using preproc_test::session;
using preproc_test::text_case;

/// Reads the output a logical line at a time.
std::string read_lines(session &s) {
  std::string out;
  // The line lies between base and cur of the reader's output buffer, which the next call fills
  // again, so it is copied out at once.
  while (_cpp_read_logical_line_trad(s.reader)) {
    out.append(s.reader->out.base, s.reader->out.cur);
    out += '|';
  }
  return out;
}

/// What a case expects is its logical lines, each ended by "|".
class traditional : public testing::TestWithParam<text_case> {};

TEST_P(traditional, expands_text) {
  const text_case &c = GetParam();
  session s(CLK_OSTRELC89);
  s.options().traditional = true;
  // Runs after the mode is set and before the start settles the options, so a row can change the
  // defaults.
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text(c.text, "main.c", true));
  EXPECT_EQ(read_lines(s), c.expected);
  EXPECT_EQ(s.messages(), c.messages);
}

const auto keep_comments = [](cpp_options &o) {
  o.discard_comments = false;
  o.discard_comments_in_macro_exp = false;
};

// Parameters are replaced even inside strings, and quotes from the argument gain a backslash
// there, so str(x"y"z) gives "x\"y\"z". A failed invocation stays as text, though a newline
// between its arguments has already become a blank: f with 1 and 2 on separate lines ends as "(1,
// 2)". In quiet_redefinition the second definition differs only in blanks outside the string and
// passes, while the third changes the string itself and is reported.
INSTANTIATE_TEST_SUITE_P(
    cases, traditional,
    testing::Values(
        text_case{"object_like", "#define A 1 + 2\nx A y\n", "x 1 + 2 y|"},
        text_case{"parameter_in_string", "#define str(x) \"x\"\nstr(abc) str(x\"y\"z)\n", "\"abc\" \"x\\\"y\\\"z\"|"},
        text_case{"indented_hash_is_text", " #define X\nX\n", " #define X|X|"},
        text_case{"comments", "a /* c */ b // d\n", "a  b // d|"},
        text_case{"comments_kept", "a /* c */ b\n", "a /* c */ b|", {}, keep_comments},
        text_case{"comment_in_if_is_a_space", "#if 1/**/+1 == 2\nyes\n#endif\n", "yes|"},
        text_case{"comment_in_define", "#define C 1/**/2\nC\n", "12|"},
        text_case{"comment_kept_in_define", "#define C 1/**/2\nC\n", "1/**/2|", {}, keep_comments},
        text_case{"arguments_across_lines",
                  "#define f(x) [x]\nf\n(1,\n2)\n",
                  "f\n(1, 2)|",
                  {"macro \"f\" passed 2 arguments, but takes just 1"}},
        text_case{"arguments_on_the_next_line", "#define f(x) [x]\nf\n(1)\n", "[1]|"},
        text_case{"newline_in_arguments", "#define f(x, y) x+y\nf(1,\n2)\n", "1+ 2|"},
        text_case{"not_invoked", "#define f(x) x\nf; f\n", "f; f|"},
        text_case{"recursion", "#define a a\nx a y\n", "x a y|", {"detected recursion whilst expanding macro \"a\""}},
        text_case{"function_like_recursion",
                  "#define f(x) f(x)\nf(1)\n",
                  "f(1)|",
                  {"detected recursion whilst expanding macro \"f\""}},
        text_case{"quiet_redefinition",
                  "#define A 1  +  \"a  b\"\n#define A 1 + \"a  b\"\n#define A 1 + \"a b\"\nA\n",
                  "1 + \"a b\"|",
                  {"\"A\" redefined", "this is the location of the previous definition"}},
        text_case{"line_comment_in_system_header_directive",
                  "# 1 \"y.h\" 1 3\n#if 1 // note\nyes\n#endif\n#assert a(b) // c\n",
                  "yes|",
                  {"#assert is a deprecated PELK extension"}},
        text_case{"defined_does_not_expand", "#define X Y\n#if defined(X) && defined X\nyes\n#endif\n", "yes|"},
        text_case{"skipped_groups", "#if 0\nno\n#else\nyes\n#endif\n#ifdef A\nno\n#endif\n", "yes|"},
        text_case{"parameter_syntax", "#define f(1) x\n", "", {"syntax error in macro parameter list"}},
        text_case{"argument_count",
                  "#define f(a, b) a\nf(1)\n",
                  "f(1)|",
                  {"macro \"f\" requires 2 arguments, but only 1 given"}},
        text_case{"unterminated_arguments",
                  "#define f(a) a\nf(1\n",
                  "f(1|",
                  {"unterminated argument list invoking macro \"f\""}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(traditional, follows_includes_and_reports_their_names) {
  session s(CLK_OSTRELC89);
  s.options().traditional = true;
  s.write("h.h", "in h\n");
  // The builtins are needed for the last line. It yields 4 for the line number and 0 for the
  // include level, which shows that the position in the main file was restored after h.h.
  ASSERT_TRUE(s.start_text("#define H \"h.h\"\n#include H\nafter\n__LINE__ __INCLUDE_LEVEL__\n", "main.c", true));
  EXPECT_EQ(read_lines(s), "in h|after|4 0|");
  EXPECT_TRUE(s.messages().empty());
}

TEST(traditional, writes_definitions_back_with_their_parameters) {
  session s(CLK_OSTRELC89);
  s.options().traditional = true;
  ASSERT_TRUE(s.start_text("#define f(a, b) a + b + \"a\"\n#define o  x  y\n"));
  // The text holds only definitions; the lines are read to make them take effect and the result is
  // dropped.
  read_lines(s);
  // Parameter names are written back into the body, the one inside the string too, and the list is
  // printed without a blank after the comma. For the object-like macro the blanks before the body
  // go and those within it stay.
  EXPECT_EQ(cpp_macro_definition(s.reader, cpp_lookup(s.reader, "f")), "f(a,b) a + b + \"a\"");
  EXPECT_EQ(cpp_macro_definition(s.reader, cpp_lookup(s.reader, "o")), "o x  y");
  const cpp_macro &f = *cpp_lookup(s.reader, "f")->value.macro;
  // The length counts the body with its parameter names put back, here 11 characters.
  EXPECT_EQ(_cpp_replacement_text_len(f), std::string_view("a + b + \"a\"").size());
}

std::string repeat(std::string_view text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

/// Definitions of a0 to a30, each expanding to the one before it twice: a30 would make 2^30 copies of x.
std::string doubling_chain() {
  std::string text = "#define a0 x\n";
  for (int level = 1; level <= 30; ++level) text += format("#define a%d a%d a%d\n", level, level - 1, level - 1);
  return text;
}

struct growth_case {
  const char *name;
  std::string text;
  std::string lines;
  /// Of the last message, "macro expansion too large", on the line of the outermost invocation.
  int line;
};

class traditional_growth : public testing::TestWithParam<growth_case> {};

// After the limit is hit, the reader must give up on that line alone and expand the next one
// normally.
TEST_P(traditional_growth, stops_the_line_and_goes_on) {
  const growth_case &c = GetParam();
  session s(CLK_OSTRELC89);
  s.options().traditional = true;
  ASSERT_TRUE(s.start_text(c.text));
  EXPECT_EQ(read_lines(s), c.lines);
  ASSERT_FALSE(s.diagnostics.empty());
  EXPECT_EQ(s.diagnostics.back().text, "macro expansion too large");
  EXPECT_EQ(s.diagnostics.back().line, c.line);
  // The errors, and what the line made, stay far below the billions the macros would make.
  EXPECT_LT(s.diagnostics.size(), 1100U);
  // The bound is 64 MiB for the output storage, which outlives the line and so shows how far it
  // had to grow.
  EXPECT_LT(s.reader->out.storage.size(), size_t{64} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    cases, traditional_growth,
    testing::Values(
        // Each level calls itself three times until the nesting is refused 20 levels down.
        growth_case{"self_calls", "#define g(x) g(x)g(x)g(x)\nbefore g(1) after\ng\n", "before  after|g|", 2},
        growth_case{"doubling_chain", doubling_chain() + "before\nx a30 y\na1\n", "before|x  y|x x|", 33},
        // Without expansions to drop, the line's own text stays whole.
        growth_case{"errors_without_expansions", "#define f(a, b) a\n" + repeat("f(1) ", 1001) + "\nf(1, 2)\n",
                    repeat("f(1) ", 1001) + "|1|", 2}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
