// The Java lexer, its number reader, and the grammar's actions: a plain name becomes a variable, a field of "this", a
// class or a minimal symbol; a dotted name a variable or class followed by field accesses.
#include "vesk/languages/java/java_parse.h"

#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"
#include "vesk/values/variable_reading.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace vesk {
namespace {

using symbol_type = java_parser::symbol_type;
using token = java_parser::token;

// The opcode matters only in ASSIGN_MODIFY rows, where it names the operation joined to the
// assignment. The other rows hold BINOP_END as a filler that operator_token never reads.
struct operator_row {
  std::string_view text;
  int kind;
  exp_opcode opcode;
};

// Kept apart from the shorter operators and passed to the search ahead of them, because ">>=" also
// begins with ">>" and must not be split into ">>" and "=".
constexpr operator_row three_character_operators[] = {
    {">>=", token::ASSIGN_MODIFY, BINOP_RSH},
    {"<<=", token::ASSIGN_MODIFY, BINOP_LSH},
};

constexpr operator_row two_character_operators[] = {
    {"+=", token::ASSIGN_MODIFY, BINOP_ADD},
    {"-=", token::ASSIGN_MODIFY, BINOP_SUB},
    {"*=", token::ASSIGN_MODIFY, BINOP_MUL},
    {"/=", token::ASSIGN_MODIFY, BINOP_DIV},
    {"%=", token::ASSIGN_MODIFY, BINOP_REM},
    {"|=", token::ASSIGN_MODIFY, BINOP_BITWISE_IOR},
    {"&=", token::ASSIGN_MODIFY, BINOP_BITWISE_AND},
    {"^=", token::ASSIGN_MODIFY, BINOP_BITWISE_XOR},
    {"++", token::INCREMENT, BINOP_END},
    {"--", token::DECREMENT, BINOP_END},
    {"&&", token::ANDAND, BINOP_END},
    {"||", token::OROR, BINOP_END},
    {"<<", token::LSH, BINOP_END},
    {">>", token::RSH, BINOP_END},
    {"==", token::EQUAL, BINOP_END},
    {"!=", token::NOTEQUAL, BINOP_END},
    {"<=", token::LEQ, BINOP_END},
    {">=", token::GEQ, BINOP_END},
};

struct keyword_row {
  const char *text;
  int kind;
};

// Both truth values share one token kind, and scan_name derives the 1 or 0 from the text. "if" is
// left out because it ends the expression instead of giving a token.
constexpr keyword_row keywords[] = {
    {"boolean", token::BOOLEAN}, {"double", token::DOUBLE},
    {"short", token::SHORT},     {"false", token::BOOLEAN_LITERAL},
    {"super", token::SUPER},     {"float", token::FLOAT},
    {"long", token::LONG},       {"byte", token::BYTE},
    {"char", token::CHAR},       {"true", token::BOOLEAN_LITERAL},
    {"int", token::INT},         {"new", token::NEW},
};

// Only compound assignment carries a value: "+=" gives ASSIGN_MODIFY with BINOP_ADD, while "==" is
// fully described by its kind.
symbol_type operator_token(const operator_row &row) {
  if (row.kind == token::ASSIGN_MODIFY) return java_parser::make_ASSIGN_MODIFY(row.opcode);
  return symbol_type(row.kind);
}

// The cast matters because std::isalpha is undefined for negative values, which a plain char can
// hold for bytes above 0x7f.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
// A '<' may continue a name but not start one, so directly after a name it is taken as part of
// that name, while after a blank it is an operator.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '<'; }

/// The value of a digit or letter in any base up to 36; -1 for anything else.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// Finds where the number ends and leaves its meaning to java_parse_number. Letters are taken even
// when they cannot belong to the number, so that "12zz" is reported as one invalid number and not
// split into a number and a name.
symbol_type scan_number(java_parse_context &context) {
  parser_state &ps = context.ps;
  const char *p = ps.lexptr;
  // Above radix 10 the letter e is a digit, so exponents are off: "1e5" is a floating-point number
  // in radix 10 and an integer in radix 16.
  bool hex = input_radix() > 10, got_dot = false, got_e = false;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    hex = true;
  } else if (p[0] == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D')) {
    // The prefix forces decimal whatever the input radix, which makes e an exponent letter again.
    p += 2;
    hex = false;
  }
  for (;; ++p) {
    if (!hex && !got_e && (*p == 'e' || *p == 'E')) {
      // An exponent also rules out a later dot, so the number in "1e5.2" ends after "1e5".
      got_dot = got_e = true;
    } else if (!got_dot && *p == '.') {
      got_dot = true;
    } else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (*p == '-' || *p == '+')) {
      // A sign right after the exponent's letter.
    } else if (!std::isalnum(static_cast<unsigned char>(*p))) {
      break;
    }
  }
  // The flag tells the parser to read the text as floating point, which it cannot see from the
  // digits alone.
  const std::string_view text(ps.lexptr, size_t(p - ps.lexptr));
  symbol_type number = java_parse_number(context, text, got_dot || got_e);
  if (number.kind() == java_parser::symbol_kind::S_ERROR) error("Invalid number \"%s\"", std::string(text));
  // The input moves on only once the number has been accepted.
  ps.lexptr = p;
  return number;
}

