/*
 * Feeds macro definitions to a preprocessor session and checks the diagnostics, the stored macros
 * and their text form. A table covers cases where only the messages matter; separate tests look at
 * positions, token counts and reports on unused macros. In each test the input has to be read to
 * its end with tokens() before the results are checked, as the directives are processed along the
 * way. Options are set before the text is started.
 */
#include "session.h"

#include "preproc/macro_definitions.h"

#include <gtest/gtest.h>

namespace {

using preproc_test::diagnostic;
using preproc_test::session;

struct definition_case {
  // GoogleTest appends it to the test name, so it has to be unique and made of letters, digits and
  // underscores.
  const char *name;
  std::string_view text;
  // The complete list in the order of issue; an extra message fails the case just as a missing one
  // does.
  std::vector<std::string> messages;
  std::function<void(cpp_options &)> configure = {};
  c_lang lang = CLK_OSTRELC99;
};

// Its cases run as cases/definitions, while the plain TESTs below, which do not use this class,
// form the suite definitions.
class definitions : public testing::TestWithParam<definition_case> {};

TEST_P(definitions, are_checked) {
  const definition_case &c = GetParam();
  session s(c.lang);
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text(c.text, "main.c", true));
  s.tokens();
  EXPECT_EQ(s.messages(), c.messages);
}

const auto pedantic = [](cpp_options &o) { o.cpp_pedantic = true; };

