/*
 * Checks how a reader is set up and how it behaves at the edges of its input. The constructor of
 * the session gives the language defaults, a test may then change options, and cpp_post_options
 * settles the combinations before reading starts. Some tests stop there and inspect options or
 * identifier nodes, while others start a main file and compare tokens, messages or callbacks. The
 * preprocessed-input tests cover the line markers that are examined during the start, before the
 * client asks for a token.
 */
#include "session.h"

#include <gtest/gtest.h>

namespace {

using preproc_test::session;
using strings = std::vector<std::string>;

TEST(reader, languages_set_their_options) {
  session c89(CLK_STDC89);
  EXPECT_FALSE(c89.options().digraphs);
  EXPECT_FALSE(c89.options().cplusplus_comments);
  EXPECT_TRUE(c89.options().trigraphs);
  // Settles the trigraph warning: it ends as 0 for strict C89, where trigraphs are replaced, and
  // as 1 for the language below, where they are not.
  cpp_post_options(c89.reader);
  EXPECT_EQ(c89.options().warn_trigraphs, 0);

  session gnu89(CLK_OSTRELC89);
  EXPECT_FALSE(gnu89.options().trigraphs);
  cpp_post_options(gnu89.reader);
  EXPECT_EQ(gnu89.options().warn_trigraphs, 1);

  session traditional(CLK_OSTRELC99);
  traditional.options().traditional = true;
  // Traditional mode overrides the language: C99 was chosen, yet // comments are off afterwards.
  cpp_post_options(traditional.reader);
  EXPECT_FALSE(traditional.options().cplusplus_comments);
  EXPECT_EQ(traditional.options().warn_trigraphs, 0);

  session preprocessed(CLK_OSTRELC99);
  preprocessed.options().preprocessed = true;
  preprocessed.options().traditional = true;
  // When both modes are requested, preprocessed input wins and traditional is cleared. Expansion
  // is held back because the text has already been expanded once.
  cpp_post_options(preprocessed.reader);
  EXPECT_FALSE(preprocessed.options().traditional);
  EXPECT_EQ(preprocessed.reader->state.prevent_expansion, 1);
}

// A row with its own language. The optional configure function adjusts the options before they are
// settled; an empty one is skipped.
struct builtins_case {
  c_lang lang;
  std::string_view text;
  std::string_view expanded;
  std::function<void(cpp_options &)> configure = {};
};

class builtins : public testing::TestWithParam<builtins_case> {};

TEST_P(builtins, are_defined_by_language) {
  const builtins_case &c = GetParam();
  session s(c.lang);
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text(c.text, "main.c", true));
  EXPECT_EQ(s.spellings(), c.expanded);
}

// A name that comes out as itself was not defined for that language. For assembler, __ASSEMBLER__
// and __STDC__ give 1 while __STDC_VERSION__ is left standing.
INSTANTIATE_TEST_SUITE_P(
    cases, builtins,
    testing::Values(builtins_case{CLK_ASM, "__ASSEMBLER__ __STDC_VERSION__ __STDC__\n", "1 __STDC_VERSION__ 1"},
                    builtins_case{CLK_STDC94, "__STDC_VERSION__ __STDC_HOSTED__\n", "199409L 1"},
                    builtins_case{CLK_OSTRELC11, "__STDC_VERSION__ __STDC_UTF_16__\n", "201112L 1"},
                    builtins_case{CLK_STDC99, "__STDC_VERSION__ __STDC_UTF_32__\n", "199901L __STDC_UTF_32__"},
                    builtins_case{CLK_CXX11, "__cplusplus __STDC_UTF_16__\n", "201103L __STDC_UTF_16__"},
                    builtins_case{CLK_CXX98, "__cplusplus\n", "199711L"},
                    builtins_case{CLK_OSTRELC99, "__OBJC__\n", "1", [](cpp_options &o) { o.objc = true; }}));

// The value depends on the file being read, so the name must remain a builtin instead of a macro
// with fixed text. The main file is no system header, and the answer here is 1 even with the
// option on.
TEST(reader, stdc_in_system_headers_stays_a_builtin) {
  session s(CLK_OSTRELC99);
  s.options().stdc_0_in_system_headers = true;
  ASSERT_TRUE(s.start_text("__STDC__\n", "main.c", true));
  const cpp_hashnode *node = cpp_lookup(s.reader, "__STDC__");
  EXPECT_TRUE(node->flags & HN_BUILTIN);
  EXPECT_EQ(node->value.builtin, BT_STDC);
  EXPECT_EQ(s.spellings(), "1");
}

TEST(reader, traditional_mode_has_no_pragma_operator_or_stdc_builtin) {
  session s(CLK_OSTRELC89);
  s.options().traditional = true;
  // No main file is started, so the two setup steps are called directly, with the options settled
  // before the builtins that depend on them.
  cpp_post_options(s.reader);
  cpp_init_special_builtins(s.reader);
  EXPECT_FALSE(cpp_lookup(s.reader, "_Pragma")->flags & HN_BUILTIN);
  EXPECT_FALSE(cpp_lookup(s.reader, "__STDC__")->flags & HN_BUILTIN);
  EXPECT_TRUE(cpp_lookup(s.reader, "__COUNTER__")->flags & HN_BUILTIN);
  EXPECT_TRUE(cpp_lookup(s.reader, "__LINE__")->flags & HN_WARN);
}

