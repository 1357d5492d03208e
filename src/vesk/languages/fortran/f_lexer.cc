// The Fortran lexer: the dot operators and logical constants, "**", apostrophe-quoted character constants with
// doubled apostrophes, numbers with "d" exponents, the lower-case type keywords, and names classified by looking them
// up. Also the grammar's actions that need more than one element.
#include "vesk/languages/fortran/f_parse.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"
#include "vesk/values/variable_reading.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

using symbol_type = f_parser::symbol_type;
using token = f_parser::token;

// A spelling and the token kind it stands for; used for the dot operators and the keywords.
struct text_row {
  std::string_view text;
  int kind;
};

// Only the all-lower and all-upper spellings are recognized, as with the dot operators below;
// ".True." is not a logical constant here.
constexpr std::pair<std::string_view, int> boolean_values[] = {
    {".true.", 1}, {".TRUE.", 1}, {".false.", 0}, {".FALSE.", 0}};

// Rows are matched against the start of the remaining input. Each spelling ends in its own dot, so
// none is the beginning of another (".eq." does not match ".eqv.") and the order of rows does not
// matter. The equivalence operators share the tokens of .EQ. and .NE.
constexpr text_row dot_ops[] = {
    {".and.", token::BOOL_AND}, {".AND.", token::BOOL_AND},  {".or.", token::BOOL_OR},     {".OR.", token::BOOL_OR},
    {".not.", token::BOOL_NOT}, {".NOT.", token::BOOL_NOT},  {".eq.", token::EQUAL},       {".EQ.", token::EQUAL},
    {".eqv.", token::EQUAL},    {".NEQV.", token::NOTEQUAL}, {".neqv.", token::NOTEQUAL},  {".EQV.", token::EQUAL},
    {".ne.", token::NOTEQUAL},  {".NE.", token::NOTEQUAL},   {".le.", token::LEQ},         {".LE.", token::LEQ},
    {".ge.", token::GEQ},       {".GE.", token::GEQ},        {".gt.", token::GREATERTHAN}, {".GT.", token::GREATERTHAN},
    {".lt.", token::LESSTHAN},  {".LT.", token::LESSTHAN},
};

// Compared with a whole scanned name, case included, so the order is free. The sizes are written
// with an underscore because a name stops at "*": "real*8" would be scanned as "real", "*" and
// "8".
constexpr text_row f77_keywords[] = {
    {"complex_16", token::COMPLEX_S16_KEYWORD},
    {"complex_32", token::COMPLEX_S32_KEYWORD},
    {"character", token::CHARACTER},
    {"integer_2", token::INT_S2_KEYWORD},
    {"logical_1", token::LOGICAL_S1_KEYWORD},
    {"logical_2", token::LOGICAL_S2_KEYWORD},
    {"logical_8", token::LOGICAL_S8_KEYWORD},
    {"complex_8", token::COMPLEX_S8_KEYWORD},
    {"integer", token::INT_KEYWORD},
    {"logical", token::LOGICAL_KEYWORD},
    {"real_16", token::REAL_S16_KEYWORD},
    {"complex", token::COMPLEX_S8_KEYWORD},
    {"sizeof", token::SIZEOF},
    {"real_8", token::REAL_S8_KEYWORD},
    {"real", token::REAL_KEYWORD},
};

// The cast matters: passing a negative char to the C classification functions is undefined.
bool is_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
// The colon counts as part of a name, so mod::var reaches the symbol lookup in one piece.
bool is_name_char(char c) { return is_alpha(c) || is_digit(c) || c == '_' || c == '$' || c == ':'; }

// Finds where the number ends and leaves its value to f_parse_number. The input position moves
// only once the number has been accepted.
symbol_type scan_number(f_parse_context &context) {
  parser_state &ps = context.ps;
  const char *p = ps.lexptr;
  // With an input radix above 10, "e" and "d" are digits and not exponents: in radix 16, 1e5 is an
  // integer. The prefixes below override the radix, 0x choosing hexadecimal and 0t or 0d decimal.
  bool hex = input_radix() > 10, got_dot = false, got_e = false, got_d = false;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    hex = true;
  } else if (p[0] == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D')) {
    p += 2;
    hex = false;
  }
  // An exponent also sets got_dot, so no point is taken after it. A sign belongs to the number
  // only directly after the exponent letter: 1.5e-3 is one number, while 1e5-3 stops before the
  // minus.
  for (;; ++p) {
    if (!hex && !got_e && (*p == 'e' || *p == 'E')) {
      got_dot = got_e = true;
    } else if (!hex && !got_d && (*p == 'd' || *p == 'D')) {
      got_dot = got_d = true;
    } else if (!hex && !got_dot && *p == '.') {
      got_dot = true;
    } else if ((got_e || got_d) && std::strchr("eEdD", p[-1]) != nullptr && (*p == '-' || *p == '+')) {
      // The sign of the exponent.
    } else if (!is_digit(*p) && !is_alpha(*p)) {
      // Letters do not end the number, so 12xyz is reported as one invalid number and not read as
      // 12 followed by a name.
      break;
    }
  }
  const std::string_view text(ps.lexptr, size_t(p - ps.lexptr));
  symbol_type number = f_parse_number(context, text, got_dot || got_e || got_d);
  if (number.kind() == f_parser::symbol_kind::S_ERROR) error("Invalid number \"%s\".", std::string(text));
  ps.lexptr = p;
  return number;
}

