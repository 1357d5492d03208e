// The command that a spec is producing, put together character by character.
#pragma once

#include "pelk/specs/driver_state.h"

namespace pelk {

/// What is to be done with an argument once it is complete.
struct argument_marks {
  bool delete_this_arg = false;
  /// It is the result of the compilation: an input of the linker, and worthless after a failure.
  bool this_is_output_file = false;
  /// It is looked for among the start files.
  bool this_is_library_file = false, this_is_linker_script = false;
};

class command_builder {
public:
  explicit command_builder(driver_state &state) : state_(&state) {}

  /// Adds to the current argument. Even an empty text starts one.
  void append(std::string_view text);
  /// Ends the current argument, if there is one.
  void end_argument();
  /// The same, as a blank does it: the marks end too.
  void separate();
  void add_argument(std::string_view text);
  /// Adds a finished argument, leaving the current one and the marks alone.
  void store(std::string text) { arguments_.push_back({std::move(text)}); }
  /// Starts the argument "|", which joins two commands unless more is appended to it.
  void start_pipe();

  size_t size() const { return arguments_.size(); }
  const std::string &last() const { return arguments_.back().text; }
  bool ends_in_pipe() const { return !arguments_.empty() && arguments_.back().is_pipe; }

  /// These two leave the builder empty.
  argument_vector take_arguments();
  command_pipeline take_pipeline();

  argument_marks marks;

private:
  struct argument {
    std::string text;
    /// Only a spec can ask for a pipe: a "|" from the command line is a word like any other.
    bool is_pipe = false;
  };

  bool resolve(std::string &text);
  void apply_marks(const std::string &text);

  driver_state *state_;
  std::vector<argument> arguments_;
  std::optional<argument> current_;
};

} // namespace pelk
