// The debugger's exceptions, warnings and internal problems. Every failure is thrown, never returned, and travels up
// to the nearest place that must survive it: in the end the command loop, which prints the message and goes on.
#pragma once

#include "libquarn/format.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

class ui_file;
class ui_out;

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

/// "TEXT: " and the system's text for errno, with a full stop, as an error; errno is 0 afterwards.
[[noreturn]] void perror_with_name(std::string_view text);
[[noreturn]] void throw_perror_with_name(errors code, std::string_view text);
/// A memory stream's contents as an error.
[[noreturn]] void error_stream(ui_file &stream);
/// "virtual memory exhausted: can't allocate SIZE bytes." (or without the size when it is not positive), as an
/// internal error.
[[noreturn]] void malloc_failure(long size);
/// Makes every failed allocation of the program, `new` included, a `malloc_failure`: in the debugger running out of
/// memory is an internal problem, after which the user may go on, and not an exit.
void report_exhaustion_as_internal_error();

/// Gives the terminal back, flushes what waits to be wrapped and standard output, then writes the warning prefix, the
/// message and a newline on the error stream, unpaged. A warning hook, when set, receives the message instead.
void vwarning(std::string_view message);
template <class... Args> void warning(format_string<Args...> format, const Args &...arguments) {
  vwarning(::format(format, arguments...));
}
/// A warning of "TEXT: " and the system's text for errno, without a full stop.
void perror_warning_with_name(std::string_view text);
/// Flushes standard output and writes "TEXT: " and the system's text for `error_number`, with a full stop, on the error
/// stream.
void print_sys_errmsg(std::string_view text, int error_number);

/// What is written before every warning: "\nwarning: " until the program's files are read, "warning: " after.
/// Nothing is written when it is empty.
void set_warning_pre_print(std::string_view prefix);
/// What is written before every warning now.
std::string warning_pre_print();
/// Replaces the printing of warnings, for front ends that show them themselves; empty to print them again.
void set_warning_hook(std::function<void(std::string_view message)> hook);

/// One kind of internal problem, and what to do when one happens: each answer is one of `internal_problem_modes`,
/// compared by identity.
struct internal_problem {
  const char *name;
  const char *should_quit;
  const char *should_dump_core;
};
extern const char internal_problem_ask[], internal_problem_yes[], internal_problem_no[];
/// "ask", "yes" and "no", ending in a null, as an enumeration setting wants them.
extern const char *const internal_problem_modes[];
internal_problem &internal_error_problem();
internal_problem &internal_warning_problem();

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

/// Sets what gives the terminal back as it was found when the debugger ends without the clean-up of the end of the
/// run, by an internal problem's abort or by a signal that it sends itself for a core file: the text windows, which
/// keep the terminal in a mode of their own, set it. It is done once, before that end; empty to do nothing.
void set_terminal_reset_before_abort(std::function<void()> reset);
/// Runs that reset, if one is set, just before such an end.
void reset_terminal_before_abort();

/// "FUNCTION: Assertion `CONDITION' failed." as an internal error at the assertion's place.
[[noreturn]] void assertion_failed(const char *file, int line, const char *function, const char *condition);

/// Prints a caught exception's message, when it has one, after giving the terminal back and flushing the standard
/// streams. Whole lines are written raw, so that a front end sees them whole; then a newline and the quit or error
/// annotation.
void exception_print(ui_file &file, const vesk_exception &exception);
/// The same, with `prefix` between the flush and the message.
void exception_fprintf(ui_file &file, const vesk_exception &exception, std::string_view prefix);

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

// The builder's slot, for the catchers below; the builder's own header has the accessor that other code uses.
ui_out *saved_builder();
void restore_saved_builder(ui_out *builder);
/// The catchers' consistency checks: a body's result is not negative, and a reason is not positive.
void check_caught_result(int result, int reason);

/// How the catchers that print print: the prefix (when not empty), then the message, when the reason is an exception's
/// and there is a message.
void print_caught_exception(const vesk_exception &exception, std::string_view prefix);

/// Runs `body` with the current builder saved and restored around it. A caught exception whose reason is in `mask` is
/// printed on the error stream after `prefix` and gives 0; others go on up. Without an exception, `body`'s result.
template <class Body> int catch_errors(Body &&body, std::string_view prefix, int mask) {
  int result = 0;
  std::optional<vesk_exception> caught;
  {
    class restore_builder {
    public:
      restore_builder() : saved_(saved_builder()) {}
      ~restore_builder() { restore_saved_builder(saved_); }

    private:
      ui_out *saved_;
    } restore;
    caught = catch_exception(RETURN_MASK_ALL, [&] { result = std::forward<Body>(body)(); });
  }
  if (!caught) return result;
  if ((return_mask_of(caught->reason) & mask) == 0) throw_exception(std::move(*caught));
  print_caught_exception(*caught, prefix);
  return 0;
}

/// Runs `body(out)` with `out` the current builder. A caught exception in `mask` is printed and its (negative) reason
/// returned, its message stored in `message` when one is asked for; otherwise `body`'s result, which may not be
/// negative.
template <class Body>
int catch_exceptions_with_msg(ui_out &out, Body &&body, std::optional<std::string> *message, int mask) {
  int result = 0;
  std::optional<vesk_exception> caught;
  {
    class switch_builder {
    public:
      explicit switch_builder(ui_out &out) : saved_(saved_builder()) { restore_saved_builder(&out); }
      ~switch_builder() { restore_saved_builder(saved_); }

    private:
      ui_out *saved_;
    } restore(out);
    caught = catch_exception(RETURN_MASK_ALL, [&] { result = std::forward<Body>(body)(out); });
  }
  if (caught && (return_mask_of(caught->reason) & mask) == 0) throw_exception(std::move(*caught));
  if (caught) print_caught_exception(*caught, "");
  check_caught_result(result, caught ? caught->reason : 0);
  if (!caught) return result;
  if (message) *message = caught->message.empty() ? std::nullopt : std::optional<std::string>(caught->message);
  return caught->reason;
}
template <class Body> int catch_exceptions(ui_out &out, Body &&body, int mask) {
  return catch_exceptions_with_msg(out, std::forward<Body>(body), nullptr, mask);
}

/// Runs a command; a caught exception in `mask` is printed and gives 0, otherwise 1.
template <class Command> int catch_command_errors(Command &&command, const char *args, int from_tty, int mask) {
  auto caught = catch_exception(mask, [&] { std::forward<Command>(command)(args, from_tty); });
  if (!caught) return 1;
  print_caught_exception(*caught, "");
  return 0;
}

/// Work for the end of the session, done by `do_final_cleanups` (on quitting), newest first.
void make_final_cleanup(std::function<void()> clean_up);
void do_final_cleanups();

} // namespace vesk

/// The debugger's assertion: on in every build, since a broken assumption must never write a wrong byte.
#define vesk_assert(condition)                                                                                         \
  ((condition) ? void(0) : ::vesk::assertion_failed(__FILE__, __LINE__, __func__, #condition))
/// As `vesk_assert`, naming the function and the condition in the words the message has always used where the
/// code's own differ.
#define vesk_assert_as(condition, function, text)                                                                      \
  ((condition) ? void(0) : ::vesk::assertion_failed(__FILE__, __LINE__, function, text))
