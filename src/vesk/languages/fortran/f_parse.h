// What the Fortran grammar shares with its lexer: the state of one parse, the lexer, the number reader and the
// actions beyond writing single elements.
#pragma once

#include "vesk/languages/c/c_grammar_actions.h"
#include "vesk/languages/fortran/f_grammar.hh"
#include "vesk/languages/fortran/f_language.h"
#include "vesk/support/errors.h"
#include "vesk/values/parse.h"

#include <forward_list>
#include <string>
#include <string_view>

namespace vesk {

/// One parse: the expression being built and the texts that tokens point into until it ends.
struct f_parse_context {
  explicit f_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  std::forward_list<std::string> texts;
};

/// The next token; `depth` is the parser's stack depth, which may not pass 10000.
f_parser::symbol_type f_lex(f_parse_context &context, size_t depth);
/// Reads a number: `INT` or `FLOAT`, or `ERROR` when the text is no number. A floating number is read from `text`
/// on to the end of the input, as the C library reads one.
f_parser::symbol_type f_parse_number(f_parse_context &context, std::string_view text, bool parsed_float);

const builtin_f_type &f_types(f_parse_context &context);
void write_f_type(struct type *t);
void write_f_range(range_type kind);
void write_f_name_as_integer(f_parse_context &context, std::string_view name);
/// A variable, else a minimal symbol, else the error that says why there is neither.
void write_f_variable(f_parse_context &context, const symtoken &name);
/// The base type with the declarator's pieces applied, the last piece met first.
struct type *follow_f_type_pieces(struct type *base, const f_type_pieces &pieces);

} // namespace vesk