// Several cases depend on silence as much as on messages. Extra spaces and comments leave a
// redefinition the same, but 1+2 and 1 + 2 differ. Turning off warn_builtin_macro_redefined
// silences __FILE__ but not __LINE__. In parameter_errors, seven definitions give six messages
// because f(x...) is accepted. In hash_operators, # may stand in the object-like h but not before
// y in h2, as y is no parameter there.
INSTANTIATE_TEST_SUITE_P(
    cases, definitions,
    testing::Values(
        definition_case{"same_redefinitions_are_quiet", "#define A 1\n#define A  1\n#define A 1 /* c */\n", {}},
        definition_case{"different_redefinition",
                        "#define A 1\n#define A (1)\n",
                        {"\"A\" redefined", "this is the location of the previous definition"}},
        definition_case{"parameters_matter",
                        "#define F(a) a\n#define F(b) b\n#define G(a) a\n#define G(a, ...) a\n",
                        {"\"F\" redefined", "this is the location of the previous definition", "\"G\" redefined",
                         "this is the location of the previous definition"}},
        definition_case{"white_space_matters_between_tokens",
                        "#define A 1+2\n#define A 1 + 2\n",
                        {"\"A\" redefined", "this is the location of the previous definition"}},
        definition_case{"builtin_redefined",
                        "#define __FILE__ 1\n#define __LINE__ 2\n",
                        {"\"__FILE__\" redefined", "\"__LINE__\" redefined"}},
        definition_case{"builtin_redefinition_off",
                        "#define __FILE__ 1\n#define __LINE__ 2\n",
                        {"\"__LINE__\" redefined"},
                        [](cpp_options &o) { o.warn_builtin_macro_redefined = false; }},
        definition_case{"stdc_names_warn",
                        "#define __STDC_X 1\n#undef __STDC_X\n#define __STDC_LIMIT_MACROS\n"
                        "#undef __STDC_LIMIT_MACROS\n",
                        {"undefining \"__STDC_X\""}},
        definition_case{"parameter_errors",
                        "#define f(x,x)\n#define f(x,)\n#define f(x y)\n#define f(x\n#define f(...\n#define f(+)\n"
                        "#define f(x...) x\n",
                        {"duplicate macro parameter \"x\"", "parameter name missing",
                         "macro parameters must be comma-separated", "missing ')' in macro parameter list",
                         "missing ')' in macro parameter list", "\"+\" may not appear in macro parameter list"}},
        definition_case{"hash_operators",
                        "#define h #\n#define h2(x) #y\n#define c ## x\n#define c2 x ##\n",
                        {"'#' is not followed by a macro parameter",
                         "'##' cannot appear at either end of a macro expansion",
                         "'##' cannot appear at either end of a macro expansion"}},
        definition_case{"hash_in_assembler", "#define h2(x) #y\n", {}, {}, CLK_ASM},
        definition_case{
            "missing_white_space",
            "#define A+1\n#define B@\n",
            {"ISO C99 requires whitespace after the macro name", "ISO C99 requires whitespace after the macro name"}},
        definition_case{"missing_white_space_c90",
                        "#define A+1\n#define B`\n",
                        {"missing whitespace after the macro name", "missing whitespace after the macro name"},
                        {},
                        CLK_STDC89},
        definition_case{
            "variadic_pedantic",
            "#define v(...) __VA_ARGS__\n#define w(a...) a\n",
            {"anonymous variadic macros were introduced in C99", "ISO C does not permit named variadic macros"},
            pedantic,
            CLK_STDC89},
        definition_case{"va_args_outside_variadic",
                        "#define v(x) __VA_ARGS__\n",
                        {"__VA_ARGS__ can only appear in the expansion of a C99 variadic macro"},
                        pedantic},
        definition_case{"traditional_stringification",
                        "#define s(arg) \"arg and more\"\n",
                        {"macro argument \"arg\" would be stringified in traditional C"},
                        [](cpp_options &o) { o.cpp_warn_traditional = true; }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(definitions, report_redefinitions_at_both_places) {
  session s;
  ASSERT_TRUE(s.start_text("#define A 1\n\n#define A 2\n"));
  s.tokens();
  const std::string main = "main.c";
  const std::vector<diagnostic> expected = {
      {CPP_DL_PEDWARN, CPP_W_NONE, main, 3, 0, "\"A\" redefined"},
      {CPP_DL_NOTE, CPP_W_NONE, main, 1, 0, "this is the location of the previous definition"}};
  EXPECT_EQ(s.diagnostics, expected);
}

TEST(definitions, are_written_back_as_text) {
  session s;
  ASSERT_TRUE(s.start_text("#define f(a, ...) a+__VA_ARGS__\n#define g(x) #x ## y\n#define o  1  +  2\n"
                           "#define r(rest...) <rest>\n#define e\n"));
  s.tokens();
  // Text is rebuilt from the tokens, so runs of spaces shrink to one and the space after the comma
  // in f's parameter list is lost. An empty macro keeps the space after its name, giving "e ".
  const std::vector<std::pair<std::string_view, std::string_view>> expected = {{"f", "f(a,...) a+__VA_ARGS__"},
                                                                               {"g", "g(x) #x ## y"},
                                                                               {"o", "o 1 + 2"},
                                                                               {"r", "r(rest...) <rest>"},
                                                                               {"e", "e "}};
  for (const auto &[name, text] : expected) EXPECT_EQ(cpp_macro_definition(s.reader, cpp_lookup(s.reader, name)), text);
  EXPECT_EQ(cpp_macro_definition(s.reader, cpp_lookup(s.reader, "none")), std::nullopt);
  // Asking for an undefined name returns nullopt and also issues this message; the five
  // definitions above must stay silent.
  EXPECT_EQ(s.messages(), std::vector<std::string>{"invalid hash type 0 in cpp_macro_definition"});
}

TEST(definitions, keep_extra_paste_tokens_behind_the_real_ones) {
  session s;
  ASSERT_TRUE(s.start_text("#define c a ## ## b\n#define f(x) (x)\n#define o (x)\n#define p(x)\n"));
  s.tokens();
  const cpp_macro &c = *cpp_lookup(s.reader, "c")->value.macro;
  // Two of the three are the operands a and b. The second ## is stored after them with token_no 0,
  // the index of a, so count alone overstates the replacement list.
  ASSERT_EQ(c.count, 3U);
  EXPECT_TRUE(c.extra_tokens);
  EXPECT_EQ(macro_real_token_count(c), 2U);
  EXPECT_EQ(c.tokens[2].type, CPP_PASTE);
  EXPECT_EQ(c.tokens[2].val.token_no, 0U);
  EXPECT_TRUE(cpp_lookup(s.reader, "f")->value.macro->fun_like);
  // White space before the parenthesis makes o object-like, so its list holds (, x and ) and
  // counts 3.
  EXPECT_FALSE(cpp_lookup(s.reader, "o")->value.macro->fun_like);
  EXPECT_EQ(cpp_lookup(s.reader, "o")->value.macro->count, 3U);
  EXPECT_TRUE(cpp_lookup(s.reader, "p")->value.macro->fun_like);
  EXPECT_EQ(cpp_lookup(s.reader, "p")->value.macro->count, 0U);
  // The parameters' nodes are plain identifiers again.
  EXPECT_FALSE(cpp_lookup(s.reader, "x")->has(HN_MACRO_ARG));
}

TEST(definitions, report_unused_macros_of_the_main_file) {
  session s;
  s.options().warn_unused_macros = true;
  s.write("h.h", "#define IN_HEADER 1\n");
  ASSERT_TRUE(s.start_text("#include \"h.h\"\n#define USED 1\n#define UNUSED 2\n#define GONE 3\n#undef GONE\nUSED\n"));
  s.tokens();
  cpp_finish(s.reader, nullptr);
  // GONE comes first because it is reported when #undef removes it, while UNUSED has to wait for
  // cpp_finish. IN_HEADER is unused too but belongs to a header, and the expansion on the last
  // line counts as a use of USED.
  const std::vector<std::string> expected = {"macro \"GONE\" is not used", "macro \"UNUSED\" is not used"};
  EXPECT_EQ(s.messages(), expected);
  EXPECT_EQ(s.diagnostics.back().reason, CPP_W_UNUSED_MACROS);
  EXPECT_EQ(s.diagnostics.back().line, 3);
}

} // namespace
