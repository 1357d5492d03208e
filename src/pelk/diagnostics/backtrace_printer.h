// The backtrace that follows an internal error.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelk {

/// Writes the frames of a stack walk to standard error, innermost first.
class backtrace_printer {
public:
  /// An unknown file or function is empty. Answers whether the walk is to go on.
  bool print_frame(uintptr_t pc, std::string_view file, int line, std::string_view function);
  /// A negative error number only means that there is no debugging information.
  static void print_error(std::string_view message, int error_number);

  int count() const { return count_; }

private:
  int count_ = 0;
};

/// Prints the callers of the diagnostics, and gives the number of frames shown.
int print_backtrace();

} // namespace pelk
