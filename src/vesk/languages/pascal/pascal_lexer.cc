/*
 * Turns the text of an expression into tokens for the Pascal grammar, one for each call of
 * pascal_lex, reading and moving the parser state's lexptr. lex_one_token tries the operator
 * tables first, then punctuation, quoted text and numbers, and hands what is left to read_name,
 * which separates keywords and "$" names from those classify_name looks up. The result also
 * depends on search_field and current_type in the context, so one word can give different tokens
 * in different places. pascal_parse_number serves both literals and words of letters that may be
 * numbers in the input radix.
 */
#include "vesk/languages/pascal/pascal_lexer.h"

#include "vesk/commands/completion.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"

#include <array>
#include <cctype>
#include <ostream>

namespace vesk {

using symbol_type = pascal_parser::symbol_type;

namespace {

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_' || c == '$'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

using token_maker = symbol_type (*)();

struct operator_row {
  std::string_view text;
  token_maker make;
};

// Tried in this order, three-letter words first, matched without regard to case.
const std::array<operator_row, 9> tokentab3 = {{
    {"shr", [] { return pascal_parser::make_RSH(); }},
    {"shl", [] { return pascal_parser::make_LSH(); }},
    {"and", [] { return pascal_parser::make_ANDAND(); }},
    {"div", [] { return pascal_parser::make_DIV(); }},
    {"not", [] { return pascal_parser::make_NOT(); }},
    {"mod", [] { return pascal_parser::make_MOD(); }},
    {"inc", [] { return pascal_parser::make_INCREMENT(); }},
    {"dec", [] { return pascal_parser::make_DECREMENT(); }},
    {"xor", [] { return pascal_parser::make_XOR(); }},
}};

const std::array<operator_row, 6> tokentab2 = {{
    {"or", [] { return pascal_parser::make_OR(); }},
    {"<>", [] { return pascal_parser::make_NOTEQUAL(); }},
    {"<=", [] { return pascal_parser::make_LEQ(); }},
    {">=", [] { return pascal_parser::make_GEQ(); }},
    {":=", [] { return pascal_parser::make_ASSIGN(); }},
    {"::", [] { return pascal_parser::make_COLONCOLON(); }},
}};

/// A row matches when its text begins here and, for a word, no name character follows it. The text is compared a
/// character at a time, its null (which no row holds) ending a match, so that the rest of the line is not measured
/// for each token.
template <size_t N> std::optional<symbol_type> match_operator(const std::array<operator_row, N> &table, const char *p) {
  for (const operator_row &row : table) {
    const size_t length = row.text.size();
    size_t same = 0;
    while (same < length && upper(p[same]) == upper(row.text[same])) ++same;
    if (same < length) continue;
    // A word has to end here, or a name that merely starts with it would be split: in "order" the
    // row "or" matches two characters, but the "d" after them rejects it. A "$" does not count as
    // part of the word, so "div$x" gives DIV and then "$x". Symbols need no such test.
    if (is_letter(row.text[0])) {
      const char next = p[length];
      if (is_letter(next) || is_digit(next) || next == '_') continue;
    }
    return row.make();
  }
  return std::nullopt;
}

veskarch *parse_arch(const parser_state &ps) { return ps.expout->veskarch; }

/// The integer type that holds VALUE, by the suffixes read.
struct type *integer_type(const parser_state &ps, uint64_t value, int long_count, bool unsigned_p) {
  // The suffix count sets where the search begins: no "l" starts at int, one at long, two or more
  // at long long. With a 32-bit int and a 64-bit long, 5 is int, 0x80000000 still fits 32 bits but
  // has the top one set and so is unsigned int, and 0x100000000 moves on to long.
  veskarch *arch = parse_arch(ps);
  const type_layout &layout = get_type_layout(arch);
  const builtin_type &b = get_builtin_type(arch);
  // Shifting a 64-bit value by 64 is undefined, so widths from 64 up are answered without the
  // shift.
  const auto fits = [&](unsigned bits) { return bits >= 64 || value < (uint64_t(1) << bits); };
  const auto high_bit = [&](unsigned bits) { return ((value >> (bits - 1)) & 1) != 0; };
  if (long_count == 0 && fits(layout.int_bit))
    return unsigned_p || high_bit(layout.int_bit) ? b.builtin_unsigned_int : b.builtin_int;
  if (long_count <= 1 && fits(layout.long_bit))
    return unsigned_p || high_bit(layout.long_bit) ? b.builtin_unsigned_long : b.builtin_long;
  const unsigned bits = layout.long_long_bit <= 64 ? layout.long_long_bit : 64;
  return unsigned_p || high_bit(bits) ? b.builtin_unsigned_long_long : b.builtin_long_long;
}

/// Scans a number from P: the text `pascal_parse_number` reads, and whether it has a fraction or exponent.
std::pair<std::string_view, bool> scan_number(const char *p) {
  const char *start = p;
  // In a radix above 10 an "e" is a digit and not an exponent, so 1e5 is an integer there and a
  // floating literal in radix 10. A prefix overrides the radix either way.
  bool hex = input_radix() > 10, got_dot = false, got_e = false;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    hex = true;
  } else if (p[0] == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D')) {
    p += 2;
    hex = false;
  }
  // Letters are taken without checking them against the base, so in radix 10 "12abc" is scanned
  // whole and pascal_parse_number rejects it, where it would otherwise split into a number and a
  // name. An exponent also sets got_dot, which makes a later "." end the number. A sign belongs to
  // the number directly after the "e": "1e-5" is one literal, while "1e5-3" stops before the "-".
  for (;; ++p) {
    if (!hex && !got_e && (*p == 'e' || *p == 'E'))
      got_dot = got_e = true;
    else if (!got_dot && *p == '.')
      got_dot = true;
    else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (*p == '-' || *p == '+'))
      continue;
    else if (!is_digit(*p) && !is_letter(*p))
      break;
  }
  return {std::string_view(start, size_t(p - start)), got_dot || got_e};
}

