// The compiler proper is not part of this tool chain. Its stand-in turns the command line that the drivers build into a
// call of clang that writes assembly text or preprocesses; clang never assembles or links.
#pragma once

#include "libquarn/program.h"

#include <optional>

namespace standin {

enum class language { c, cxx };

/// One run of `tevu` or `tevuplus`.
class command_translation {
public:
  command_translation(const target_configuration &target, argument_vector arguments, language language);

  /// Becomes clang; returns only when that fails.
  int run();

private:
  void translate(std::string_view option);
  bool translate_with_argument(std::string_view option);
  bool translate_machine_option(std::string_view option);
  std::string take_argument(std::string_view option);
  [[noreturn]] void refuse(std::string_view option, std::string_view reason) const;
  [[noreturn]] void fail(std::string_view message) const;

  argument_vector compiler_command() const;
  void name_side_files(argument_vector &command) const;
  std::string_view input_language() const;
  std::string header_directory() const;
  /// At a level that follows the source, unless tail calls are asked for.
  bool keeps_lines_apart() const { return level_follows_source_ && !tail_calls_asked_; }
  /// Whether clang's output is assembly that it writes itself, not preprocessed text.
  bool writes_assembly() const { return !preprocess_only_ && !syntax_only_ && !assembly_source_; }
  /// Whether clang writes code with its delay slots unfilled, whose tail calls the stand-in makes whole.
  bool fills_tail_call_slots() const { return keeps_lines_apart() && writes_assembly(); }

  const target_configuration &target_;
  argument_vector arguments_;
  size_t next_ = 1;
  language language_;

  /// What goes on to clang, in the order given.
  argument_vector passed_;
  std::string input_;
  std::optional<std::string> output_;
  /// The object's name without its extension; empty when only preprocessing.
  std::string side_file_base_;
  std::string cpu_ = "v7";
  bool preprocess_only_ = false, syntax_only_ = false, preprocessed_ = false, assembly_source_ = false;
  bool standard_headers_ = true, informative_ = false, verbose_ = false;
  bool writes_dependencies_ = false, names_dependent_ = false, splits_dwarf_ = false;
  /// -O0 (the default) or -Og, the levels whose code follows the source line by line.
  bool level_follows_source_ = true;
  bool tail_calls_asked_ = false;
};

} // namespace standin
