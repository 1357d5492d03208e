// How a program starts and ends: its name, early exits, clean-up, and the last check of standard output.
#pragma once

#include "libquarn/configuration.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// A command line, with the program's name first.
using argument_vector = std::vector<std::string>;

/// Names the program in the out-of-memory report and in other messages that have no better source.
void xmalloc_set_program_name(std::string_view name);
std::string_view program_name();

/// Reports that `size` bytes could not be had, and exits with status 1. A failed `new` comes here.
[[noreturn]] void xmalloc_failed(size_t size);
/// Makes `xmalloc_failed` call `handler` first, for a program that reports exhaustion its own way; when the handler
/// returns, the report above follows. Null restores the report alone.
void xmalloc_set_failure_handler(void (*handler)(size_t size));

/// The text for an error number.
std::string xstrerror(int error_number);

/// What `xexit` throws. It is no `std::exception`, so that nothing catches it by accident.
struct program_exit {
  int status;
};

/// Ends the run with `status`. It unwinds to `run_to_exit`, so whatever is owned by a scope is released on the way.
[[noreturn]] void xexit(int status);

/// Registers work for the end of the run; the last registered is done first.
void xatexit(std::function<void()> clean_up);

/// Calls `body`, then the registered clean-up, and gives the status that `body` returned or passed to `xexit`.
/// This is how a test runs a program in process.
int run_to_exit(const std::function<int()> &body);

/// Names the program, and makes a write beyond the file-size limit an ordinary failure, not the end of the process.
void start_program(std::string_view name);

/// Leaves the process, with a failing status if standard output could not be written.
[[noreturn]] void finish_program(int status);

/// The whole of a `main`. `Run` owns everything about one run: it is made from the configuration, the command line and
/// any `extra` arguments, and does its work in `int run()`. It is never destroyed, since the process ends sooner
/// without that: what must happen at the end belongs to a scope inside `run`, or to `xatexit`.
///
///     int main(int argc, char **argv) { program_main<sorna::assembly>(argc, argv); }
template <class Run, class... Extra> [[noreturn]] void program_main(int argc, char **argv, Extra... extra) {
  argument_vector arguments(argv, argv + argc);
  if (arguments.empty()) arguments.emplace_back();
  start_program(arguments[0]);
  Run program(linked_configuration, std::move(arguments), extra...);
  finish_program(run_to_exit([&] { return program.run(); }));
}