/// A quoted string: its bytes with escapes decoded; P is at the opening double quote and moves past the closing one.
std::string read_string(parser_state &ps, const char *&p) {
  std::string bytes;
  ++p;
  while (*p != '"') {
    if (*p == '\0') error("Unterminated string in expression.");
    if (*p == '\\') {
      ++p;
      const int c = parse_escape(parse_arch(ps), p);
      if (c >= 0) bytes.push_back(char(c));
      continue;
    }
    bytes.push_back(*p++);
  }
  ++p;
  return bytes;
}

/// The end of a name at P; a "<" continues it through its matching ">", when there is one.
const char *name_end(const char *p) {
  // Angle brackets nest, and the loop goes round again after the matching one: in
  // "list<pair<int>>x" depth runs 1, 2, 1, 0 and the name includes the final "x". With "a<b" the
  // search reaches the null, so the name is just "a" and "<" becomes the next token.
  for (;;) {
    while (is_name_char(*p)) ++p;
    if (*p != '<') return p;
    int depth = 0;
    const char *q = p;
    for (; *q != '\0'; ++q) {
      if (*q == '<') ++depth;
      if (*q == '>' && --depth == 0) break;
    }
    if (*q == '\0') return p;
    p = q + 1;
  }
}

std::string uptok(std::string_view name) {
  std::string result(name);
  for (char &c : result) c = upper(c);
  return result;
}

std::optional<symbol_type> keyword(pascal_parse_context &context, std::string_view name) {
  const std::string word = uptok(name);
  if (word == "CLASS" || word == "OBJECT") return pascal_parser::make_CLASS();
  if (word == "RECORD") return pascal_parser::make_STRUCT();
  if (word == "SIZEOF") return pascal_parser::make_SIZEOF();
  if (word == "TRUE") return pascal_parser::make_TRUEKEYWORD();
  if (word == "FALSE") return pascal_parser::make_FALSEKEYWORD();
  // "self" is special just where a symbol "this" can be found from the expression's block;
  // elsewhere it is looked up like other names.
  if (word == "SELF" && lookup_symbol("this", context.ps.expression_context_block, VAR_DOMAIN, nullptr) != nullptr)
    return pascal_parser::make_THIS();
  return std::nullopt;
}