symbol_type scan_string(java_parse_context &context) {
  parser_state &ps = context.ps;
  const veskarch *arch = ps.expout->veskarch;
  // lexptr is at the opening quote, so the text begins one character later.
  const char *p = ps.lexptr + 1;
  std::string text;
  for (;;) {
    if (*p == '\0') error("Unterminated string in expression");
    if (*p == '"') break;
    if (*p == '\\') {
      ++p;
      const int c = parse_escape(arch, p);
      // A result of -2 adds no character; parse_escape has already moved p past the sequence.
      if (c == -2) continue;
      // Catches a backslash that is the last thing in the input; the loop must not go on past the
      // terminator.
      if (c == 0 && *p == '\0') error("Unterminated string in expression");
      text += char(c);
    } else {
      text += *p++;
    }
  }
  ps.lexptr = p + 1;
  // The token holds only a view, so the decoded text is handed to the context, which outlives this
  // function's local string.
  return java_parser::make_STRING_LITERAL(context.keep(std::move(text)));
}

// Reads either a character constant or a quoted name. 'a' becomes an integer literal 97 of Java's
// char type, and longer quoted text becomes an identifier.
symbol_type scan_character(java_parse_context &context) {
  parser_state &ps = context.ps;
  const char *p = ps.lexptr + 1;
  // Read as unsigned so that bytes above 0x7f stay positive.
  int c = static_cast<unsigned char>(*p);
  if (c == '\\') {
    ++p;
    c = parse_escape(ps.expout->veskarch, p);
  } else if (c == '\'') {
    error("Empty character constant");
  } else if (c != '\0') {
    ++p;
  }
  // A closing quote right after one character or one escape decides for a constant; anything else
  // is tried as a quoted name.
  if (*p == '\'') {
    ps.lexptr = p + 1;
    return java_parser::make_INTEGER_LITERAL(typed_val_int{c, java_types(context).builtin_char});
  }
  // A quoted name: the text between the quotes.
  const char *close = std::strchr(ps.lexptr + 1, '\'');
  if (close == nullptr) error("Unmatched single quote");
  const std::string_view inside(ps.lexptr + 1, size_t(close - ps.lexptr - 1));
  // One or two characters that did not form a constant are refused as a name: 'ab' is an error,
  // 'abc' is an identifier.
  if (inside.size() <= 2) error("Invalid character constant");
  ps.lexptr = close + 1;
  return java_parser::make_IDENTIFIER(inside);
}

// Decides between the end of input, a keyword, a convenience variable, a name that could be a
// number, and a plain identifier, in that order.
symbol_type scan_name(java_parse_context &context) {
  parser_state &ps = context.ps;
  const char *start = ps.lexptr, *p = start;
  while (is_name_char(*p)) {
    // A "<" takes the name up to the next ">" when there is one: List<String> is one name.
    if (*p == '<') {
      if (const char *close = std::strchr(p, '>')) p = close;
    }
    ++p;
  }
  const std::string_view name(start, size_t(p - start));
  // Returns before lexptr is moved, so the text from "if" onwards is left for whoever reads the
  // rest of the line.
  if (name == "if") return java_parser::make_YYEOF();
  ps.lexptr = p;
  for (const keyword_row &row : keywords) {
    // The whole name is compared, so "integer" is not mistaken for "int".
    if (name != row.text) continue;
    if (row.kind == token::BOOLEAN_LITERAL) return java_parser::make_BOOLEAN_LITERAL(name == "true" ? 1 : 0);
    return symbol_type(row.kind);
  }
  if (name[0] == '$') {
    // The variable is written into the expression while lexing, which is why its token carries no
    // value.
    write_dollar_variable(name);
    return java_parser::make_VARIABLE();
  }
  // Matters only when the radix exceeds 10. In radix 16 "face" could be a variable or 0xface, so
  // the grammar has to choose; "beg" fails at the g and is just a name.
  if (digit_value(name[0]) >= 10 && unsigned(digit_value(name[0])) < input_radix() &&
      java_parse_number(context, name, false).kind() == java_parser::symbol_kind::S_INTEGER_LITERAL)
    return java_parser::make_NAME_OR_INT(name);
  return java_parser::make_IDENTIFIER(name);
}