TEST(reader, named_operators_only_in_cxx) {
  session cxx(CLK_OSTRELCXX);
  cpp_post_options(cxx.reader);
  const cpp_hashnode *and_node = cpp_lookup(cxx.reader, "and");
  EXPECT_TRUE(and_node->flags & HN_OPERATOR);
  // For a named operator the node's directive_index holds the token type it stands for.
  EXPECT_EQ(and_node->directive_index, CPP_AND_AND);
  session c(CLK_OSTRELC99);
  c.options().warn_cxx_operator_names = true;
  ASSERT_TRUE(c.start_text("and\n"));
  EXPECT_FALSE(cpp_lookup(c.reader, "and")->flags & HN_OPERATOR);
  EXPECT_EQ(c.spellings(), "and");
  EXPECT_EQ(c.messages(), strings{"identifier \"and\" is a special operator name in C++"});
  // C++ with them switched off: plain names, with nothing to warn about.
  session off(CLK_OSTRELCXX);
  // Has to be set before the start, which settles the options and the operator names with them.
  off.options().operator_names = false;
  off.options().warn_cxx_operator_names = true;
  ASSERT_TRUE(off.start_text("and\n"));
  EXPECT_EQ(off.tokens().at(0).type, CPP_NAME);
  EXPECT_TRUE(off.messages().empty());
}

TEST(reader, preprocessed_input_names_its_file_and_directory) {
  session s;
  s.options().preprocessed = true;
  std::vector<std::string> dirs;
  s.reader->cb.dir_change = [&](cpp_reader *, std::string_view dir) { dirs.emplace_back(dir); };
  // The first marker supplies the original file name and the second, ending in "//", the build
  // directory. The callback gets the path without those two slashes, and it runs during the start,
  // before any token is requested.
  ASSERT_TRUE(s.start_text("# 1 \"orig.c\"\n# 1 \"/build/dir//\"\nint x;\n", "main.i"));
  EXPECT_EQ(s.main_name, "orig.c");
  EXPECT_EQ(dirs, strings{"/build/dir"});
  EXPECT_EQ(s.spellings(), "int x ;");
}

TEST(reader, preprocessed_input_of_other_shapes_is_put_back) {
  // Each text departs from the expected pair of markers at some point: no file name, a bare #, a
  // name without the final "//", no marker at all, or an unterminated quote. The tokens examined
  // so far must be handed back, so the ordinary text still comes out whole and no directory is
  // announced.
  for (const auto &[text, tokens] : {std::pair{"# 1 \"orig.c\"\n# 2\nx\n", "x"},
                                     {"# 1 \"orig.c\"\n#\nx\n", "x"},
                                     {"# 1 \"orig.c\"\n# 1 \"notdir\"\nx\n", "x"},
                                     {"int y;\n", "int y ;"},
                                     {"# 1 'bad\n# 1\nx\n", "x"}}) {
    SCOPED_TRACE(text);
    session s;
    s.options().preprocessed = true;
    bool changed = false;
    s.reader->cb.dir_change = [&](cpp_reader *, std::string_view) { changed = true; };
    ASSERT_TRUE(s.start_text(text, "main.i"));
    EXPECT_EQ(s.spellings(), tokens);
    EXPECT_FALSE(changed);
  }
}

TEST(reader, reading_past_the_end_gives_the_end) {
  session s;
  ASSERT_TRUE(s.start_text("x\n"));
  EXPECT_EQ(s.spellings(), "x");
  // spellings() has already consumed the end once; both the expanding and the direct reader must
  // keep answering CPP_EOF.
  EXPECT_EQ(cpp_get_token(s.reader)->type, CPP_EOF);
  EXPECT_EQ(_cpp_lex_direct(s.reader)->type, CPP_EOF);
}

} // namespace

namespace {

TEST(reader, pragma_operator_whose_operand_runs_onto_later_lines_keeps_its_tokens) {
  preproc_test::session s;
  // The length is explicit because the text contains a null character: 8 bytes for the first line,
  // 9 for the second and 2 for the null with its newline make 19. Without it the string would stop
  // after 17.
  ASSERT_TRUE(s.start_text(std::string("_Pragma\n_Pragma(\n\0\n", 19), "main.c", true));
  // Both are consumed with what they read.
  EXPECT_EQ(s.spellings(), "");
  // The null character is reported first, since looking for the operand reads the third line
  // before either operator gives up.
  EXPECT_EQ(s.messages(),
            (std::vector<std::string>{"null character(s) ignored", "_Pragma takes a parenthesized string literal",
                                      "_Pragma takes a parenthesized string literal"}));
}

} // namespace
