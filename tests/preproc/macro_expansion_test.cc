/*
 * Runs text through the preprocessor and checks which tokens macro expansion delivers, with which
 * messages and from which source locations. Tables drive the ordinary cases, the location tracking
 * levels and the growth limit; the single tests cover dates, nesting depth, the client callback
 * and scanning without output. Many results are compared as spellings joined with single spaces,
 * so white space between tokens is not checked there. Options and callbacks must be in place
 * before the tokens are read.
 */
#include "session.h"

#include "preproc/macro_definitions.h"

#include <gtest/gtest.h>

namespace {

using preproc_test::session;
using preproc_test::text_case;

class expansion : public testing::TestWithParam<text_case> {};

TEST_P(expansion, gives_tokens_and_messages) {
  const text_case &c = GetParam();
  session s(c.lang);
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text(c.text, "main.c", true));
  EXPECT_EQ(s.spellings(), c.expected);
  EXPECT_EQ(s.messages(), c.messages);
}

const auto pedantic = [](cpp_options &o) { o.cpp_pedantic = true; };
// Strict mode keeps the comma of g(0, ## __VA_ARGS__) when h() is called with nothing, giving g (
// 0 , ) where the default gives g ( 0 ).
const auto strict = [](cpp_options &o) { o.std = true; };