symbol_type lex_one(java_parse_context &context) {
  parser_state &ps = context.ps;
  for (;;) {
    // Set again after each blank, so it ends up at the start of the token itself. java_error goes
    // back to this place to show where the trouble is.
    ps.prev_lexptr = ps.lexptr;
    const char *p = ps.lexptr;
    if (is_ascii_punctuation(*p))
      if (const operator_row *row = find_leading_row(p, three_character_operators, two_character_operators)) {
        ps.lexptr += row->text.size();
        return operator_token(*row);
      }
    const char c = *p;
    switch (c) {
    // The input is not moved, so asking again gives the end again.
    case '\0': return java_parser::make_YYEOF();
    case ' ':
    case '\t':
    case '\n': ++ps.lexptr; continue;
    case '(':
    case ')':
    case ',':
      // When the character is refused, the expression ends here and is not given to the grammar as
      // a token.
      if (!lex_paren_or_comma(ps, c)) return java_parser::make_YYEOF();
      return symbol_type(int(c));
    case '.':
      // A dot is part of a number only before a digit: ".5" is a number, while ".length" gives a
      // dot and then a name.
      if (std::isdigit(static_cast<unsigned char>(p[1]))) return scan_number(context);
      ++ps.lexptr;
      return symbol_type(int(c));
    case '"': return scan_string(context);
    case '\'': return scan_character(context);
    default: break;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) return scan_number(context);
    // A single-character operator uses its own character code as token kind. std::strchr would
    // also match the terminator, but the switch has already dealt with '\0'.
    if (std::strchr("!%&*+-/:<=>?[]^{|}~", c) != nullptr) {
      ++ps.lexptr;
      return symbol_type(int(c));
    }
    if (is_name_start(c)) return scan_name(context);
    error("Invalid character '%c' in expression", c);
  }
}

/// The operand written last: the elements from the returned index to the end.
int last_operand_start(const parser_state &ps) {
  const int end = ps.expout->nelts();
  return end - length_of_subexp(*ps.expout, end);
}

// The object must already have been written, since this node applies to the operand before it. The
// opcode stands on both sides of the name so that the node can be recognised from either end.
void write_struct_pointer_member(std::string_view name) {
  write_exp_elt_opcode(STRUCTOP_PTR);
  write_exp_string(name);
  write_exp_elt_opcode(STRUCTOP_PTR);
}

} // namespace

// Adding at the front does not move the texts already stored, so views returned earlier stay valid
// as long as the context does.
std::string_view java_parse_context::keep(std::string text) { return texts.emplace_front(std::move(text)); }

// Refuses to read further tokens once the depth reaches 10000, so deeply nested input ends in an
// ordinary error.
symbol_type java_lex(java_parse_context &context, size_t depth) {
  if (depth >= 10000) java_error(context.ps, "memory exhausted");
  return lex_one(context);
}

// Malformed text gives an error symbol, which lets scan_name try a name as a number without
// failing. An integer that does not fit in 64 bits raises an error directly.
symbol_type java_parse_number(java_parse_context &context, std::string_view text, bool parsed_float) {
  veskarch *arch = context.ps.expout->veskarch;
  if (parsed_float) {
    const auto number = parse_float(text);
    if (!number) return java_parser::make_ERROR();
    // parse_float also reports how many characters it used, and what is left must be a type
    // suffix: "1.5f" is a float, "1.5" and "1.5d" are doubles, "1.5x" is malformed.
    const std::string_view suffix = text.substr(number->second);
    const builtin_type &b = get_builtin_type(arch);
    struct type *t = nullptr;
    if (suffix.empty() || suffix == "d" || suffix == "D")
      t = b.builtin_double;
    else if (suffix == "f" || suffix == "F")
      t = b.builtin_float;
    else
      return java_parser::make_ERROR();
    return java_parser::make_FLOATING_POINT_LITERAL(typed_val_float{number->first, t});
  }
  // The input radix applies only without a prefix. "0x1f" is 31, "0d10" is 10 in any radix, and a
  // leading zero means octal, so "017" is 15. A lone "0" keeps the input radix.
  unsigned base = input_radix();
  if (text.size() >= 3 && text[0] == '0') {
    if (text[1] == 'x' || text[1] == 'X') {
      base = 16;
      text.remove_prefix(2);
    } else if (text[1] == 't' || text[1] == 'T' || text[1] == 'd' || text[1] == 'D') {
      base = 10;
      text.remove_prefix(2);
    } else {
      base = 8;
    }
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
  }
  struct type *t = java_types(context).builtin_int;
  // The suffix is removed before the digits are read, since 'l' would otherwise be refused as a
  // digit in the usual bases.
  if (!text.empty() && (text.back() == 'l' || text.back() == 'L')) {
    t = java_types(context).builtin_long;
    text.remove_suffix(1);
  }
  const uint64_t limit = UINT64_MAX / base;
  uint64_t n = 0;
  for (char c : text) {
    const int d = digit_value(c);
    if (d < 0 || unsigned(d) >= base) return java_parser::make_ERROR();
    // The first test guarantees that n * base does not wrap, so the second can safely compute it.
    // In base 10, 18446744073709551615 is accepted, and ending it in 6 instead raises the error.
    if (n > limit || n * base > UINT64_MAX - unsigned(d)) error("Numeric constant too large");
    n = n * base + unsigned(d);
  }
  // The comparison lets 0x80000000 itself stay an int, so the operand of the minus in -2147483648
  // has type int. From 2147483649 on, a number without a suffix becomes an unsigned 64-bit value.
  if (t == java_types(context).builtin_int && n > 0x80000000u) t = get_builtin_type(arch).builtin_uint64;
  return java_parser::make_INTEGER_LITERAL(typed_val_int{int64_t(n), t});
}