// A doubled apostrophe stands for one, so 'don''t' gives don't. Both an unclosed constant and an
// empty one are errors.
symbol_type scan_character_constant(f_parse_context &context) {
  parser_state &ps = context.ps;
  const char *p = ps.lexptr + 1;
  std::string text;
  bool closed = false;
  while (*p != '\0') {
    if (*p == '\'') {
      if (p[1] == '\'') {
        text += '\'';
        p += 2;
        continue;
      }
      closed = true;
      ++p;
      break;
    }
    text += *p++;
  }
  if (!closed || text.empty()) error("Invalid character '%c' in expression.", '\'');
  ps.lexptr = p;
  // The text is moved into the context because the local string ends with this call while the
  // token is still in use.
  return f_parser::make_STRING_LITERAL(context.texts.emplace_front(std::move(text)));
}

// Decides what a name means to the grammar. Symbols are tried first, then primitive types, then
// numbers in a radix above 10, and a name that is none of these is passed on without a symbol.
symbol_type classify_name(f_parse_context &context, std::string_view name) {
  parser_state &ps = context.ps;
  // The copy serves the lookups only. Tokens carry the view into the expression's text, which
  // outlasts this call.
  const std::string copy(name);
  const language_defn *language = ps.expout->language_defn;
  veskarch *arch = ps.expout->veskarch;
  // The first domain that has the name decides. A typedef becomes a type name; for another symbol,
  // a primitive type of the same name takes precedence, so that symbol cannot be reached by its
  // plain name.
  for (const domain_enum domain : {STRUCT_DOMAIN, VAR_DOMAIN, MODULE_DOMAIN}) {
    symbol *sym = lookup_symbol(copy, ps.expression_context_block, domain, nullptr);
    if (sym == nullptr) continue;
    if (sym->aclass() == LOC_TYPEDEF) return f_parser::make_TYPENAME(ttype{name, sym->type});
    if (struct type *primitive = language_lookup_primitive_type_by_name(language, arch, copy))
      return f_parser::make_TYPENAME(ttype{name, primitive});
    return f_parser::make_NAME(symtoken{name, sym, false});
  }
  if (struct type *primitive = language_lookup_primitive_type_by_name(language, arch, copy))
    return f_parser::make_TYPENAME(ttype{name, primitive});
  const char first = name[0];
  // With radix 16 the limit is 'a' + 6, so a to f qualify; with radix 10 or less no letter does.
  const bool radix_letter = (first >= 'a' && first < char('a' + int(input_radix()) - 10)) ||
                            (first >= 'A' && first < char('A' + int(input_radix()) - 10));
  // Without a symbol, "ff" in radix 16 may be a name or 255, and the grammar chooses. "fg" fails
  // as a number and stays a name.
  if (radix_letter && f_parse_number(context, name, false).kind() == f_parser::symbol_kind::S_INT)
    return f_parser::make_NAME_OR_INT(symtoken{name, nullptr, false});
  return f_parser::make_NAME(symtoken{name, nullptr, false});
}

symbol_type scan_name(f_parse_context &context) {
  parser_state &ps = context.ps;
  const char *end = ps.lexptr;
  while (is_name_char(*end)) ++end;
  const std::string_view name(ps.lexptr, size_t(end - ps.lexptr));
  // Ends the expression before the input position moves, so "if" is left unread for whatever
  // continues from there.
  if (name == "if") return f_parser::make_YYEOF();
  ps.lexptr = end;
  // Keywords come before symbols, so a variable named "real" is not found under that name.
  for (const text_row &row : f77_keywords)
    if (name == row.text) return symbol_type(row.kind);
  if (name[0] == '$') {
    // Written to the expression as soon as the token is read, which is why the token carries no
    // value.
    write_dollar_variable(name);
    return f_parser::make_VARIABLE();
  }
  return classify_name(context, name);
}

