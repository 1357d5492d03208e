// The Go lexer: the inner level cuts the text into tokens; the outer level classifies names (types, variables,
// package-level names of the current function's package, numbers in a large input radix) and joins "pkg.name" into
// one name when pkg is a package of the program.
#include "vesk/languages/go/go_parse.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"
#include "vesk/values/variable_reading.h"

#include <cctype>
#include <cstring>
#include <ostream>

namespace vesk {

using symbol_type = go_parser::symbol_type;

namespace {

// One fixed spelling and the token it stands for. The opcode is read only for ASSIGN_MODIFY rows;
// the others carry OP_NULL as a filler.
struct token_row {
  std::string_view text;
  int token;
  exp_opcode opcode;
};

using tok = go_parser::token;

// Three-character operators are kept apart from the two-character ones so that they can be tried
// first: "<<=" must not be cut into "<<" and "=".
const token_row tokentab3[] = {
    {">>=", tok::ASSIGN_MODIFY, BINOP_RSH},
    {"<<=", tok::ASSIGN_MODIFY, BINOP_LSH},
    {"...", tok::DOTDOTDOT, OP_NULL},
};

const token_row tokentab2[] = {
    {"+=", tok::ASSIGN_MODIFY, BINOP_ADD},
    {"-=", tok::ASSIGN_MODIFY, BINOP_SUB},
    {"*=", tok::ASSIGN_MODIFY, BINOP_MUL},
    {"/=", tok::ASSIGN_MODIFY, BINOP_DIV},
    {"%=", tok::ASSIGN_MODIFY, BINOP_REM},
    {"|=", tok::ASSIGN_MODIFY, BINOP_BITWISE_IOR},
    {"&=", tok::ASSIGN_MODIFY, BINOP_BITWISE_AND},
    {"^=", tok::ASSIGN_MODIFY, BINOP_BITWISE_XOR},
    {"++", tok::INCREMENT, OP_NULL},
    {"--", tok::DECREMENT, OP_NULL},
    {"<-", tok::LEFT_ARROW, OP_NULL},
    {"&&", tok::ANDAND, OP_NULL},
    {"||", tok::OROR, OP_NULL},
    {"<<", tok::LSH, OP_NULL},
    {">>", tok::RSH, OP_NULL},
    {"==", tok::EQUAL, OP_NULL},
    {"!=", tok::NOTEQUAL, OP_NULL},
    {"<=", tok::LEQ, OP_NULL},
    {">=", tok::GEQ, OP_NULL},
};

// Words matched by spelling before any symbol is looked up, so a program variable called len or
// cap cannot be reached by its bare name. Sizeof is absent because it counts only after "unsafe.",
// which go_lex handles.
const token_row ident_tokens[] = {
    {"true", tok::TRUE_KEYWORD, OP_NULL},
    {"false", tok::FALSE_KEYWORD, OP_NULL},
    {"nil", tok::NIL_KEYWORD, OP_NULL},
    {"const", tok::CONST_KEYWORD, OP_NULL},
    {"struct", tok::STRUCT_KEYWORD, OP_NULL},
    {"type", tok::TYPE_KEYWORD, OP_NULL},
    {"interface", tok::INTERFACE_KEYWORD, OP_NULL},
    {"chan", tok::CHAN_KEYWORD, OP_NULL},
    {"byte", tok::BYTE_KEYWORD, OP_NULL},
    {"len", tok::LEN_KEYWORD, OP_NULL},
    {"cap", tok::CAP_KEYWORD, OP_NULL},
    {"new", tok::NEW_KEYWORD, OP_NULL},
    {"iota", tok::IOTA_KEYWORD, OP_NULL},
};

// The cast matters: isalpha on a negative char is undefined, and bytes above 127 may be negative.
// '$' counts as a letter so that "$name" is read as one word, which name_token then tells apart by
// its first character.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }
bool is_name_char(char c) { return is_name_start(c) || std::isdigit(static_cast<unsigned char>(c)) != 0; }

symbol_type end_of_input() { return go_parser::make_YYEOF(); }

// Tokens that carry a value need a case of their own here, because the generic constructor in the
// default branch builds only tokens without one. A new table row whose token has a semantic type
// therefore needs a new case as well.
symbol_type keyword_token(const token_row &row) {
  switch (row.token) {
  case tok::TRUE_KEYWORD: return go_parser::make_TRUE_KEYWORD(1);
  case tok::FALSE_KEYWORD: return go_parser::make_FALSE_KEYWORD(0);
  case tok::ASSIGN_MODIFY: return go_parser::make_ASSIGN_MODIFY(row.opcode);
  default: return symbol_type(row.token);
  }
}

/// A name token: a keyword, a "$" variable or a plain name.
symbol_type name_token(go_parse_context &context, std::string_view name, bool at_end) {
  // Keywords win over everything else, and this also holds for a quoted name, since parse_literal
  // comes through here too.
  for (const token_row &row : ident_tokens)
    if (row.text == name) return keyword_token(row);
  if (name[0] == '$') return go_parser::make_DOLLAR_VARIABLE(name);
  // Notes a name that touches the end of the text during completion, so that the next read yields
  // COMPLETE instead of the end of input. Quoted names pass false and never set it.
  if (context.ps.parse_completion && at_end) context.saw_name_at_eof = true;
  // The symbol stays null here; go_lex decides later whether the name is classified, joined to a
  // package or handed on as it is.
  return go_parser::make_NAME(symtoken{name, nullptr, false});
}

// Reads a literal opened by any of the three quote characters and closed by the same one. Single
// quotes give a character or a quoted name; the other two give a string. The lexer position moves
// only once the closing quote is found, so an unterminated literal leaves it at the opening quote.
symbol_type parse_literal(go_parse_context &context) {
  parser_state &ps = context.ps;
  const char quote = *ps.lexptr;
  const char *p = ps.lexptr + 1;
  std::string text;
  int host_chars = 0;
  while (*p != quote) {
    if (*p == '\0') {
      if (quote == '"') error("Unterminated string in expression.");
      error("Unmatched single quote.");
    }
    if (*p == '\\') {
      ++p;
      // The escape reader moves p past the whole sequence, so an escaped quote does not end the
      // literal. The count it returns goes into host_chars, which is kept apart from the size of
      // text.
      host_chars += c_parse_escape(&p, &text);
    } else {
      text += *p++;
      ++host_chars;
    }
  }
  const char *const start = ps.lexptr + 1;
  const char *const end = p;
  ps.lexptr = p + 1;
  if (quote == '\'') {
    if (host_chars == 0) error("Empty character constant.");
    // The count picks the kind: 'a' has one character and is a CHAR, 'ab' has two and is an error,
    // 'abc' has three and is a name.
    if (host_chars > 2) {
      // A quoted name: the raw text between the quotes.
      return name_token(context, context.names.emplace_front(start, size_t(end - start)), false);
    }
    if (host_chars == 2) error("Invalid character constant.");
    return go_parser::make_CHAR(typed_string{C_CHAR, std::move(text)});
  }
  return go_parser::make_STRING(typed_string{C_STRING, std::move(text)});
}

/// The block names are looked up from.
const block *context_block(const go_parse_context &context) { return context.ps.expression_context_block; }

// A package is found as a type symbol whose type is a module; a variable or structure of the same
// name does not count, so "p.x" on a variable p stays a field access.
bool is_package(go_parse_context &context, std::string_view name) {
  const symbol *sym = lookup_symbol(std::string(name), context_block(context), STRUCT_DOMAIN, nullptr);
  return sym != nullptr && sym->aclass() == LOC_TYPEDEF && sym->type != nullptr &&
         sym->type->code() == TYPE_CODE_MODULE;
}

// Resolves a name in a fixed order: primitive type, symbol as written, symbol in the current
// function's package, number in a large radix. What is left becomes a NAME without a symbol, which
// write_go_variable looks for among the minimal symbols.
symbol_type classify_name(go_parse_context &context, std::string_view name) {
  parser_state &ps = context.ps;
  const language_defn *language = ps.expout->language_defn;
  const std::string copy(name);
  if (struct type *t = language_lookup_primitive_type_by_name(language, ps.expout->veskarch, copy))
    return go_parser::make_TYPENAME(ttype{name, t});
  field_of_this_result is_a_field_of_this;
  if (symbol *sym = lookup_symbol(copy, context_block(context), VAR_DOMAIN, &is_a_field_of_this))
    return go_parser::make_NAME(symtoken{name, sym, is_a_field_of_this.type != nullptr});
  if (const std::optional<std::string> package = go_block_package_name(context_block(context))) {
    // With the block in package main, "count" is tried as "main.count". On a match the token
    // carries the joined text instead of the typed one.
    const std::string_view packaged = build_packaged_name(context, *package, name);
    if (symbol *sym = lookup_symbol(std::string(packaged), context_block(context), VAR_DOMAIN, nullptr))
      return go_parser::make_NAME(symtoken{packaged, sym, false});
  }
  const unsigned radix = input_radix();
  const char first = char(std::tolower(static_cast<unsigned char>(name[0])));
  // In radix 16 the bound is 'a' + 6, so names starting with a to f may be numbers: "ff" becomes
  // NAME_OR_INT, while "fz" is refused by go_parse_number and stays a NAME. A name that matched a
  // symbol above never gets here.
  if (radix > 10 && first >= 'a' && first < char('a' + radix - 10)) {
    std::optional<symbol_type> number = go_parse_number(ps, name, false);
    if (number && number->kind() == go_parser::symbol_kind::S_INT)
      return go_parser::make_NAME_OR_INT(symtoken{name, nullptr, false});
  }
  return go_parser::make_NAME(symtoken{name, nullptr, false});
}

symbol_type next_raw_token(go_parse_context &context) { return go_lex_one_token(context); }

} // namespace

std::string_view build_packaged_name(go_parse_context &context, std::string_view package, std::string_view name) {
  std::string text(package);
  text += '.';
  text += name;
  // Tokens hold only views of their text. A forward_list never moves its elements, so earlier
  // views stay valid while more names are added.
  return context.names.emplace_front(std::move(text));
}

symbol_type go_lex_one_token(go_parse_context &context) {
  parser_state &ps = context.ps;
retry:
  // Set again after each skipped blank, so it marks the start of the token itself and not the
  // white space before it.
  ps.prev_lexptr = ps.lexptr;
  const char *tokstart = ps.lexptr;
  // Must come before the switch, whose single-character cases would otherwise split "<=" into '<'
  // and '=' and take "..." for three dots.
  if (is_ascii_punctuation(*tokstart))
    if (const token_row *row = find_leading_row(tokstart, tokentab3, tokentab2)) {
      ps.lexptr += row->text.size();
      return keyword_token(*row);
    }

  const char c = *tokstart;
  switch (c) {
  case '\0':
    // A name at the end of the text comes out first as NAME; the following read lands here and
    // gives COMPLETE. Clearing the flag uses it up.
    if (context.saw_name_at_eof) {
      context.saw_name_at_eof = false;
      return go_parser::make_COMPLETE();
    }
    if (context.last_was_structop) return go_parser::make_COMPLETE();
    return end_of_input();
  case ' ':
  case '\t':
  case '\n': ++ps.lexptr; goto retry;
  case '(':
  case '[':
  case ')':
  case ']':
  case ',':
    if (!lex_paren_or_comma(ps, c)) return end_of_input();
    return symbol_type(int(c));
  case '.':
    // A dot followed by a digit starts a number, as in ".5", and falls through to the number
    // scanner; any other dot is a selector.
    if (!std::isdigit(static_cast<unsigned char>(tokstart[1]))) {
      if (ps.parse_completion) context.last_was_structop = true;
      ++ps.lexptr;
      return symbol_type(int(c));
    }
    [[fallthrough]];
  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9': {
    bool got_dot = false, got_e = false, toktype_float = false;
    const char *p = tokstart;
    // In a radix above 10, 'e' is a digit and not an exponent: with radix 16, "1e5" is the integer
    // 485, while with radix 10 it is a float.
    bool hex = input_radix() > 10;
    if (c == '0' && (p[1] == 'x' || p[1] == 'X')) {
      p += 2;
      hex = true;
    }
    for (;; ++p) {
      if (!hex && !got_e && (*p == 'e' || *p == 'E')) {
        // An exponent also sets got_dot, since no point may follow it: "1e5.2" stops after "1e5".
        got_dot = got_e = toktype_float = true;
      } else if (!got_dot && *p == '.') {
        got_dot = toktype_float = true;
      } else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (*p == '-' || *p == '+')) {
        continue;
      } else if ((*p < '0' || *p > '9') && (*p < 'a' || *p > 'z') && (*p < 'A' || *p > 'Z')) {
        break;
      }
    }
    // The scan keeps every letter and digit, so "12ab" in radix 10 is refused as a whole instead
    // of being split into a number and a name.
    const std::string_view text(tokstart, size_t(p - tokstart));
    std::optional<symbol_type> number = go_parse_number(ps, text, toktype_float);
    if (!number) error("Invalid number \"%s\".", std::string(text));
    ps.lexptr = p;
    return std::move(*number);
  }
  case '@': {
    const char *p = tokstart + 1;
    while (*p == ' ' || *p == '\t') ++p;
    // Blanks may stand between '@' and "entry". The check of the next character keeps
    // "@entrypoint" from matching; it gives a plain '@', and the name is read by the next call.
    if (text_begins_with(p, "entry") && !is_name_char(p[5])) {
      ps.lexptr = p + 5;
      return go_parser::make_ENTRY();
    }
    ++ps.lexptr;
    return symbol_type(int(c));
  }
  case '!':
  case '%':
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
  case '^':
  case '{':
  case '|':
  case '}':
  case '~': ++ps.lexptr; return symbol_type(int(c));
  case '"':
  case '\'':
  case '`': return parse_literal(context);
  default: break;
  }
  if (!is_name_start(c)) error("Invalid character '%c' in expression.", c);

  const char *p = tokstart;
  while (is_name_char(*p)) ++p;
  const std::string_view name(tokstart, size_t(p - tokstart));
  // "if" and "thread N" end the expression: they belong to the command.
  if (name == "if") return end_of_input();
  // Any prefix of "thread" counts, but only when blanks and a digit follow: "t 2" ends the
  // expression, while "t + 2" reads a variable t. Both early returns leave the lexer position at
  // the word, so the rest of the command is still unread.
  if (std::string_view("thread").starts_with(name)) {
    const char *q = p;
    while (*q == ' ' || *q == '\t') ++q;
    if (q != p && std::isdigit(static_cast<unsigned char>(*q))) return end_of_input();
  }
  ps.lexptr = p;
  return name_token(context, name, *p == '\0');
}

