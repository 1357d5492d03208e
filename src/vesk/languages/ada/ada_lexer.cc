// The scanner takes the longest text that one of its patterns matches at the current position; among patterns that
// match equally long texts the one ranked first wins.
#include "vesk/languages/ada/ada_lexer.h"

#include "vesk/languages/ada/ada_parse_state.h"
#include "vesk/languages/ada/ada_parser.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/parse.h"

#include "libquarn/ascii.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>

namespace vesk {
namespace {

using symbol_type = ada_parser::symbol_type;
using token = ada_parser::token;

// Turns the text at ps.lexptr into tokens for the Ada parser, one per call of ada_lex. The first
// character picks a helper for numbers, ticks, words or dots; the helper measures its candidate
// patterns, lets consider keep the best one, builds the token and sees that lexptr ends up behind
// the text used. The measuring functions return a length, with 0 for no match, and rely on the
// input ending in NUL. State carried between calls is the position, the parenthesis depth and
// after_name_quote, which name_token sets so that the next tick is not taken for a character
// literal.
bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_letter(char c) { return ascii::is_alpha(c) || c == '_'; }

// Takes and returns an index relative to p, so callers can go on measuring from the start of their
// token. The NUL is not white, which stops the loop at the end of input.
size_t skip_white(const char *p, size_t i) {
  while (is_white(p[i])) ++i;
  return i;
}

/// NUM10: a digit, then digits and underscores.
size_t num10(const char *p) {
  if (!ascii::is_digit(p[0])) return 0;
  size_t i = 1;
  while (ascii::is_digit(p[i]) || p[i] == '_') ++i;
  return i;
}

/// A hexadecimal digit, then hexadecimal digits and underscores.
size_t num16(const char *p) {
  if (!ascii::is_xdigit(p[0])) return 0;
  size_t i = 1;
  while (ascii::is_xdigit(p[i]) || p[i] == '_') ++i;
  return i;
}

/// "e", an optional "+", NUM10.
size_t posexp(const char *p) {
  if (p[0] != 'e' && p[0] != 'E') return 0;
  size_t i = 1;
  if (p[i] == '+') ++i;
  const size_t digits = num10(p + i);
  // An "e" without digits is no exponent at all: the 0 leaves the letter unread, so "12e" gives
  // the integer 12 and then a name.
  return digits == 0 ? 0 : i + digits;
}

/// "e", a required sign, NUM10.
size_t signed_exp(const char *p) {
  if ((p[0] != 'e' && p[0] != 'E') || (p[1] != '+' && p[1] != '-')) return 0;
  const size_t digits = num10(p + 2);
  return digits == 0 ? 0 : 2 + digits;
}

/// ID: a letter or underscore, then letters, underscores and digits; or the same between angle brackets.
size_t identifier(const char *p) {
  // The bracketed form counts both brackets, so "<Foo>" gives 5. Without the closing bracket it
  // gives 0, which lets "<y" in "x<y" be read as an operator.
  if (p[0] == '<') {
    if (!is_letter(p[1])) return 0;
    size_t i = 2;
    while (is_letter(p[i]) || ascii::is_digit(p[i])) ++i;
    return p[i] == '>' ? i + 1 : 0;
  }
  if (!is_letter(p[0])) return 0;
  size_t i = 1;
  while (is_letter(p[i]) || ascii::is_digit(p[i])) ++i;
  return i;
}

/// An operator's text between double quotes, as a dotted name may end.
size_t quoted_operator(const char *p) {
  static constexpr std::array<std::string_view, 19> operators{
      "<=", ">=", "**", "/=", "+", "-", "*", "/", "=", "<", ">", "&", "and", "or", "xor", "not", "mod", "rem", "abs"};
  if (p[0] != '"') return 0;
  for (std::string_view op : operators) {
    // The comparison is cut to the text that remains, so a short input is not read past its NUL.
    // The closing quote must follow directly, so the order of the list does not matter: "<" cannot
    // match the start of "<=".
    const std::string_view text(p + 1, std::min(op.size(), std::char_traits<char>::length(p + 1)));
    if (ascii::equal_ignoring_case(text, op) && p[1 + op.size()] == '"') return op.size() + 2;
  }
  return 0;
}

/// How long a keyword matches at `p`, ignoring case.
size_t keyword(const char *p, std::string_view word) {
  // No word boundary is checked, so "mod" also matches at the start of "model". The callers rely
  // on the longer identifier winning. The word must be given in lower case, since only the input
  // is folded.
  for (size_t i = 0; i < word.size(); ++i)
    if (ascii::to_lower(p[i]) != word[i]) return 0;
  return word.size();
}

struct keyword_row {
  std::string_view word;
  token::token_kind_type kind;
};
// The position of a row is added to first_keyword to make its rank, and word() turns the rank back
// into an index. Rows can be added freely because the enum takes its gap from the size of this
// array.
constexpr std::array<keyword_row, 15> keyword_rows{{
    {"abs", token::ABS},
    {"and", token::_AND_},
    {"else", token::ELSE},
    {"in", token::IN},
    {"mod", token::MOD},
    {"new", token::NEW},
    {"not", token::NOT},
    {"null", token::NULL_PTR},
    {"or", token::OR},
    {"others", token::OTHERS},
    {"rem", token::REM},
    {"then", token::THEN},
    {"xor", token::XOR},
    {"true", token::TRUEKEYWORD},
    {"false", token::FALSEKEYWORD},
}};

struct attribute_row {
  std::string_view name;
  token::token_kind_type kind;
};
// Names are in lower case because subsequence_match folds just the typed text. Three spellings
// share the one access token.
constexpr std::array<attribute_row, 15> attributes{{
    {"address", token::TICK_ADDRESS},
    {"unchecked_access", token::TICK_ACCESS},
    {"unrestricted_access", token::TICK_ACCESS},
    {"access", token::TICK_ACCESS},
    {"first", token::TICK_FIRST},
    {"last", token::TICK_LAST},
    {"length", token::TICK_LENGTH},
    {"max", token::TICK_MAX},
    {"min", token::TICK_MIN},
    {"modulus", token::TICK_MODULUS},
    {"pos", token::TICK_POS},
    {"range", token::TICK_RANGE},
    {"size", token::TICK_SIZE},
    {"tag", token::TICK_TAG},
    {"val", token::TICK_VAL},
}};

/// Whether the characters of `text` appear in `name` in order, ignoring case.
bool subsequence_match(std::string_view text, std::string_view name) {
  // Each character of the name uses up at most one character of the text, so order and repetition
  // count: "lgth" matches "length", while "gl" does not.
  size_t k = 0;
  for (char c : name)
    if (k < text.size() && ascii::to_lower(text[k]) == c) ++k;
  return k == text.size();
}

// Exact names are tried first because a full name can also be an abbreviation of another: "access"
// is contained in "unchecked_access" and would otherwise be reported as ambiguous.
symbol_type process_attribute(std::string_view text) {
  for (const attribute_row &row : attributes)
    if (ascii::equal_ignoring_case(row.name, text)) return symbol_type(row.kind);
  const attribute_row *found = nullptr;
  for (const attribute_row &row : attributes) {
    // An abbreviation must fit exactly one row. "le" fits just "length", while "ra" fits both
    // "range" and "unrestricted_access" and is an error.
    if (!subsequence_match(text, row.name)) continue;
    if (found != nullptr) error("ambiguous attribute name: `%s'", text);
    found = &row;
  }
  if (found == nullptr) error("unrecognized attribute: `%s'", text);
  return symbol_type(found->kind);
}

/// The numeral's text without underscores and in lower case.
std::string canonical_numeral(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != '_') result += ascii::to_lower(c);
  return result;
}

// Stops at the largest 64-bit value instead of wrapping, so a huge base or exponent cannot come
// out as a small, valid-looking one.
uint64_t parse_decimal_saturated(std::string_view digits) {
  uint64_t value = 0;
  for (char c : digits) {
    if (!ascii::is_digit(c)) break;
    const unsigned d = unsigned(c - '0');
    if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::numeric_limits<uint64_t>::max();
    value = value * 10 + d;
  }
  return value;
}

/// An integer numeral: `base_text` is the decimal base before "#" (empty for base 10), `digits` the mantissa in
/// canonical form and `exponent` the decimal digits of the exponent (empty for none).
symbol_type process_int(const parser_state &ps, std::string_view base_text, std::string_view digits,
                        std::string_view exponent) {
  uint64_t base = 10;
  if (!base_text.empty()) {
    base = parse_decimal_saturated(base_text);
    // The value may be the saturated maximum, so it is clamped before the conversion to a signed
    // number for the message.
    if (base < 2 || base > 16) error("Invalid base: %d.", int64_t(std::min<uint64_t>(base, INT64_MAX)));
  }
  uint64_t value = 0;
  for (char c : digits) {
    const unsigned d = ascii::digit_value(c);
    // The scan accepts any hexadecimal digit whatever the base, so the digit is checked here: 8#9#
    // is rejected because 9 is not below 8.
    if (d >= base) error("Invalid digit `%c' in based literal", c);
    // Tests before multiplying, since the product could wrap. For base 10, 18446744073709551615
    // passes: 1844674407370955161 equals the limit for a last digit of 5. Ending in 6 lowers the
    // limit by one and raises the error.
    if (value > (std::numeric_limits<uint64_t>::max() - d) / base) error("Integer literal out of range");
    value = value * base + d;
  }
  // Each multiplication of a value other than 0 at least doubles it, so a long exponent overflows quickly.
  for (uint64_t count = parse_decimal_saturated(exponent); count > 0 && value != 0; --count) {
    if (value > std::numeric_limits<uint64_t>::max() / base) error("Integer literal out of range");
    value *= base;
  }
  veskarch *arch = ps.expout->veskarch;
  const type_layout &layout = get_type_layout(arch);
  const builtin_type &types = get_builtin_type(arch);
  // Shifting a 64-bit value by 64 or more is undefined, so such widths are accepted without a
  // shift.
  const auto fits = [value](unsigned bits) { return bits >= 64 || (value >> bits) == 0; };
  struct type *t = types.builtin_long_long;
  // Takes the first type that holds the value, leaving out the sign bit for the signed ones. With
  // a 32-bit int and a 64-bit long, 2147483647 is an int, 2147483648 a long, and 2**63 an unsigned
  // long. The long long default is reached when long is narrower than 64 bits.
  if (fits(layout.int_bit - 1))
    t = types.builtin_int;
  else if (fits(layout.long_bit - 1))
    t = types.builtin_long;
  else if (fits(layout.long_bit))
    t = types.builtin_unsigned_long;
  return ada_parser::make_INT(ada_typed_val{int64_t(value), t});
}

symbol_type process_real(const parser_state &ps, std::string_view text) {
  // Underscores have to go first, because strtold would stop at one and read 1_000.5 as 1.
  const std::string numeral = canonical_numeral(text);
  const long double value = std::strtold(numeral.c_str(), nullptr);
  veskarch *arch = ps.expout->veskarch;
  const type_layout &layout = get_type_layout(arch);
  const builtin_type &types = get_builtin_type(arch);
  // The widest target type that the host's long double can hold.
  struct type *t = types.builtin_float;
  // The steps are nested: long double is considered after double has been accepted, and float
  // remains if double is too wide.
  if (layout.double_bit / 8 <= 16) {
    t = types.builtin_double;
    if (layout.long_double_bit / 8 <= 16) t = types.builtin_long_double;
  }
  return ada_parser::make_FLOAT(ada_typed_val_float{value, t});
}

/// The patterns in their order of precedence: among texts of one length, the earlier pattern wins.
enum pattern : int {
  // The numeric values are the ranks, so moving an enumerator changes which token wins a tie. The
  // exponent forms stand before the plain ones because numeral() offers both with equal length
  // when no exponent is present, and its switch handles each pair together.
  integer_with_exponent,
  decimal_integer,
  based_integer_with_exponent,
  based_integer,
  hexadecimal_integer,
  real_with_exponent,
  real,
  based_real_with_exponent,
  based_real,
  character_literal,
  character_code,
  end_at_if,
  end_at_task,
  end_at_thread,
  // One rank per keyword row is reserved from here up to attribute. All of them come before name,
  // so "mod" is a keyword although the identifier pattern matches the same three characters.
  first_keyword,
  attribute = first_keyword + int(keyword_rows.size()),
  dotdot,
  after_name_tick,
  single_character,
  dot_all,
  dot_id,
  name,
  quoted_block_name,
};

/// The candidates of one position: the longest wins, the lower rank among equals.
struct match {
  size_t length = 0;
  int rank = 0;
};
void consider(match &best, size_t length, int rank) {
  // A length of 0 means no match and is never taken. A caller that may have had no candidate at
  // all must therefore check that best.length is not 0.
  if (length > best.length || (length == best.length && length > 0 && rank < best.rank)) best = {length, rank};
}

/// The length of a string literal at `p` (opening quote included), or 0: graphic characters and bracket forms
/// ("[", a double quote, two hexadecimal digits or a double quote, a double quote, "]"), the longest run that a
/// closing quote ends.
size_t string_literal(const char *p) {
  const size_t n = std::char_traits<char>::length(p);
  // Marks the positions that can follow a complete element of the literal. A single forward pass
  // suffices because each element leads to a later position. The extra slot allows an element to
  // end exactly at the end of the input.
  std::vector<bool> reachable(n + 1, false);
  reachable[1] = true;
  size_t longest = 0;
  for (size_t i = 1; i < n; ++i) {
    if (!reachable[i]) continue;
    const char c = p[i];
    // A plain quote ends a reading and does not continue it, so "a" & "b" stops after the first
    // literal. A quote inside a bracket form is jumped over.
    if (c == '"') longest = i + 1;
    if (ascii::is_print(c) && c != '"') reachable[i + 1] = true;
    // The bracket was already accepted as an ordinary character, so both readings are followed.
    // For the eight characters "["41"]" the plain one closes at length 3 and the bracket form at
    // length 8, and the longer is returned.
    if (c == '[' && p[i + 1] == '"') {
      if (ascii::is_xdigit(p[i + 2]) && ascii::is_xdigit(p[i + 3]) && p[i + 4] == '"' && p[i + 5] == ']')
        reachable[i + 6] = true;
      if (p[i + 2] == '"' && p[i + 3] == '"' && p[i + 4] == ']') reachable[i + 5] = true;
    }
  }
  return longest;
}

/// The first "." followed by blanks and "all" as a whole word within the text, or npos.
size_t find_dot_all(std::string_view text) {
  for (size_t i = text.find('.'); i != std::string_view::npos; i = text.find('.', i + 1)) {
    size_t k = i + 1;
    while (k < text.size() && ascii::is_space(text[k])) ++k;
    // The word must end after "all", so "x.allow" is an ordinary selected name, whereas "x.all.y"
    // gives the dot before "all".
    if (text.size() - k >= 3 && ascii::equal_ignoring_case(text.substr(k, 3), "all") &&
        (k + 3 == text.size() || !(ascii::is_alnum(text[k + 3]) || text[k + 3] == '_')))
      return i;
  }
  return std::string_view::npos;
}

/// A name, its dotted continuation and an optional tick after blanks.
struct name_match {
  size_t length = 0;
  bool tick = false;
};
name_match dotted_name(const char *p) {
  size_t i = identifier(p);
  if (i == 0) return {};
  // Blanks around a dot are accepted, but i moves forward just when a part follows. For "x . 5"
  // the result ends after x and the dot is left for the next token.
  for (;;) {
    size_t k = skip_white(p, i);
    if (p[k] != '.') break;
    k = skip_white(p, k + 1);
    // An operator may stand after a dot, as in pkg."+", but not as the first part, where a quote
    // begins a string literal.
    size_t part = identifier(p + k);
    if (part == 0) part = quoted_operator(p + k);
    if (part == 0) break;
    i = k + part;
  }
  size_t k = i;
  while (p[k] == ' ' || p[k] == '\t') ++k;
  // The length then includes the blanks and the tick, which makes the name outweigh a keyword of
  // the same spelling. name_token gives the tick back.
  if (p[k] == '\'') return {k + 1, true};
  return {i, false};
}

void rewind_to(parser_state &ps, const char *start) { ps.lexptr = start; }

symbol_type name_token(ada_parse_context &context, const char *start, name_match name) {
  parser_state &ps = context.ps;
  std::string_view text(start, name.length);
  // The dotted match swallows ".all" as if it were a component, so the name is cut before it. For
  // "x.all.y" this token is x, and dot() then reads ".all" and ".y". The tick flag stays off in
  // this case, because the next token is not a tick.
  if (const size_t dot = find_dot_all(text); dot != std::string_view::npos) {
    text = text.substr(0, dot);
  } else if (name.tick) {
    // The tick is read again as the qualification tick or an attribute's.
    context.after_name_quote = true;
    text.remove_suffix(1);
  }
  // Set from the shortened text, so a dereference or tick that was cut off is scanned again by the
  // next call.
  ps.lexptr = start + text.size();
  const bool verbatim = std::string_view(start).find("___") != std::string_view::npos;
  return ada_parser::make_NAME(keep_parse_text(process_id(text, verbatim)));
}

// Measures all number forms at p and converts the best. The end is reported through length, and
// the caller moves lexptr. It must be called on a digit, which guarantees that the plain integer
// matches.
symbol_type numeral(const parser_state &ps, const char *p, size_t &length) {
  const size_t n10 = num10(p);
  match best;
  consider(best, n10 + posexp(p + n10), integer_with_exponent);
  consider(best, n10, decimal_integer);
  size_t based = 0, based_exp = 0, based_real_end = 0;
  // Both based forms begin with the same base and "#", and they part at the character after the
  // digits: "#" closes an integer, "." continues a real.
  if (p[n10] == '#' && ascii::is_xdigit(p[n10 + 1])) {
    size_t k = n10 + 1 + num16(p + n10 + 1);
    if (p[k] == '#') {
      based = k + 1;
      based_exp = posexp(p + based);
      consider(best, based + based_exp, based_integer_with_exponent);
      consider(best, based, based_integer);
    }
    k = n10 + 1 + num16(p + n10 + 1);
    if (p[k] == '.' && num16(p + k + 1) > 0) {
      k += 1 + num16(p + k + 1);
      if (p[k] == '#') {
        based_real_end = k + 1;
        consider(best, based_real_end + signed_exp(p + based_real_end), based_real_with_exponent);
        consider(best, based_real_end, based_real);
      }
    }
  }
  size_t hex = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    while (ascii::is_xdigit(p[2 + hex])) ++hex;
    if (hex > 0) consider(best, 2 + hex, hexadecimal_integer);
  }
  size_t real_end = 0;
  // A digit is required after the point, so "1..5" gives the integer 1 and leaves the range dots
  // alone.
  if (p[n10] == '.' && num10(p + n10 + 1) > 0) {
    real_end = n10 + 1 + num10(p + n10 + 1);
    consider(best, real_end + signed_exp(p + real_end), real_with_exponent);
    consider(best, real_end, real);
  }
  length = best.length;
  const std::string_view text(p, best.length);
  switch (best.rank) {
  case integer_with_exponent:
  case decimal_integer: {
    const std::string numeral = canonical_numeral(text);
    const size_t e = numeral.find('e');
    if (e == std::string::npos) return process_int(ps, {}, numeral, {});
    std::string_view exponent = std::string_view(numeral).substr(e + 1);
    if (exponent.starts_with('+')) exponent.remove_prefix(1);
    return process_int(ps, {}, std::string_view(numeral).substr(0, e), exponent);
  }
  case based_integer_with_exponent:
  case based_integer: {
    const std::string base = canonical_numeral(text.substr(0, n10));
    // based is the index just behind the second "#". For 16#FF# the base takes 2 characters and
    // based is 6, so 6 - 2 - 2 = 2 digits are taken from index 3.
    const std::string digits = canonical_numeral(text.substr(n10 + 1, based - n10 - 2));
    std::string exponent = canonical_numeral(text.substr(based));
    // Removes "e" and an optional "+"; a matched exponent has at least one digit behind them, so
    // index 1 exists.
    if (!exponent.empty()) exponent.erase(0, exponent[1] == '+' ? 2 : 1);
    return process_int(ps, base, digits, exponent);
  }
  case hexadecimal_integer: return process_int(ps, "16", canonical_numeral(text.substr(2)), {});
  case real_with_exponent:
  case real: return process_real(ps, text);
  // The based real forms are still matched, so that they give this error and not an integer
  // followed by stray text.
  default: error("Based real literals not implemented yet.");
  }
}

