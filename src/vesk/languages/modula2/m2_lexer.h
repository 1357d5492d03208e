// The Modula-2 lexer: the upper-case reserved words and standard procedures, numbers with a trailing H
// (hexadecimal), B (octal) or C (an octal character code), strings and characters in either quote, and names
// classified by looking them up. A literal read under a unary minus is signed.
#pragma once

#include "vesk/languages/modula2/m2_grammar.hh"

namespace vesk {

struct parser_state;

/// Everything one parse of the Modula-2 grammar works on.
struct m2_parse_context {
  explicit m2_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  /// -1 while the operand of a unary minus is read, else 1.
  int number_sign = 1;
};

/// The next token for the grammar; `depth` is the parser's stack depth, which may not pass 10000.
m2_parser::symbol_type m2_lex(m2_parse_context &context, size_t depth);

/// Parses the state's text with the Modula-2 grammar; throws on failure.
int m2_parse(parser_state &state);
[[noreturn]] void m2_error(parser_state &state, const char *message);

} // namespace vesk
