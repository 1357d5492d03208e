/*
 * Turns the text of a C-family expression into the parser's tokens and runs the parser over them.
 * `c_parse` picks the macro scope and starts the parse, and `c_lex` hands out tokens:
 * `lex_one_token` cuts the next piece of text, `classify_name` asks the symbol tables what a name
 * stands for, and in C++ `fold_qualified_name` reads ahead to merge `A::B::c` into one token. They
 * share the `c_parse_context`, which holds the queue of tokens read ahead, the completion flags
 * and the texts made during the parse. While a macro is being expanded, `ps.lexptr` points into
 * the expansion and `macro_original_text` holds the place to resume.
 */
#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/c/objc_parse_hooks.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/macro_expansion.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"

#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>

namespace vesk {

using token = c_parser::token;
using symbol_type = c_parser::symbol_type;

// Tokens carry views rather than strings, so text made during the parse (macro expansions, folded
// names) is stored in the context, where it outlives the function that built it.
std::string_view c_parse_context::keep(std::string text) { return expansions.emplace_front(std::move(text)); }

namespace {

// `FLAG_CXX` limits a row to C++. `FLAG_SHADOW` lets a symbol of the same name, visible from the
// expression's block, hide the keyword.
enum token_flags : uint8_t { FLAG_CXX = 1, FLAG_SHADOW = 2 };

// `kind` is either a named token or a plain character code such as '&'. `opcode` reaches the
// parser only for the kinds that `make_row_token` lists; in other rows it is ignored.
struct token_row {
  std::string_view text;
  int kind;
  exp_opcode opcode;
  uint8_t flags;
};

// Searched before `tokentab2`; otherwise `>>=` would be cut into `>>` and `=`.
constexpr token_row tokentab3[] = {
    {">>=", token::ASSIGN_MODIFY, BINOP_RSH, 0},
    {"<<=", token::ASSIGN_MODIFY, BINOP_LSH, 0},
    {"->*", token::ARROW_STAR, BINOP_END, FLAG_CXX},
    {"...", token::DOTDOTDOT, BINOP_END, 0},
};

// Searched before the single characters in the switch of `lex_one_token`, so that `+=` is not read
// as `+` and `=`. Outside C++ the `.*` row is passed over and the text gives '.' and then '*'.
constexpr token_row tokentab2[] = {
    {"+=", token::ASSIGN_MODIFY, BINOP_ADD, 0},
    {"-=", token::ASSIGN_MODIFY, BINOP_SUB, 0},
    {"*=", token::ASSIGN_MODIFY, BINOP_MUL, 0},
    {"/=", token::ASSIGN_MODIFY, BINOP_DIV, 0},
    {"%=", token::ASSIGN_MODIFY, BINOP_REM, 0},
    {"|=", token::ASSIGN_MODIFY, BINOP_BITWISE_IOR, 0},
    {"&=", token::ASSIGN_MODIFY, BINOP_BITWISE_AND, 0},
    {"^=", token::ASSIGN_MODIFY, BINOP_BITWISE_XOR, 0},
    {"++", token::INCREMENT, BINOP_END, 0},
    {"--", token::DECREMENT, BINOP_END, 0},
    {"->", token::ARROW, BINOP_END, 0},
    {"&&", token::ANDAND, BINOP_END, 0},
    {"||", token::OROR, BINOP_END, 0},
    {"::", token::COLONCOLON, BINOP_END, 0},
    {"<<", token::LSH, BINOP_END, 0},
    {">>", token::RSH, BINOP_END, 0},
    {"==", token::EQUAL, BINOP_END, 0},
    {"!=", token::NOTEQUAL, BINOP_END, 0},
    {"<=", token::LEQ, BINOP_END, 0},
    {">=", token::GEQ, BINOP_END, 0},
    {".*", token::DOT_STAR, BINOP_END, FLAG_CXX},
};

// The word operators of C++ produce the same tokens as their symbols: `and_eq` gives what `&=`
// gives, an `ASSIGN_MODIFY` with `BINOP_BITWISE_AND`, so the grammar needs no rules of its own for
// them.
constexpr token_row ident_tokens[] = {
    {"unsigned", token::UNSIGNED, OP_NULL, 0},
    {"template", token::TEMPLATE, OP_NULL, FLAG_CXX},
    {"volatile", token::VOLATILE_KEYWORD, OP_NULL, 0},
    {"struct", token::STRUCT, OP_NULL, 0},
    {"signed", token::SIGNED_KEYWORD, OP_NULL, 0},
    {"sizeof", token::SIZEOF, OP_NULL, 0},
    {"double", token::DOUBLE_KEYWORD, OP_NULL, 0},
    {"false", token::FALSEKEYWORD, OP_NULL, FLAG_CXX},
    {"class", token::CLASS, OP_NULL, FLAG_CXX},
    {"union", token::UNION, OP_NULL, 0},
    {"short", token::SHORT, OP_NULL, 0},
    {"const", token::CONST_KEYWORD, OP_NULL, 0},
    {"enum", token::ENUM, OP_NULL, 0},
    {"long", token::LONG, OP_NULL, 0},
    {"true", token::TRUEKEYWORD, OP_NULL, FLAG_CXX},
    {"int", token::INT_KEYWORD, OP_NULL, 0},
    {"new", token::NEW, OP_NULL, FLAG_CXX},
    {"delete", token::DELETE, OP_NULL, FLAG_CXX},
    {"operator", token::OPERATOR, OP_NULL, FLAG_CXX},
    {"and", token::ANDAND, BINOP_END, FLAG_CXX},
    {"and_eq", token::ASSIGN_MODIFY, BINOP_BITWISE_AND, FLAG_CXX},
    {"bitand", '&', OP_NULL, FLAG_CXX},
    {"bitor", '|', OP_NULL, FLAG_CXX},
    {"compl", '~', OP_NULL, FLAG_CXX},
    {"not", '!', OP_NULL, FLAG_CXX},
    {"not_eq", token::NOTEQUAL, BINOP_END, FLAG_CXX},
    {"or", token::OROR, BINOP_END, FLAG_CXX},
    {"or_eq", token::ASSIGN_MODIFY, BINOP_BITWISE_IOR, FLAG_CXX},
    {"xor", '^', OP_NULL, FLAG_CXX},
    {"xor_eq", token::ASSIGN_MODIFY, BINOP_BITWISE_XOR, FLAG_CXX},
    {"const_cast", token::CONST_CAST, OP_NULL, FLAG_CXX},
    {"dynamic_cast", token::DYNAMIC_CAST, OP_NULL, FLAG_CXX},
    {"static_cast", token::STATIC_CAST, OP_NULL, FLAG_CXX},
    {"reinterpret_cast", token::REINTERPRET_CAST, OP_NULL, FLAG_CXX},
    {"__typeof__", token::TYPEOF, OP_TYPEOF, 0},
    {"__typeof", token::TYPEOF, OP_TYPEOF, 0},
    {"typeof", token::TYPEOF, OP_TYPEOF, FLAG_SHADOW},
    {"__decltype", token::DECLTYPE, OP_DECLTYPE, FLAG_CXX},
    {"decltype", token::DECLTYPE, OP_DECLTYPE, FLAG_CXX | FLAG_SHADOW},
    {"typeid", token::TYPEID, OP_TYPEID, FLAG_CXX},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(std::size(ident_tokens) == 40);

/// A token of a table row: the opcode goes with the rows whose token carries one.
symbol_type make_row_token(const token_row &row) {
  // These four tokens carry an opcode as their value and need their typed constructors; the
  // constructor from a bare kind is for tokens without a value. A new row whose token has a value
  // needs a case here too.
  switch (row.kind) {
  case token::ASSIGN_MODIFY: return c_parser::make_ASSIGN_MODIFY(row.opcode);
  case token::TYPEOF: return c_parser::make_TYPEOF(row.opcode);
  case token::DECLTYPE: return c_parser::make_DECLTYPE(row.opcode);
  case token::TYPEID: return c_parser::make_TYPEID(row.opcode);
  default: return symbol_type(row.kind);
  }
}

symbol_type end_of_input() { return c_parser::make_YYEOF(); }

enum language parse_language(const parser_state &ps) { return ps.expout->language_defn->la_language; }

// '$' counts as part of a name, which lets convenience variables and names such as `a$b` be
// scanned in one piece. The cast matters because `isalnum` is undefined for a negative `char`.
bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

bool is_hex_digit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// There is one place to resume, so expansions do not nest: the caller must not start another while
// one is under way. The expansion is kept in the context because the text pointer and later tokens
// point into it.
void scan_macro_expansion(c_parse_context &context, std::string expansion, const char *resume) {
  vesk_assert(!context.macro_original_text);
  context.macro_original_text = resume;
  context.ps.lexptr = context.keep(std::move(expansion)).data();
}

/// The text from the text pointer to its end: the rest of the text being parsed, without measuring it again, when the
/// pointer lies in it.
std::string_view rest_of_text(const c_parse_context &context) {
  // The pointer may lie in a different string, and `<=` on pointers into different arrays has no
  // specified result; `std::less_equal` gives a total order.
  const char *at = context.ps.lexptr, *start = context.text.data(), *end = start + context.text.size();
  if (std::less_equal<const char *>()(start, at) && std::less_equal<const char *>()(at, end))
    return {at, size_t(end - at)};
  // Outside the parsed text the view is built by measuring up to the terminating null.
  return at;
}

// Clearing the saved pointer is what allows the next name in the original text to start an
// expansion of its own.
void finished_macro_expansion(c_parse_context &context) {
  vesk_assert(context.macro_original_text);
  context.ps.lexptr = context.macro_original_text;
  context.macro_original_text = nullptr;
}

/// A string or character literal at `text`; the token and the count of host characters it holds.
symbol_type parse_string_or_char(c_parse_context &context, const char *text, int *host_chars) {
  // The prefix chooses the character width, and a single quote adds the `C_CHAR` bit to it, so
  // `L'x'` ends up as `C_WIDE_STRING | C_CHAR`.
  int kind = C_STRING;
  if (*text == 'L') {
    kind = C_WIDE_STRING;
    ++text;
  } else if (*text == 'u') {
    kind = C_STRING_16;
    ++text;
  } else if (*text == 'U') {
    kind = C_STRING_32;
    ++text;
  }
  const char quote = *text++;
  if (quote == '\'') kind |= C_CHAR;
  std::string bytes;
  *host_chars = 0;
  // A quote after a backslash is consumed by `c_parse_escape`, so it does not end the literal. A
  // backslash before the end of the text leaves the pointer at the null, which ends the loop and
  // leads to the error for an unclosed literal.
  while (*text != '\0' && *text != quote) {
    if (*text == '\\') {
      ++text;
      *host_chars += c_parse_escape(&text, &bytes);
    } else {
      bytes += *text++;
      ++*host_chars;
    }
  }
  if (*text != quote) {
    if (quote == '"') error("Unterminated string in expression.");
    error("Unmatched single quote.");
  }
  // The text pointer moves only once the closing quote has been found, and then to just after it.
  context.ps.lexptr = text + 1;
  typed_string value{kind, std::move(bytes)};
  return quote == '"' ? c_parser::make_STRING(std::move(value)) : c_parser::make_CHAR(std::move(value));
}

/// The run of a number's characters from `p`: digits and letters, a '.', and an exponent with its sign.
const char *scan_number(const parser_state &ps, const char *p, bool *got_dot_or_e) {
  // When letters are digits, 'e' cannot begin an exponent: `0x1e+2` is the number `0x1e`, then
  // '+', then 2. The prefixes `0t` and `0d` turn this off again even under a large input radix.
  bool hex = input_radix() > 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    hex = true;
  } else if (p[0] == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D')) {
    p += 2;
    hex = false;
  }
  (void)ps;
  bool got_e = false, got_dot = false;
  // A sign belongs to the number only directly after the exponent's 'e': `1.5e-3` is taken whole,
  // while `1e5-3` stops before the '-'. Letters that fit no number are taken as well, so that
  // `12xyz` is refused as one bad number instead of being split into a number and a name.
  for (;; ++p) {
    if (!hex && !got_e && (*p == 'e' || *p == 'E')) {
      got_e = *got_dot_or_e = true;
    } else if (!got_dot && !got_e && *p == '.') {
      got_dot = *got_dot_or_e = true;
    } else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (*p == '-' || *p == '+')) {
      // The exponent's sign.
    } else if (!std::isalnum(static_cast<unsigned char>(*p))) {
      break;
    }
  }
  return p;
}

/// A name from `tokstart`: letters, digits, '_' and '$', and a template argument list that follows without a blank.
size_t scan_name(const char *tokstart) {
  size_t namelen = 0;
  // At '<' a cast keyword ends at once, leaving the '<' of `static_cast<int>` to the grammar. For
  // another name the '<' is included only if a template argument list can be found there, so `a<b`
  // gives just `a` when there is none.
  for (char c = tokstart[0]; is_identifier_char(c) || c == '<'; c = tokstart[++namelen]) {
    if (c != '<') continue;
    if (is_cast_operator({tokstart, namelen})) break;
    // A name ends with its template argument list: in gvar<3>0 the 0 is no part of it.
    if (const char *end = find_template_name_end(tokstart + namelen)) namelen = size_t(end - tokstart);
    break;
  }
  return namelen;
}

/// Whether the words "if", "thread" or "task" (or a leading part of the last two followed by a number) begin here:
/// they end the expression for the commands that take a condition or a thread.
bool ends_expression(std::string_view name, const char *after) {
  // `if` ends the expression whatever follows it.
  if (name == "if") return true;
  const auto leading_part = [&](std::string_view word) { return name.size() <= word.size() && word.starts_with(name); };
  if (!leading_part("thread") && !leading_part("task")) return false;
  // The number after the blanks tells the keyword from a variable: `t 3` ends the expression,
  // while `t + 3` uses a variable `t`.
  const char *p = after;
  while (*p == ' ' || *p == '\t') ++p;
  return p != after && *p >= '0' && *p <= '9';
}

const struct block *file_static_block(const symtab &file) { return file.blockvector->blocks[STATIC_BLOCK]; }

// Cuts one token and moves the text pointer past it. Names come back as an unclassified `NAME`
// without a symbol; `quoted_name` is set when the name was written between single quotes. The loop
// goes round again after blanks and at the end of a macro expansion, neither of which is a token.
symbol_type lex_one_token(c_parse_context &context, bool *quoted_name) {
  parser_state &ps = context.ps;
  // The flag describes the token before this one, so it is saved and cleared before reading. In
  // completion, `p->` at the end of the text then gives a `COMPLETE` token, while any token in
  // between cancels it.
  const bool saw_structop = context.last_was_structop;
  context.last_was_structop = false;
  *quoted_name = false;
  const bool cplus = parse_language(ps) == language_cplus;
  const bool objc = parse_language(ps) == language_objc;

  for (;;) {
    // Only a name can invoke a macro; the scan of anything else is left to this lexer and its messages.
    const char first = *ps.lexptr;
    // Text that came from an expansion is not offered for expansion again here, since
    // `macro_original_text` is already in use.
    if (!context.macro_original_text && context.expression_macro_scope &&
        (std::isalpha(static_cast<unsigned char>(first)) || first == '_')) {
      std::string_view rest = rest_of_text(context);
      const macro_scope &scope = *context.expression_macro_scope;
      std::optional<std::string> expansion =
          macro_expand_next(rest, [&scope](std::string_view name) { return standard_macro_lookup(name, scope); });
      // `rest` is where reading continues once the expansion is used up. An empty expansion needs
      // no special case: its null sends the loop straight back to the original text.
      if (expansion) scan_macro_expansion(context, std::move(*expansion), rest.data());
    }
    ps.prev_lexptr = ps.lexptr;
    // Read only now, because an expansion just begun has moved the text pointer.
    const char *tokstart = ps.lexptr;

    if (is_ascii_punctuation(*tokstart)) {
      // A row of C++ alone that begins the text is no operator outside C++, nor is any later row of its table.
      const auto usable = [cplus](const token_row *row) {
        return row != nullptr && (cplus || !(row->flags & FLAG_CXX));
      };
      const token_row *row = find_leading_row(tokstart, tokentab3);
      // The fallback covers a three-character row that is not allowed in this language: in C,
      // `->*` is read as `->` followed by '*'.
      if (!usable(row)) row = find_leading_row(tokstart, tokentab2);
      if (usable(row)) {
        ps.lexptr += row->text.size();
        if (ps.parse_completion && row->kind == token::ARROW) context.last_was_structop = true;
        return make_row_token(*row);
      }
    }

    const char c = *tokstart;
    switch (c) {
    case '\0':
      // The null of an expansion ends only the expansion; reading goes on in the original text.
      if (context.macro_original_text) {
        finished_macro_expansion(context);
        continue;
      }
      // Completion wants one `COMPLETE` after a name that touches the end of the text. Clearing
      // the flag makes the following call return the real end of input.
      if (context.saw_name_at_eof) {
        context.saw_name_at_eof = false;
        return c_parser::make_COMPLETE();
      }
      if (saw_structop) return c_parser::make_COMPLETE();
      return end_of_input();
    case ' ':
    case '\t':
    case '\n': ++ps.lexptr; continue;
    case '[':
    case '(':
      // One counter serves both kinds of bracket, since it only has to tell whether the lexer is
      // inside something; matching the kinds is left to the grammar.
      ++ps.paren_depth;
      ++ps.lexptr;
      if (c == '[' && objc) return c_parser::make_OBJC_LBRAC();
      return symbol_type(int(c));
    case ']':
    case ')':
      // A closer that nothing opened belongs to the text around the expression. It is not
      // consumed, so the caller finds the text pointer on it.
      if (ps.paren_depth == 0) return end_of_input();
      --ps.paren_depth;
      ++ps.lexptr;
      return symbol_type(int(c));
    case ',':
      // In a list of expressions, `f(a,b),c` ends at the second comma, because the first lies at
      // depth 1. A comma that comes from a macro's expansion stays an ordinary token.
      if (ps.comma_terminates && ps.paren_depth == 0 && !context.macro_original_text) return end_of_input();
      ++ps.lexptr;
      return symbol_type(int(c));
    case '.':
      // A digit after the '.' makes it the start of a number such as `.5`; otherwise it is member
      // access, which also sets up completion of the field name.
      if (tokstart[1] < '0' || tokstart[1] > '9') {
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
      bool floating = false;
      const char *end = scan_number(ps, tokstart, &floating);
      const std::string_view text(tokstart, size_t(end - tokstart));
      // The scan takes any run that looks like a number and leaves the verdict to `parse_number`.
      // The text pointer stays at the number's start until it has been accepted.
      std::optional<symbol_type> number = parse_number(ps, text, floating);
      if (!number) error("Invalid number \"%s\".", text);
      ps.lexptr = end;
      return std::move(*number);
    }
    case '@': {
      const char *p = tokstart + 1;
      // The word must end after its eight letters, so `@selectors` is not taken for the keyword.
      if (objc && text_begins_with(p, "selector") && (p[8] == '\0' || std::isspace(static_cast<unsigned char>(p[8])))) {
        ps.lexptr = p + 8;
        return c_parser::make_SELECTOR();
      }
      if (objc && *p == '"') {
        int host_chars = 0;
        symbol_type literal = parse_string_or_char(context, p, &host_chars);
        return c_parser::make_NSSTRING(std::move(literal.value.as<typed_string>()));
      }
      while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
      // Blanks may stand between '@' and `entry`, but the word must end there: `@entry_count` is
      // the operator '@' followed by a name. In that case only the '@' is consumed.
      if (text_begins_with(p, "entry") && !is_identifier_char(p[5]) && p[5] != '$') {
        ps.lexptr = p + 5;
        return c_parser::make_ENTRY();
      }
      ++ps.lexptr;
      return symbol_type(int('@'));
    }
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '|':
    case '&':
    case '^':
    case '~':
    case '!':
    case '<':
    case '>':
    case '?':
    case ':':
    case '=':
    case '{':
    case '}': ++ps.lexptr; return symbol_type(int(c));
    case 'L':
    case 'u':
    case 'U':
      // Without a quote right after it, the letter simply begins a name such as `Long` or `u2`.
      if (tokstart[1] != '"' && tokstart[1] != '\'') break;
      [[fallthrough]];
    case '\'':
    case '"': {
      int host_chars = 0;
      symbol_type literal = parse_string_or_char(context, tokstart, &host_chars);
      if (literal.kind() == c_parser::symbol_kind::S_CHAR) {
        // The test counts characters, not stored bytes: `'\101'` is kept as four bytes but counts
        // as one character and is valid.
        if (host_chars == 0) error("Empty character constant.");
        if (host_chars == 2) error("Invalid character constant.");
        if (host_chars > 2) {
          // Three or more characters between single quotes name something, a file for instance.
          if (c != '\'') error("Invalid character constant.");
          const char *close = std::strchr(tokstart + 1, '\'');
          ps.lexptr = close + 1;
          *quoted_name = true;
          // The name is the text as written between the quotes, not the evaluated bytes. It points
          // into the source text, so nothing has to be kept for it.
          const std::string_view name(tokstart + 1, size_t(close - tokstart - 1));
          return c_parser::make_NAME(symtoken{name, nullptr, false});
        }
      }
      return literal;
    }
    default: break;
    }

    if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'))
      error("Invalid character '%c' in expression.", c);
    const size_t namelen = scan_name(tokstart);
    const std::string_view name(tokstart, namelen);
    // The text pointer stays at the word, so the command that asked for the expression can read
    // `if` or `thread` itself.
    if (!context.macro_original_text && ends_expression(name, tokstart + namelen)) return end_of_input();
    ps.lexptr = tokstart + namelen;

    for (const token_row &row : ident_tokens) {
      if (row.text != name) continue;
      // Outside C++ a word such as `class` or `new` falls through and becomes an ordinary name.
      if ((row.flags & FLAG_CXX) && !cplus) break;
      if (row.flags & FLAG_SHADOW) {
        // A program may have its own variable called `typeof`; in that case the word is a name.
        // The spelling `__typeof__` has no such flag and stays a keyword.
        field_of_this_result is_a_field_of_this;
        if (lookup_symbol(std::string(name), ps.expression_context_block, VAR_DOMAIN,
                          cplus ? &is_a_field_of_this : nullptr) != nullptr)
          break;
      }
      return make_row_token(row);
    }
    if (name[0] == '$') return c_parser::make_VARIABLE(name);
    if (ps.parse_completion && *ps.lexptr == '\0') context.saw_name_at_eof = true;
    return c_parser::make_NAME(symtoken{name, nullptr, false});
  }
}

/// The kind of the name in `token` (a `NAME`), looked up from `b`.
symbol_type classify_name(c_parse_context &context, const struct block *b, bool quoted, std::string_view name) {
  // The checks run in a fixed order and the first that fits decides: function, constructor, source
  // file, typedef, primitive type, Objective-C class, possible number, unknown C++ name, plain
  // name. Moving one changes the meaning of names that fit several.
  parser_state &ps = context.ps;
  const language_defn *language = ps.expout->language_defn;
  const std::string copy(name);
  field_of_this_result is_a_field_of_this;
  const bool has_this = !language->la_name_of_this.empty();
  symbol *sym = lookup_symbol(copy, b, VAR_DOMAIN, has_this ? &is_a_field_of_this : nullptr);
  const bool field_of_this = is_a_field_of_this.type != nullptr;

  if (sym != nullptr && sym->aclass() == LOC_BLOCK) return c_parser::make_BLOCKNAME(symtoken{name, sym, field_of_this});
  if (sym == nullptr) {
    // Inside a member function the class's own name is found through `this` as its constructor,
    // but in an expression it has to act as the type.
    if (field_of_this && is_a_field_of_this.fn_field != nullptr && !is_a_field_of_this.fn_field->fn_fields.empty() &&
        is_a_field_of_this.fn_field->fn_fields[0].is_constructor) {
      if (symbol *s = lookup_symbol(copy, b, STRUCT_DOMAIN, nullptr))
        return c_parser::make_TYPENAME(ttype{name, s->type});
      // A class template's instance has no type of the bare name; inside it the name is the class whose
      // constructor it is.
      return c_parser::make_TYPENAME(ttype{name, make_cv_type(false, false, is_a_field_of_this.type, nullptr)});
    }
    // A member of `this` takes precedence over a source file of the same name, unless the name was
    // quoted.
    if (!field_of_this || quoted) {
      if (symtab *file = lookup_symtab(copy)) return c_parser::make_FILENAME(file_static_block(*file));
    }
  }
  if (sym != nullptr && sym->aclass() == LOC_TYPEDEF) return c_parser::make_TYPENAME(ttype{name, sym->type});
  // Asked even when a variable of that name was found, so a primitive type's name wins over it.
  if (struct type *primitive = language_lookup_primitive_type_by_name(language, ps.expout->veskarch, copy))
    return c_parser::make_TYPENAME(ttype{name, primitive});
  if (sym == nullptr && language->la_language == language_objc) {
    const objc_parse_hooks &objc = installed_objc_parse_hooks();
    if (const CORE_ADDR klass = objc.lookup_objc_class(ps.expout->veskarch, copy)) {
      struct type *t = objc.lookup_struct_typedef(copy, ps.expression_context_block);
      return c_parser::make_CLASSNAME(objc_class_token{name, t, int32_t(uint32_t(klass))});
    }
  }

  if (sym == nullptr) {
    const unsigned radix = input_radix();
    const char first = name[0];
    // With input radix 16, a name that begins with a to f may be a number. `face` parses as one
    // and becomes `NAME_OR_INT`, leaving the choice to the grammar; `fox` does not, because 'o' is
    // no digit. A name with a symbol never gets here.
    if (radix > 10 &&
        ((first >= 'a' && first < char('a' + radix - 10)) || (first >= 'A' && first < char('A' + radix - 10)))) {
      std::optional<symbol_type> number = parse_number(ps, name, false);
      if (number && number->kind() == c_parser::symbol_kind::S_INT)
        return c_parser::make_NAME_OR_INT(symtoken{name, nullptr, false});
    }
  }
  // Separates a C++ name that neither the symbols, the members of `this` nor the minimal symbols
  // know, so that the grammar can give it rules of its own.
  if (language->la_language == language_cplus && sym == nullptr && !field_of_this && !lookup_minimal_symbol(copy))
    return c_parser::make_UNKNOWN_CPP_NAME(symtoken{name, nullptr, false});
  return c_parser::make_NAME(symtoken{name, sym, field_of_this});
}

/// An enumerator named in its enumeration's scope, as `geo::Kind::B`: the enumeration's field of that name holds the
/// enumerator's own name, which is qualified as its symbol's is (by the enumeration itself only when it is scoped).
symbol_type classify_enumerator(const struct block *b, struct type *enumeration, std::string_view name) {
  for (const field &f : enumeration->fields()) {
    const std::string_view full = f.name;
    const size_t colons = full.rfind("::");
    // Only the part after the last `::` is compared: the field `geo::B` matches the name `B`. The
    // symbol is then looked up by the full name.
    if ((colons == std::string_view::npos ? full : full.substr(colons + 2)) != name) continue;
    if (symbol *sym = lookup_symbol(std::string(full), b, VAR_DOMAIN, nullptr))
      return c_parser::make_NAME(symtoken{name, sym, false});
    break;
  }
  return c_parser::make_ERROR();
}

// Classifies a name that follows `::`. The `ERROR` token is a signal to `fold_qualified_name` to
// stop folding; it is not put into the queue.
symbol_type classify_inner_name(c_parse_context &context, const struct block *b, struct type *context_type,
                                std::string_view name) {
  // No type has been seen yet after a leading `::` or a file name, so the name gets the ordinary
  // lookup, starting from the block given.
  if (context_type == nullptr) return classify_name(context, b, false, name);
  struct type *t = check_typedef(context_type);
  if (t->code() == TYPE_CODE_ENUM) return classify_enumerator(b, t, name);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION && t->code() != TYPE_CODE_NAMESPACE)
    return c_parser::make_ERROR();
  const std::string copy(name);
  symbol *sym = cp_lookup_nested_symbol(t, copy, b, VAR_DOMAIN);
  // Also tried when the lookup finds a function or a label, since a base class can be named
  // through the derived one. A member function that shares no name with a base gives `ERROR`, so
  // `S::method` reaches the grammar as separate tokens.
  const auto base_class = [&]() -> symbol_type {
    if (struct type *base = find_type_baseclass_by_name(t, copy)) return c_parser::make_TYPENAME(ttype{name, base});
    return c_parser::make_ERROR();
  };
  if (sym == nullptr) return base_class();
  switch (sym->aclass()) {
  case LOC_BLOCK:
  case LOC_LABEL: return base_class();
  case LOC_TYPEDEF: return c_parser::make_TYPENAME(ttype{name, sym->type});
  default: return c_parser::make_NAME(symtoken{name, sym, false});
  }
}

