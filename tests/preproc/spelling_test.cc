/*
 * Checks how tokens turn back into text and how the buffers and lookahead tokens behind the lexer
 * are managed. The spelling tests mostly build tokens by hand with two small helpers and pass them
 * straight to the spelling, comparison and spacing functions; the line-output tests take theirs
 * from a started main file. The buffer tests request, release and extend raw storage through a
 * reader and check sizes and reuse.
 */
#include "session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using preproc_test::session;

// Leaves val unset; a token type that carries a value needs it filled in by the caller.
cpp_token op(cpp_ttype type, unsigned flags = 0) {
  cpp_token token;
  token.type = type;
  token.flags = static_cast<uint16_t>(flags);
  return token;
}

// The token points at the characters of the text without copying them, so they must outlive it.
// The calls here pass string literals, which do.
cpp_token literal(cpp_ttype type, std::string_view text) {
  cpp_token token = op(type);
  token.val.str = {static_cast<uint32_t>(text.size()), reinterpret_cast<const unsigned char *>(text.data())};
  return token;
}

TEST(spelling, table) {
  EXPECT_EQ(token_spellings[CPP_OR].name, "|");
  EXPECT_EQ(token_spellings[CPP_OR_OR].name, "||");
  EXPECT_EQ(token_spellings[CPP_NAME].name, "NAME");
  EXPECT_EQ(token_spellings[CPP_EOF].name, "EOF");
  EXPECT_EQ(token_spellings[CPP_PADDING].category, SPELL_NONE);
  // The flags choose between spellings of one token type: the digraph flag turns ## into %:%: and
  // the named-operator flag turns ^= into xor_eq.
  EXPECT_EQ(cpp_type2name(CPP_PASTE, TF_DIGRAPH), "%:%:");
  EXPECT_EQ(cpp_type2name(CPP_XOR_EQ, TF_NAMED_OP), "xor_eq");
  EXPECT_EQ(cpp_named_operator2name(CPP_XOR_EQ), std::string_view("xor_eq"));
  EXPECT_EQ(cpp_named_operator2name(CPP_PLUS), nullptr);
  // The index tells which member of val is in use for a token, so code that walks tokens knows
  // what to follow.
  EXPECT_EQ(cpp_token_val_index(op(CPP_PASTE)), CPP_TOKEN_FLD_TOKEN_NO);
  EXPECT_EQ(cpp_token_val_index(op(CPP_PADDING)), CPP_TOKEN_FLD_SOURCE);
  EXPECT_EQ(cpp_token_val_index(op(CPP_NAME)), CPP_TOKEN_FLD_NODE);
  EXPECT_EQ(cpp_token_val_index(op(CPP_PLUS)), CPP_TOKEN_FLD_NONE);
}

