// Expands specs into commands, and has them run. docs/specs.md describes the language.
#pragma once

#include "pelk/specs/braced_spec.h"
#include "pelk/specs/command_builder.h"
#include "pelk/specs/spec_functions.h"
#include "pelk/specs/temporary_names.h"

namespace pelk {

class spec_expander {
public:
  /// Answers whether the commands succeeded.
  using executor = std::function<bool(const command_pipeline &)>;

  /// Without an executor, the commands go to the state's own runner.
  explicit spec_expander(driver_state &state, executor execute = {});

  /// Runs each line of the spec as a command, up to the first that fails.
  [[nodiscard]] bool do_spec(std::string spec);
  /// The arguments that the spec produces; nothing after an error.
  std::optional<argument_vector> do_spec_2(std::string spec);

private:
  /// What is left of one spec.
  struct spec_cursor {
    std::string_view whole, rest;
    /// What `%*` stands for.
    std::optional<std::string_view> soft_matched_part;
  };

  /// What a spec function's arguments must not disturb.
  struct expansion {
    command_builder command;
    /// Replaces the extension of the switch arguments that follow a `%*`.
    std::optional<std::string> suffix_subst;
  };

  // Those that return a bool answer whether the expansion is to go on.
  bool do_spec_1(std::string_view spec, std::optional<std::string_view> soft_matched_part = std::nullopt);
  bool expand_next(spec_cursor &cursor);
  bool run_command();
  bool expand_directive(spec_cursor &cursor);
  bool expand_named(std::string_view name, std::string value);
  bool call_function(std::string_view &text);
  std::string_view take_enclosed(spec_cursor &cursor, std::string_view closer);

  // These answer whether the letter is one of theirs.
  bool expand_file_directive(char letter, spec_cursor &cursor);
  bool expand_option_directive(char letter, spec_cursor &cursor);
  bool expand_directory_directive(char letter);

  void append_inputs();
  void append_base_name(std::string_view base);
  void append_temporary(char letter, spec_cursor &cursor);
  void store_outputs();
  void store_files(const argument_vector &names);
  void add_include_options();

  bool handle_braces(std::string_view &text);
  bool handle_output_braces(spec_cursor &cursor);
  bool holds(const spec_atom &atom);
  bool expand_choice(const spec_choice &choice, const spec_atom &matched);
  void give_switch(switchstr &given, bool omit_first_word);

  command_builder &command() { return current_.command; }

  driver_state &state_;
  diagnostic_context &diagnostics_;
  executor execute_;
  temporary_names temporary_names_;
  spec_functions functions_;
  expansion current_;
  /// The named specs that are being expanded.
  std::vector<std::string> active_specs_;
  int depth_ = 0, processing_spec_function_ = 0;
};

} // namespace pelk
