#include "session.h"

#include "preproc/pragmas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using preproc_test::session;

// One row of the table. The spellings are the tokens joined by single blanks, and an empty message
// list means the text must pass without a diagnostic.
struct pragma_case {
  const char *name;
  std::string_view text;
  std::string_view spellings;
  std::vector<std::string> messages = {};
};

class pragmas : public testing::TestWithParam<pragma_case> {};

TEST_P(pragmas, take_effect) {
  const pragma_case &c = GetParam();
  session s;
  // The last argument asks for the builtins, which the rows with _Pragma depend on, since that
  // operator is itself a builtin node in the identifier table.
  ASSERT_TRUE(s.start_text(c.text, "main.c", true));
  // This has to come before the check of the messages, because pulling the tokens is what executes
  // the directives and reports them.
  EXPECT_EQ(s.spellings(), c.spellings);
  EXPECT_EQ(s.messages(), c.messages);
}

// Poisoning reports each later use, the name in a #define included: P in the #define, then P and Q
// in the text make three messages, yet the tokens still come through. In push_and_pop X is 2 after
// the redefinition, the first pop brings back 1, and the second finds nothing saved and leaves 1,
// hence "2 1 1". Pushing an undefined name saves that state too, so U is plain again after the
// pop. A malformed _Pragma(1) swallows the parenthesis and the 1, and the text resumes at ")".
INSTANTIATE_TEST_SUITE_P(
    cases, pragmas,
    testing::Values(
        pragma_case{"unknown_is_ignored", "#pragma foo bar\nx\n", "x"},
        pragma_case{
            "poison",
            "#pragma PELK poison P Q\n#define P 1\nP Q\n",
            "P Q",
            {"attempt to use poisoned \"P\"", "attempt to use poisoned \"P\"", "attempt to use poisoned \"Q\""}},
        pragma_case{"poison_existing_macro",
                    "#define M 1\n#pragma PELK poison M 3\n",
                    "",
                    {"poisoning existing macro \"M\"", "invalid #pragma PELK poison directive"}},
        pragma_case{
            "pragma_operator_poisons", "_Pragma(\"PELK poison X\") X\n", "X", {"attempt to use poisoned \"X\""}},
        pragma_case{"wide_pragma_operator", "_Pragma(L\"PELK poison Y\") Y\n", "Y", {"attempt to use poisoned \"Y\""}},
        pragma_case{"bad_pragma_operator", "_Pragma(1) z\n", ") z", {"_Pragma takes a parenthesized string literal"}},
        pragma_case{"pragma_operator_in_directive",
                    "#if _Pragma(\"x\") 1\n#endif\n",
                    "",
                    {"missing binary operator before token \"(\""}},
        pragma_case{"push_and_pop",
                    "#define X 1\n#pragma push_macro(\"X\")\n#undef X\n#define X 2\nX\n"
                    "#pragma pop_macro(\"X\")\nX\n#pragma pop_macro(\"X\")\nX\n",
                    "2 1 1"},
        pragma_case{"push_undefined", "#pragma push_macro(\"U\")\n#define U 1\nU\n#pragma pop_macro(\"U\")\nU\n",
                    "1 U"},
        pragma_case{"push_function_like",
                    "#define F(a, ...) [a __VA_ARGS__]\n#pragma push_macro(\"F\")\n"
                    "#undef F\n#pragma pop_macro(\"F\")\nF(1, 2)\n",
                    "[ 1 2 ]"},
        pragma_case{"bad_push",
                    "#pragma push_macro(X)\n#pragma pop_macro\n",
                    "",
                    {"invalid #pragma push_macro directive", "extra tokens at end of #pragma directive",
                     "invalid #pragma pop_macro directive"}},
        pragma_case{"warning_and_error",
                    "#pragma PELK warning \"careful\"\n#pragma PELK error \"stop\"\n",
                    "",
                    {"careful", "stop"}},
        pragma_case{"bad_warning",
                    "#pragma PELK warning \"\"\n#pragma PELK error x\n",
                    "",
                    {"invalid \"#pragma PELK warning\" directive", "invalid \"#pragma PELK error\" directive"}},
        pragma_case{"once_in_main_file", "#pragma once\n", "", {"#pragma once in main file"}},
        pragma_case{"system_header_in_main_file",
                    "#pragma PELK system_header\n",
                    "",
                    {"#pragma system_header ignored outside include file"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(pragmas, make_headers_system_headers_and_once_only) {
  session s;
  s.write("sys.h", "#pragma PELK system_header\n__STDC__\n");
  s.write("once.h", "#pragma once\nonce\n");
  ASSERT_TRUE(s.start_text("#include \"sys.h\"\n#include \"once.h\"\n#include \"once.h\"\n"));
  // The option is set and the special builtins are installed by hand after the start, which did
  // not ask for builtins. Both must precede spellings(), since the headers are entered only while
  // tokens are read.
  s.options().stdc_0_in_system_headers = true;
  cpp_init_special_builtins(s.reader);
  EXPECT_EQ(s.spellings(), "0 once");
  EXPECT_NE(std::find(s.file_changes.begin(), s.file_changes.end(), "rename sys.h:2 system 1"), s.file_changes.end());
}

// With dates of 1000 for old.h, 2000 for main.c and 3000 for new.h, only new.h is newer than the
// file naming it. So old.h passes silently, and the extra words are given as a message of their
// own after the one on new.h.
TEST(pragmas, compare_file_dates_for_dependency) {
  session s;
  s.write("old.h", "");
  const std::string main = s.write("main.c", "#pragma PELK dependency \"old.h\"\n#pragma PELK dependency \"new.h\" "
                                             "extra words\n#pragma PELK dependency \"none.h\"\n#include \"none.h\"\n");
  s.write("new.h", "");
  // Sets access and modification time to the same whole second, so the comparison does not depend
  // on how fast or in which order the files were written.
  const auto set_time = [](const std::string &path, time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  set_time(s.directory / "old.h", 1000);
  set_time(main, 2000);
  set_time(s.directory / "new.h", 3000);
  ASSERT_TRUE(s.start(main));
  // The result is dropped; the call is there to run the directives.
  s.tokens();
  // A missing file is only warned about, and an include of it is still refused.
  const std::vector<std::string> expected = {"current file is older than new.h", "extra words",
                                             "cannot find source file none.h", "none.h: No such file or directory"};
  EXPECT_EQ(s.messages(), expected);
}

TEST(pragmas, go_to_their_handlers_or_the_client) {
  session s;
  std::vector<std::string> seen;
  // The final true lets the handler read macro-expanded tokens, which is why N arrives as 42.
  cpp_register_pragma(
      s.reader, "tool", "now",
      [&](cpp_reader *pfile) { seen.push_back(cpp_token_as_text(pfile, *cpp_get_token(pfile))); }, true);
  cpp_register_deferred_pragma(s.reader, {}, "later", 7, false, false);
  s.reader->cb.def_pragma = [&](cpp_reader *pfile, source_location) {
    seen.push_back("default " + std::string(cpp_token_as_text(pfile, *cpp_get_token(pfile))));
  };
  ASSERT_TRUE(s.start_text("#define N 42\n#pragma tool now N\n#pragma later N\n#pragma other\na\n"));
  std::vector<std::string> tokens;
  for (const cpp_token *token = cpp_get_token(s.reader); token->type != CPP_EOF; token = cpp_get_token(s.reader)) {
    if (token->type == CPP_PADDING) continue;
    tokens.push_back(token->type == CPP_PRAGMA       ? format("PRAGMA %u", token->val.pragma)
                     : token->type == CPP_PRAGMA_EOL ? "EOL"
                                                     : cpp_token_as_text(s.reader, *token));
  }
  const std::vector<std::string> expected_tokens = {"PRAGMA 7", "N", "EOL", "a"};
  EXPECT_EQ(tokens, expected_tokens);
  const std::vector<std::string> expected_seen = {"42", "default other"};
  EXPECT_EQ(seen, expected_seen);

  cpp_register_pragma(s.reader, "tool", "now", [](cpp_reader *) {}, false);
  cpp_register_pragma(s.reader, {}, "tool", [](cpp_reader *) {}, false);
  cpp_register_pragma(s.reader, {}, "x", nullptr, false);
  cpp_register_deferred_pragma(s.reader, {}, "y", 1, false, true);
  cpp_register_deferred_pragma(s.reader, "tool", "z", 1, false, true);
  const std::vector<std::string> expected_errors = {
      "#pragma tool now is already registered", "registering \"tool\" as both a pragma and a pragma namespace",
      "registering pragma with NULL handler", "registering pragma \"y\" with name expansion and no namespace",
      "registering pragmas in namespace \"tool\" with mismatched name expansion"};
  EXPECT_EQ(s.messages(), expected_errors);
}

TEST(pragmas, rebind_their_names_to_a_new_identifier_table) {
  session s;
  const std::vector<std::string> names = _cpp_save_pragma_names(s.reader);
  const std::vector<std::string> expected = {"error", "warning",   "dependency", "system_header", "poison",
                                             "PELK",  "pop_macro", "push_macro", "once"};
  EXPECT_EQ(names, expected);
  // Restoring consumes the names in the order in which saving produced them, so the list must be
  // passed back unchanged.
  _cpp_restore_pragma_names(s.reader, names);
  // The head of the registered list is PELK although the saved list begins with "error", because
  // "error" belongs to the entries nested under PELK.
  EXPECT_EQ(s.reader->pragmas->pragma, cpp_lookup(s.reader, "PELK"));
}

} // namespace
