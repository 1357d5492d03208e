// The C lexer, which the C parser shares with C++, assembly, the minimal language and their kin. The inner level reads
// one token from the text (operators, numbers, literals, keywords and names, with preprocessor macros expanded); the
// outer level classifies each name by looking it up and, in C++, folds a qualified name into one token.
#pragma once

#include "vesk/languages/c/c_grammar.hh"
#include "vesk/symbols/macro_expansion.h"

#include <deque>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct parser_state;

/// The kinds of C string and character literals; a character kind is its string kind with `C_CHAR` added.
enum c_string_type : int {
  C_STRING = 0,
  C_WIDE_STRING = 1,
  C_STRING_16 = 2,
  C_STRING_32 = 3,
  C_CHAR = 4,
  C_WIDE_CHAR = 5,
  C_CHAR_16 = 6,
  C_CHAR_32 = 7
};

/// Everything one parse of the C grammar works on: the parser state of the expression being built and the lexer's
/// own state, all reset when the parse starts.
struct c_parse_context {
  explicit c_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  bool last_was_structop = false;
  bool saw_name_at_eof = false;
  /// Where to go on in the text once the macro expansion being read ends; null while none is read.
  const char *macro_original_text = nullptr;
  /// The text being parsed, measured once.
  std::string_view text;
  /// Macro expansions, folded names and the names that actions make (operator names), valid until the parse ends.
  std::forward_list<std::string> expansions;
  std::unique_ptr<macro_scope> expression_macro_scope;
  /// The C++ look-ahead of qualified names.
  std::deque<c_parser::symbol_type> token_fifo;
  bool popping = false;
  /// The parser's stack depth when it last asked for a token.
  size_t stack_depth = 0;

  /// Keeps `text` until the end of the parse.
  std::string_view keep(std::string text);
};

/// The next token for the grammar; `depth` is the parser's stack depth, which may not pass 10000.
c_parser::symbol_type c_lex(c_parse_context &context, size_t depth);
/// Reads a number: `INT`, `FLOAT` or `DECFLOAT`, or nothing when the text is no number.
std::optional<c_parser::symbol_type> parse_number(const parser_state &ps, std::string_view text, bool parsed_float);
/// The escape after a backslash at `*p`: appends its translation to `output` (when given) and returns the number of
/// host characters it stands for.
int c_parse_escape(const char **p, std::string *output);
bool is_cast_operator(std::string_view name);

/// A token's value as the parser's trace shows it.
std::string token_text(const typed_val_int &value);
std::string token_text(const typed_string &value);
std::string token_text(const symtoken &value);
std::string token_text(const ttype &value);
std::string token_text(const objc_class_token &value);
std::string token_text(std::string_view value);
std::string token_text(const struct block *value);

/// Parses the state's text with the C grammar; throws on failure.
int c_parse(parser_state &state);
[[noreturn]] void c_error(parser_state &state, const char *message);

} // namespace vesk
