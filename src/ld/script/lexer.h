// The scanner of all script languages, with its stack of nested inputs. The same characters mean different things in a
// section pattern, an expression or a version node, so the parser chooses the state in which each token is read.
#pragma once

#include "ld/script/position.h"
#include "ld/script/token.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ld {

class messages;

enum class lexer_state : std::uint8_t {
  script,         ///< output section bodies and included files
  inputlist,      ///< the file lists of INPUT and GROUP
  expression,     ///< expressions and the names they use
  both,           ///< the top level of a script
  defsym,         ///< the text of --defsym
  mri_script,     ///< MRI scripts
  version_script, ///< between VERSION and its brace
  version_file,   ///< between version nodes
  version_node,   ///< inside a version node
};

class lexer {
public:
  explicit lexer(messages &report) : report_(report) {}

  /// Makes the contents of a script file the innermost input, and returns them.
  std::string_view lex_push_file(std::string text, std::string_view name);
  /// Makes a string the innermost input; its first line bears the number `lineno`.
  void lex_redirect(std::string text, std::string_view fake_filename, unsigned lineno);

  void push_state(lexer_state state) { states_.push_back(state); }
  void pop_state() { states_.pop_back(); }

  /// The longest token of the current state. At the end of an input that input is dropped.
  token next();

  const script_position &position() const { return position_; }

  /// The input is only being tried as a script because it is no object: an invalid character ends the attempt.
  bool assumed_script = false;

private:
  struct input {
    std::string_view rest;
    /// Where the input below was left.
    script_position outer;
  };

  void push_input(std::string text, std::string_view name, unsigned lineno);
  token end_input();
  /// Passes over one blank, newline or comment, if the input begins with one.
  bool skip_layout(std::string_view &rest);
  void skip_block_comment(std::string_view &rest);
  std::optional<token> scan(std::string_view &rest);
  void track_version_braces(token_kind kind);
  void reject_character(char character);

  messages &report_;
  /// Every text and file name read so far: tokens and positions are views of them.
  std::deque<std::string> texts_;
  std::vector<input> inputs_;
  std::vector<lexer_state> states_;
  script_position position_;
  int vers_node_nesting_ = 0;
};

} // namespace ld