std::string_view token_name(const symbol_type &t) {
  switch (t.kind()) {
  case c_parser::symbol_kind::S_TYPENAME: return t.value.as<ttype>().name;
  case c_parser::symbol_kind::S_NAME: return t.value.as<symtoken>().name;
  default: return {};
  }
}

/// C++: reads ahead over "::" and names and folds a qualified name into the first token of the queue.
void fold_qualified_name(c_parse_context &context) {
  std::deque<symbol_type> &queue = context.token_fifo;
  const bool first_is_coloncolon = queue.front().kind() == c_parser::symbol_kind::S_COLONCOLON;
  bool want_name = first_is_coloncolon;
  // Reads while names and `::` alternate. The token that breaks the pattern has already been taken
  // from the text, so it is queued as well and delivered later.
  for (;;) {
    bool quoted = false;
    symbol_type next = lex_one_token(context, &quoted);
    const bool fits =
        want_name ? next.kind() == c_parser::symbol_kind::S_NAME : next.kind() == c_parser::symbol_kind::S_COLONCOLON;
    queue.push_back(std::move(next));
    if (!fits) break;
    want_name = !want_name;
  }
  // From here on `c_lex` must empty the queue before it reads more text, or tokens would come out
  // of order.
  context.popping = true;

  const symbol_type &first = queue.front();
  const struct block *search_block = context.ps.expression_context_block;
  struct type *context_type = nullptr;
  std::string folded;
  size_t accepted = 0;
  std::optional<symbol_type> current;
  // Sets where the first name is looked up. `accepted` counts the queued tokens the folded name
  // replaces; it starts at 1 only for a type, which can stand alone as the start of the name.
  switch (first.kind()) {
  case c_parser::symbol_kind::S_FILENAME: search_block = first.value.as<const struct block *>(); break;
  case c_parser::symbol_kind::S_COLONCOLON: search_block = nullptr; break;
  case c_parser::symbol_kind::S_TYPENAME:
    folded = std::string(first.value.as<ttype>().name);
    context_type = first.value.as<ttype>().type;
    accepted = 1;
    break;
  default: internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "c_lex", "current.token == TYPENAME");
  }

  bool last_was_coloncolon = first.kind() == c_parser::symbol_kind::S_COLONCOLON;
  // The bound leaves out the last token, the one that did not fit. For `A::B::c + 1` the queue
  // holds A, ::, B, ::, c and '+'. B is a type, so the text becomes `A::B` with 3 tokens accepted;
  // c is a name, giving `A::B::c` with 5. Those five are replaced by one `NAME`, and '+' stays
  // behind it.
  for (size_t i = 1; i + 1 < queue.size(); ++i) {
    const symbol_type &candidate = queue[i];
    if (candidate.kind() == c_parser::symbol_kind::S_COLONCOLON && !last_was_coloncolon) {
      last_was_coloncolon = true;
      continue;
    }
    if (candidate.kind() != c_parser::symbol_kind::S_NAME || !last_was_coloncolon) break;
    last_was_coloncolon = false;
    const std::string_view name = token_name(candidate);
    symbol_type classified = classify_inner_name(context, search_block, context_type, name);
    const auto kind = classified.kind();
    if (kind != c_parser::symbol_kind::S_TYPENAME && kind != c_parser::symbol_kind::S_NAME) break;
    // Without a type before it, the name stands alone: `::x` folds to the text `x`.
    if (context_type != nullptr) folded += "::";
    folded += name;
    accepted = i + 1;
    // `folded` changes with the next step and is gone on return, so the token needs a copy that
    // the context owns.
    const std::string_view text = context.keep(folded);
    if (kind == c_parser::symbol_kind::S_TYPENAME) {
      ttype value = classified.value.as<ttype>();
      value.name = text;
      context_type = value.type;
      current.emplace(c_parser::make_TYPENAME(value));
    } else {
      symtoken value = classified.value.as<symtoken>();
      value.name = text;
      current.emplace(c_parser::make_NAME(value));
      // Only a type can be followed by a further nested name, so folding stops at the first
      // variable or other value.
      break;
    }
  }
  // Nothing was folded, so the queue is left alone and its tokens come out one at a time.
  if (!current) return;
  for (size_t i = 0; i < accepted; ++i) queue.pop_front();
  queue.push_front(std::move(*current));
}

} // namespace

