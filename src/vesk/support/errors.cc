#include "vesk/support/errors.h"

#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "vesk/support/interrupt.h"

#include <cerrno>

void vesk::throw_exception(vesk_exception exception) {
  clear_quit_flag();
  throw std::move(exception);
}

void vesk::quit() { fatal("Quit"); }

void vesk::throw_perror_with_name(errors code, std::string_view text) {
  const std::string message = ::format("%s: %s", text, xstrerror(errno));
  errno = 0;
  throw_error(code, "%s.", message);
}

void vesk::perror_with_name(std::string_view text) { throw_perror_with_name(GENERIC_ERROR, text); }

void vesk::vwarning(std::string_view message) {
  standard_output().flush();
  standard_error().print("warning: %s\n", message);
}

void vesk::internal_vwarning(const char *file, int line, std::string_view message) {
  standard_output().flush();
  standard_error().print("%s:%d: internal-warning: %s\n", file, line, message);
}

void vesk::internal_verror(const char *file, int line, std::string_view message) {
  standard_output().flush();
  standard_error().print("%s:%d: internal-error: %s\n", file, line, message);
  fatal("Command aborted.");
}

void vesk::assertion_failed(const char *file, int line, const char *function, const char *condition) {
  internal_error(file, line, "%s: Assertion `%s' failed.", function, condition);
}