// The order of the tests matters: dot operators before a number such as .5 or a lone dot, and "**"
// before "*".
symbol_type lex_one(f_parse_context &context) {
  parser_state &ps = context.ps;
  for (;;) {
    // Set again on each round, so after skipped blanks it marks the start of the token itself.
    ps.prev_lexptr = ps.lexptr;
    const char *p = ps.lexptr;
    // Every dot operator begins with its dot.
    if (*p == '.') {
      for (const auto &[text, value] : boolean_values)
        if (text_begins_with(p, text)) {
          ps.lexptr += text.size();
          return f_parser::make_BOOLEAN_LITERAL(value);
        }
      if (const text_row *row = find_leading_row(p, dot_ops)) {
        ps.lexptr += row->text.size();
        return symbol_type(row->kind);
      }
    }
    if (text_begins_with(p, "**")) {
      ps.lexptr += 2;
      return f_parser::make_STARSTAR();
    }
    const char c = *p;
    switch (c) {
    case '\0': return f_parser::make_YYEOF();
    case ' ':
    case '\t':
    case '\n': ++ps.lexptr; continue;
    case '(':
    case ')':
    case ',':
      // A false result means that this character ends the expression instead of belonging to it.
      if (!lex_paren_or_comma(ps, c)) return f_parser::make_YYEOF();
      return symbol_type(int(c));
    case '.':
      if (is_digit(p[1])) return scan_number(context);
      ++ps.lexptr;
      return symbol_type(int(c));
    case '\'': return scan_character_constant(context);
    default: break;
    }
    if (is_digit(c)) return scan_number(context);
    // strchr also finds the terminating null, hence the separate test for it.
    if (c != '\0' && std::strchr("!%&*+-/:<=>?@[]^{|}~", c) != nullptr) {
      ++ps.lexptr;
      return symbol_type(int(c));
    }
    if (is_alpha(c) || c == '_' || c == '$') return scan_name(context);
    error("Invalid character '%c' in expression.", c);
  }
}

} // namespace

symbol_type f_lex(f_parse_context &context, size_t depth) {
  // Bounds the nesting of the parse: at a depth of 10000 the expression is refused with an error
  // and the stack grows no further.
  if (depth >= 10000) f_error(context.ps, "memory exhausted");
  return lex_one(context);
}

// With parsed_float set, the text must lie in a null-terminated buffer, since the copy runs past
// the view to the terminator. strtod then stops at the first character it cannot use: 1.5d2 is
// read as 1.5e2, giving 150. Otherwise the result is an integer token, or the error token for a
// bad digit.
symbol_type f_parse_number(f_parse_context &context, std::string_view text, bool parsed_float) {
  if (parsed_float) {
    // The C library reads the number from the literal on; "d" exponents are written as "e" for it.
    std::string copy(text.data());
    for (char &c : copy)
      if (c == 'd' || c == 'D') c = 'e';
    return f_parser::make_FLOAT(static_cast<long double>(std::strtod(copy.c_str(), nullptr)));
  }
  unsigned base = input_radix();
  // A leading zero overrides the input radix. 017 is octal 15, and with radix 16 0d1 is decimal 1
  // and not hexadecimal d1. A prefix with nothing after it is too short to count, is taken as
  // octal and fails on its letter.
  if (!text.empty() && text[0] == '0') {
    if (text.size() >= 3 && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      text.remove_prefix(2);
    } else if (text.size() >= 3 && (text[1] == 't' || text[1] == 'T' || text[1] == 'd' || text[1] == 'D')) {
      base = 10;
      text.remove_prefix(2);
    } else {
      base = 8;
    }
  }
  bool long_p = false, unsigned_p = false, overflowed = false;
  uint64_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
    const bool last = i + 1 == text.size();
    // A suffix counts only as the last character, so a number can have one of them: 10l and 10u
    // are accepted, 10ul is an error.
    if (c == 'l' && last) {
      long_p = true;
      continue;
    }
    if (c == 'u' && last) {
      unsigned_p = true;
      continue;
    }
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return f_parser::make_ERROR();
    // Catches digits beyond the base, such as the 9 in 09 or the f in 1f with radix 10.
    if (unsigned(digit) >= base) return f_parser::make_ERROR();
    const uint64_t previous = n;
    // Past 64 bits the number wraps, the digit added all the same, to 0 or to anything else. A number that does not
    // wrap fits, however its low half compares with the one before.
    uint64_t shifted = 0;
    const bool wrapped_by_base = __builtin_mul_overflow(n, uint64_t(base), &shifted);
    const bool wrapped = __builtin_add_overflow(shifted, uint64_t(digit), &n) || wrapped_by_base;
    // Leading zeros skip the comparison below, where 0 against 0 would wrongly make the number
    // unsigned.
    if (n == 0 && !wrapped) continue;
    // A value of 2^63 or more is negative when read as signed and so compares below the one
    // before: 9223372036854775808 becomes unsigned here.
    if (int64_t(n) <= int64_t(previous)) unsigned_p = true;
    // The overflow is reported once, for the digit that caused it; range checking as a warning reads on.
    if (wrapped && !overflowed && range_check() != range_check_off) range_error("Overflow on numeric constant.");
    overflowed = overflowed || wrapped;
  }
  veskarch *arch = context.ps.expout->veskarch;
  const type_layout &layout = get_type_layout(arch);
  const builtin_type &b = get_builtin_type(arch);
  struct type *t;
  // Picks the narrowest type that holds the value. The first test keeps the shift below 64, since
  // shifting by the full width is undefined. With a 32-bit int and a 64-bit long, 5000000000 has
  // bits above the low 32 and becomes long, while 4294967295 fits in 32 bits with the top one set
  // and becomes unsigned int.
  if (layout.long_bit < 64 && (n >> layout.long_bit) != 0) {
    // Too wide for `long` (where it is no wider than `int`, as here): typing it `long` would drop its high bits.
    const bool high = ((n >> (layout.long_long_bit - 1)) & 1) != 0;
    t = unsigned_p || high ? b.builtin_unsigned_long_long : b.builtin_long_long;
  } else if ((layout.int_bit != layout.long_bit && (int64_t(n) >> layout.int_bit) != 0) || long_p) {
    const bool high = ((n >> (layout.long_bit - 1)) & 1) != 0;
    t = unsigned_p || high ? b.builtin_unsigned_long : b.builtin_long;
  } else {
    const bool high = ((n >> (layout.int_bit - 1)) & 1) != 0;
    t = unsigned_p || high ? b.builtin_unsigned_int : b.builtin_int;
  }
  // The bits are stored as signed whatever the type; the type tells how to read them.
  return f_parser::make_INT(typed_val_int{int64_t(n), t});
}

