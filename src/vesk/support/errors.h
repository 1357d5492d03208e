// The debugger's exceptions, warnings and internal problems. Every failure is thrown, never returned, and travels up
// to the nearest place that must survive it: in the end the command loop, which prints the message and goes on.
#pragma once

#include "libquarn/format.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

/// Why an exception was thrown. The values are those that scripts and front ends see.
enum return_reason : int { RETURN_QUIT = -2, RETURN_ERROR = -1 };

/// Which reasons a catcher takes: the bit of a reason is 1 shifted left by the negated reason.
enum return_mask : int { RETURN_MASK_ERROR = 2, RETURN_MASK_QUIT = 4, RETURN_MASK_ALL = 6 };
constexpr int return_mask_of(return_reason reason) { return 1 << -reason; }

/// The code carried by an error. Other modules test these values, so they are part of the interface.
enum errors : int {
  VESK_NO_ERROR = 0,
  GENERIC_ERROR,
  NOT_FOUND_ERROR,
  TLS_NO_LIBRARY_SUPPORT_ERROR,
  TLS_LOAD_MODULE_NOT_FOUND_ERROR,
  TLS_NOT_ALLOCATED_YET_ERROR,
  TLS_GENERIC_ERROR,
  XML_PARSE_ERROR,
  MEMORY_ERROR,
  NOT_AVAILABLE_ERROR,
  OPTIMIZED_OUT_ERROR,
  NO_ENTRY_VALUE_ERROR,
  TARGET_CLOSE_ERROR,
  UNDEFINED_COMMAND_ERROR,
  NR_ERRORS
};

/// The one exception class of the debugger. It is no `std::exception`, so that nothing catches it by accident.
class vesk_exception {
public:
  vesk_exception(return_reason reason, errors error, std::string message)
      : reason(reason), error(error), message(std::move(message)) {}

  return_reason reason;
  errors error;
  std::string message;
};

/// Throws, after clearing the pending interrupt, as every throw does.
[[noreturn]] void throw_exception(vesk_exception exception);

template <class... Args>
[[noreturn]] void throw_error(errors code, format_string<Args...> format, const Args &...arguments) {
  throw_exception({RETURN_ERROR, code, ::format(format, arguments...)});
}

/// An error with `GENERIC_ERROR`.
template <class... Args> [[noreturn]] void error(format_string<Args...> format, const Args &...arguments) {
  throw_exception({RETURN_ERROR, GENERIC_ERROR, ::format(format, arguments...)});
}

/// A quit exception with the text: it ends a command as an interrupt does.
template <class... Args> [[noreturn]] void fatal(format_string<Args...> format, const Args &...arguments) {
  throw_exception({RETURN_QUIT, VESK_NO_ERROR, ::format(format, arguments...)});
}

/// "Quit", or the longer text when the program's terminal cannot be taken back by a signal.
[[noreturn]] void quit();

/// "TEXT: " and the system's text for errno, with a full stop, as an error.
[[noreturn]] void perror_with_name(std::string_view text);
[[noreturn]] void throw_perror_with_name(errors code, std::string_view text);

/// Prints "warning: " (or the hook's or the set prefix) and the message on the error stream, unpaged.
void vwarning(std::string_view message);
template <class... Args> void warning(format_string<Args...> format, const Args &...arguments) {
  vwarning(::format(format, arguments...));
}

/// The internal-problem protocol: reports FILE:LINE and asks whether to quit and whether to leave a core file. When the
/// user chooses to go on, an internal error throws the quit "Command aborted.". `file` is our own source file.
[[noreturn]] void internal_verror(const char *file, int line, std::string_view message);
void internal_vwarning(const char *file, int line, std::string_view message);
template <class... Args>
[[noreturn]] void internal_error(const char *file, int line, format_string<Args...> format, const Args &...arguments) {
  internal_verror(file, line, ::format(format, arguments...));
}
template <class... Args>
void internal_warning(const char *file, int line, format_string<Args...> format, const Args &...arguments) {
  internal_vwarning(file, line, ::format(format, arguments...));
}

/// "FUNCTION: Assertion `CONDITION' failed." as an internal error at the assertion's place.
[[noreturn]] void assertion_failed(const char *file, int line, const char *function, const char *condition);

/// Runs `body`, and returns the exception that it threw when its reason is in `mask`; others go on up. This is the
/// debugger's protected block. A caller that must survive a failure writes
///
///     if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { ... })) exception_print(vesk_stderr(), *caught);
template <class Body> std::optional<vesk_exception> catch_exception(int mask, Body &&body) {
  try {
    std::forward<Body>(body)();
  } catch (vesk_exception &caught) {
    if ((return_mask_of(caught.reason) & mask) == 0) throw;
    return std::move(caught);
  }
  return std::nullopt;
}

} // namespace vesk

/// The debugger's assertion: on in every build, since a broken assumption must never write a wrong byte.
#define vesk_assert(condition)                                                                                         \
  ((condition) ? void(0) : ::vesk::assertion_failed(__FILE__, __LINE__, __func__, #condition))