namespace {

std::string_view type_name_or_unnamed(const struct type *t) {
  return t == nullptr || t->name().empty() ? std::string_view("<unnamed type>") : t->name();
}

} // namespace

std::string token_text(const typed_val_int &value) {
  return format("typed_val_int<%s, %u>", type_name_or_unnamed(value.type), uint64_t(value.val));
}

std::string token_text(const typed_string &value) { return format("tsval<type=%d, %s>", value.type, value.text); }

std::string token_text(const symtoken &value) {
  // A name may reach the parser without a symbol, as when it was read ahead and not folded, so the
  // null has to be handled.
  const std::string_view sym = value.sym == nullptr ? std::string_view("(null)") : symbol_print_name(*value.sym);
  return format("ssym<name=%s, sym=%s, field_of_this=%d>", value.name, sym, int(value.is_a_field_of_this));
}

std::string token_text(const ttype &value) {
  return format("tsym<type=%s, name=%s>", type_name_or_unnamed(value.type), value.name);
}

std::string token_text(const objc_class_token &value) {
  return format("class<type=%s, name=%s>", type_name_or_unnamed(value.type), value.name);
}

std::string token_text(std::string_view value) { return format("sval<%s>", value); }

std::string token_text(const struct block *value) { return format("bval<%s>", host_address_to_string(value)); }

