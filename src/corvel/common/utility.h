// What every binary utility starts from: its command line, the object-file library, and the texts that all share.
#pragma once

#include "libquarn/program.h"
#include "orx/core/library.h"

namespace corvel {

/// The base of each utility's run object.
class utility {
public:
  utility(const target_configuration &configuration, argument_vector arguments);

  /// Expands response files, sets the library up and does the work; gives the exit status.
  int run();

protected:
  ~utility() = default;

  virtual int execute() = 0;

  /// Prints "Usage: PROGRAM " and `text`, the supported targets and, for status 0, where to report bugs; then exits.
  /// Help that was asked for (status 0) goes to standard output.
  [[noreturn]] void exit_with_usage(std::string_view text, int status, std::string_view bug_line_end = "") const;

  const target_configuration &configuration;
  argument_vector arguments;
  orx_library library;
};

/// Prints the version banner of the program `name`, and exits.
[[noreturn]] void print_version(std::string_view name);

/// An address given as the argument of `option`, in C's notation.
orx_vma parse_vma(std::string_view text, std::string_view option);

} // namespace corvel