// Returns tokens that are not names directly. For a name it reads one token ahead, and a second
// one after a dot, to see whether the two names join into one; tokens read in vain are queued and
// handed out by the following calls.
symbol_type go_lex(go_parse_context &context, size_t depth) {
  // The parser's stack starts with room for 200 states and may double up to 10000.
  if (depth >= 10000) go_error(context.ps, "memory exhausted");
  // Queued tokens come out as they were read, without classification. In "p.x" with a variable p,
  // x therefore reaches the grammar as a bare field name and is not looked up as a variable.
  if (context.popping && !context.token_fifo.empty()) {
    symbol_type next = std::move(context.token_fifo.front());
    context.token_fifo.pop_front();
    return next;
  }
  context.popping = false;
  symbol_type current = next_raw_token(context);
  if (current.kind() != go_parser::symbol_kind::S_NAME) return current;
  const symtoken first = current.value.as<symtoken>();

  symbol_type next = next_raw_token(context);
  const bool is_dot = next.kind() == symbol_type(int('.')).kind();
  if (is_dot) {
    symbol_type name2 = next_raw_token(context);
    if (name2.kind() == go_parser::symbol_kind::S_NAME) {
      const symtoken second = name2.value.as<symtoken>();
      // Tested before the package lookup, so "unsafe.Sizeof" works even when the program has no
      // symbol for that package.
      if (first.name == "unsafe") {
        context.popping = true;
        if (second.name == "Sizeof") return go_parser::make_SIZEOF_KEYWORD(second.name);
        error("Unknown function in `unsafe' package: %s", std::string(second.name));
      }
      if (is_package(context, first.name)) {
        context.popping = true;
        const std::string_view packaged = build_packaged_name(context, first.name, second.name);
        field_of_this_result is_a_field_of_this;
        symbol *sym = lookup_symbol(std::string(packaged), context_block(context), VAR_DOMAIN, &is_a_field_of_this);
        // The symbol may be null here; the joined name is still returned, and write_go_variable
        // then tries it as a minimal symbol.
        return go_parser::make_NAME(symtoken{packaged, sym, is_a_field_of_this.type != nullptr});
      }
    }
    // The order of the two pushes is the order of the text. The second token may be anything,
    // including COMPLETE or the end of input, and must not be lost.
    context.token_fifo.push_back(std::move(next));
    context.token_fifo.push_back(std::move(name2));
  } else {
    context.token_fifo.push_back(std::move(next));
  }
  // Without this the next call would read on in the text, and the queued tokens would come out
  // late and out of order.
  context.popping = true;
  return classify_name(context, first.name);
}

