// The tokens of demangled C++ names: identifiers and keywords, the demangler's phrases ("vtable for "), literals
// with their built-in types, and the operators.
#include "vesk/languages/cplus/cp_name_context.h"

#include "vesk/languages/cplus/cp_name_grammar.hh"

#include <array>

namespace vesk {
namespace {

using token = cp_name_parser::token;
using symbol_type = cp_name_parser::symbol_type;

// A word that becomes a token without a value. The lexer reads the whole identifier before
// comparing, so "integer" does not match "int" and the order of the table does not matter.
struct keyword {
  std::string_view text;
  cp_name_parser::token_kind_type kind;
};

constexpr std::array keywords{
    keyword{"int", token::INT_KW},
    keyword{"new", token::NEW},
    keyword{"char", token::CHAR_KW},
    keyword{"void", token::VOID_KW},
    keyword{"bool", token::BOOL_KW},
    keyword{"enum", token::ENUM},
    keyword{"long", token::LONG},
    keyword{"true", token::TRUE_KW},
    keyword{"false", token::FALSE_KW},
    keyword{"class", token::CLASS},
    keyword{"union", token::UNION},
    keyword{"float", token::FLOAT_KW},
    keyword{"short", token::SHORT},
    keyword{"const", token::CONST_KW},
    keyword{"delete", token::DELETE},
    keyword{"struct", token::STRUCT},
    keyword{"signed", token::SIGNED_KW},
    keyword{"sizeof", token::SIZEOF},
    keyword{"double", token::DOUBLE_KW},
    keyword{"wchar_t", token::WCHAR_T},
    keyword{"operator", token::OPERATOR},
    keyword{"restrict", token::RESTRICT},
    keyword{"unsigned", token::UNSIGNED},
    keyword{"template", token::TEMPLATE},
    keyword{"volatile", token::VOLATILE_KW},
    keyword{"static_cast", token::STATIC_CAST},
    keyword{"dynamic_cast", token::DYNAMIC_CAST},
    keyword{"reinterpret_cast", token::REINTERPRET_CAST},
};

// The text ends in a blank and is consumed whole, so the next token starts at the name of the
// entity. The kind travels as the value of the SPECIAL token.
struct phrase {
  std::string_view text;
  demangle_component_type kind;
};

/// The demangler's phrases that name a special entity; each is recognised at its first word.
constexpr std::array phrases{
    phrase{"vtable for ", DEMANGLE_COMPONENT_VTABLE},
    phrase{"VTT for ", DEMANGLE_COMPONENT_VTT},
    phrase{"typeinfo for ", DEMANGLE_COMPONENT_TYPEINFO},
    phrase{"typeinfo name for ", DEMANGLE_COMPONENT_TYPEINFO_NAME},
    phrase{"typeinfo fn for ", DEMANGLE_COMPONENT_TYPEINFO_FN},
    phrase{"non-virtual thunk to ", DEMANGLE_COMPONENT_THUNK},
    phrase{"virtual thunk to ", DEMANGLE_COMPONENT_VIRTUAL_THUNK},
    phrase{"covariant return thunk to ", DEMANGLE_COMPONENT_COVARIANT_THUNK},
    phrase{"guard variable for ", DEMANGLE_COMPONENT_GUARD},
    phrase{"reference temporary for ", DEMANGLE_COMPONENT_REFTEMP},
    phrase{"global constructors keyed to ", DEMANGLE_COMPONENT_GLOBAL_CONSTRUCTORS},
    phrase{"global destructors keyed to ", DEMANGLE_COMPONENT_GLOBAL_DESTRUCTORS},
};

struct operator_token {
  std::string_view text;
  cp_name_parser::token_kind_type kind;
};

/// Longest first, so that "<<=" is not read as "<<".
constexpr std::array operators{
    operator_token{"<<=", token::ASSIGN_OP}, operator_token{">>=", token::ASSIGN_OP},
    operator_token{"...", token::ELLIPSIS},  operator_token{"::", token::COLONCOLON},
    operator_token{"->", token::ARROW},      operator_token{"++", token::INCREMENT},
    operator_token{"--", token::DECREMENT},  operator_token{"&&", token::ANDAND},
    operator_token{"||", token::OROR},       operator_token{"==", token::EQUAL},
    operator_token{"!=", token::NOTEQUAL},   operator_token{"<=", token::LEQ},
    operator_token{">=", token::GEQ},        operator_token{"<<", token::LSH},
    operator_token{">>", token::RSH},        operator_token{"+=", token::ASSIGN_OP},
    operator_token{"-=", token::ASSIGN_OP},  operator_token{"*=", token::ASSIGN_OP},
    operator_token{"/=", token::ASSIGN_OP},  operator_token{"%=", token::ASSIGN_OP},
    operator_token{"^=", token::ASSIGN_OP},  operator_token{"&=", token::ASSIGN_OP},
    operator_token{"|=", token::ASSIGN_OP},
};

// Tried only after `operators`, so '<' is returned alone just when no longer operator starts
// there. Each character serves as its own token number.
constexpr std::string_view single_characters = "(),?@[]{}~+-*/%^&|!<>=.:";

// Names are read the same whatever the host's locale.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_alnum(char c) { return is_digit(c) || is_alpha(c); }

bool identifier_start(char c) { return is_alpha(c) || c == '_' || c == '$'; }
bool identifier_char(char c) { return is_alnum(c) || c == '_' || c == '$'; }

// Records the message in the context and gives the parser an ERROR token, so a lexer function can
// fail in a single return statement.
symbol_type error_token(cp_name_context &context, std::string_view message) {
  context.error(message);
  return cp_name_parser::make_ERROR();
}

/// A number at the context's position: its literal node, or the error "invalid number".
symbol_type number(cp_name_context &context) {
  const std::string_view text = context.text;
  size_t p = context.lexptr;
  bool negative = false;
  // The sign is kept out of the literal's text and expressed by the node's kind: "-5" becomes a
  // LITERAL_NEG named "5". The caller has already seen a digit after it.
  if (text[p] == '-') {
    negative = true;
    ++p;
  }
  const size_t start = p;
  bool hex = false, got_dot = false, got_e = false;
  // `start` stays before the prefix, so the prefix remains part of the name: "0x1f" is kept as
  // written.
  if (text.substr(p, 2) == "0x" || text.substr(p, 2) == "0X") {
    hex = true;
    p += 2;
  } else if (text.substr(p, 2) == "0t" || text.substr(p, 2) == "0T" || text.substr(p, 2) == "0d" ||
             text.substr(p, 2) == "0D") {
    p += 2;
  }
  for (; p < text.size(); ++p) {
    const char c = text[p];
    // In a hexadecimal number 'e' is a digit, not an exponent. "0x1e+5" therefore ends before the
    // '+', while "1e+5" is read as one number.
    if (!hex && !got_e && (c == 'e' || c == 'E')) {
      got_dot = got_e = true;
    } else if (!got_dot && c == '.') {
      got_dot = true;
    } else if (got_e && (text[p - 1] == 'e' || text[p - 1] == 'E') && (c == '-' || c == '+')) {
      // The sign of an exponent belongs to the number.
    } else if (!is_alnum(c) && c != '.') {
      break;
    }
  }
  std::string_view literal = text.substr(start, p - start);
  // Moved before the type is worked out, so the position is past the number even when its suffix
  // is refused.
  context.lexptr = p;
  demangle_component *type_node = nullptr;
  if (got_dot || got_e) {
    // The last character decides the type: "1.5f" is a float named "1.5", "1.5L" a long double,
    // and "1.5" and "1." are doubles. An exponent without digits, as in "1e", ends in a letter
    // that fits none of these and is an error.
    const char last = literal.back();
    if (last == 'f' || last == 'F') {
      type_node = context.make_builtin_type("float");
      literal.remove_suffix(1);
    } else if (last == 'l' || last == 'L') {
      type_node = context.make_builtin_type("long double");
      literal.remove_suffix(1);
    } else if (is_digit(last) || last == '.') {
      type_node = context.make_builtin_type("double");
    } else {
      return error_token(context, "invalid number");
    }
    demangle_component *node = context.fill_comp(negative ? DEMANGLE_COMPONENT_LITERAL_NEG : DEMANGLE_COMPONENT_LITERAL,
                                                 type_node, context.make_name(literal));
    return cp_name_parser::make_FLOAT(node);
  }
  int longs = 0;
  bool is_unsigned = false;
  // Strips the suffix from the end, in whatever order its letters come. "10ul" loses 'l' and then
  // 'u', which leaves "10" with one long and unsigned set: an unsigned long.
  while (!literal.empty()) {
    const char last = literal.back();
    if (last == 'l' || last == 'L') {
      ++longs;
    } else if (last == 'u' || last == 'U') {
      is_unsigned = true;
    } else {
      break;
    }
    literal.remove_suffix(1);
  }
  constexpr std::string_view signed_names[] = {"int", "long", "long long"};
  constexpr std::string_view unsigned_names[] = {"unsigned int", "unsigned long", "unsigned long long"};
  // Keeps the index inside the three-entry tables however many l's were written.
  const int width = longs > 2 ? 2 : longs;
  type_node = context.make_builtin_type(is_unsigned ? unsigned_names[width] : signed_names[width]);
  demangle_component *node = context.fill_comp(negative ? DEMANGLE_COMPONENT_LITERAL_NEG : DEMANGLE_COMPONENT_LITERAL,
                                               type_node, context.make_name(literal));
  return cp_name_parser::make_INT(node);
}

/// One escape after a backslash at P: its end.
size_t skip_escape(std::string_view text, size_t p) {
  // A backslash at the very end leaves nothing to skip; the caller then finds no closing quote and
  // reports the error.
  if (p >= text.size()) return p;
  const char c = text[p];
  if (c >= '0' && c <= '7') {
    // An octal escape takes at most three digits: of "\1234" it takes 123, and the 4 left over
    // makes the constant invalid.
    size_t end = p;
    while (end < text.size() && end < p + 3 && text[end] >= '0' && text[end] <= '7') ++end;
    return end;
  }
  // A control character such as "\^A". What follows the caret may be an escape itself, hence the
  // recursive call past its backslash.
  if (c == '^') {
    ++p;
    if (p < text.size() && text[p] == '\\') return skip_escape(text, p + 1);
    return p < text.size() ? p + 1 : p;
  }
  return p + 1;
}

// Reads a character constant and keeps the quotes in its name: 'a' ends 3 characters after its
// start and is named with both quotes. It is returned as an INT token whose node has the type
// char.
symbol_type character(cp_name_context &context) {
  const std::string_view text = context.text;
  const size_t start = context.lexptr;
  size_t p = start + 1;
  if (p < text.size() && text[p] == '\\')
    p = skip_escape(text, p + 1);
  else if (p < text.size() && text[p] == '\'')
    return error_token(context, "empty character constant");
  else if (p < text.size())
    ++p;
  // On this and the earlier error the position stays at the opening quote, since it is moved only
  // once the constant is complete.
  if (p >= text.size() || text[p] != '\'') return error_token(context, "invalid character constant");
  ++p;
  context.lexptr = p;
  demangle_component *node = context.fill_comp(DEMANGLE_COMPONENT_LITERAL, context.make_builtin_type("char"),
                                               context.make_name(text.substr(start, p - start)));
  return cp_name_parser::make_INT(node);
}

} // namespace

cp_name_parser::symbol_type cpname_lex(cp_name_context &context, size_t depth) {
  // The grammar's stacks may not grow beyond 10000 entries.
  if (depth >= 10000) return error_token(context, "memory exhausted");
  const std::string_view text = context.text;
  // A reference, so advancing p moves the context itself. number() and character() read their
  // start from there and must be called before p moves past the token's first character.
  size_t &p = context.lexptr;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
  // Taken after the blanks, so an error is placed at the token and not at the space before it.
  context.prev_lexptr = p;
  if (p >= text.size() || text[p] == '\0') return cp_name_parser::make_YYEOF();
  const std::string_view rest = text.substr(p);
  const char c = rest[0];

  if (c == '\'') return character(context);
  // Has to precede the single characters, or the '(' would open a parameter list. The phrase is 21
  // characters long and becomes an ordinary name.
  if (rest.starts_with("(anonymous namespace)")) {
    p += 21;
    return cp_name_parser::make_NAME(context.make_name(rest.substr(0, 21)));
  }
  // The link between the two classes of a construction vtable's name. It is tested before the
  // operators, which would split it into '-', a name and '-'.
  if (rest.starts_with("-in-")) {
    p += 4;
    return cp_name_parser::make_CTOR_IN();
  }
  // Comes before the operators, so ".5" is a number and not a '.' followed by 5. A minus directly
  // before a digit is always taken as a sign: "a-5" gives a name and the literal -5, while "a-b"
  // gives an operator.
  if (is_digit(c) || (c == '.' && rest.size() > 1 && is_digit(rest[1])) ||
      (c == '-' && rest.size() > 1 && is_digit(rest[1])))
    return number(context);
  if (c == '"') return error_token(context, "unexpected string literal");

  if (identifier_start(c)) {
    size_t length = 1;
    while (length < rest.size() && identifier_char(rest[length])) ++length;
    const std::string_view word = rest.substr(0, length);
    if (rest.starts_with("construction vtable for ")) {
      p += 24;
      return cp_name_parser::make_CTOR_VTABLE();
    }
    for (const phrase &ph : phrases) {
      const std::string_view first_word = ph.text.substr(0, ph.text.find_first_of(" -"));
      // The word ends at a blank or hyphen, so "non-virtual thunk to " is found at "non". The full
      // comparison then tells apart phrases that share a first word, such as the three starting
      // with "typeinfo".
      if (word == first_word && rest.starts_with(ph.text)) {
        p += ph.text.size();
        return cp_name_parser::make_SPECIAL(int(ph.kind));
      }
    }
    // Only now is the word consumed, because a phrase above is measured from the word's start.
    p += length;
    // The demangler's vector suffix " __vector(N)"; the word alone stays a name.
    const size_t next = rest.find_first_not_of(" \t\n", length);
    // The parenthesis is only looked at: p stays just after the word, and '(' is the next token.
    if (word == "__vector" && next != rest.npos && rest[next] == '(') return cp_name_parser::make_VECTOR_KW();
    for (const keyword &k : keywords)
      if (k.text == word) return symbol_type(k.kind);
    return cp_name_parser::make_NAME(context.make_name(word));
  }
  for (const operator_token &op : operators) {
    if (rest.starts_with(op.text)) {
      p += op.text.size();
      // Ten compound assignments share this one kind, so the token carries its text to tell them
      // apart. The other operators are fully described by their kind.
      if (op.kind == token::ASSIGN_OP) return cp_name_parser::make_ASSIGN_OP(op.text);
      return symbol_type(op.kind);
    }
  }
  if (single_characters.find(c) != single_characters.npos) {
    ++p;
    return symbol_type(int(c));
  }
  // The position is not moved past the character, so it still marks where reading stopped.
  return error_token(context, "invalid character");
}

} // namespace vesk