bool is_cast_operator(std::string_view name) {
  for (std::string_view cast : {"dynamic_cast", "static_cast", "reinterpret_cast", "const_cast"})
    if (cast.substr(0, name.size()) == name) return true;
  return false;
}

// Expects `*p` just after the backslash and leaves it after the escape. Returns how many
// characters the escape stands for, 0 or 1; `output` may be null to skip the escape only. Numeric
// and universal escapes are stored as written, for later evaluation, while letter escapes such as
// `\n` are turned into their control character at once.
int c_parse_escape(const char **p, std::string *output) {
  const char *s = *p;
  const auto append = [&](std::string_view text) {
    if (output != nullptr) *output += text;
  };
  int result = 1;
  switch (*s) {
  // A backslash before a line end joins the lines and adds no character.
  case '\n':
    ++s;
    result = 0;
    break;
  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7': {
    append("\\");
    // At most three octal digits belong to the escape: `\1234` is `\123` followed by the character
    // '4'.
    for (int i = 0; i < 3 && *s >= '0' && *s <= '7'; ++i) append(std::string_view(s++, 1));
    break;
  }
  case 'x':
    if (!is_hex_digit(s[1])) error("\\x escape without a following hex digit");
    append("\\x");
    // Unlike an octal escape, this one takes every hex digit that follows, however many there are.
    ++s;
    while (is_hex_digit(*s)) append(std::string_view(s++, 1));
    break;
  case 'u':
  case 'U': {
    // Saved before the pointer moves on, since the loop below still needs it to choose between
    // four and eight digits.
    const char letter = *s;
    if (!is_hex_digit(s[1])) error("\\%c escape without a following hex digit", letter);
    append("\\");
    append(std::string_view(s++, 1));
    for (int i = 0; i < (letter == 'u' ? 4 : 8) && is_hex_digit(*s); ++i) append(std::string_view(s++, 1));
    break;
  }
  case '\\':
    // Kept doubled, so that a real backslash cannot be confused with the start of an escape stored
    // as written.
    append("\\\\");
    ++s;
    break;
  case 'a':
  case 'b':
  case 'f':
  case 'n':
  case 'r':
  case 't':
  case 'v':
  case 'e': {
    // The two tables are matched by position and must keep the same order: 'n' is at index 3 and
    // gives 10, the line feed.
    static constexpr std::string_view letters = "abfnrtve";
    static constexpr char controls[] = {7, 8, 12, 10, 13, 9, 11, 27};
    append(std::string_view(&controls[letters.find(*s)], 1));
    ++s;
    break;
  }
  case '\0':
    // A backslash at the very end stands for nothing and leaves the literal unterminated.
    result = 0;
    break;
  default: append(std::string_view(s++, 1)); break;
  }
  *p = s;
  return result;
}