/// What a tick begins: a character literal, an attribute, the qualification tick or a quoted block name.
symbol_type tick(ada_parse_context &context, const char *p) {
  parser_state &ps = context.ps;
  match best;
  // After a name the tick cannot open a character literal. In T'('a') the characters '(' would
  // otherwise be taken as the literal for an open parenthesis.
  if (!context.after_name_quote) {
    if (ascii::is_print(p[1]) && p[2] == '\'') consider(best, 3, character_literal);
    if (p[1] == '[' && p[2] == '"' && ascii::is_xdigit(p[3]) && ascii::is_xdigit(p[4]) && p[5] == '"' && p[6] == ']' &&
        p[7] == '\'')
      consider(best, 8, character_code);
  }
  const size_t attribute_start = skip_white(p, 1);
  size_t letters = 0;
  while (ascii::is_alpha(p[attribute_start + letters])) ++letters;
  // At least two letters are needed, so a lone letter after a tick is not looked up as an
  // attribute.
  if (letters >= 2) consider(best, attribute_start + letters, attribute);
  if (context.after_name_quote) consider(best, 1, after_name_tick);
  size_t quoted = 0;
  while (p[1 + quoted] != '\0' && p[1 + quoted] != '\'') ++quoted;
  // A block name needs "::" behind the closing tick. The colons count towards the length, so 'a'::
  // with 5 characters beats the literal 'a' with 3.
  if (quoted > 0 && p[1 + quoted] == '\'') {
    const size_t colons = skip_white(p, quoted + 2);
    if (p[colons] == ':' && p[colons + 1] == ':') consider(best, colons + 2, quoted_block_name);
  }
  if (best.length == 0) error("Invalid character '%s' in expression.", std::string_view(p, 1));
  ps.lexptr = p + best.length;
  const auto char_type = [&ps] { return language_string_char_type(ps.expout->language_defn, ps.expout->veskarch); };
  switch (best.rank) {
  case character_literal: return ada_parser::make_CHARLIT(ada_typed_val{uint8_t(p[1]), char_type()});
  // The two hexadecimal digits form the character's code: '["41"]' gives 4 * 16 + 1 = 65.
  case character_code:
    return ada_parser::make_CHARLIT(
        ada_typed_val{int64_t(ascii::hex_value(p[3]) * 16 + ascii::hex_value(p[4])), char_type()});
  case attribute:
    // The tick after the name has been read: what follows is scanned as anywhere else, so that a character
    // literal later in the expression is one (X'First = 'a').
    context.after_name_quote = false;
    return process_attribute(std::string_view(p + attribute_start, letters));
  case after_name_tick: context.after_name_quote = false; return symbol_type(int('\''));
  default: {
    // A quoted block name: the two colons are read next.
    ps.lexptr = p + best.length - 2;
    return ada_parser::make_NAME(keep_parse_text(process_id(std::string_view(p, best.length - 2), false)));
  }
  }
}

