#include "session.h"

#include "preproc/directives.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using preproc_test::diagnostic;
using preproc_test::session;
using preproc_test::text_case;

class directives : public testing::TestWithParam<text_case> {};

TEST_P(directives, give_tokens_and_messages) {
  const text_case &c = GetParam();
  session s(c.lang);
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text(c.text));
  EXPECT_EQ(s.spellings(), c.expected);
  EXPECT_EQ(s.messages(), c.messages);
}

const auto pedantic = [](cpp_options &o) { o.cpp_pedantic = true; };

INSTANTIATE_TEST_SUITE_P(
    cases, directives,
    testing::Values(
        text_case{"null_directive", "#\na\n", "a"},
        text_case{"unknown_directive", "#frob x\na\n", "a", {"invalid preprocessing directive #frob"}},
        text_case{"unknown_directive_skipped", "#if 0\n#frob\n#endif\na\n", "a"},
        text_case{"assembler_passes_unknown", "#frob x\n# 12 \"a.c\"\n", "# frob x # 12 \"a.c\"", {}, {}, CLK_ASM},
        text_case{"define_defined", "#define defined 1\n", "", {"\"defined\" cannot be used as a macro name"}},
        text_case{"ifdef_defined_is_allowed", "#ifdef defined\nx\n#else\ny\n#endif\n", "y"},
        text_case{"no_macro_name",
                  "#define\n#undef 3\n",
                  "",
                  {"no macro name given in #define directive", "macro names must be identifiers"}},
        text_case{"extra_tokens",
                  "#undef A B\n#ifdef A B\n#endif C\n",
                  "",
                  {"extra tokens at end of #undef directive", "extra tokens at end of #ifdef directive",
                   "extra tokens at end of #endif directive"}},
        text_case{"conditionals", "#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif\n", "b"},
        text_case{"nested_skipping", "#if 0\n#if 1\na\n#else\nb\n#endif\n#else\nc\n#endif\n", "c"},
        text_case{
            "elif_evaluated_after_taken_group", "#if 1\na\n#elif 1/0\nb\n#endif\n", "a", {"division by zero in #if"}},
        text_case{
            "elif_evaluated_when_not_taken", "#if 0\na\n#elif 1/0\nb\n#endif\n", "b", {"division by zero in #if"}},
        text_case{"elif_in_skipped_group", "#if 0\n#if 1\n#elif 1/0\n#endif\n#endif\nz\n", "z"},
        text_case{"else_after_else",
                  "#if 0\na\n#else\nb\n#else\nc\n#endif\n",
                  "b",
                  {"#else after #else", "the conditional began here"}},
        text_case{"elif_after_else",
                  "#if 1\na\n#else\nb\n#elif 1\nc\n#endif\n",
                  "a",
                  {"#elif after #else", "the conditional began here"}},
        text_case{"without_if",
                  "#else\n#elif 1\n#endif\n",
                  "",
                  {"#else without #if", "#elif without #if", "#endif without #if"}},
        text_case{"unterminated", "#ifdef X\n#else\n", "", {"unterminated #else"}},
        text_case{"line_zero", "#line 0\n", ""},
        text_case{"line_zero_pedantic", "#line 0\n", "", {"line number out of range"}, pedantic},
        text_case{"line_wraps", "#line 4294967296\n", "", {"line number out of range"}},
        text_case{"line_overflows_without_looking_smaller", "#line 9999999999\n", "", {"line number out of range"}},
        text_case{"line_above_c90_cap", "#line 40000\n", "", {"line number out of range"}, pedantic, CLK_STDC89},
        text_case{"line_above_c90_cap_quiet_in_c99", "#line 40000\n", "", {}, pedantic},
        text_case{"line_errors",
                  "#line\n#line x\n#line 5 x\n",
                  "",
                  {"unexpected end of file after #line", "\"x\" after #line is not a positive integer",
                   "\"x\" is not a valid filename"}},
        text_case{"linemarker_flags",
                  "# 1 \"x.h\" 3 2\n# 1 \"x.h\" 4\n# 1 \"x.h\" 2 3\n",
                  "",
                  {"invalid flag \"2\" in line directive", "invalid flag \"4\" in line directive"}},
        text_case{"linemarker_bad_number", "# 1x\n", "", {"\"1x\" after # is not a positive integer"}},
        text_case{"linemarker_pedantic", "# 7\n", "", {"style of line directive is a PELK extension"}, pedantic},
        text_case{
            "error_and_warning", "#error  one \"two\"\n#warning three\n", "", {"#error one \"two\"", "#warning three"}},
        text_case{"ident",
                  "#ident \"v1\"\n#ident v1\n#sccs \"x\" y\n",
                  "",
                  {"invalid #ident directive", "extra tokens at end of #sccs directive"}},
        text_case{"extension_pedantic", "#ident \"v\"\n", "", {"#ident is a PELK extension"}, pedantic},
        text_case{"assertions",
                  "#assert machine(sparc)\n#if #machine(sparc) && #machine && !#machine(x86)\nyes\n#endif\n"
                  "#assert machine( sparc)\n#unassert machine\n#if #machine\nno\n#endif\n",
                  "yes",
                  {"\"machine\" re-asserted"},
                  [](cpp_options &o) { o.cpp_warn_deprecated = false; }},
        text_case{"assertion_errors",
                  "#assert\n#assert 1\n#assert p\n#assert p(\n#assert p()\n",
                  "",
                  {"assertion without predicate", "predicate must be an identifier", "missing '(' after predicate",
                   "missing ')' to complete answer", "predicate's answer is empty"},
                  [](cpp_options &o) { o.cpp_warn_deprecated = false; }},
        text_case{"traditional_warnings",
                  "#elif\n  #define A\n#pragma x\n",
                  "",
                  {"suggest not using #elif in traditional C", "#elif without #if",
                   "traditional C ignores #define with the # indented",
                   "suggest hiding #pragma from traditional C with an indented #"},
                  [](cpp_options &o) { o.cpp_warn_traditional = true; }},
        text_case{"directive_in_arguments",
                  "#define f(x) x\nf(1\n#undef g\n)\n",
                  "1",
                  {"embedding a directive within macro arguments is not portable"},
                  pedantic}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(directives, report_diagnostics_where_the_directive_stands) {
  session s;
  ASSERT_TRUE(s.start_text("\n#if 1\n#else\n#else\n#endif\n#error x\n"));
  s.tokens();
  const std::vector<diagnostic> expected = {
      {CPP_DL_ERROR, CPP_W_NONE, "main.c", 4, 2, "#else after #else"},
      {CPP_DL_NOTE, CPP_W_NONE, "main.c", 2, 0, "the conditional began here"},
      {CPP_DL_ERROR, CPP_W_NONE, "main.c", 6, 2, "#error x"},
  };
  EXPECT_EQ(s.diagnostics, expected);
}

TEST(directives, change_line_numbers_and_files) {
  session s;
  ASSERT_TRUE(s.start_text("a\n#line 10 \"x.c\"\nb\n# 20 \"y.h\" 1 3\nc\n#line 4294967296\nd\n#line 9999999999\ne\n"));
  const auto tokens = s.tokens();
  ASSERT_EQ(tokens.size(), 5U);
  EXPECT_EQ(tokens[1].line, 10);
  EXPECT_EQ(tokens[2].line, 20);
  EXPECT_EQ(tokens[3].line, 0);
  // A number that overflows is kept modulo 2^32.
  EXPECT_EQ(tokens[4].line, 1410065407);
  const std::vector<std::string> expected = {"enter main.c:1", "rename x.c:10", "enter y.h:20 system 1",
                                             "rename y.h:0 system 1"};
  EXPECT_EQ(std::vector<std::string>(s.file_changes.begin(), s.file_changes.begin() + 4), expected);
}

TEST(directives, skip_groups_as_lexing_them_would) {
  session s;
  // A token of the skipped group that ends the first header undoes its guard; the other header is read once.
  s.write("unguarded.h", "#ifndef U\n#define U\nu\n#endif\n#if 0\nfoo\n");
  s.write("guarded.h", "#ifndef G\n#define G\n#if 0\nfoo bar\n#endif\ng\n#endif\n");
  ASSERT_TRUE(s.start_text("#if 0\nseen_name (x) + 1.5e+3 0xyzzy \"s\" 'c' a # endif\nit's\n" + std::string(300, ' ') +
                           "long\n%:endif\nafter\n#include \"unguarded.h\"\n#include \"unguarded.h\"\n"
                           "#include \"guarded.h\"\n#include \"guarded.h\"\n"));
  const std::vector<preproc_test::seen_token> tokens = s.tokens();
  ASSERT_EQ(tokens.size(), 3U);
  EXPECT_EQ(tokens[0].spelling, "after");
  EXPECT_EQ(tokens[0].line, 6);
  EXPECT_EQ(tokens[1].spelling + tokens[2].spelling, "ug");
  const std::vector<std::string> expected = {"missing terminating ' character", "unterminated #if", "unterminated #if"};
  EXPECT_EQ(s.messages(), expected);
  EXPECT_EQ(s.diagnostics[0].line, 3);
  // An identifier of a skipped line is entered as lexing it would; a number's tail is no identifier.
  EXPECT_NE(ht_lookup(*s.reader->hash_table, "seen_name", HT_NO_INSERT), nullptr);
  EXPECT_EQ(ht_lookup(*s.reader->hash_table, "yzzy", HT_NO_INSERT), nullptr);
  const auto enters = [&](std::string_view name) {
    return std::ranges::count(s.file_changes, "enter " + std::string(name) + ":1");
  };
  EXPECT_EQ(enters("unguarded.h"), 2);
  EXPECT_EQ(enters("guarded.h"), 1);
}

TEST(directives, include_files_and_skip_guarded_ones) {
  session s;
  s.write("guarded.h", "// guard\n#ifndef G\n#define G\ng\n#endif\n");
  s.write("once.h", "#pragma once\no\n");
  s.write("open.h", "#ifdef NOTHING\nx\n");
  s.write("sub/next.h", "#include_next <next.h>\nsub\n");
  s.write("next.h", "top\n");
  s.add_bracket_dir(s.directory / "sub");
  s.add_bracket_dir(s.directory.operator/(""));
  ASSERT_TRUE(s.start_text("#include \"guarded.h\"\n#include \"guarded.h\"\n#include \"once.h\"\n"
                           "#include \"once.h\"\n#include \"open.h\"\nafter\n#include <next.h>\n#include_next "
                           "\"once.h\"\n#include\n#include \"\"\n#define H <next.h>\n#include H\n"));
  EXPECT_EQ(s.spellings(), "g o after top sub top sub");
  const std::vector<std::string> expected = {"unterminated #ifdef", "#include_next in primary source file",
                                             "#include expects \"FILENAME\" or <FILENAME>",
                                             "empty filename in #include"};
  EXPECT_EQ(s.messages(), expected);
  EXPECT_EQ(s.diagnostics[0].line, 1);
}

TEST(directives, refuse_includes_nested_too_deeply) {
  session s;
  s.write("self.h", "#include \"self.h\"\n");
  ASSERT_TRUE(s.start_text("#include \"self.h\"\n"));
  EXPECT_EQ(s.spellings(), "");
  EXPECT_EQ(s.messages(), std::vector<std::string>{"#include nested too deeply"});
  EXPECT_EQ(s.maps.depth(), 0U);
}

TEST(directives, run_definitions_and_assertions_given_by_the_program) {
  session s;
  s.options().cpp_warn_deprecated = false;
  ASSERT_TRUE(s.start_text("X F(2) #if #machine(sparc)\n#if #machine(sparc) && !defined Y\nyes\n#endif\n"));
  cpp_define(s.reader, "X");
  cpp_define(s.reader, "F(a)=a+1");
  cpp_define_formatted(s.reader, "Y=%d", 2);
  cpp_undef(s.reader, "Y");
  cpp_assert(s.reader, "machine=sparc");
  EXPECT_EQ(s.spellings(), "1 2 + 1 # if # machine ( sparc ) yes");
  EXPECT_EQ(s.messages(), std::vector<std::string>{});
}

TEST(directives, honour_only_column_one_definitions_in_preprocessed_input) {
  session s;
  s.options().preprocessed = true;
  ASSERT_TRUE(s.start_text(" #define X 1\n#if 1\n#define Y 2\nX Y\n"));
  // Macros are not expanded again in preprocessed input.
  EXPECT_EQ(s.spellings(), "# define X 1 # if 1 X Y");
  EXPECT_FALSE(cpp_defined(s.reader, "X"));
  EXPECT_TRUE(cpp_defined(s.reader, "Y"));
}

TEST(directives, forget_every_macro_on_request) {
  session s;
  ASSERT_TRUE(s.start_text("#define A 1\n#pragma PELK poison P\n"));
  s.tokens();
  cpp_undef_all(s.reader);
  EXPECT_FALSE(cpp_defined(s.reader, "A"));
  EXPECT_FALSE(cpp_lookup(s.reader, "P")->has(HN_POISONED));
}

} // namespace
