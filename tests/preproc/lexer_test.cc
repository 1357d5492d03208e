/*
 * Checks how raw text becomes tokens: line splices, trigraphs, comments, digraphs, literals and
 * identifiers under different language standards. A table of short texts is rendered to one line
 * per case and compared along with the messages, while separate tests look at flags, positions,
 * lookahead, saved comments, reading at the edge of memory and normalisation. The language chosen
 * when the session is built sets the defaults, and options changed before the text is started
 * refine them.
 */
#include "session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using preproc_test::session;

struct lexing_case {
  const char *name;
  c_lang lang;
  // A view, so that a text may hold null characters; such a case has to give the length itself, as
  // `null_characters` does with 9, because a conversion from a plain literal stops at the first
  // null.
  std::string_view text;
  /// The tokens, each as "TYPE spelling", separated by " | ".
  std::string_view tokens;
  std::vector<std::string> messages = {};
  std::function<void(cpp_options &)> configure = {};
};

// Writes operators as their spelling alone and other tokens with the type name in front. That
// makes a named operator visible: `and` appears bare where it is an operator and as `NAME and`
// where it is an identifier.
std::string render(const std::vector<preproc_test::seen_token> &tokens) {
  std::string out;
  for (const auto &token : tokens) {
    if (!out.empty()) out += " | ";
    out += std::string(token_spellings[token.type].category == SPELL_OPERATOR ? "" : token_spellings[token.type].name);
    if (token_spellings[token.type].category != SPELL_OPERATOR) out += ' ';
    out += token.spelling;
  }
  return out;
}

class lexing : public testing::TestWithParam<lexing_case> {};

TEST_P(lexing, gives_tokens_and_messages) {
  const lexing_case &c = GetParam();
  session s(c.lang);
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text(c.text));
  // Lexes the text to its end; the messages compared next arise on the way.
  EXPECT_EQ(render(s.tokens()), c.tokens);
  EXPECT_EQ(s.messages(), c.messages);
}

const auto keep_comments = [](cpp_options &o) { o.discard_comments = false; };
const auto pedantic = [](cpp_options &o) { o.cpp_pedantic = true; };