/// A typedef named NAME, followed by "::" and more names that are typedefs, is one type name.
symbol_type nested_type(pascal_parse_context &context, std::string_view name, const char *after, struct type *t) {
  std::string accepted(name);
  // Here "end" marks the last name accepted, while p runs ahead to try the next component. For
  // "A::B::c", with A::B a typedef and A::B::c not one, the loop stops with end after "B"; lexptr
  // is put there and "::" is the next token.
  const char *end = after;
  for (;;) {
    const char *p = end;
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    if (p[0] != ':' || p[1] != ':') break;
    p += 2;
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    const char *component = p;
    while (is_name_char(*p)) ++p;
    if (p == component) break;
    const std::string longer = accepted + "::" + std::string(component, size_t(p - component));
    symbol *sym = lookup_symbol(longer, context.ps.expression_context_block, VAR_DOMAIN, nullptr);
    if (sym == nullptr || sym->aclass() != LOC_TYPEDEF) break;
    accepted = longer;
    t = sym->type;
    end = p;
  }
  // Nothing was added, so lexptr can stay where read_name put it. A joined name exists just in a
  // local string, which is why it goes through keep.
  if (end == after) return pascal_parser::make_TYPENAME({name, t});
  context.ps.lexptr = end;
  return pascal_parser::make_TYPENAME({context.keep(accepted), t});
}

/// What a name is: a member being accessed, a function or file, a type, a number or a plain name.
symbol_type classify_name(pascal_parse_context &context, std::string_view name, const char *after) {
  parser_state &ps = context.ps;
  const expression &exp = *ps.expout;
  std::string spellings[3] = {std::string(name), uptok(name), std::string(name)};
  for (size_t i = 0; i < spellings[2].size(); ++i) spellings[2][i] = i == 0 ? upper(name[i]) : lower(name[i]);

  symbol *sym = nullptr;
  bool field_of_this = false;
  size_t used = 0;
  // Each spelling is tried as a member and then as a symbol before the next spelling, so a symbol
  // spelled as written is found ahead of a member in capitals. For "myVar" the order is "myVar",
  // "MYVAR", "Myvar".
  for (size_t i = 0; i < 3; ++i) {
    used = i;
    const std::string &spelling = spellings[i];
    if (context.search_field && context.current_type != nullptr &&
        lookup_struct_elt_type(context.current_type, spelling, true) != nullptr)
      return pascal_parser::make_FIELDNAME(context.keep(spelling));
    field_of_this_result this_member;
    sym = lookup_symbol(spelling, ps.expression_context_block, VAR_DOMAIN, &this_member);
    // Finding a member of "this" ends the search even though sym is null. The later loops then go
    // up to "used" and no further, so spellings beyond the one that matched are not tried as files
    // or primitive types.
    field_of_this = this_member.type != nullptr;
    if (sym != nullptr || field_of_this) break;
  }
  const std::string &spelling = spellings[used];
  const symtoken token{name, sym, field_of_this};
  if (sym != nullptr) {
    // The order decides: function or source file, then typedef, then primitive type, and a plain
    // symbol last. A variable that shares its spelling with a primitive type therefore reads as
    // the type.
    if (sym->aclass() == LOC_BLOCK || lookup_symtab(spelling) != nullptr) return pascal_parser::make_BLOCKNAME(token);
    if (sym->aclass() == LOC_TYPEDEF) return nested_type(context, name, after, sym->type);
    if (struct type *primitive = language_lookup_primitive_type_by_name(exp.language_defn, exp.veskarch, spelling))
      return pascal_parser::make_TYPENAME({name, primitive});
    return pascal_parser::make_NAME(token);
  }
  // Files and primitive types are tried in every spelling, the one as written first: the primitive types are all
  // named in small letters, which the last spelling never is.
  for (size_t i = 0; i <= used; ++i)
    if (lookup_symtab(spellings[i]) != nullptr) return pascal_parser::make_BLOCKNAME(token);
  for (size_t i = 0; i <= used; ++i)
    if (struct type *primitive = language_lookup_primitive_type_by_name(exp.language_defn, exp.veskarch, spellings[i]))
      return pascal_parser::make_TYPENAME({name, primitive});
  const char first = name[0];
  // In radix 16 the range is "a" to "f", and in radix 10 it is empty. With no symbol found, "beef"
  // in radix 16 becomes NAME_OR_INT and leaves the choice to the grammar, while "beg" fails on its
  // "g" and stays a name.
  const bool radix_digit = (first >= 'a' && first < char('a' + int(input_radix()) - 10)) ||
                           (first >= 'A' && first < char('A' + int(input_radix()) - 10));
  if (radix_digit) {
    const std::optional<symbol_type> number = pascal_parse_number(ps, name, false);
    if (number && number->kind() == pascal_parser::symbol_kind::S_INT) return pascal_parser::make_NAME_OR_INT(token);
  }
  return pascal_parser::make_NAME(token);
}

