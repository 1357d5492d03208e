// How readers and writers of debugging information give up. The first error ends the whole reading or writing.
#pragma once

#include "libquarn/output_stream.h"

namespace corvel {

/// Thrown once the reason has been reported. The entry points catch it and return failure.
struct debug_failure {};

/// Writes a line to standard error, without the program's name.
template <class... Args> void debug_error(format_string<Args...> text, const Args &...arguments) {
  standard_error().print("%s\n", format<Args...>(text, arguments...));
}

template <class... Args> [[noreturn]] void debug_fail(format_string<Args...> text, const Args &...arguments) {
  debug_error<Args...>(text, arguments...);
  throw debug_failure{};
}

/// Hands on the result of an operation that reports its own errors, unless that is false or null.
template <class Result> Result require(Result result) {
  if (!result) throw debug_failure{};
  return result;
}

/// Counts one level of a recursion over types, so that no input can exhaust the stack.
class [[nodiscard]] nesting_level {
public:
  explicit nesting_level(unsigned &depth) : depth_(depth) {
    if (depth_ == deepest) debug_fail("debugging information has types nested too deeply");
    ++depth_;
  }
  nesting_level(const nesting_level &) = delete;
  nesting_level &operator=(const nesting_level &) = delete;
  ~nesting_level() { --depth_; }

private:
  static constexpr unsigned deepest = 1000;

  unsigned &depth_;
};

} // namespace corvel