TEST(spelling, where_printed_tokens_need_a_blank) {
  session s;
  cpp_post_options(s.reader);
  cpp_token a = op(CPP_NAME), b = op(CPP_NAME);
  // Names are nodes of the reader's identifier table, so they are looked up in the same reader
  // that later compares them.
  a.val.node.node = cpp_lookup(s.reader, "a");
  b.val.node.node = cpp_lookup(s.reader, "b");
  // A blank is needed where the printed text would be read back differently. Two + would become
  // ++, and < before the digraph <: would give <<:, which reads as << and a colon; the same
  // bracket written [ causes no such trouble. After == a further = is harmless, because === still
  // splits into == and =.
  const struct {
    cpp_token left, right;
    bool blank;
  } cases[] = {
      {a, b, true},
      {op(CPP_PLUS), op(CPP_PLUS), true},
      {op(CPP_PLUS), op(CPP_MINUS), false},
      {op(CPP_MINUS), op(CPP_GREATER), true},
      {op(CPP_DOT), literal(CPP_NUMBER, "1"), true},
      {op(CPP_LESS), op(CPP_OPEN_SQUARE, TF_DIGRAPH), true},
      {op(CPP_LESS), op(CPP_OPEN_SQUARE), false},
      {op(CPP_HASH), op(CPP_HASH, TF_DIGRAPH), true},
      {op(CPP_PLUS), op(CPP_EQ), true},
      {op(CPP_EQ_EQ), op(CPP_EQ), false},
      {a, literal(CPP_NUMBER, "1x"), true},
      {a, literal(CPP_NUMBER, "1.0"), false},
      {literal(CPP_NUMBER, "1"), op(CPP_PLUS), true},
      {literal(CPP_OTHER, "\\"), a, true},
      {op(CPP_AND, TF_NAMED_OP), a, true},
      {op(CPP_COMMA), a, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cpp_avoid_paste(s.reader, cases[i].left, cases[i].right), cases[i].blank) << i;
}

TEST(spelling, identifiers_with_utf8) {
  session s;
  cpp_token name = op(CPP_NAME);
  name.val.node.node = cpp_lookup(s.reader, "x\xc3\xa9");
  unsigned char buffer[64];
  // The last argument selects the form: false writes the character U+00E9 as a ten-character
  // escape, true copies its UTF-8 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer),
                        static_cast<size_t>(cpp_spell_token(s.reader, name, buffer, false) - buffer)),
            "x\\U000000e9");
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer),
                        static_cast<size_t>(cpp_spell_token(s.reader, name, buffer, true) - buffer)),
            "x\xc3\xa9");
  // The length is an upper bound for sizing buffers, not the exact size. The name has 3 bytes, and
  // ten characters for each give 30, while the longer spelling above takes 11.
  EXPECT_EQ(cpp_token_len(name), 30U);
}

TEST(spelling, unspellable_tokens) {
  session s;
  unsigned char buffer[8];
  // Nothing is written, so the returned end equals the start; the problem is reported as an
  // internal error.
  EXPECT_EQ(cpp_spell_token(s.reader, op(CPP_PADDING), buffer, false), buffer);
  EXPECT_EQ(s.messages(), std::vector<std::string>{"unspellable token PADDING"});
  EXPECT_EQ(s.diagnostics[0].level, CPP_DL_ICE);
}

TEST(spelling, equivalent_tokens) {
  cpp_token paste1 = op(CPP_PASTE), paste2 = op(CPP_PASTE);
  paste1.val.token_no = 1;
  paste2.val.token_no = 2;
  EXPECT_FALSE(_cpp_equiv_tokens(paste1, paste2));
  EXPECT_TRUE(_cpp_equiv_tokens(paste1, paste1));
  cpp_token pad1 = op(CPP_PADDING), pad2 = op(CPP_PADDING);
  // Padding tokens with different sources still count as equal, whereas paste tokens are told
  // apart by their token_no.
  pad2.val.source = &paste1;
  EXPECT_TRUE(_cpp_equiv_tokens(pad1, pad2));
  EXPECT_TRUE(_cpp_equiv_tokens(literal(CPP_STRING, "\"a\""), literal(CPP_STRING, "\"a\"")));
  EXPECT_FALSE(_cpp_equiv_tokens(literal(CPP_STRING, "\"a\""), literal(CPP_STRING, "\"b\"")));
  EXPECT_FALSE(_cpp_equiv_tokens(op(CPP_PLUS), op(CPP_PLUS, TF_PREV_WHITE)));
}

TEST(spelling, rest_of_the_line_as_text) {
  session s;
  ASSERT_TRUE(s.start_text("  a  +b \"c\"\n"));
  // Blanks before a token shrink to one and none is invented, so "+b" stays together.
  EXPECT_EQ(cpp_output_line_to_string(s.reader, "warning"), "#warning a +b \"c\"");
}