/// A name at P (or the quoted name NAME): keywords, "$" names and the names looked up.
symbol_type read_name(pascal_parse_context &context, std::string_view name, const char *after) {
  parser_state &ps = context.ps;
  ps.lexptr = after;
  if (std::optional<symbol_type> word = keyword(context, name)) return std::move(*word);
  if (name[0] == '$') {
    write_dollar_variable(name);
    context.intvar = lookup_only_internalvar(name.substr(1));
    return pascal_parser::make_VARIABLE();
  }
  return classify_name(context, name, after);
}

symbol_type lex_one_token(pascal_parse_context &context) {
  parser_state &ps = context.ps;
  for (;;) {
    ps.prev_lexptr = ps.lexptr;
    const char *p = ps.lexptr;
    if (std::optional<symbol_type> op = match_operator(tokentab3, p)) {
      ps.lexptr = p + 3;
      return std::move(*op);
    }
    if (std::optional<symbol_type> op = match_operator(tokentab2, p)) {
      ps.lexptr = p + 2;
      return std::move(*op);
    }
    const char c = *p;
    switch (c) {
    case '\0':
      if (context.search_field && ps.parse_completion) return pascal_parser::make_COMPLETE();
      return pascal_parser::make_YYEOF();
    case ' ':
    case '\t':
    case '\n': ++ps.lexptr; continue;
    case '(':
    case ')':
    case ',':
      if (!lex_paren_or_comma(ps, c)) return pascal_parser::make_YYEOF();
      return symbol_type(int(c));
    case '.':
      if (!is_digit(p[1])) {
        ++ps.lexptr;
        return symbol_type(int(c));
      }
      break;
    case '!':
    case '&':
    case '*':
    case '+':
    case '-':
    case '/':
    case ':':
    case '<':
    case '=':
    case '>':
    case '?':
    case '@':
    case '[':
    case ']':
    case '^':
    case '{':
    case '|':
    case '}':
    case '~': ++ps.lexptr; return symbol_type(int(c));
    case '"': {
      std::string bytes = read_string(ps, p);
      ps.lexptr = p;
      return pascal_parser::make_STRING(std::move(bytes));
    }
    case '\'': {
      // An apostrophe opens either a character or a quoted name, and a closing apostrophe after
      // one character decides. 'a' gives an INT of type char; in 'ab' the "b" stands where that
      // apostrophe would be, so the text is read as the name ab.
      const char *q = p + 1;
      int code = 0;
      if (*q == '\\') {
        ++q;
        code = parse_escape(parse_arch(ps), q);
      } else if (*q == '\'') {
        error("Empty character constant.");
      } else if (*q != '\0') {
        code = static_cast<unsigned char>(*q++);
      }
      if (*q == '\'') {
        ps.lexptr = q + 1;
        return pascal_parser::make_INT({code, get_builtin_type(parse_arch(ps)).builtin_char});
      }
      // Not one character: a name in apostrophes.
      const char *end = skip_quoted(p);
      // The shortest quoted name is one character between two apostrophes, three in all. The check
      // keeps the view below from being empty, which read_name relies on when it looks at name[0].
      if (end - p < 3) error("Invalid character constant.");
      if (end[-1] != '\'') error("Unmatched single quote.");
      return read_name(context, std::string_view(p + 1, size_t(end - p - 2)), end);
    }
    default: break;
    }
    if (is_digit(c) || c == '.') {
      const auto [text, parsed_float] = scan_number(p);
      std::optional<symbol_type> number = pascal_parse_number(ps, text, parsed_float);
      if (!number) error("Invalid number \"%s\".", std::string(text));
      ps.lexptr = p + text.size();
      return std::move(*number);
    }
    if (!is_letter(c) && c != '_' && c != '$') error("Invalid character '%c' in expression.", c);
    const char *end = name_end(p);
    const std::string_view name(p, size_t(end - p));
    // An "if" ends the expression: what follows is a condition.
    if (equal_ignoring_case(name, "if")) return pascal_parser::make_YYEOF();
    return read_name(context, name, end);
  }
}

} // namespace