std::optional<symbol_type> go_parse_number(const parser_state &ps, std::string_view text, bool parsed_float) {
  veskarch *arch = ps.expout->veskarch;
  const builtin_type &types = get_builtin_type(arch);
  if (parsed_float) {
    auto number = parse_c_float(arch, text);
    if (!number) return std::nullopt;
    const builtin_go_type &go = get_builtin_go_type(arch);
    struct type *t = number->second;
    // The C float reader answers with C's types; float and double are exchanged for Go's float32
    // and float64, and any other type is kept.
    if (t == types.builtin_float)
      t = go.builtin_float32;
    else if (t == types.builtin_double)
      t = go.builtin_float64;
    return go_parser::make_FLOAT(typed_val_float{number->first, t});
  }

  unsigned base = input_radix();
  std::string_view p = text;
  // A prefix overrides the input radix: "0x10" is 16, "0b10" is 2, "0t10" and "0d10" are 10, and a
  // bare leading zero means octal, so "010" is 8. A lone "0" is too short to be taken for a
  // prefix.
  if (p.size() > 1 && p[0] == '0') {
    const char second = p[1];
    if (second == 'x' || second == 'X' || second == 'b' || second == 'B' || second == 't' || second == 'T' ||
        second == 'd' || second == 'D') {
      // The prefix counts only with something after it. A lone "0b" keeps its letter and the input
      // radix, so it is 11 in radix 16 and no number in radix 10.
      if (p.size() >= 3) {
        p.remove_prefix(2);
        base = (second == 'x' || second == 'X') ? 16 : (second == 'b' || second == 'B') ? 2 : 10;
      }
    } else {
      base = 8;
    }
  }

  uint64_t n = 0;
  int long_count = 0;
  bool unsigned_p = false, found_suffix = false;
  for (char raw : p) {
    const char c = char(std::tolower(static_cast<unsigned char>(raw)));
    unsigned digit = 0;
    if ((c >= '0' && c <= '9') || (base > 10 && c >= 'a' && c <= 'f')) {
      // Suffix letters must come last: "12ul" is accepted, "1u2" is not.
      if (found_suffix) return std::nullopt;
      digit = c <= '9' ? unsigned(c - '0') : unsigned(c - 'a' + 10);
      if (digit >= base) return std::nullopt;
      // Tests before multiplying, since the product would wrap silently. In base 10, with n at
      // 1844674407370955161, a digit 5 just reaches the 64-bit maximum and a digit 6 is an error.
      if (n > (UINT64_MAX - digit) / base) error("Numeric constant too large.");
      n = n * base + digit;
    } else if (c == 'l') {
      ++long_count;
      found_suffix = true;
    } else if (c == 'u') {
      unsigned_p = true;
      found_suffix = true;
    } else {
      return std::nullopt;
    }
  }

  const int int_bit = veskarch_int_bit(arch), long_bit = veskarch_long_bit(arch);
  const int long_long_bit = veskarch_long_long_bit(arch);
  // True when n fits a signed integer of that width. Widths above 64 are answered first, because
  // shifting a 64-bit value by 64 or more is undefined.
  const auto fits = [n](int bits) { return bits > 64 || (n >> (bits - 1)) == 0; };
  uint64_t high_bit;
  struct type *signed_type, *unsigned_type;
  if (long_count == 0 && fits(int_bit)) {
    high_bit = uint64_t(1) << (int_bit - 1);
    signed_type = types.builtin_int;
    unsigned_type = types.builtin_unsigned_int;
  } else if (long_count <= 1 && fits(long_bit)) {
    high_bit = uint64_t(1) << (long_bit - 1);
    signed_type = types.builtin_long;
    unsigned_type = types.builtin_unsigned_long;
  } else {
    // The shift is capped at bit 63 for the same reason. A constant with that bit set, such as
    // 0xffffffffffffffff where long long has 64 bits, becomes unsigned long long even without a
    // suffix.
    high_bit = long_long_bit > 64 ? uint64_t(1) << 63 : uint64_t(1) << (long_long_bit - 1);
    signed_type = types.builtin_long_long;
    unsigned_type = types.builtin_unsigned_long_long;
  }
  typed_val_int value;
  value.val = int64_t(n);
  value.type = unsigned_p || (n & high_bit) ? unsigned_type : signed_type;
  return go_parser::make_INT(value);
}