/// Keywords, the words that end an expression, and names.
symbol_type word(ada_parse_context &context, const char *p) {
  parser_state &ps = context.ps;
  match best;
  const name_match name = dotted_name(p);
  // These words lose to any longer name, so "iffy" or "task.id" is still a name, while "if" alone
  // ties and wins by rank.
  consider(best, keyword(p, "if"), end_at_if);
  consider(best, keyword(p, "task"), end_at_task);
  // "thread" ends the expression just when a number follows; otherwise it remains usable as a
  // name. Counting up to the first digit makes the match longer than the six letters of the name.
  if (const size_t k = keyword(p, "thread"); k != 0 && is_white(p[k])) {
    const size_t digit = skip_white(p, k);
    if (ascii::is_digit(p[digit])) consider(best, digit + 1, end_at_thread);
  }
  for (size_t i = 0; i < keyword_rows.size(); ++i)
    consider(best, keyword(p, keyword_rows[i].word), int(first_keyword + int(i)));
  consider(best, name.length, pattern::name);
  if (best.rank == pattern::name) return name_token(context, p, name);
  // The position goes back to the start of the word, so whoever called the parser finds "if",
  // "task" or "thread" still unread.
  if (best.rank >= end_at_if && best.rank <= end_at_thread) {
    rewind_to(ps, p);
    return ada_parser::make_YYEOF();
  }
  ps.lexptr = p + best.length;
  return symbol_type(keyword_rows[size_t(best.rank - first_keyword)].kind);
}