// In disabled_stays_disabled, a becomes b and then a again, which is left alone; the a that id
// receives keeps that mark when it is scanned again. e(x) drops the comma before ## because the
// variable argument is absent, while e(x,) keeps it because the argument is there but empty.
// __LINE__ inside arguments gives the line of the closing parenthesis, 4 for both uses in
// line_in_arguments. After a wrong argument count the arguments are dropped and just the name
// remains, so f(1) f(1, 2, 3) gives f f.
INSTANTIATE_TEST_SUITE_P(
    cases, expansion,
    testing::Values(
        text_case{"object_like", "#define A 1 + 2\nA A\n", "1 + 2 1 + 2"},
        text_case{"arguments_across_lines", "#define f(x, y) [x y]\nf\n\n(1,\n2)\n", "[ 1 2 ]"},
        text_case{"lookahead_across_lines", "#define f(x) [x]\nf\n(1)\n", "[ 1 ]"},
        text_case{"name_at_end_of_file", "#define f(x) x\nf\n", "f"},
        text_case{"self_reference", "#define foo foo\n#define g(x) x\nfoo g(foo)\n", "foo foo"},
        text_case{"disabled_stays_disabled", "#define a b\n#define b a\n#define id(x) x\na id(a)\n", "a a"},
        text_case{"nested_arguments", "#define f(x) (x)\n#define g f\ng(f(1))\n", "( ( 1 ) )"},
        text_case{"variadic_comma", "#define e(fmt, ...) g(fmt, ## __VA_ARGS__)\ne(x) e(x,) e(x, 1)\n",
                  "g ( x ) g ( x , ) g ( x , 1 )"},
        text_case{"one_parameter_variadic", "#define h(...) g(0, ## __VA_ARGS__)\nh()\n", "g ( 0 )"},
        text_case{
            "one_parameter_variadic_strict", "#define h(...) g(0, ## __VA_ARGS__)\nh()\n", "g ( 0 , )", {}, strict},
        text_case{"rest_omitted_pedantic",
                  "#define e(f, ...) f\ne(1)\n",
                  "1",
                  {"ISO C99 requires rest arguments to be used"},
                  pedantic},
        text_case{"named_rest", "#define r(a, rest...) a rest\nr(1, 2, 3)\n", "1 2 , 3"},
        text_case{"stringify", "#define s(x) #x\ns( a  \"b\\n\"  c ) s('\\'') s()\n",
                  "\"a \\\"b\\\\n\\\" c\" \"'\\\\''\" \"\""},
        text_case{"stringify_final_backslash",
                  "#define s(x) #x\ns(\\)\n",
                  "\"\"",
                  {"invalid string literal, ignoring final '\\'"}},
        text_case{"paste", "#define p(a, b) a##b\np(x, y) p(1, 2) p(, ) p(x, ) p(, y) p(+, =)\n", "xy 12 x y +="},
        text_case{"failed_paste",
                  "#define p(a, b) a##b\np(/, /) p(., x)\n",
                  "/ / . x",
                  {"pasting \"/\" and \"/\" does not give a valid preprocessing token",
                   "pasting \".\" and \"x\" does not give a valid preprocessing token"}},
        text_case{"paste_in_assembler_is_quiet", "#define p(a, b) a##b\np(/, /)\n", "/ /", {}, {}, CLK_ASM},
        text_case{"paste_runs", "#define c a ## ## b\n#define t(x, y, z) x ## y ## z\nc t(1, 2, 3)\n", "ab 123"},
        text_case{"paste_then_expand", "#define cat(a, b) a ## b\n#define xy done\ncat(x, y)\n", "done"},
        text_case{"argument_counts",
                  "#define f(a, b) a\n#define g() x\nf(1) f(1, 2, 3) g( ) g(1)\n",
                  "f f x g",
                  {"macro \"f\" requires 2 arguments, but only 1 given",
                   "macro \"f\" passed 3 arguments, but takes just 2",
                   "macro \"g\" passed 1 arguments, but takes just 0"}},
        text_case{"unterminated_arguments",
                  "#define f(x) x\nf(1, \n",
                  "f",
                  {"unterminated argument list invoking macro \"f\""}},
        text_case{"parentheses_in_arguments", "#define f(a, b) b a\nf((1, 2), [3 4])\n", "[ 3 4 ] ( 1 , 2 )"},
        text_case{"line_in_arguments", "#define f(x, y) x y\nf(__LINE__,\n\n__LINE__)\n__LINE__\n", "4 4 5"},
        text_case{"counter", "__COUNTER__ __COUNTER__\n#if __COUNTER__ == 2\nyes\n#endif\n", "0 1 yes"},
        text_case{"include_level_and_stdc", "__INCLUDE_LEVEL__ __STDC__\n", "0 1"},
        text_case{"file", "#line 3 \"a\\\\b.c\"\n__FILE__ __LINE__\n", "\"a\\\\b.c\" 3"},
        text_case{"empty_argument_pedantic_c90",
                  "#define f(x) [x]\nf()\n",
                  "[ ]",
                  {"invoking macro f argument 1: empty macro arguments are undefined in ISO C90 and ISO "
                   "C++98"},
                  pedantic,
                  CLK_STDC89},
        text_case{"traditional_warning",
                  "#define f(x) x\nf;\n",
                  "f ;",
                  {"function-like macro \"f\" must be used with arguments in traditional C"},
                  [](cpp_options &o) { o.cpp_warn_traditional = true; }},
        text_case{"pragma_in_arguments", "#define f(x) x\nf(_Pragma(\"PELK poison P\") 1)\n", "1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(expansion, gives_identical_dates) {
  session s;
  ASSERT_TRUE(s.start_text("__DATE__ __TIME__ __DATE__ __TIMESTAMP__\n", "main.c", true));
  const auto tokens = s.tokens();
  ASSERT_EQ(tokens.size(), 4U);
  // The values depend on the clock, so apart from the two equal dates just the lengths are
  // compared: 13, 10 and 26 characters with the quotes. The day is padded to two places, which
  // keeps the length of a date fixed.
  EXPECT_EQ(tokens[0].spelling, tokens[2].spelling);
  EXPECT_EQ(tokens[0].spelling.size(), std::string_view("\"Jan  1 2026\"").size());
  EXPECT_EQ(tokens[1].spelling.size(), std::string_view("\"00:00:00\"").size());
  EXPECT_EQ(tokens[3].spelling.size(), std::string_view("\"Thu Jan  1 00:00:00 1970\"").size());
  EXPECT_TRUE(s.messages().empty());
}

/// Where each token of `SQ(x + y)` is spelt, and which macro expansion it comes from.
struct tracking_case {
  unsigned level;
  /// For each token: line:column of its spelling, and whether it came from an expansion.
  std::vector<std::string> places;
};

class virtual_locations : public testing::TestWithParam<tracking_case> {};

TEST_P(virtual_locations, trace_tokens_through_the_line_maps) {
  session s;
  s.options().track_macro_expansion = static_cast<uint8_t>(GetParam().level);
  ASSERT_TRUE(s.start_text("#define SQ(a) a * a\nSQ(x +\n y)\n"));
  std::vector<std::string> places;
  for (;;) {
    source_location location;
    const cpp_token *token = cpp_get_token_with_location(s.reader, &location);
    if (token->type == CPP_EOF) break;
    if (token->type == CPP_PADDING) continue;
    const expanded_location spelt = s.expand(location);
    // The spelling and the expansion point are resolved separately. For a location that is not
    // virtual both are the same place, as the level 0 rows show.
    const auto [point, map] = s.maps.linemap_resolve_location(location, LRK_MACRO_EXPANSION_POINT);
    const expanded_location expansion = s.maps.linemap_expand_location(map, point);
    places.push_back(format("%s %d:%d @%d:%d%s", cpp_token_as_text(s.reader, *token), spelt.line, spelt.column,
                            expansion.line, expansion.column,
                            s.maps.linemap_location_from_macro_expansion_p(location) ? " virtual" : ""));
  }
  EXPECT_EQ(places, GetParam().places);
}

// At level 0 each token sits at the invocation, 2:1, and is not virtual. Level 1 gives the * its
// place in the definition, 1:17, but puts x, + and y alike at 3:2, the place of y. Level 2 tells
// them apart: 2:4, 2:6 and 3:2. The expansion point is 2:1 throughout.
INSTANTIATE_TEST_SUITE_P(
    levels, virtual_locations,
    testing::Values(
        tracking_case{
            0, {"x 2:1 @2:1", "+ 2:1 @2:1", "y 2:1 @2:1", "* 2:1 @2:1", "x 2:1 @2:1", "+ 2:1 @2:1", "y 2:1 @2:1"}},
        tracking_case{1,
                      {"x 3:2 @2:1 virtual", "+ 3:2 @2:1 virtual", "y 3:2 @2:1 virtual", "* 1:17 @2:1 virtual",
                       "x 3:2 @2:1 virtual", "+ 3:2 @2:1 virtual", "y 3:2 @2:1 virtual"}},
        tracking_case{2,
                      {"x 2:4 @2:1 virtual", "+ 2:6 @2:1 virtual", "y 3:2 @2:1 virtual", "* 1:17 @2:1 virtual",
                       "x 2:4 @2:1 virtual", "+ 2:6 @2:1 virtual", "y 3:2 @2:1 virtual"}}));

TEST(expansion, limits_the_nesting_of_invocations_in_arguments) {
  std::string text = "#define f(x) x\n";
  constexpr int depth = 1000;
  for (int i = 0; i < depth; ++i) text += "f(";
  text += "1";
  for (int i = 0; i < depth; ++i) text += ")";
  text += "\n";
  session s;
  ASSERT_TRUE(s.start_text(text));
  // The inner invocations are left as they stand.
  EXPECT_TRUE(s.spellings().starts_with("f ( f (")) << "the invocations are left alone";
  // One message covers the whole nest, though 1000 levels go well past the limit of 256.
  ASSERT_EQ(s.messages().size(), 1U);
  EXPECT_EQ(s.messages()[0],
            "macro invocations nested more than 256 deep in arguments; the rest are not expanded before substitution");
}

TEST(expansion, calls_the_client_for_conditional_macros) {
  session s;
  ASSERT_TRUE(s.start_text("vector x vector\n"));
  cpp_define(s.reader, "vector=V");
  cpp_hashnode *node = cpp_lookup(s.reader, "vector");
  // With this flag the name is expanded if macro_to_expand returns a node for it, and null leaves
  // the token as it is. The plain x is not put to the callback, so two calls are counted.
  node->flags |= HN_CONDITIONAL;
  int asked = 0;
  s.reader->cb.macro_to_expand = [&](cpp_reader *, const cpp_token *) -> cpp_hashnode * {
    return ++asked == 1 ? node : nullptr;
  };
  EXPECT_EQ(s.spellings(), "V x vector");
  EXPECT_EQ(asked, 2);
}

TEST(expansion, scans_a_file_only_for_its_macros) {
  session s;
  ASSERT_TRUE(s.start_text("#define A 1\nA B\n#define C 2\n"));
  // C is defined on the last line, so finding it proves that the scan went on to the end, past the
  // expansion of A.
  cpp_scan_nooutput(s.reader);
  EXPECT_TRUE(cpp_defined(s.reader, "C"));
}

std::string repeat(std::string_view text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

struct growth_case {
  const char *name;
  std::string text;
  // The first token, and the last three joined by single spaces.
  std::string_view first, last;
  /// Of "macro expansion too large": the line of the outermost invocation.
  int line;
};

class expansion_growth : public testing::TestWithParam<growth_case> {};

TEST_P(expansion_growth, stops_the_invocation_and_goes_on) {
  const growth_case &c = GetParam();
  session s;
  ASSERT_TRUE(s.start_text(c.text));
  const std::vector<preproc_test::seen_token> tokens = s.tokens();
  // Without this check, tokens.size() - 3 below would wrap around for fewer than three tokens.
  ASSERT_GE(tokens.size(), 3U);
  EXPECT_EQ(tokens.front().spelling, c.first);
  std::string last;
  for (size_t at = tokens.size() - 3; at < tokens.size(); ++at) last += (last.empty() ? "" : " ") + tokens[at].spelling;
  EXPECT_EQ(last, c.last);
  // What was delivered before the stop stays far below the billion tokens the macros would make.
  EXPECT_LT(tokens.size(), size_t{1} << 20);
  ASSERT_EQ(s.messages(), std::vector<std::string>{"macro expansion too large"});
  EXPECT_EQ(s.diagnostics[0].line, c.line);
}

std::string doubling_chain() {
  std::string text = "#define a0 x\n";
  for (int level = 1; level <= 30; ++level) text += format("#define a%d a%d a%d\n", level, level - 1, level - 1);
  return text;
}

// Both cases end with a small invocation of a macro that took part in the overflow. a1 still gives
// x x and d(2) gives 2 2, so a stop must neither leave macros disabled nor drop the rest of the
// input.
INSTANTIATE_TEST_SUITE_P(
    cases, expansion_growth,
    testing::Values(
        // Each of 30 macros expands to the one before it twice.
        growth_case{"doubling_chain", doubling_chain() + "before a30 after\na1\n", "before", "after x x", 32},
        // Each argument is expanded before it is put in twice.
        growth_case{"doubling_arguments",
                    "#define d(x) x x\nbefore " + repeat("d(", 30) + "1" + repeat(")", 30) + " after\nd(2)\n", "before",
                    "after 2 2", 2}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