// An empty result means the text is no number: `lex_one_token` reports an error for it, while
// `classify_name` goes on treating the text as a name. An integer beyond 64 bits raises an error
// directly.
std::optional<symbol_type> parse_number(const parser_state &ps, std::string_view text, bool parsed_float) {
  veskarch *arch = ps.expout->veskarch;
  const builtin_type &types = get_builtin_type(arch);
  if (parsed_float) {
    // The suffixes `df`, `dd` and `dl` select decimal floats of 4, 8 and 16 bytes. The suffix is
    // cut off before conversion, and the bytes are stored in the target's order.
    if (text.size() >= 2 && text[text.size() - 2] == 'd' &&
        (text.back() == 'f' || text.back() == 'd' || text.back() == 'l')) {
      const char suffix = text.back();
      typed_val_decfloat value;
      const int length = suffix == 'f' ? 4 : suffix == 'd' ? 8 : 16;
      value.type = suffix == 'f'   ? types.builtin_decfloat
                   : suffix == 'd' ? types.builtin_decdouble
                                   : types.builtin_declong;
      decimal_from_string(value.val.data(), length,
                          get_type_layout(arch).order == ::byte_order::big ? ORX_ENDIAN_BIG : ORX_ENDIAN_LITTLE,
                          text.substr(0, text.size() - 2));
      return c_parser::make_DECFLOAT(value);
    }
    const auto number = parse_c_float(arch, text);
    if (!number) return std::nullopt;
    return c_parser::make_FLOAT(typed_val_float{number->first, number->second});
  }

  // The input radix applies only when no prefix overrides it. A prefix needs a digit after it:
  // under radix 16, `0b` is the hex number 11, while `0b1` is binary 1. Any other leading zero
  // means octal, so `017` is 15.
  unsigned base = input_radix();
  std::string_view p = text;
  if (p.size() > 1 && p[0] == '0') {
    switch (p[1]) {
    case 'x':
    case 'X':
      if (p.size() >= 3) {
        p.remove_prefix(2);
        base = 16;
      }
      break;
    case 'b':
    case 'B':
      if (p.size() >= 3) {
        p.remove_prefix(2);
        base = 2;
      }
      break;
    case 't':
    case 'T':
    case 'd':
    case 'D':
      if (p.size() >= 3) {
        p.remove_prefix(2);
        base = 10;
      }
      break;
    default: base = 8; break;
    }
  }

  uint64_t n = 0;
  unsigned digit = 0;
  int long_count = 0;
  bool unsigned_p = false, found_suffix = false;
  for (char raw : p) {
    const char c = char(std::tolower(static_cast<unsigned char>(raw)));
    bool is_digit = false;
    if (c >= '0' && c <= '9') {
      // Digits cannot follow a suffix, which refuses `1u2`.
      if (found_suffix) return std::nullopt;
      digit = unsigned(c - '0');
      is_digit = true;
    } else if (base > 10 && c >= 'a' && c <= 'f') {
      if (found_suffix) return std::nullopt;
      digit = unsigned(c - 'a' + 10);
      is_digit = true;
    } else if (c == 'l') {
      ++long_count;
      found_suffix = true;
    } else if (c == 'u') {
      unsigned_p = true;
      found_suffix = true;
    } else {
      return std::nullopt;
    }
    // Catches digits too large for the base, such as the 9 in `09`.
    if (digit >= base) return std::nullopt;
    if (is_digit) {
      // Tested before multiplying, as the product itself would wrap. In base 10,
      // 1844674407370955161 can still take a final 5, which gives the largest 64-bit value, but a
      // final 6 is refused.
      if (n > (UINT64_MAX - digit) / base) error("Numeric constant too large.");
      n = n * base + digit;
    }
  }

  const type_layout &layout = get_type_layout(arch);
  // Shifting in two steps keeps a shift by the full width out.
  const auto fits = [n](unsigned bits) { return bits >= 64 || ((n >> 2) >> (bits - 2)) == 0; };
  uint64_t high_bit;
  struct type *signed_type, *unsigned_type;
  // Picks the smallest type that holds the value, with one `l` ruling out `int` and two ruling out
  // `long`. `high_bit` is the sign bit of the type picked.
  if (long_count == 0 && fits(layout.int_bit)) {
    high_bit = uint64_t(1) << (layout.int_bit - 1);
    signed_type = types.builtin_int;
    unsigned_type = types.builtin_unsigned_int;
  } else if (long_count <= 1 && fits(layout.long_bit)) {
    high_bit = uint64_t(1) << (layout.long_bit - 1);
    signed_type = types.builtin_long;
    unsigned_type = types.builtin_unsigned_long;
  } else {
    // The value is held in 64 bits, so for a wider `long long` the mark stays at bit 63 and the
    // shift stays in range.
    high_bit = layout.long_long_bit > 64 ? uint64_t(1) << 63 : uint64_t(1) << (layout.long_long_bit - 1);
    signed_type = types.builtin_long_long;
    unsigned_type = types.builtin_unsigned_long_long;
  }
  typed_val_int value;
  value.val = int64_t(n);
  // A value that reaches the sign bit becomes unsigned, even when written in decimal without a
  // suffix: with a 32-bit `int`, 2147483647 is `int` and 2147483648 is `unsigned int`.
  value.type = unsigned_p || (n & high_bit) ? unsigned_type : signed_type;
  return c_parser::make_INT(value);
}

