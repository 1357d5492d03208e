// Turning tokens back into text, and deciding where printed tokens need a blank between them.
#include "preproc/diagnostics.h"
#include "preproc/lexer.h"
#include "preproc/macro_expansion.h"

#include <cstdlib>
#include <cstring>

namespace {

// Converts tokens to text for messages, output streams and strings, and judges whether two tokens
// printed side by side would be read back differently. Nearly everything starts from the row of
// `token_spellings` for the token's type: its category tells whether the text comes from the
// table, an identifier node or the literal's own bytes. The spelling functions write into a buffer
// that the caller has sized with `cpp_token_len`, and return the end of what they wrote without
// adding a terminator. The line printers pull tokens from `cpp_get_token` until `CPP_EOF`, so they
// use up the rest of the line.
constexpr token_spelling oper(std::string_view s) { return {SPELL_OPERATOR, s}; }
constexpr token_spelling ident(std::string_view s) { return {SPELL_IDENT, s}; }
constexpr token_spelling literal(std::string_view s) { return {SPELL_LITERAL, s}; }
constexpr token_spelling none(std::string_view s) { return {SPELL_NONE, s}; }

} // namespace

// Rows are found by position, so they must stay in the order of `cpp_ttype`. A type added to the
// enum without its row here still compiles: the later rows shift, and the last one becomes an
// operator with an empty name.
const std::array<token_spelling, N_TTYPES> token_spellings = {oper("="),
                                                              oper("!"),
                                                              oper(">"),
                                                              oper("<"),
                                                              oper("+"),
                                                              oper("-"),
                                                              oper("*"),
                                                              oper("/"),
                                                              oper("%"),
                                                              oper("&"),
                                                              oper("|"),
                                                              oper("^"),
                                                              oper(">>"),
                                                              oper("<<"),
                                                              oper("~"),
                                                              oper("&&"),
                                                              oper("||"),
                                                              oper("?"),
                                                              oper(":"),
                                                              oper(","),
                                                              oper("("),
                                                              oper(")"),
                                                              none("EOF"),
                                                              oper("=="),
                                                              oper("!="),
                                                              oper(">="),
                                                              oper("<="),
                                                              oper("+="),
                                                              oper("-="),
                                                              oper("*="),
                                                              oper("/="),
                                                              oper("%="),
                                                              oper("&="),
                                                              oper("|="),
                                                              oper("^="),
                                                              oper(">>="),
                                                              oper("<<="),
                                                              oper("#"),
                                                              oper("##"),
                                                              oper("["),
                                                              oper("]"),
                                                              oper("{"),
                                                              oper("}"),
                                                              oper(";"),
                                                              oper("..."),
                                                              oper("++"),
                                                              oper("--"),
                                                              oper("->"),
                                                              oper("."),
                                                              oper("::"),
                                                              oper("->*"),
                                                              oper(".*"),
                                                              oper("@"),
                                                              ident("NAME"),
                                                              ident("AT_NAME"),
                                                              literal("NUMBER"),
                                                              literal("CHAR"),
                                                              literal("WCHAR"),
                                                              literal("CHAR16"),
                                                              literal("CHAR32"),
                                                              literal("OTHER"),
                                                              literal("STRING"),
                                                              literal("WSTRING"),
                                                              literal("STRING16"),
                                                              literal("STRING32"),
                                                              literal("UTF8STRING"),
                                                              literal("OBJC_STRING"),
                                                              literal("HEADER_NAME"),
                                                              literal("CHAR_USERDEF"),
                                                              literal("WCHAR_USERDEF"),
                                                              literal("CHAR16_USERDEF"),
                                                              literal("CHAR32_USERDEF"),
                                                              literal("STRING_USERDEF"),
                                                              literal("WSTRING_USERDEF"),
                                                              literal("STRING16_USERDEF"),
                                                              literal("STRING32_USERDEF"),
                                                              literal("UTF8STRING_USERDEF"),
                                                              literal("COMMENT"),
                                                              none("MACRO_ARG"),
                                                              none("PRAGMA"),
                                                              none("PRAGMA_EOL"),
                                                              none("PADDING")};

