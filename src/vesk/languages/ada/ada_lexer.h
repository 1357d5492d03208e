// The Ada scanner: numerals with bases and exponents, character and string literals (with the bracket notation for
// character codes), attributes after a tick, keywords in any case, dotted names, and the debugger's block prefixes,
// dollar variables, braces and "@". It also decides where an expression ends inside a longer command: at a top-level
// "if", "task" or "thread N", an unmatched ")", a top-level "," when asked, or an Ada comment.
#pragma once

#include "vesk/languages/ada/ada_grammar.hh"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace vesk {

struct parser_state;
struct type;

/// Everything one parse of the Ada grammar works on besides the shared parser state.
struct ada_parse_context {
  explicit ada_parse_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  /// After a name that ends in a tick, the next tick is the qualification tick, not a character literal.
  bool after_name_quote = false;
  /// The type of the innermost qualified expression being read, or null.
  struct type *type_qualifier = nullptr;
};

/// The next token; `depth` is the parser's stack depth, which may not pass 10000.
ada_parser::symbol_type ada_lex(ada_parse_context &context, size_t depth);

/// The text of one parse: processed names and strings live until the next parse that is not nested in the
/// resolution of this one.
std::string_view keep_parse_text(std::string text);

/// The scanner's canonical form of a name: lower case without blanks, except between ticks and angle brackets, and
/// verbatim when the input holds an encoding suffix ("___").
std::string process_id(std::string_view text, bool verbatim);
/// A string literal's text with its bracket forms replaced.
std::string process_string(std::string_view text);

} // namespace vesk