symbol_type c_lex(c_parse_context &context, size_t depth) {
  // The parser's stack starts with room for 200 states and may double up to 10000.
  if (depth >= 10000) c_error(context.ps, "memory exhausted");
  // Tokens read ahead by an earlier call go out first and as they are, without another
  // classification.
  if (context.popping && !context.token_fifo.empty()) {
    symbol_type next = std::move(context.token_fifo.front());
    context.token_fifo.pop_front();
    return next;
  }
  context.popping = false;
  symbol_type current = [&context] {
    bool quoted = false;
    symbol_type raw = lex_one_token(context, &quoted);
    if (raw.kind() != c_parser::symbol_kind::S_NAME) return raw;
    return classify_name(context, context.ps.expression_context_block, quoted, token_name(raw));
  }();
  const auto kind = current.kind();
  // Only a type, a file or `::` can begin a qualified name, and only in C++. Other tokens are
  // returned at once, so no text beyond them is read.
  if (parse_language(context.ps) != language_cplus ||
      (kind != c_parser::symbol_kind::S_TYPENAME && kind != c_parser::symbol_kind::S_COLONCOLON &&
       kind != c_parser::symbol_kind::S_FILENAME))
    return current;
  // Folding works on the queue with this token at its front, and leaves at least one token there
  // to return.
  context.token_fifo.push_back(std::move(current));
  fold_qualified_name(context);
  symbol_type next = std::move(context.token_fifo.front());
  context.token_fifo.pop_front();
  return next;
}