void write_go_variable(go_parse_context &context, const symtoken &name) {
  parser_state &ps = context.ps;
  if (symbol *sym = name.sym) {
    // A variable that needs a frame to be read ties the expression to its block, so the innermost
    // block has to be recorded before the value is written.
    if (symbol_read_needs_frame(*sym)) update_innermost_block(ps);
    write_var_value(nullptr, sym);
    return;
  }
  if (name.is_a_field_of_this) internal_error(__FILE__, __LINE__, "%s: %s", "go_parse", "go with `this' field");
  write_minimal_symbol_or_fail(name.name);
}

void write_go_name_or_int(go_parse_context &context, std::string_view name) {
  // The NAME_OR_INT token carries only its text, so the number is read again once the grammar has
  // settled on the integer. The float flag is false, so the result is an INT and can be taken as
  // typed_val_int below.
  std::optional<symbol_type> number = go_parse_number(context.ps, name, false);
  if (!number) error("Invalid number \"%s\".", std::string(name));
  const typed_val_int value = number->value.as<typed_val_int>();
  write_long(value.type, value.val);
}

void write_go_sizeof_type(go_parse_context &context, struct type *t) {
  // Typedefs are resolved first, so the length is that of the underlying type.
  write_long(get_builtin_type(context.ps.expout->veskarch).builtin_unsigned_int, int64_t(check_typedef(t)->length));
}

std::string go_token_text(const typed_val_int &value) { return token_text(value); }
std::string go_token_text(const typed_string &value) { return token_text(value); }
std::string go_token_text(const symtoken &value) { return token_text(value); }
std::string go_token_text(const ttype &value) { return token_text(value); }
std::string go_token_text(std::string_view value) { return token_text(value); }

void go_error(parser_state &ps, const char *message) { parse_error_near(ps, message); }

int go_parse(parser_state &ps) {
  return run_kept_parser<go_parser, go_parse_context>(ps, [](go_parse_context &, go_parser &parser) {
    // The buffer is declared before the stream that writes to it, so it is destroyed after it;
    // both must live until parse returns, because the parser keeps a reference to the stream.
    parser_trace_buffer buffer;
    std::ostream trace(&buffer);
    parser.set_debug_stream(trace);
    parser.set_debug_level(parser_debug() ? 1 : 0);
    return parser.parse();
  });
}

} // namespace vesk
