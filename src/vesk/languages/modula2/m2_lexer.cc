/*
 * Splits expression text into tokens for the Modula-2 parser, one for each m2_lex call, moving
 * `lexptr` in the shared parser state as it reads. Two-character operators are tried first, then
 * single characters and quoted literals, then numbers, and words last. A word is compared with the
 * reserved words before symbol and type lookups decide its token. Numbers also depend on state
 * outside the text: the input radix, the range check setting and the sign held in the context. An
 * error in a number or quoted literal is raised before `lexptr` moves past it.
 */
#include "vesk/languages/modula2/m2_lexer.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace vesk {

using symbol_type = m2_parser::symbol_type;

namespace {

// isalpha is undefined for negative values other than EOF, so a byte above 127 in a signed char
// needs the cast.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

using token_maker = symbol_type (*)();

struct keyword_row {
  std::string_view word;
  token_maker make;
};

// Tried before the single characters, or `<=` would come out as `<` and `=`. A lone `:` matches no
// row here and no case later, so it ends in the invalid character error.
const std::array<keyword_row, 5> tokentab2 = {{
    {"<>", [] { return m2_parser::make_NOTEQUAL(); }},
    {":=", [] { return m2_parser::make_ASSIGN(); }},
    {"<=", [] { return m2_parser::make_LEQ(); }},
    {">=", [] { return m2_parser::make_GEQ(); }},
    {"::", [] { return m2_parser::make_COLONCOLON(); }},
}};

// Reserved words and standard procedures, in capitals only.
const std::array<keyword_row, 23> keytab = {{
    {"OR", [] { return m2_parser::make_OROR(); }},          {"IN", [] { return m2_parser::make_IN(); }},
    {"AND", [] { return m2_parser::make_LOGICAL_AND(); }},  {"ABS", [] { return m2_parser::make_ABS(); }},
    {"CHR", [] { return m2_parser::make_CHR(); }},          {"DEC", [] { return m2_parser::make_DEC(); }},
    {"NOT", [] { return m2_parser::make_NOT(); }},          {"DIV", [] { return m2_parser::make_DIV(); }},
    {"INC", [] { return m2_parser::make_INC(); }},          {"MAX", [] { return m2_parser::make_MAX_FUNC(); }},
    {"MIN", [] { return m2_parser::make_MIN_FUNC(); }},     {"MOD", [] { return m2_parser::make_MOD(); }},
    {"ODD", [] { return m2_parser::make_ODD(); }},          {"CAP", [] { return m2_parser::make_CAP(); }},
    {"ORD", [] { return m2_parser::make_ORD(); }},          {"VAL", [] { return m2_parser::make_VAL(); }},
    {"EXCL", [] { return m2_parser::make_EXCL(); }},        {"HIGH", [] { return m2_parser::make_HIGH(); }},
    {"INCL", [] { return m2_parser::make_INCL(); }},        {"SIZE", [] { return m2_parser::make_SIZE(); }},
    {"FLOAT", [] { return m2_parser::make_FLOAT_FUNC(); }}, {"TRUNC", [] { return m2_parser::make_TRUNC(); }},
    {"TSIZE", [] { return m2_parser::make_SIZE(); }},
}};

/// The text of a number at P: digits, capitals A to F and H, one fraction and one exponent.
std::string_view scan_number(const char *p) {
  const char *start = p;
  // An exponent sets both flags, so no dot is accepted after it: 1.5E3 is taken whole, but 1E5.2
  // stops at 1E5. A sign is accepted directly after the exponent letter and nowhere else.
  bool got_dot = false, got_e = false;
  for (;; ++p) {
    if (!got_e && (*p == 'e' || *p == 'E'))
      got_dot = got_e = true;
    else if (!got_dot && *p == '.')
      got_dot = true;
    else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (*p == '-' || *p == '+'))
      continue;
    else if (!is_digit(*p) && !(*p >= 'A' && *p <= 'F') && *p != 'H')
      break;
  }
  // The base is not known yet, so letters may be included that it does not allow; read_number
  // rejects those.
  return std::string_view(start, size_t(p - start));
}