namespace {

spell_type category_of(const cpp_token &token) { return token_spellings[token.type].category; }

/// An identifier's bytes, with characters from 0x80 up written as UCNs unless `forstring`.
unsigned char *spell_ident(const cpp_hashnode *node, unsigned char *buffer, bool forstring) {
  const unsigned char *name = node->ident.str;
  const size_t len = node->ident.len;
  if (forstring) {
    std::memcpy(buffer, name, len);
    return buffer + len;
  }
  // The two positions advance at different rates: a two-byte character moves `i` by 2 and `buffer`
  // by 10, the length of a backslash, "U" and eight hex digits.
  for (size_t i = 0; i < len;) {
    if (name[i] & 0x80) {
      // `utf8_to_ucn` gets the pointer by value, which is why `buffer` is moved separately on the
      // next line.
      i += static_cast<size_t>(utf8_to_ucn(buffer, name + i));
      buffer += 10;
    } else {
      *buffer++ = name[i++];
    }
  }
  return buffer;
}

const cpp_hashnode *spelling_node(const cpp_token &token) { return token.val.node.node; }

/// An operator as it was written: its digraph form, or the table's.
std::string_view operator_spelling(cpp_ttype type, unsigned flags) {
  // The digraph table begins at `CPP_HASH` and has six entries, so the flag may be set only on
  // types from there to `CPP_CLOSE_BRACE`. `CPP_OPEN_SQUARE` is two past `CPP_HASH` and gives
  // "<:".
  return flags & TF_DIGRAPH ? digraph_spellings[type - CPP_FIRST_DIGRAPH] : token_spellings[type].name;
}

} // namespace

cpp_token_fld_kind cpp_token_val_index(const cpp_token &token) {
  switch (category_of(token)) {
  case SPELL_IDENT: return CPP_TOKEN_FLD_NODE;
  case SPELL_LITERAL: return CPP_TOKEN_FLD_STR;
  case SPELL_OPERATOR: return token.type == CPP_PASTE ? CPP_TOKEN_FLD_TOKEN_NO : CPP_TOKEN_FLD_NONE;
  // These types have no spelling in common, so the type itself picks the member; `CPP_EOF` and
  // `CPP_PRAGMA_EOL` carry no value.
  case SPELL_NONE:
    if (token.type == CPP_MACRO_ARG) return CPP_TOKEN_FLD_ARG_NO;
    if (token.type == CPP_PADDING) return CPP_TOKEN_FLD_SOURCE;
    if (token.type == CPP_PRAGMA) return CPP_TOKEN_FLD_PRAGMA;
    return CPP_TOKEN_FLD_NONE;
  }
  return CPP_TOKEN_FLD_NONE;
}

// An upper bound on what `cpp_spell_token` writes, without room for a terminating NUL. It needs no
// look at the text, so it is often larger than the result.
unsigned cpp_token_len(const cpp_token &token) {
  switch (category_of(token)) {
  case SPELL_LITERAL: return token.val.str.len;
  // Every byte is counted as if it became a full ten-byte UCN, so a three-letter ASCII name
  // reserves 30 bytes and uses 3.
  case SPELL_IDENT: return spelling_node(token)->ident.len * 10;
  // Six bytes hold the longest punctuator, the four of "%:%:", as well as named operators such as
  // "and_eq".
  default: return 6;
  }
}

// Decodes the UTF-8 sequence at `name`, writes exactly ten bytes to `buffer`, and returns how many
// bytes of `name` it read. The first byte must be 0x80 or above: for ASCII the length would be 0
// and a caller stepping by it would not move on.
int utf8_to_ucn(unsigned char *buffer, const unsigned char *name) {
  unsigned c = *name;
  int length = 0;
  // The leading one bits of the first byte give the length of the sequence. They are shifted out
  // at the top, and the mask keeps them from staying in the wider integer. 0xC3 takes two rounds
  // and leaves 0x0C, which shifted back by 2 is 3.
  while (c & 0x80) {
    c = (c << 1) & 0xff;
    ++length;
  }
  // The lead byte's own bits, then six from each continuation byte.
  unsigned long value = c >> length;
  // Continuing with 0xC3 0xA9: the second byte adds 0x29, so the value is (3 << 6) | 0x29 = 0xE9,
  // and the text becomes \U000000e9.
  for (int i = 1; i < length; ++i) {
    const unsigned byte = name[i];
    // A byte that does not have the form 10xxxxxx ends the program, so identifiers have to be
    // well-formed UTF-8 before they get here.
    if ((byte & 0xc0) != 0x80) std::abort();
    value = (value << 6) | (byte & 0x3f);
  }
  *buffer++ = '\\';
  *buffer++ = 'U';
  // Eight digits are written from the highest down, with leading zeros, which keeps the output at
  // the fixed ten bytes that the callers count on.
  for (int shift = 28; shift >= 0; shift -= 4) *buffer++ = "0123456789abcdef"[(value >> shift) & 0xf];
  return length;
}