const builtin_f_type &f_types(f_parse_context &context) { return get_builtin_f_type(context.ps.expout->veskarch); }

// The opcode stands on both sides of the operand, so the element can be recognized from either
// end. write_f_range follows the same pattern.
void write_f_type(struct type *t) {
  write_exp_elt_opcode(OP_TYPE);
  write_exp_elt_type(t);
  write_exp_elt_opcode(OP_TYPE);
}

void write_f_range(range_type kind) {
  write_exp_elt_opcode(OP_F90_RANGE);
  write_exp_elt_longcst(kind);
  write_exp_elt_opcode(OP_F90_RANGE);
}

// For a name that classify_name has already found to read as an integer. The result is used
// without checking for an error token, so no other name may be passed.
void write_f_name_as_integer(f_parse_context &context, std::string_view name) {
  symbol_type number = f_parse_number(context, name, false);
  const typed_val_int &value = number.value.as<typed_val_int>();
  write_long(value.type, value.val);
}

void write_f_variable(f_parse_context &context, const symtoken &name) {
  parser_state &ps = context.ps;
  if (symbol *sym = name.sym) {
    // A variable that needs a frame ties the expression to its block, so this has to be noted
    // along with writing the variable.
    if (symbol_read_needs_frame(*sym)) update_innermost_block(ps);
    write_var_value(nullptr, sym);
    return;
  }
  // The lookup in classify_name found no symbol, so the name is tried among the minimal symbols,
  // and failing there is an error.
  write_minimal_symbol_or_fail(name.name);
}

// Applies the pieces from last to first: pointer then function, over integer, gives a pointer to a
// function returning integer. Without pieces the base comes back unchanged.
struct type *follow_f_type_pieces(struct type *base, const f_type_pieces &pieces) {
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    switch (*piece) {
    case f_type_piece::pointer: base = lookup_pointer_type(base); break;
    case f_type_piece::reference: base = lookup_reference_type(base); break;
    case f_type_piece::function: base = lookup_function_type(base); break;
    }
  }
  return base;
}

int f_parse(parser_state &state) {
  return run_kept_parser<f_parser, f_parse_context>(state,
                                                    [](f_parse_context &, f_parser &parser) { return parser.parse(); });
}

// Declared as never returning, so parse_error_near must not return either; f_lex relies on this to
// stop at its depth limit.
void f_error(parser_state &state, const char *message) { parse_error_near(state, message); }

} // namespace vesk
