// The tokens of one script, as the parsers see them. The next token is read only when a parser looks at it, so that it
// is scanned in the state that is in force by then, and commands take effect before anything behind them is read.
#pragma once

#include "ld/script/lexer.h"

#include <optional>

namespace ld {

class token_stream {
public:
  /// `context` names the kind of script in a syntax error; it is empty for a linker script.
  token_stream(lexer &scanner, messages &report, std::string_view context)
      : scanner_(scanner), report_(report), context_(context) {}

  token_kind peek();
  token take();
  /// Takes the next token if it is of that kind.
  bool accept(token_kind kind);
  /// Takes the next token, which must be of that kind.
  token expect(token_kind kind);
  std::string_view name() { return expect(token_kind::NAME).text; }
  /// "(" NAME ")"
  std::string_view parenthesized_name();

  [[noreturn]] void syntax_error(std::string_view message = "syntax error");

  /// Keeps the lexer in a state for as long as it lives.
  class state_scope {
  public:
    state_scope(token_stream &in, lexer_state state) : scanner_(in.scanner_) { scanner_.push_state(state); }
    state_scope(const state_scope &) = delete;
    ~state_scope() { scanner_.pop_state(); }

  private:
    lexer &scanner_;
  };

  /// Counts one level of a construct that can contain itself.
  class nesting_scope {
  public:
    explicit nesting_scope(token_stream &in) : in_(in) {
      if (++in_.depth_ > max_nesting) in_.syntax_error("memory exhausted");
    }
    nesting_scope(const nesting_scope &) = delete;
    ~nesting_scope() { --in_.depth_; }

  private:
    token_stream &in_;
  };

private:
  static constexpr unsigned max_nesting = 2000;

  lexer &scanner_;
  messages &report_;
  std::string_view context_;
  std::optional<token> ahead_;
  unsigned depth_ = 0;
};

} // namespace ld