// Writes the token at `buffer` and returns the position after it. The caller provides the room and
// adds any terminator. For a type without a spelling an error is reported and `buffer` comes back
// unchanged, so the text is empty.
unsigned char *cpp_spell_token(cpp_reader *pfile, const cpp_token &token, unsigned char *buffer, bool forstring) {
  switch (category_of(token)) {
  case SPELL_OPERATOR: {
    // A named operator has an operator's type, but is written as the identifier in the source,
    // "and" and not "&&".
    if (token.flags & TF_NAMED_OP) return spell_ident(token.val.node.node, buffer, forstring);
    const std::string_view spelling = operator_spelling(token.type, token.flags);
    std::memcpy(buffer, spelling.data(), spelling.size());
    return buffer + spelling.size();
  }
  case SPELL_IDENT: return spell_ident(spelling_node(token), buffer, forstring);
  case SPELL_LITERAL: std::memcpy(buffer, token.val.str.text, token.val.str.len); return buffer + token.val.str.len;
  case SPELL_NONE: cpp_error(pfile, CPP_DL_ICE, "unspellable token %s", token_spellings[token.type].name); break;
  }
  return buffer;
}

const char *cpp_token_as_text(cpp_reader *pfile, const cpp_token &token) {
  // The extra byte is for the NUL. The text lives in the reader's `u_buff` storage, so the caller
  // does not free it, and the whole estimate stays taken even when the spelling is shorter.
  unsigned char *start = _cpp_unaligned_alloc(pfile, cpp_token_len(token) + 1);
  unsigned char *end = cpp_spell_token(pfile, token, start, false);
  *end = '\0';
  return reinterpret_cast<const char *>(start);
}

std::string_view cpp_type2name(cpp_ttype type, unsigned flags) {
  // A digraph flag takes precedence over a named operator. When no name is found for the type, the
  // punctuator from the table is used.
  if (!(flags & TF_DIGRAPH) && (flags & TF_NAMED_OP)) {
    if (const char *name = cpp_named_operator2name(type)) return name;
  }
  return operator_spelling(type, flags);
}

// Does the work of `cpp_spell_token` for a stream, but needs no reader: a type without a spelling
// prints nothing and reports nothing.
void cpp_output_token(const cpp_token &token, FILE *stream) {
  switch (category_of(token)) {
  case SPELL_OPERATOR:
    if (!(token.flags & TF_NAMED_OP)) {
      const std::string_view spelling = operator_spelling(token.type, token.flags);
      std::fwrite(spelling.data(), 1, spelling.size(), stream);
      return;
    }
    // A named operator continues here because its text, like an identifier's, comes from a node.
    [[fallthrough]];
  case SPELL_IDENT: {
    const cpp_hashnode *node = token.flags & TF_NAMED_OP ? token.val.node.node : spelling_node(token);
    // Sized for the worst case of ten bytes for each byte of the name; only the part up to `end`
    // is written out.
    std::string text(node->ident.len * 10, '\0');
    auto *start = reinterpret_cast<unsigned char *>(text.data());
    const unsigned char *end = spell_ident(node, start, false);
    std::fwrite(start, 1, static_cast<size_t>(end - start), stream);
    return;
  }
  case SPELL_LITERAL: std::fwrite(token.val.str.text, 1, token.val.str.len, stream); return;
  case SPELL_NONE: return;
  }
}

void cpp_output_line(cpp_reader *pfile, FILE *stream) {
  const cpp_token *token = cpp_get_token(pfile);
  bool first = true;
  while (token->type != CPP_EOF) {
    // Padding prints nothing and leaves `first` alone, so a blank is never put before the first
    // visible token.
    if (token->type != CPP_PADDING) {
      if (!first && token->flags & TF_PREV_WHITE) std::putc(' ', stream);
      cpp_output_token(*token, stream);
      first = false;
    }
    token = cpp_get_token(pfile);
  }
  std::putc('\n', stream);
}

// Collects the rest of the line as a string without a newline. A `dir_name` of "define" makes the
// result begin with "#define "; with null there is no prefix.
std::string cpp_output_line_to_string(cpp_reader *pfile, const char *dir_name) {
  std::string result;
  if (dir_name) {
    result = "#";
    result += dir_name;
    result += ' ';
  }
  result.reserve(result.size() + 120);
  bool first = true;
  for (const cpp_token *token = cpp_get_token(pfile); token->type != CPP_EOF; token = cpp_get_token(pfile)) {
    if (token->type == CPP_PADDING) continue;
    if (!first && token->flags & TF_PREV_WHITE) result += ' ';
    first = false;
    const size_t at = result.size();
    // The string grows to the upper bound, is written in place, and is then cut back to the real
    // end. `start` is taken anew for each token, as growing may move the characters.
    result.resize(at + cpp_token_len(*token) + 2);
    auto *start = reinterpret_cast<unsigned char *>(result.data()) + at;
    const unsigned char *end = cpp_spell_token(pfile, *token, start, false);
    result.resize(at + static_cast<size_t>(end - start));
  }
  return result;
}