const builtin_java_type &java_types(java_parse_context &context) {
  return get_builtin_java_type(context.ps.expout->veskarch);
}

// Writes exactly three elements: opcode, type, opcode. write_cast_of_parenthesised depends on this
// shape to find and remove them.
void write_type(struct type *t) {
  write_exp_elt_opcode(OP_TYPE);
  write_exp_elt_type(t);
  write_exp_elt_opcode(OP_TYPE);
}

// The name must read as an integer, because the result is used without a check. NAME_OR_INT tokens
// meet this, as scan_name has already tried them.
void write_name_as_integer(java_parse_context &context, std::string_view name) {
  symbol_type number = java_parse_number(context, name, false);
  const typed_val_int &value = number.value.as<typed_val_int>();
  write_long(value.type, value.val);
}

// The operand must be written first; the cast applies to the expression before it.
void write_cast(struct type *t) {
  write_exp_elt_opcode(UNOP_CAST);
  write_exp_elt_type(t);
  write_exp_elt_opcode(UNOP_CAST);
}

// In "(Foo) x" the parentheses are read as an expression before it is known to be a cast, so the
// type node already stands before the operand. It is taken out and a cast is written at the end.
// With the type in elements 0 to 2, the operand starts at 3 and the type itself is element 1.
void write_cast_of_parenthesised(java_parse_context &context) {
  expression &exp = *context.ps.expout;
  const int operand = last_operand_start(context.ps);
  // The bound is tested first, so the indexes below zero are never read. Something like "(3) x"
  // has no type node there and is refused.
  if (operand < 3 || exp.opcode(operand - 1) != OP_TYPE || exp.opcode(operand - 3) != OP_TYPE)
    error("Invalid cast expression");
  struct type *t = exp.elts[size_t(operand - 2)].type;
  exp.elts.erase(exp.elts.begin() + (operand - 3), exp.elts.begin() + operand);
  // Java variables hold references to objects, so a cast to a class means a cast to a pointer to
  // it.
  if (t->code() == TYPE_CODE_STRUCT) t = lookup_pointer_type(t);
  write_cast(t);
}

// Called when the index is already written but the name is not. With the index in elements 5 to 8
// and the name pushed into 9 to 12, the rotation puts the name at 5 to 8 and the index at 9 to 12.
void write_named_subscript(java_parse_context &context, std::string_view name) {
  expression &exp = *context.ps.expout;
  const int index_end = exp.nelts();
  // Measured before the name is pushed, because the length is counted back from the last element.
  const int index_start = index_end - length_of_subexp(exp, index_end);
  push_expression_name(context, name);
  // The name's elements go before the index's, so that the operands stand as name, index.
  std::rotate(exp.elts.begin() + index_start, exp.elts.begin() + index_end, exp.elts.end());
  write_exp_elt_opcode(BINOP_SUBSCRIPT);
}

std::string_view qualified_name(java_parse_context &context, std::string_view first, std::string_view second) {
  // When both parts lie in the same text with just a dot between them, one view covers them
  // without a copy. The address test comes first, since it shows that the character after the
  // first part may be read. Parts written apart, as in "a . b", are joined and kept by the
  // context.
  if (first.data() + first.size() + 1 == second.data() && first.data()[first.size()] == '.')
    return std::string_view(first.data(), first.size() + 1 + second.size());
  return context.keep(std::string(first) + "." + std::string(second));
}

