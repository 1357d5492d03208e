// What the Java grammar shares with its lexer: the state of one parse, the lexer, the number reader and the actions
// that resolve names while they are written.
#pragma once

#include "vesk/languages/c/c_grammar_actions.h"
#include "vesk/languages/java/java_grammar.hh"
#include "vesk/languages/java/java_language.h"
#include "vesk/support/errors.h"
#include "vesk/values/parse.h"

#include <forward_list>
#include <string>
#include <string_view>

namespace vesk {

/// One parse: the expression being built and the texts that tokens and names point into until it ends.
struct java_parse_context {
  explicit java_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  std::forward_list<std::string> texts;

  std::string_view keep(std::string text);
};

/// The next token; `depth` is the parser's stack depth, which may not pass 10000.
java_parser::symbol_type java_lex(java_parse_context &context, size_t depth);
/// Reads a number: `INTEGER_LITERAL` or `FLOATING_POINT_LITERAL`, or `ERROR` when the text is no number.
java_parser::symbol_type java_parse_number(java_parse_context &context, std::string_view text, bool parsed_float);

const builtin_java_type &java_types(java_parse_context &context);
void write_type(struct type *t);
void write_name_as_integer(java_parse_context &context, std::string_view name);
void write_cast(struct type *t);
/// A cast whose type was written as a parenthesised expression: "Invalid cast expression" when it is no type.
void write_cast_of_parenthesised(java_parse_context &context);
/// NAME [ INDEX ] with the index already written: the name goes before it.
void write_named_subscript(java_parse_context &context, std::string_view name);
std::string_view qualified_name(java_parse_context &context, std::string_view first, std::string_view second);

/// The class of that name: "No class named `%s'" when there is none.
struct type *java_type_from_name(std::string_view name);
bool push_variable(java_parse_context &context, std::string_view name);
void push_fieldnames(std::string_view name);
void push_expression_name(java_parse_context &context, std::string_view name);

} // namespace vesk