// Needs a text that begins with a digit, as lex_one_token makes sure of. That way at least one
// digit is left once a suffix is removed.
symbol_type read_number(m2_parse_context &context, std::string_view text) {
  unsigned base = input_radix();
  bool character = false;
  std::string_view digits = text;
  // A last H, B or C is no digit: it gives the base, and C makes the number a character's code.
  switch (text.back()) {
  // The suffix overrides the input radix: 0FFH is 255, 17B is 15 and 101C is the character with
  // code 65. Under radix 16 the text 1B is therefore octal 1, not 27.
  case 'H': base = 16; break;
  case 'B': base = 8; break;
  case 'C':
    base = 8;
    character = true;
    break;
  default: break;
  }
  if (text.back() == 'H' || text.back() == 'B' || text.back() == 'C') digits.remove_suffix(1);
  // First pass, before any value is built: a point turns the whole text, exponent included, into a
  // FLOAT. An exponent without a point does not, so in base 10 1E5 fails at the E.
  for (const char c : digits) {
    if (c == '.') {
      if (base != 10) error("Floating point numbers must be base 10.");
      const std::string copy(text);
      return m2_parser::make_FLOAT(static_cast<long double>(std::strtod(copy.c_str(), nullptr)));
    }
    if (base == 10 && !is_digit(c)) error("Invalid digit '%c' in number.", c);
  }
  const bool unsigned_p = context.number_sign == 1;
  uint64_t n = 0;
  for (const char c : digits) {
    if (base == 8 && (c == '8' || c == '9')) error("Invalid digit '%c' in octal number.", c);
    unsigned digit = 0;
    if (is_digit(c))
      digit = unsigned(c - '0');
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = unsigned(c - 'A' + 10);
    else
      error("Invalid number \"%s\".", std::string(text));
    // Catches digits too large for an input radix other than 8, 10 or 16, such as a 7 in base 5.
    if (digit >= base) error("Invalid number \"%s\".", std::string(text));
    const bool wrapped =
        __builtin_mul_overflow(n, uint64_t(base), &n) || __builtin_add_overflow(n, uint64_t(digit), &n);
    // A literal must fit 32 bits, or under a minus a 64-bit magnitude. Every digit is checked, a 0 too: skipping it
    // would let 40000000000 through as its low 32 bits.
    if (range_check() != range_check_off) {
      // Without a minus 4294967295 is accepted and 4294967296 is not. Under a minus the limit is
      // 2^63, the magnitude of the lowest int64_t. `wrapped` is needed as well, because a product
      // that passes 64 bits can leave a small `n`.
      const bool overflow = wrapped || (unsigned_p ? n > UINT32_MAX : n > uint64_t(1) << 63);
      if (overflow) range_error("Overflow on numeric constant.");
    }
  }
  if (character) return m2_parser::make_CHAR(n);
  if (unsigned_p) return m2_parser::make_UINT(n);
  // A magnitude of exactly 2^63 turns into the lowest int64_t here.
  return m2_parser::make_INT(int64_t(n));
}

/// A literal in quotes at P: one character is `CHAR`, anything else a `STRING` of the text as written.
symbol_type read_quoted(parser_state &ps, const char *p) {
  const char quote = *p;
  const char *q = p + 1;
  while (*q != quote) {
    if (*q == '\0') error("Unterminated string or character constant.");
    // The character after a backslash is stepped over, so an escaped quote does not end the
    // literal. A digit takes up to two more digits with it.
    if (*q == '\\') {
      ++q;
      if (*q == '\0') error("Unterminated string or character constant.");
      if (is_digit(*q)) {
        for (int more = 0; more < 2 && is_digit(q[1]); ++more) ++q;
      }
    }
    ++q;
  }
  ps.lexptr = q + 1;
  const std::string_view text(p + 1, size_t(q - p - 1));
  // The byte is sign-extended to 64 bits: 0xE9 is passed on as -23. An escape such as \n is two
  // characters of text and so becomes a STRING, as does an empty literal.
  if (text.size() == 1) return m2_parser::make_CHAR(uint64_t(int64_t(int8_t(text[0]))));
  return m2_parser::make_STRING(text);
}

