/*
 * Buffers one token of lookahead between the lexer and the parsers, with peek filling the buffer
 * and take emptying it.
 */
#include "ld/script/token_stream.h"

#include "ld/report/messages.h"

#include <utility>

namespace ld {

token_kind token_stream::peek() {
  if (!ahead_) ahead_ = scanner_.next();
  return ahead_->kind;
}

token token_stream::take() {
  peek();
  return *std::exchange(ahead_, std::nullopt);
}

bool token_stream::accept(token_kind kind) {
  const bool found = peek() == kind;
  if (found) take();
  return found;
}

token token_stream::expect(token_kind kind) {
  // A mismatched token stays in the buffer, and syntax_error does not return.
  if (peek() != kind) syntax_error();
  return take();
}

std::string_view token_stream::parenthesized_name() {
  expect(token_kind::LPAREN);
  const std::string_view text = name();
  expect(token_kind::RPAREN);
  return text;
}

void token_stream::syntax_error(std::string_view message) {
  const script_position &position = scanner_.position();
  // The assumption that the input is a script is only mentioned once parsing has failed, ahead of
  // the fatal message that ends the run.
  if (scanner_.assumed_script)
    report_.einfo("%P:%s: file format not recognized; treating as linker script\n", position.filename);
  if (!context_.empty()) report_.fatal("%P%F:%S: %s in %s\n", position, message, context_);
  report_.fatal("%P%F:%S: %s\n", position, message);
}

} // namespace ld
