// Giving up on a fault of our own.
#pragma once

#include <string_view>

namespace pelk {

/// A place in this program's source. As a default argument, `here()` is the caller's place.
struct code_position {
  std::string_view file;
  int line;
  std::string_view function;

  static constexpr code_position here(const char *file = __builtin_FILE(), int line = __builtin_LINE(),
                                      const char *function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};

/// Reports an internal compiler error. Code that has the run's `diagnostic_context` calls its member instead.
[[noreturn]] void fancy_abort(code_position where = code_position::here());

/// `name` without the folders that it shares with the diagnostics' own source file.
std::string_view trim_filename(std::string_view name);

} // namespace pelk