// Two tokens match when type, flags and the value that belongs to the type agree. Locations are
// not compared.
bool _cpp_equiv_tokens(const cpp_token &a, const cpp_token &b) {
  // With all flags compared, "[" differs from "<:" although both have the same type, and so does a
  // token with white space before it from one without.
  if (a.type != b.type || a.flags != b.flags) return false;
  switch (category_of(a)) {
  case SPELL_OPERATOR: return a.type != CPP_PASTE || a.val.token_no == b.val.token_no;
  case SPELL_NONE: return a.type != CPP_MACRO_ARG || a.val.macro_arg.arg_no == b.val.macro_arg.arg_no;
  case SPELL_IDENT: return a.val.node.node == b.val.node.node;
  // Literals are compared by their bytes, so 10 and 0xA are different.
  case SPELL_LITERAL: return a.val.str.view() == b.val.str.view();
  }
  return false;
}

// Returns true when printing `token2` directly after `token1` could make the lexer read something
// else, so that a blank is needed. It looks only at the types, the first character of the second
// token and some literal text, without lexing the pair again.
bool cpp_avoid_paste(cpp_reader *pfile, const cpp_token &token1, const cpp_token &token2) {
  cpp_ttype a = token1.type, b = token2.type;
  // Named operators count as names because they are spelt with letters: "and" followed by "x"
  // would become "andx", while "&&" followed by "x" stays two tokens.
  if (token1.flags & TF_NAMED_OP) a = CPP_NAME;
  if (token2.flags & TF_NAMED_OP) b = CPP_NAME;

  // `c` is the first character of `token2` if that is a punctuator. Otherwise it stays `EOF`,
  // which equals none of the characters tested below.
  int c = EOF;
  if (token2.flags & TF_DIGRAPH || token_spellings[b].category == SPELL_OPERATOR)
    c = operator_spelling(b, token2.flags)[0];

  // This relies on the enum order up to `CPP_LAST_EQ`. It covers "<<" before "=", which would
  // become "<<=", and also "+" before "==", which would be read as "+=" and "=".
  if (a <= CPP_LAST_EQ && c == '=') return true;

  const auto number_of_identifier_chars = [&] {
    const std::string_view text = token2.val.str.view();
    for (const char ch : text) {
      const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                      (ch == '$' && pfile->opts.dollars_in_ident);
      if (!ok) return false;
    }
    return true;
  };

  switch (a) {
  case CPP_GREATER: return c == '>';
  // Besides "<<", this guards against the digraphs "<%" and "<:"; a following "::" begins with ":"
  // and counts too.
  case CPP_LESS: return c == '<' || c == '%' || c == ':';
  case CPP_PLUS: return c == '+';
  case CPP_MINUS: return c == '-' || c == '>';
  // Either character would start a comment and swallow the text after it.
  case CPP_DIV: return c == '/' || c == '*';
  // "%:" and "%>" are the digraphs for "#" and "}".
  case CPP_MOD: return c == ':' || c == '>';
  case CPP_AND: return c == '&';
  case CPP_OR: return c == '|';
  case CPP_COLON: return c == ':' || c == '>';
  case CPP_DEREF: return c == '*';
  case CPP_DOT: return c == '.' || c == '%' || b == CPP_NUMBER;
  // The "%" is for the digraph form, where "%:" before "%:" would become "%:%:".
  case CPP_HASH: return c == '#' || c == '%';
  case CPP_NAME:
    // A name before a quote could turn into an encoding prefix, as L before "x" does. Before a
    // number, "x" and "12" would join to "x12".
    return b == CPP_NAME || b == CPP_CHAR || b == CPP_STRING || (b == CPP_NUMBER && number_of_identifier_chars());
  // A preprocessing number takes in letters, digits, dots, and a sign after an exponent letter, so
  // "1e" before "+" would be read as "1e+". The test does not look for the exponent, so "1" before
  // "+" also gets a blank.
  case CPP_NUMBER: return b == CPP_NUMBER || b == CPP_NAME || c == '.' || c == '+' || c == '-';
  case CPP_OTHER:
    // A lone backslash before a name such as u00e9 would form a universal character name.
    if (token1.val.str.len > 0 && token1.val.str.text[0] == '\\' && b == CPP_NAME) return true;
    // In Objective-C an "@" joins with a following name or string, as in @end or @"text".
    return pfile->opts.objc && token1.val.str.len > 0 && token1.val.str.text[0] == '@' &&
           (b == CPP_NAME || b == CPP_STRING);
  default: return false;
  }
}