TEST(scratch_storage, buffers_are_reused_only_when_not_much_bigger) {
  session s;
  // Sizes are rounded up to a multiple of 8: 9000 stays, 9001 becomes 9008. Small requests get at
  // least 8000 bytes.
  _cpp_buff *big = _cpp_get_buff(s.reader, 9000);
  EXPECT_EQ(big->limit - big->base, 9000);
  _cpp_buff *odd = _cpp_get_buff(s.reader, 9001);
  EXPECT_EQ(odd->limit - odd->base, 9008);
  _cpp_buff *huge = _cpp_get_buff(s.reader, 20000);
  _cpp_release_buff(s.reader, huge);
  _cpp_buff *small = _cpp_get_buff(s.reader, 100);
  // A released buffer of 20000 bytes is too large to spend on a request for 100, but it does serve
  // the later one for 14000, with cur set back to base.
  EXPECT_NE(small, huge);
  EXPECT_EQ(small->limit - small->base, 8000);
  _cpp_buff *again = _cpp_get_buff(s.reader, 14000);
  EXPECT_EQ(again, huge);
  EXPECT_EQ(again->cur, again->base);
  for (_cpp_buff *b : {big, odd, small, again}) _cpp_release_buff(s.reader, b);
}

TEST(scratch_storage, extending_moves_the_unused_bytes) {
  session s;
  _cpp_buff *buff = _cpp_get_buff(s.reader, 8000);
  // The unused part of a buffer runs from cur to limit, so 3 bytes are left to carry over.
  buff->cur = buff->limit - 3;
  std::memcpy(buff->cur, "xyz", 3);
  _cpp_buff *old = buff;
  _cpp_extend_buff(s.reader, &buff, 10000);
  EXPECT_EQ(buff->next, old);
  // The figure is the 10000 bytes requested plus twice the 3 carried over.
  EXPECT_GE(buff->limit - buff->base, 10006);
  EXPECT_EQ(std::memcmp(buff->base, "xyz", 3), 0);
  _cpp_buff *first = nullptr, *last = nullptr;
  const std::string text(12000, 'q');
  // Both pointers start as null and the append creates the chain. How the 12000 bytes are split
  // over buffers is left open, so the loop adds up the filled part of each one.
  bufring_append(s.reader, reinterpret_cast<const unsigned char *>(text.data()), 5000, &first, &last);
  bufring_append(s.reader, reinterpret_cast<const unsigned char *>(text.data()), 7000, &first, &last);
  size_t total = 0;
  for (_cpp_buff *b = first; b; b = b->next) total += static_cast<size_t>(b->cur - b->base);
  EXPECT_EQ(total, 12000U);
  _cpp_release_buff(s.reader, first);
  _cpp_release_buff(s.reader, buff);
}

TEST(scratch_storage, temporary_token_keeps_the_lookaheads) {
  session s;
  ASSERT_TRUE(s.start_text("a b c\n"));
  ASSERT_EQ(cpp_peek_token(s.reader, 0)->type, CPP_NAME);
  ASSERT_EQ(cpp_peek_token(s.reader, 2)->type, CPP_NAME);
  // Two peeks have already placed tokens ahead of the reader. The temporary one must get a slot of
  // its own, or the semicolon would overwrite one of a, b and c.
  cpp_token *temporary = _cpp_temp_token(s.reader);
  temporary->type = CPP_SEMICOLON;
  EXPECT_EQ(s.spellings(), "a b c");
}

} // namespace

namespace {

TEST(spelling, lines_printed_to_a_stream) {
  preproc_test::session s;
  s.options().extended_identifiers = true;
  ASSERT_TRUE(s.start_text("  a +  \"b\" <: x\\u00e9\n"));
  char *text = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&text, &size);
  ASSERT_NE(stream, nullptr);
  cpp_output_line(s.reader, stream);
  // The stream must be closed before text and size are read, because open_memstream guarantees
  // them only after a flush or close. The memory then belongs to the caller, hence the free below.
  std::fclose(stream);
  EXPECT_EQ(std::string(text, size), "a + \"b\" <: x\\U000000e9\n");
  std::free(text);
}

} // namespace