std::optional<symbol_type> pascal_parse_number(const parser_state &ps, std::string_view text, bool parsed_float) {
  if (parsed_float) {
    const std::optional<std::pair<long double, struct type *>> value = parse_c_float(parse_arch(ps), text);
    if (!value) return std::nullopt;
    return pascal_parser::make_FLOAT({value->first, value->second});
  }
  unsigned base = input_radix();
  // "0x1F" has base 16, "0t10" and "0d10" base 10, and "017" base 8, giving 15. The prefix wins
  // over the radix, so in radix 16 "0d1" is 1 and not 0xd1. A lone "0", or "07", reaches the last
  // branch and is octal.
  if (text.size() >= 3 && text[0] == '0') {
    switch (text[1]) {
    case 'x':
    case 'X':
      base = 16;
      text.remove_prefix(2);
      break;
    case 't':
    case 'T':
    case 'd':
    case 'D':
      base = 10;
      text.remove_prefix(2);
      break;
    default: base = 8; break;
    }
  } else if (text.size() == 2 && text[0] == '0' && std::string_view("xXtTdD").find(text[1]) != std::string_view::npos) {
    // A prefix without digits keeps the input radix, and then fails on its letter.
  } else if (!text.empty() && text[0] == '0') {
    base = 8;
  }
  uint64_t n = 0;
  int long_count = 0;
  bool unsigned_p = false, suffix_seen = false;
  for (const char raw : text) {
    // A suffix letter skips the multiplication below, since && stops at the first test; otherwise
    // "10l" would be scaled once more. For 0x1F, n goes to 1 and then to 1 * 16 + 15 = 31.
    const char c = lower(raw);
    const uint64_t previous = n;
    // A value past 64 bits would wrap, possibly to 0, which the test below cannot see.
    if (c != 'l' && c != 'u' && __builtin_mul_overflow(n, uint64_t(base), &n)) error("Numeric constant too large.");
    if (is_digit(c) || (base > 10 && c >= 'a' && c <= 'f')) {
      if (suffix_seen) return std::nullopt;
      const unsigned digit = is_digit(c) ? unsigned(c - '0') : unsigned(c - 'a' + 10);
      if (digit >= base) return std::nullopt;
      if (__builtin_add_overflow(n, uint64_t(digit), &n)) error("Numeric constant too large.");
    } else if (c == 'l') {
      ++long_count;
      suffix_seen = true;
    } else if (c == 'u') {
      unsigned_p = true;
      suffix_seen = true;
    } else {
      return std::nullopt;
    }
    if (c != 'l' && c != 'u' && n != 0) {
      // From 2^63 up the signed view turns negative and drops below previous, which marks the
      // constant unsigned; 9223372036854775808 does so on its last digit. Leading zeros leave n
      // equal to previous, and the n != 0 test keeps them out.
      if (int64_t(n) <= int64_t(previous)) unsigned_p = true;
      if (unsigned_p && n <= previous) error("Numeric constant too large.");
    }
  }
  // The bits are stored as signed, so for large values it is the type chosen that tells how to
  // read them.
  return pascal_parser::make_INT({int64_t(n), integer_type(ps, n, long_count, unsigned_p)});
}

symbol_type pascal_lex(pascal_parse_context &context, size_t depth) {
  // The parser's stack starts with room for 200 states and may double up to 10000.
  if (depth >= 10000) pascal_error(context.ps, "memory exhausted");
  return lex_one_token(context);
}

void pascal_error(parser_state &ps, const char *message) { parse_error_near(ps, message); }

int pascal_parse(parser_state &ps) {
  return run_kept_parser<pascal_parser, pascal_parse_context>(
      ps, [](pascal_parse_context &, pascal_parser &parser) { return parser.parse(); });
}

} // namespace vesk