/// What a dot begins.
symbol_type dot(ada_parse_context &context, const char *p) {
  parser_state &ps = context.ps;
  match best;
  // Blanks may stand between the dot and what follows it. "all" ties with the identifier of the
  // same length and wins by rank, while ".allow" is longer as an identifier.
  const size_t after = skip_white(p, 1);
  if (keyword(p + after, "all") != 0) consider(best, after + 3, dot_all);
  const size_t id = identifier(p + after);
  if (id != 0) consider(best, after + id, dot_id);
  if (p[1] == '.') consider(best, 2, dotdot);
  // Always matches, so best is never empty here and a lone dot becomes its own token.
  consider(best, 1, single_character);
  ps.lexptr = p + best.length;
  switch (best.rank) {
  case dot_all: return ada_parser::make_DOT_ALL();
  case dot_id: return ada_parser::make_DOT_ID(keep_parse_text(process_id(std::string_view(p + after, id), false)));
  case dotdot: return ada_parser::make_DOTDOT();
  default: return symbol_type(int('.'));
  }
}

struct operator_row {
  std::string_view text;
  token::token_kind_type kind;
};
constexpr std::array<operator_row, 8> two_character_operators{{
    {"=>", token::ARROW},
    {"..", token::DOTDOT},
    {"**", token::STARSTAR},
    {":=", token::ASSIGN},
    {"/=", token::NOTEQUAL},
    {"<=", token::LEQ},
    {">=", token::GEQ},
    {"::", token::COLONCOLON},
}};

} // namespace

