/*
 * Scans short texts in a given lexer state and compares the tokens, written out as one string with
 * the errors behind them. The state decides whether the same characters are a number, a name, a
 * keyword or several tokens, and the table pins these differences down.
 */
#include "ld/idle_linker.h"

namespace ld {
namespace {

using enum lexer_state;

/// Names in angle brackets, numbers in decimal behind a hash, all else as it is spelt.
std::string scan(lexer_state state, const std::string &text) {
  idle_linker link;
  link.scanner.lex_redirect(text, "t", 1);
  link.scanner.push_state(state);
  std::string tokens;
  // The tokens are gathered outside the lambda, so those scanned before a fatal error are kept: an
  // unclosed comment still leaves <a> in front of its message.
  const std::string errors = link.errors_of([&] {
    for (token each; (each = link.scanner.next()).kind != token_kind::END_OF_INPUT;) {
      if (each.kind == token_kind::INT)
        format_to(tokens, "#%lu ", each.value);
      else if (each.kind == token_kind::NEWLINE)
        tokens += "NL ";
      else if (const std::string_view spelling = token_text(each.kind); !spelling.empty())
        format_to(tokens, "%s ", spelling);
      else
        format_to(tokens, "%s<%s> ", each.kind == token_kind::LNAME ? "lib" : "", each.text);
    }
  });
  return tokens + errors;
}

TEST(ScriptLexer, TakesTheLongestTokenOfEachState) {
  // In an expression 10h is the number 16, but in a script 10H is a name. Likewise a-b is one name
  // in an expression and three tokens in defsym. The suffix K multiplies by 1024, so 0x10K is 16 *
  // 1024 = 16384.
  const std::tuple<lexer_state, const char *, const char *> cases[] = {
      {expression, "0x10 0x10K 010 08 $10 2M", "#16 #16384 #8 #0 #16 #2097152 "},
      {expression, "10h 101b 17o 99d add ADDR", "#16 #5 #15 #99 #0 ADDR "},
      {expression, "a-b a - b ~x ~ x -lfoo", "<a-b> <a> - <b> <~x> ~ <x> lib<foo> "},
      {expression, "1<<=2>=MAX(ENTRY)", "#1 <<= #2 >= MAX ( <ENTRY> ) "},
      {script, "* *.o 10 10H 0x 0K MAX ALIGN(", "* <*.o> #10 <10H> <0x> #0 <MAX> ALIGN ( "},
      {script, "sym=1 /*x*/ /DISCARD/ SECTIONSX", "<sym=1> </DISCARD/> <SECTIONSX> "},
      {both, "o org l len \"a b\" SORT", "ORIGIN ORIGIN LENGTH LENGTH <a b> SORT_BY_NAME "},
      {inputlist, "123.o\n-lm a,b =/c AS_NEEDED(", "<123.o> lib<m> <a,b> <=/c> AS_NEEDED ( "},
      {defsym, "a=b+0x10-c", "<a> = <b> + #16 - <c> "},
      {mri_script, "list all this\n* note\n# gone\nSECT a,$10\n", "LIST NL NL SECT <a> , #16 NL "},
      {version_file, "V1.0 { global: a::b; # c\n local: *; } V0;",
       "<V1.0> { global : <a::b> ; local : <*> ; } <V0> ; "},
  };
  for (const auto &[state, text, expected] : cases) EXPECT_EQ(scan(state, text), expected) << text;
}

TEST(ScriptLexer, ReportsWhatIsNoToken) {
  EXPECT_EQ(scan(expression, "/*\n*/\n1 ^"), "#1 ld:t:3: ignoring invalid character `^' in expression\n");
  EXPECT_EQ(scan(script, "\x01"), "ld:t:1: ignoring invalid character `\\001' in script\n");
  EXPECT_EQ(scan(inputlist, "\n\n@"), "ld:t:3: ignoring invalid character `@' in script\n");
  EXPECT_EQ(scan(both, "a /* b"), "<a> ld: EOF in comment\n[exit]");
}

} // namespace
} // namespace ld