// The backslash in `?\?(` keeps the compiler of this file from seeing a trigraph; the lexer under
// test receives two plain question marks. In C++11 `<::` splits into `<` and `::`, unless a colon
// or `>` follows, so `a<:::b` and `c<::>` still begin with the digraph. A raw string delimiter may
// have 16 characters; with 17 the `R` becomes a stray token and an ordinary string follows. Two
// cases differ just by language where a feature depends on the standard, as `u"a"` and `// b` do
// in C89.
INSTANTIATE_TEST_SUITE_P(
    cases, lexing,
    testing::Values(
        lexing_case{"splice", CLK_OSTRELC99, "ab\\\ncd e\n", "NAME abcd | NAME e"},
        lexing_case{"splice_after_blanks",
                    CLK_OSTRELC99,
                    "a\\  \nb\n",
                    "NAME ab",
                    {"backslash and newline separated by space"}},
        lexing_case{"splice_in_comment_is_quiet", CLK_OSTRELC99, "/* a\\  \nb */ c\n", "NAME c"},
        lexing_case{"crlf_splice", CLK_OSTRELC99, "a\\\r\nb\r\nc\r\n", "NAME ab | NAME c"},
        lexing_case{"splice_at_end_of_file", CLK_OSTRELC99, "a\\\n", "NAME a", {"backslash-newline at end of file"}},
        lexing_case{"trigraphs_converted", CLK_STDC89, "a ?\?( ?\?) ?\?< ?\?> ?\?! ?\?' ?\?- b\n",
                    "NAME a | [ | ] | { | } | | | ^ | ~ | NAME b"},
        lexing_case{"trigraphs_ignored",
                    CLK_OSTRELC89,
                    "x ?\?( y\n",
                    "NAME x | ? | ? | ( | NAME y",
                    {"trigraph ?\?( ignored, use -trigraphs to enable"}},
        lexing_case{"trigraph_splice_in_comment",
                    CLK_OSTRELC89,
                    "/* ?\?( */ // ?\?/\nx\n",
                    "NAME x",
                    {"trigraph ?\?/ ignored, use -trigraphs to enable"}},
        lexing_case{"converted_trigraph_splice", CLK_STDC89, "a?\?/\nb\n", "NAME ab"},
        lexing_case{"comments_are_white_space", CLK_OSTRELC99, "a/**/b // c\nd\n", "NAME a | NAME b | NAME d"},
        lexing_case{"slash_right_after_opener", CLK_OSTRELC99, "/*/ x */ y\n", "NAME y"},
        lexing_case{"comments_kept",
                    CLK_OSTRELC99,
                    "a /* b */ // c\n",
                    "NAME a | COMMENT /* b */ | COMMENT // c",
                    {},
                    keep_comments},
        lexing_case{"no_line_comments_in_c90", CLK_STDC89, "a // b\n", "NAME a | / | / | NAME b"},
        lexing_case{
            "line_comment_pedantic_c90",
            CLK_OSTRELC89,
            "a // b\nc // d\n",
            "NAME a | NAME c",
            {"C++ style comments are not allowed in ISO C90", "(this will be reported only once per input file)"},
            pedantic},
        lexing_case{"unterminated_comment", CLK_OSTRELC99, "a /* b\n", "NAME a", {"unterminated comment"}},
        lexing_case{"nested_comment_warning",
                    CLK_OSTRELC99,
                    "/* a /* b */ c\n",
                    "NAME c",
                    {"\"/*\" within comment"},
                    [](cpp_options &o) { o.warn_comments = true; }},
        lexing_case{"multi_line_comment_warning",
                    CLK_OSTRELC99,
                    "// a\\\nb\nc\n",
                    "NAME c",
                    {"multi-line comment"},
                    [](cpp_options &o) { o.warn_comments = true; }},
        lexing_case{"digraphs", CLK_OSTRELC99, "<: :> <% %> %: %:%: %:%\n", "<: | :> | <% | %> | %: | %:%: | %: | %"},
        lexing_case{"no_digraphs_in_c89", CLK_STDC89, "<: %>\n", "< | : | % | >"},
        lexing_case{"less_colon_colon_cxx11", CLK_CXX11, "a<::b\n", "NAME a | < | :: | NAME b"},
        lexing_case{"less_colon_colon_cxx98", CLK_OSTRELCXX, "a<::b\n", "NAME a | <: | : | NAME b"},
        lexing_case{"less_colon_colon_colon_cxx11", CLK_CXX11, "a<:::b c<::>\n",
                    "NAME a | <: | :: | NAME b | NAME c | <: | :>"},
        lexing_case{"operators", CLK_OSTRELCXX, "->* .* :: ... <<= >>= != ## ->\n",
                    "->* | .* | :: | ... | <<= | >>= | != | ## | ->"},
        lexing_case{"numbers", CLK_OSTRELC99, ".5e+3 0x1p-3 1.2.3e-x 12ab\n",
                    "NUMBER .5e+3 | NUMBER 0x1p-3 | NUMBER 1.2.3e-x | NUMBER 12ab"},
        lexing_case{"hex_exponent_needs_extended_numbers", CLK_STDC89, "0x1p-3\n", "NUMBER 0x1p | - | NUMBER 3"},
        lexing_case{"u8_character_is_not_a_prefix", CLK_OSTRELC11, "u8'a' u8\"b\" u'c' U\"d\" L'e'\n",
                    "NAME u8 | CHAR 'a' | UTF8STRING u8\"b\" | CHAR16 u'c' | STRING32 U\"d\" | WCHAR L'e'"},
        lexing_case{"prefixes_need_uliterals", CLK_STDC89, "u\"a\" L\"b\"\n", "NAME u | STRING \"a\" | WSTRING L\"b\""},
        lexing_case{"open_string",
                    CLK_OSTRELC99,
                    "x 'abc\ny\n",
                    "NAME x | OTHER 'abc | NAME y",
                    {"missing terminating ' character"}},
        lexing_case{"open_string_in_assembler", CLK_ASM, "x 'abc\n", "NAME x | OTHER 'abc"},
        lexing_case{"escaped_quote", CLK_OSTRELC99, "\"a\\\"b\" '\\''\n", "STRING \"a\\\"b\" | CHAR '\\''"},
        lexing_case{"raw_string", CLK_CXX11, "R\"x(a)\"\nb)x\" c\n", "STRING R\"x(a)\"\nb)x\" | NAME c"},
        lexing_case{"raw_string_keeps_splices_and_trigraphs", CLK_CXX11, "R\"(a\\\nb?\?=)\"\n",
                    "STRING R\"(a\\\nb?\?=)\""},
        lexing_case{"raw_string_16_delimiter", CLK_CXX11, "u8R\"0123456789abcdef(x)0123456789abcdef\"\n",
                    "UTF8STRING u8R\"0123456789abcdef(x)0123456789abcdef\""},
        lexing_case{"raw_string_17_delimiter",
                    CLK_CXX11,
                    "R\"0123456789abcdefg(x)0123456789abcdefg\"\n",
                    "OTHER R | STRING \"0123456789abcdefg(x)0123456789abcdefg\"",
                    {"raw string delimiter longer than 16 characters"}},
        lexing_case{"raw_string_bad_delimiter",
                    CLK_CXX11,
                    "R\"a b(x)a b\"\n",
                    "OTHER R | STRING \"a b(x)a b\"",
                    {"invalid character ' ' in raw string delimiter"}},
        lexing_case{"unterminated_raw_string", CLK_CXX11, "R\"(abc\n", "", {"unterminated raw string"}},
        lexing_case{"no_raw_strings_in_c89", CLK_STDC89, "R\"(a)\"\n", "NAME R | STRING \"(a)\""},
        lexing_case{"user_literal_suffix",
                    CLK_CXX11,
                    "\"a\"_x 'b'_y \"c\"s \"d\"x\n",
                    "STRING_USERDEF \"a\"_x | CHAR_USERDEF 'b'_y | STRING_USERDEF \"c\"s | STRING \"d\" | NAME x",
                    {"invalid suffix on literal; C++11 requires a space between literal and identifier"}},
        lexing_case{"named_operators", CLK_OSTRELCXX, "a and b xor_eq c\n", "NAME a | and | NAME b | xor_eq | NAME c"},
        lexing_case{"named_operators_are_names_in_c", CLK_OSTRELC99, "a and b\n", "NAME a | NAME and | NAME b"},
        lexing_case{"dollar_in_identifier_warned_once",
                    CLK_OSTRELC99,
                    "a$b $c $\n",
                    "NAME a$b | NAME $c | NAME $",
                    {"'$' in identifier or number"}},
        lexing_case{"no_dollars",
                    CLK_OSTRELC99,
                    "a$b\n",
                    "NAME a | OTHER $ | NAME b",
                    {},
                    [](cpp_options &o) { o.dollars_in_ident = false; }},
        lexing_case{"stray_characters", CLK_OSTRELC99, "` \x7f \xc3\xa9 \\x\n",
                    "OTHER ` | OTHER \x7f | OTHER \xc3 | OTHER \xa9 | OTHER \\ | NAME x"},
        lexing_case{"null_characters",
                    CLK_OSTRELC99,
                    std::string_view("a\0b \"c\0\"\n", 9),
                    std::string_view("NAME a | NAME b | STRING \"c\0\"", 29),
                    {"null character(s) ignored", "null character(s) preserved in literal"}},
        lexing_case{"ucn_identifier",
                    CLK_STDC99,
                    "a\\u00c1b \\u00e9\n",
                    "NAME a\\U000000c1b | NAME \\U000000e9",
                    {},
                    [](cpp_options &o) { o.extended_identifiers = true; }},
        lexing_case{"ucn_not_at_start",
                    CLK_STDC99,
                    "\\u0660x\n",
                    "NAME \\U00000660x",
                    {"universal character \\u0660 is not valid at the start of an identifier"},
                    [](cpp_options &o) { o.extended_identifiers = true; }},
        lexing_case{"form_feed_in_directive",
                    CLK_OSTRELC99,
                    "#define A\f1\nA\n",
                    "NUMBER 1",
                    {"form feed in preprocessing directive"},
                    pedantic},
        lexing_case{"empty_file", CLK_OSTRELC99, "", ""},
        lexing_case{"byte_order_mark", CLK_OSTRELC99, "\xef\xbb\xbfx\n", "NAME x"},
        lexing_case{"no_final_newline", CLK_OSTRELC99, "a b", "NAME a | NAME b"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(lexer, flags_and_locations) {
  session s(CLK_OSTRELC99);
  ASSERT_TRUE(s.start_text("a  b\n  c /**/d\\\ne\n<:f\n"));
  const auto tokens = s.tokens();
  // Must hold before the loop, which indexes `wanted` by the token's number.
  ASSERT_EQ(tokens.size(), 6U);
  struct expected {
    std::string spelling;
    unsigned flags;
    int line, column;
  };
  const expected wanted[] = {
      {"a", TF_BOL, 1, 1},         {"b", TF_PREV_WHITE, 1, 4},        {"c", TF_BOL | TF_PREV_WHITE, 2, 3},
      {"de", TF_PREV_WHITE, 2, 9}, {"<:", TF_BOL | TF_DIGRAPH, 4, 1}, {"f", 0, 4, 3}};
  for (size_t i = 0; i < tokens.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tokens[i].spelling, wanted[i].spelling);
    // Masks out the other flags, so the test does not depend on what else the lexer records.
    EXPECT_EQ(tokens[i].flags & (TF_BOL | TF_PREV_WHITE | TF_DIGRAPH), wanted[i].flags);
    EXPECT_EQ(tokens[i].line, wanted[i].line);
    EXPECT_EQ(tokens[i].column, wanted[i].column);
  }
}

// The four characters form one token of the same type as `##`, and the flag is what tells the two
// spellings apart.
TEST(lexer, paste_digraph_is_flagged) {
  session s(CLK_OSTRELC99);
  ASSERT_TRUE(s.start_text("%:%:\n"));
  const auto tokens = s.tokens();
  ASSERT_EQ(tokens.size(), 1U);
  EXPECT_EQ(tokens[0].type, CPP_PASTE);
  EXPECT_TRUE(tokens[0].flags & TF_DIGRAPH);
}

TEST(lexer, peeking_past_the_end_gives_the_end_and_keeps_the_token) {
  session s(CLK_OSTRELC99);
  ASSERT_TRUE(s.start_text("x\n"));
  // Looks beyond the last token first, which forces the lexer to read `x` and then the end. `x`
  // must remain queued, both for the second peek and for the normal reading afterwards.
  EXPECT_EQ(cpp_peek_token(s.reader, 1)->type, CPP_EOF);
  EXPECT_EQ(cpp_peek_token(s.reader, 0)->type, CPP_NAME);
  EXPECT_EQ(s.spellings(), "x");
}

TEST(lexer, saved_comments_are_listed_and_become_block_comments_in_directives) {
  session s(CLK_OSTRELC99);
  s.options().discard_comments = false;
  s.options().discard_comments_in_macro_exp = false;
  ASSERT_TRUE(s.start_text("#define A 1 // a/*b\nA /* c */\n"));
  EXPECT_EQ(s.spellings(), "1 /* a|*b*/ /* c */");
  ASSERT_EQ(cpp_get_comments(s.reader).size(), 2U);
  // The list is in order of reading, so the comment from the directive takes index 0 and this one
  // index 1.
  EXPECT_EQ(cpp_get_comments(s.reader)[1].comment, "/* c */");
}

TEST(lexer, read_lines_whose_text_ends_where_a_page_does) {
  // Text that a client pushes may end where readable memory does: the line scanner reads nothing past the page.
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Two pages are mapped and the second loses its access rights below, so that reading a single
  // byte past the first one faults instead of passing unnoticed.
  void *area = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  ASSERT_EQ(mprotect(static_cast<char *>(area) + page, page, PROT_NONE), 0);
  // Lines of every length from 40 down, so that they begin at every distance from the end; the last newline is the
  // buffer's sentinel and the page's last byte.
  std::string text;
  // The lengths add up to 820 characters and the newlines to 40, so the 860 bytes fit into a page.
  // The letter changes with the length: 40 gives `o`, and 1 gives `b`, which the last check relies
  // on.
  for (size_t length = 40; length >= 1; --length)
    text += std::string(length, static_cast<char>('a' + length % 26)) + "\n";
  // Counts back from the end of the first page, so that the text's last byte is also the page's
  // last byte.
  auto *start = static_cast<unsigned char *>(area) + page - text.size();
  std::memcpy(start, text.data(), text.size());
  session s;
  // An empty main text sets up the reader; the lines to be lexed come from the buffer pushed on
  // top of it.
  ASSERT_TRUE(s.start_text(""));
  // The size leaves out the final newline, which the lexer still finds just behind the text as its
  // sentinel.
  cpp_push_buffer(s.reader, start, text.size() - 1, false);
  const auto tokens = s.tokens();
  ASSERT_EQ(tokens.size(), 40U);
  EXPECT_EQ(tokens[0].spelling, std::string(40, static_cast<char>('a' + 40 % 26)));
  EXPECT_EQ(tokens.back().spelling, "b");
  // Comes after the checks, since the buffer has to stay mapped while its tokens are read.
  munmap(area, 2 * page);
}

TEST(lexer, normalisation_warnings) {
  session s(CLK_STDC99);
  s.options().extended_identifiers = true;
  // U+00C5 is in NFC; U+212B (the angstrom sign) is not, and U+00AA is in NFC but not in NFKC.
  ASSERT_TRUE(s.start_text("\\u00c5 \\u212b \\u00aa\n"));
  (void)s.tokens();
  // U+00AA causes no message at the default level, which asks for NFC and no more. The message
  // spells the character with eight digits, however it was written in the source.
  EXPECT_EQ(s.messages(), (std::vector<std::string>{"`\\U0000212b' is not in NFC"}));
  session kc(CLK_STDC99);
  kc.options().extended_identifiers = true;
  // Asks for the stricter form, under which the character that passed in the first session is
  // reported.
  kc.options().warn_normalize = normalized_KC;
  ASSERT_TRUE(kc.start_text("\\u00aa\n"));
  (void)kc.tokens();
  EXPECT_EQ(kc.messages(), (std::vector<std::string>{"`\\U000000aa' is not in NFKC"}));
}

} // namespace
