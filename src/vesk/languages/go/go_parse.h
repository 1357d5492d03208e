// The Go lexer and what the Go grammar's actions need beyond C's: the state of one parse, the lexer that classifies
// names and joins package-qualified ones, and the actions that differ from C's.
#pragma once

#include "vesk/languages/c/c_grammar_actions.h"
#include "vesk/languages/go/go_grammar.hh"
#include "vesk/languages/go/go_language.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"

#include <deque>
#include <forward_list>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct go_parse_context {
  explicit go_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  bool last_was_structop = false;
  bool saw_name_at_eof = false;
  /// Tokens read ahead by the outer lexer.
  std::deque<go_parser::symbol_type> token_fifo;
  bool popping = false;
  /// Packaged names and the raw names of long quoted literals, valid until the parse ends.
  std::forward_list<std::string> names;
};

/// The next token for the grammar; `depth` is the parser's stack depth, which may not pass 10000.
go_parser::symbol_type go_lex(go_parse_context &context, size_t depth);
/// The inner lexer.
go_parser::symbol_type go_lex_one_token(go_parse_context &context);
/// Reads a number: `INT` or `FLOAT`, or nothing when the text is no number.
std::optional<go_parser::symbol_type> go_parse_number(const parser_state &ps, std::string_view text, bool parsed_float);
/// PACKAGE.NAME, kept until the parse ends.
std::string_view build_packaged_name(go_parse_context &context, std::string_view package, std::string_view name);

void write_go_variable(go_parse_context &context, const symtoken &name);
void write_go_name_or_int(go_parse_context &context, std::string_view name);
void write_go_sizeof_type(go_parse_context &context, struct type *t);

std::string go_token_text(const typed_val_int &value);
std::string go_token_text(const typed_string &value);
std::string go_token_text(const symtoken &value);
std::string go_token_text(const ttype &value);
std::string go_token_text(std::string_view value);

} // namespace vesk
