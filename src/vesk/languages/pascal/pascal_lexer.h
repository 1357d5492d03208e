// The Pascal lexer. Besides splitting the text it classifies every name: a member of the record being accessed, a
// function or source file, a type, a number written with letters, or a plain name, trying the spelling as written,
// then in capitals, then capitalised, because Pascal compilers record names in different cases.
#pragma once

#include "vesk/languages/pascal/pascal_grammar.hh"

#include <forward_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class internalvar;
struct parser_state;
struct type;

/// Everything one parse of the Pascal grammar works on: the expression being built, the type of the operand just
/// parsed (which the lexer reads to recognise member names), and the lexer's own state.
struct pascal_parse_context {
  explicit pascal_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  /// The static type of the operand just parsed; null when unknown.
  type *current_type = nullptr;
  /// Set between an expression's "." and its member name: the next name is tried as a member first.
  bool search_field = false;
  /// The convenience variable the last "$" name named, or null.
  internalvar *intvar = nullptr;
  /// The left operand of the "/" being parsed is integral.
  bool leftdiv_is_integer = false;
  /// Saved `current_type` values of the enclosing subscripts and calls.
  std::vector<type *> type_stack;
  /// Names the lexer made (spellings in other cases, nested type names), valid until the parse ends.
  std::forward_list<std::string> kept;
  std::string_view keep(std::string text);

  void push_current_type();
  void pop_current_type();
};

/// The next token for the grammar; `depth` is the parser's stack depth, which may not pass 10000.
pascal_parser::symbol_type pascal_lex(pascal_parse_context &context, size_t depth);
/// Reads an integer or floating literal: `INT`, `FLOAT`, or nothing when the text is no number.
std::optional<pascal_parser::symbol_type> pascal_parse_number(const parser_state &ps, std::string_view text,
                                                              bool parsed_float);

/// Parses the state's text with the Pascal grammar; throws on failure.
int pascal_parse(parser_state &state);
[[noreturn]] void pascal_error(parser_state &state, const char *message);

} // namespace vesk