symbol_type classify_name(parser_state &ps, std::string_view name) {
  const std::string copy(name);
  const expression &exp = *ps.expout;
  // Source files are asked first, so a name shared by a file and a variable becomes a BLOCKNAME.
  if (lookup_symtab(copy) != nullptr) return m2_parser::make_BLOCKNAME(name);
  symbol *sym = lookup_symbol(copy, ps.expression_context_block, VAR_DOMAIN, nullptr);
  const bool is_type =
      lookup_typename(exp.language_defn, exp.veskarch, copy, ps.expression_context_block, true) != nullptr;
  if (sym != nullptr) {
    if (sym->aclass() == LOC_BLOCK) return m2_parser::make_BLOCKNAME(name);
    // A name that is both a symbol and a type counts as the type, whatever the symbol's class,
    // unless the symbol is a function.
    if (is_type) return m2_parser::make_TYPENAME(name);
    switch (sym->aclass()) {
    case LOC_TYPEDEF: return m2_parser::make_TYPENAME(name);
    case LOC_CONST:
    case LOC_STATIC:
    case LOC_REGISTER:
    case LOC_ARG:
    case LOC_REF_ARG:
    case LOC_REGPARM_ADDR:
    case LOC_LOCAL:
    case LOC_CONST_BYTES:
    case LOC_OPTIMIZED_OUT:
    case LOC_COMPUTED: return m2_parser::make_NAME(name);
    case LOC_UNDEF: error("internal:  Undefined class in m2lex()");
    case LOC_LABEL:
    case LOC_UNRESOLVED: error("internal:  Unforseen case in m2lex()");
    default: error("unhandled token in m2lex()");
    }
  }
  if (is_type) return m2_parser::make_TYPENAME(name);
  // Reached when lookup found neither symbol nor type, so a program's own TRUE or FALSE takes
  // precedence over the constants.
  if (name == "TRUE") return m2_parser::make_M2_TRUE(1);
  if (name == "FALSE") return m2_parser::make_M2_FALSE(0);
  // An unknown name is no error at this point; it becomes a plain NAME, and write_m2_variable is
  // where a failed lookup is reported.
  return m2_parser::make_NAME(name);
}

symbol_type lex_one_token(m2_parse_context &context) {
  parser_state &ps = context.ps;
  for (;;) {
    // Set again after each skipped blank, so it ends up at the first character of the token.
    ps.prev_lexptr = ps.lexptr;
    const char *p = ps.lexptr;
    // p[1] is read after p[0] has matched a non-null character, so the test never goes beyond the
    // terminator.
    for (const keyword_row &row : tokentab2)
      if (p[0] == row.word[0] && p[0] != '\0' && p[1] == row.word[1]) {
        ps.lexptr = p + 2;
        return row.make();
      }
    const char c = *p;
    switch (c) {
    case '\0': return m2_parser::make_YYEOF();
    case ' ':
    case '\t':
    case '\n': ++ps.lexptr; continue;
    case '(':
    case ')':
    case ',':
      // A false result ends the expression here, just as the end of the text does.
      if (!lex_paren_or_comma(ps, c)) return m2_parser::make_YYEOF();
      return symbol_type(int(c));
    case '.':
      // A number begins with a digit.
      if (is_digit(p[1])) error("Invalid character '%c' in expression.", c);
      ++ps.lexptr;
      return m2_parser::make_DOT();
    case '#':
    case '&':
    case '*':
    case '+':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
    case '@':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}':
    // The character's own code is the token.
    case '~': ++ps.lexptr; return symbol_type(int(c));
    case '"':
    case '\'': return read_quoted(ps, p);
    default: break;
    }
    if (is_digit(c)) {
      const std::string_view text = scan_number(p);
      symbol_type number = read_number(context, text);
      ps.lexptr = p + text.size();
      return number;
    }
    if (!is_letter(c) && c != '_' && c != '$') error("Invalid character '%c' in expression.", c);
    const char *end = p;
    while (is_letter(*end) || is_digit(*end) || *end == '_' || *end == '$') ++end;
    const std::string_view name(p, size_t(end - p));
    // An "if" ends the expression: what follows is a condition.
    if (name == "if") return m2_parser::make_YYEOF();
    // Moved no earlier than this, so after an `if` the pointer still stands at that word.
    ps.lexptr = end;
    // The comparison is exact, so OR is the operator, while `or` goes on to be looked up as a
    // name. A reserved word hides a program symbol spelled the same way.
    for (const keyword_row &row : keytab)
      if (row.word == name) return row.make();
    // Names with a leading `$` skip the symbol and type lookups, and write_dollar_variable runs
    // while the token is being read, before the parser has received it.
    if (name[0] == '$') {
      write_dollar_variable(name);
      return m2_parser::make_INTERNAL_VAR(name);
    }
    return classify_name(ps, name);
  }
}

} // namespace

symbol_type m2_lex(m2_parse_context &context, size_t depth) {
  // The parser's stack starts with room for 200 states and may double up to 10000.
  if (depth >= 10000) m2_error(context.ps, "memory exhausted");
  return lex_one_token(context);
}

void m2_error(parser_state &ps, const char *message) { parse_error_near(ps, message); }

int m2_parse(parser_state &ps) {
  return run_kept_parser<m2_parser, m2_parse_context>(
      ps, [](m2_parse_context &, m2_parser &parser) { return parser.parse(); });
}

} // namespace vesk