void c_error(parser_state &ps, const char *message) { parse_error_near(ps, message); }

int c_parse(parser_state &ps) {
  return run_kept_parser<c_parser, c_parse_context>(ps, [&ps](c_parse_context &context, c_parser &parser) {
    context.text = ps.lexptr;
    // Inside a frame, the macros in force are those at the line of the context's pc; for a listing
    // context, or without a block, the default scope is used.
    if (!ps.expression_context_is_listing && ps.expression_context_block != nullptr) {
      const symtab_and_line sal = find_pc_line(ps.expression_context_pc, false);
      context.expression_macro_scope = sal_macro_scope(sal);
    } else {
      context.expression_macro_scope = parse_services().default_macro_scope();
    }
    // Macros defined by the user stay available when the program has no macro information here.
    if (!context.expression_macro_scope) context.expression_macro_scope = user_macro_scope();
    installed_objc_parse_hooks().reset_msglist();
    parser_trace_buffer buffer;
    std::ostream trace(&buffer);
    // The stream lives only for this call, so it has to be set again for each parse.
    parser.set_debug_stream(trace);
    parser.set_debug_level(parser_debug() ? 1 : 0);
    // On an error a macro expansion under way ends with the parse: the text pointer goes back into the text being
    // parsed.
    struct end_expansion_on_error {
      c_parse_context &context;
      bool done = false;
      // Runs when an error leaves the parse by an exception. After a normal return `done` is set,
      // and the code below deals with an unfinished expansion.
      ~end_expansion_on_error() {
        if (!done && context.macro_original_text) finished_macro_expansion(context);
      }
    } on_error{context};
    const int result = parser.parse();
    on_error.done = true;
    // A closing parenthesis that nothing opened ends the expression even inside an expansion. The expansion goes with
    // the parse, so the text pointer goes back into the text being parsed; what the expansion has left after the end
    // is in no text the caller can see, and is refused as junk.
    if (context.macro_original_text) {
      // Must come before the error: `done` is already set, so the destructor would no longer put
      // the text pointer back.
      finished_macro_expansion(context);
      error("Junk after end of expression.");
    }
    return result;
  });
}

} // namespace vesk