struct type *java_type_from_name(std::string_view name) {
  struct type *t = java_lookup_class(name);
  // A type that exists but is not a class gets the same error as a missing one, so callers always
  // receive a structure type.
  if (t == nullptr || t->code() != TYPE_CODE_STRUCT) error("No class named `%s'", std::string(name));
  return t;
}

// Returns false without having written anything, so the caller can go on to try the name as
// something else.
bool push_variable(java_parse_context &context, std::string_view name) {
  parser_state &ps = context.ps;
  field_of_this_result of_this;
  const std::string copy(name);
  symbol *sym = lookup_symbol(copy, ps.expression_context_block, VAR_DOMAIN, &of_this);
  // A symbol that names a type is not a variable and is left for the class lookup.
  if (sym != nullptr && sym->aclass() != LOC_TYPEDEF) {
    // A variable that lives in a frame ties the expression to its block, so that block is recorded
    // before the variable is written.
    if (symbol_read_needs_frame(*sym)) update_innermost_block(ps);
    write_var_value(nullptr, sym);
    return true;
  }
  if (of_this.type != nullptr) {
    // A field of "this" depends on the current frame as well. The name x is written as if it were
    // this.x.
    update_innermost_block(ps);
    write_exp_elt_opcode(OP_THIS);
    write_exp_elt_opcode(OP_THIS);
    write_struct_pointer_member(name);
    return true;
  }
  return false;
}

// The object must already be in the expression. For "b.c" the field b is taken from it and then c
// from that result, so the nodes have to be written from left to right.
void push_fieldnames(std::string_view name) {
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    write_struct_pointer_member(
        name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

// The order of the attempts settles which meaning wins: a variable hides a class of the same name,
// and a class hides a minimal symbol.
void push_expression_name(java_parse_context &context, std::string_view name) {
  const size_t first_dot = name.find('.');
  if (first_dot == std::string_view::npos) {
    if (push_variable(context, name)) return;
    if (struct type *t = java_lookup_class(name)) {
      write_type(t);
      return;
    }
    const std::string copy(name);
    if (const bound_minimal_symbol msymbol = lookup_bound_minimal_symbol(copy)) {
      write_exp_msymbol(msymbol);
      return;
    }
    // With no symbols loaded at all, the message points to that cause and not to the name.
    if (!have_full_symbols() && !have_partial_symbols()) error("No symbol table is loaded.  Use the \"file\" command");
    error("No symbol \"%s\" in current context.", copy);
  }
  // If the first component is a variable, the rest can only be fields: with a variable a, "a.b.c"
  // never looks for a package a.
  if (push_variable(context, name.substr(0, first_dot))) {
    push_fieldnames(name.substr(first_dot + 1));
    return;
  }
  // The shortest leading run of components that names a class.
  for (size_t dot = first_dot;; dot = name.find('.', dot + 1)) {
    // For "java.lang.String.x" this tries "java", "java.lang" and "java.lang.String". At the last
    // turn dot is npos, and the prefix is the whole name.
    const std::string_view prefix = name.substr(0, dot);
    if (struct type *t = java_lookup_class(prefix)) {
      if (dot == std::string_view::npos) {
        write_type(t);
        return;
      }
      const std::string_view rest = name.substr(dot + 1);
      const size_t next = rest.find('.');
      write_exp_elt_opcode(OP_SCOPE);
      write_exp_elt_type(t);
      // The component right after the class is looked up in the class itself through OP_SCOPE; any
      // further ones are field accesses on its result. When next is npos, substr takes all that
      // remains.
      write_exp_string(rest.substr(0, next));
      write_exp_elt_opcode(OP_SCOPE);
      if (next != std::string_view::npos) push_fieldnames(rest.substr(next + 1));
      return;
    }
    if (dot == std::string_view::npos) break;
  }
  error("unknown type `%s'", std::string(name));
}

int java_parse(parser_state &state) {
  return run_kept_parser<java_parser, java_parse_context>(
      state, [](java_parse_context &, java_parser &parser) { return parser.parse(); });
}

void java_error(parser_state &state, const char *message) {
  // Goes back to the start of the last token, so the message shows the text that caused the error
  // and not what follows it.
  if (state.prev_lexptr != nullptr) state.lexptr = state.prev_lexptr;
  if (message == nullptr) error("error in expression, near `%s'", state.lexptr);
  error("%s: near `%s'", message, state.lexptr);
}

} // namespace vesk
