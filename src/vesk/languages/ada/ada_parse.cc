/*
 * Runs the Ada grammar over the text in the parser state and owns the one store of processed names
 * and placeholder symbols that a parse shares with the resolution after it.
 */
#include "vesk/languages/ada/ada_lexer.h"
#include "vesk/languages/ada/ada_parse_state.h"
#include "vesk/languages/ada/ada_parser.h"

#include "vesk/support/errors.h"
#include "vesk/values/parse.h"

namespace vesk {

ada_parse_space &parse_space() {
  static ada_parse_space &space = *new ada_parse_space;
  return space;
}

// A deque leaves earlier strings in place as it grows, so the returned view stays valid until the
// texts are cleared.
std::string_view keep_parse_text(std::string text) { return parse_space().texts.emplace_back(std::move(text)); }

int ada_parse(parser_state &state) {
  ada_parse_space &space = parse_space();
  // A parse nested inside a running resolution must not clear the store, because the outer
  // expression still points to its placeholders.
  if (space.active == 0) {
    space.texts.clear();
    space.placeholders.clear();
  }
  ada_parse_space_hold hold;
  return run_kept_parser<ada_parser, ada_parse_context>(
      state, [](ada_parse_context &, ada_parser &parser) { return parser.parse(); });
}

void ada_error(parser_state &state, const char *) {
  const char *rest = state.lexptr;
  while (*rest == ' ' || *rest == '\t' || *rest == '\n') ++rest;
  error("Error in expression, near `%s'.", rest);
}

void _initialize_ada_exp() { parse_space(); }

} // namespace vesk
