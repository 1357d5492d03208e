// Warnings and errors: how they are worded, placed and counted.
#pragma once

#include "libquarn/format.h"
#include "sorna/source/source_position.h"

#include <cstdint>
#include <string_view>

namespace sorna {

class assembly;

enum class message_kind {
  remark, ///< Has no kind word and is not counted.
  warning,
  error,
  fatal,
};

class message_log {
public:
  int had_warnings() const { return warning_count_; }
  int had_errors() const { return error_count_; }

  /// A position without a file stands for the current one.
  void report(assembly &as, message_kind kind, source_position where, std::string_view text);
  /// The line that `-v` and `-V` ask for; it appears once however often they do.
  void print_version_id(const assembly &as);

private:
  int warning_count_ = 0;
  int error_count_ = 0;
  bool identified_ = false;
  bool version_printed_ = false;
};

void report(assembly &as, message_kind kind, source_position where, std::string_view format,
            std::span<const format_argument> arguments);
[[noreturn]] void report_fatal(assembly &as, std::string_view format, std::span<const format_argument> arguments);

template <class... Args> void as_warn(assembly &as, format_string<Args...> format, const Args &...arguments) {
  report(as, message_kind::warning, {}, format.text, format_arguments(arguments...));
}

template <class... Args>
void as_warn_where(assembly &as, source_position where, format_string<Args...> format, const Args &...arguments) {
  report(as, message_kind::warning, where, format.text, format_arguments(arguments...));
}

/// Assembly goes on after an error, so that one run finds them all, but no object is written.
template <class... Args> void as_bad(assembly &as, format_string<Args...> format, const Args &...arguments) {
  report(as, message_kind::error, {}, format.text, format_arguments(arguments...));
}

template <class... Args>
void as_bad_where(assembly &as, source_position where, format_string<Args...> format, const Args &...arguments) {
  report(as, message_kind::error, where, format.text, format_arguments(arguments...));
}

template <class... Args> void as_tsktsk(assembly &as, format_string<Args...> format, const Args &...arguments) {
  report(as, message_kind::remark, {}, format.text, format_arguments(arguments...));
}

/// Ends the run with status 1 and leaves no object.
template <class... Args>
[[noreturn]] void as_fatal(assembly &as, format_string<Args...> format, const Args &...arguments) {
  report_fatal(as, format.text, format_arguments(arguments...));
}

/// A place in the assembler's own code; as a default argument, the caller's.
struct code_location {
  static constexpr code_location here(const char *file = __builtin_FILE(), int line = __builtin_LINE(),
                                      const char *function = __builtin_FUNCTION()) {
    return {file, line, function};
  }

  const char *file;
  int line;
  const char *function;
};

/// Reports a fault of the assembler itself, and ends the run.
[[noreturn]] void as_abort(assembly &as, code_location location = code_location::here());
[[noreturn]] void assertion_failed(assembly &as, code_location location);

inline void as_assert(assembly &as, bool condition, code_location location = code_location::here()) {
  if (!condition) assertion_failed(as, location);
}

struct value_range {
  int64_t min, max;
};

/// The complaint about a value outside `range`, or inside it but not a multiple of the lowest set bit of its maximum.
std::string value_out_of_range(std::string_view prefix, int64_t value, value_range range);

inline void as_warn_value_out_of_range(assembly &as, std::string_view prefix, int64_t value, value_range range,
                                       source_position where = {}) {
  as_warn_where(as, where, "%s", value_out_of_range(prefix, value, range));
}

inline void as_bad_value_out_of_range(assembly &as, std::string_view prefix, int64_t value, value_range range,
                                      source_position where = {}) {
  as_bad_where(as, where, "%s", value_out_of_range(prefix, value, range));
}

} // namespace sorna