// Brings a name to the form used for lookup: "Pkg . Foo" becomes "pkg.foo". Trailing blanks go
// even in the verbatim case, since name_token may pass on those that stood before a tick.
std::string process_id(std::string_view text, bool verbatim) {
  while (!text.empty() && ascii::is_space(text.back())) text.remove_suffix(1);
  if (verbatim) return std::string(text);
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (ascii::is_alnum(c)) {
      result += ascii::to_lower(c);
    } else if (c == ' ' || c == '\t') {
    } else if (c == '\'') {
      result += c;
      for (++i; i < text.size() && text[i] != '\''; ++i) result += text[i];
    } else if (c == '<') {
      // Text between angle brackets keeps its case and loses the brackets: <Foo> becomes Foo. This
      // is how a name with capitals can be given.
      for (++i; i < text.size() && text[i] != '>'; ++i) result += text[i];
    } else {
      result += c;
    }
  }
  return result;
}

// Takes the text between the outer quotes and replaces bracket forms by the characters they stand
// for; ["41"] becomes A. Anything that does not fit a form completely is copied as it is.
std::string process_string(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == '"' && text.size() - i >= 4) {
      // Tested before the hexadecimal form, and stands for one quote character. The index moves 4
      // here and 5 below, because the loop adds the last step itself.
      if (text.substr(i, 5) == "[\"\"\"]") {
        result += '"';
        i += 4;
        continue;
      }
      if (text.size() - i >= 6 && ascii::is_xdigit(text[i + 2]) && ascii::is_xdigit(text[i + 3]) &&
          text[i + 4] == '"' && text[i + 5] == ']') {
        result += char(ascii::hex_value(text[i + 2]) * 16 + ascii::hex_value(text[i + 3]));
        i += 5;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

// A normal token leaves lexptr just behind its text. When the expression ends at a comma, an
// unmatched closing parenthesis or a word such as "if", that text stays unread, so the caller can
// continue from it.
ada_parser::symbol_type ada_lex(ada_parse_context &context, size_t depth) {
  parser_state &ps = context.ps;
  // The parser's stack starts with room for 200 states and may double up to 10000.
  if (depth >= 10000) ada_error(ps, "memory exhausted");
  const char *p = ps.lexptr;
  while (is_white(*p)) ++p;
  ps.lexptr = p;
  // Records where the current token starts, after the blanks, before a helper moves lexptr.
  ps.prev_lexptr = p;
  const char c = *p;
  if (c == '\0') return ada_parser::make_YYEOF();
  if (c == '-' && p[1] == '-') {
    // A comment ends the expression.
    while (*p != '\0' && *p != '\n') ++p;
    ps.lexptr = p;
    return ada_parser::make_YYEOF();
  }
  if (ascii::is_digit(c)) {
    size_t length = 0;
    symbol_type result = numeral(ps, p, length);
    ps.lexptr = p + length;
    return result;
  }
  if (c == '\'') return tick(context, p);
  if (c == '"') {
    // The length includes both quotes, so the shortest literal gives 2 and the subtraction below
    // cannot wrap.
    const size_t length = string_literal(p);
    if (length == 0) error("ill-formed or non-terminated string literal");
    ps.lexptr = p + length;
    return ada_parser::make_STRING(keep_parse_text(process_string(std::string_view(p + 1, length - 2))));
  }
  // A "<" goes to word() just when a complete bracketed name follows; "<=" and "x < y" fall
  // through to the operators.
  if (is_letter(c) || (c == '<' && identifier(p) != 0)) return word(context, p);
  if (c == '.') return dot(context, p);
  if (c == '$') {
    size_t i = 1;
    while (ascii::is_alnum(p[i]) || p[i] == '_' || p[i] == '$') ++i;
    ps.lexptr = p + i;
    return ada_parser::make_SPECIAL_VARIABLE(std::string_view(p, i));
  }
  // Has to come before the switch, which would take ":=" as a colon and an equals sign.
  for (const operator_row &row : two_character_operators) {
    if (p[0] == row.text[0] && p[1] == row.text[1]) {
      ps.lexptr = p + 2;
      return symbol_type(row.kind);
    }
  }
  switch (c) {
  case ',':
    // A comma inside parentheses separates arguments and is always passed on; one outside ends the
    // expression if the caller asked for that.
    if (ps.paren_depth == 0 && ps.comma_terminates) return ada_parser::make_YYEOF();
    break;
  case '(': ++ps.paren_depth; break;
  case ')':
    // At depth 0 the parenthesis belongs to the text around the expression. Returning before the
    // decrement also keeps the depth from going below zero.
    if (ps.paren_depth == 0) return ada_parser::make_YYEOF();
    --ps.paren_depth;
    break;
  case '-':
  case '&':
  case '*':
  case '+':
  case '/':
  case ':':
  case ';':
  case '<':
  case '>':
  case '=':
  case '|':
  case '[':
  case ']':
  case '{':
  case '}':
  case '@': break;
  default: error("Invalid character '%s' in expression.", std::string_view(p, 1));
  }
  ps.lexptr = p + 1;
  return symbol_type(int(c));
}

} // namespace vesk
