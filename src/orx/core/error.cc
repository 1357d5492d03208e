/*
 * Records the latest error and turns it into text, and carries the library's messages to the user.
 * Setting an error also saves errno, so the system's reason survives later calls that change it.
 * Messages go to an installed handler or, without one, to standard error. A failed assertion is
 * reported and execution goes on, while an abort reports and ends the process.
 */
#include "orx/core/error.h"

#include <cerrno>
#include <utility>

#include "libquarn/output_stream.h"
#include "libquarn/product.h"
#include "libquarn/program.h"
#include "orx/core/handle.h"

namespace {

// Indexed by error code, so the order must follow the enumeration. The entry for
// orx_error_on_input is a format that takes the file name and the inner text.
constexpr std::string_view error_texts[] = {
    "No error",
    "System call error",
    "Invalid orx target",
    "File in wrong format",
    "Archive object file in wrong format",
    "Invalid operation",
    "Memory exhausted",
    "No symbols",
    "Archive has no index; run ranlib to add one",
    "No more archived files",
    "Malformed archive",
    "DSO missing from command line",
    "File format not recognized",
    "File format is ambiguous",
    "Section has no contents",
    "Nonrepresentable section on output",
    "Symbol needs debug section which does not exist",
    "Bad value",
    "File truncated",
    "File too big",
    "Error reading %s: %s",
    "#<Invalid error code>",
};
// This catches a missing or extra text, but not two that are swapped.
static_assert(std::size(error_texts) == orx_error_invalid_error_code + 1);

/// The library's only process-wide state.
struct error_state {
  orx_error_type code = orx_error_no_error;
  int system_error = 0;
  std::string input_name;
  std::string input_error;
  std::string program_name = "ORX";
  orx_error_handler_type error_handler;
  orx_assert_handler_type assert_handler;
} state;

std::string version_text() { return format("%s%s", product::corvel_package, product::corvel_version); }

} // namespace

orx_error_type orx_get_error() { return state.code; }

void orx_set_error(orx_error_type code) {
  state.code = code;
  state.system_error = errno;
}

void orx_set_input_error(const orx &input, orx_error_type code) {
  // An input error wraps another error's text, so it cannot wrap itself or an invalid code.
  if (code >= orx_error_on_input) orx_abort();
  state.input_name = input.filename;
  // The text is made before orx_set_error replaces the code and the saved errno, which a system
  // call error still needs here.
  state.input_error = orx_errmsg(code);
  orx_set_error(orx_error_on_input);
}

std::string orx_errmsg(orx_error_type code) {
  // The saved errno belongs to the current code; if another code is current, the live errno is
  // used.
  if (code == orx_error_system_call) return xstrerror(state.code == code ? state.system_error : errno);
  if (code == orx_error_on_input) return format(runtime_format{error_texts[code]}, state.input_name, state.input_error);
  // Codes beyond the table are clamped to its last entry, the text for an invalid code.
  return std::string(error_texts[std::min<size_t>(code, orx_error_invalid_error_code)]);
}

void orx_perror(std::string_view message) {
  standard_error().print("%s%s%s\n", message, message.empty() ? "" : ": ", orx_errmsg());
}

std::string orx_display_name(const orx &file) {
  // A member is shown with its archive, as in "libc.a(printf.o)".
  return file.my_archive ? format("%s(%s)", file.my_archive->filename, file.filename) : file.filename;
}

std::string orx_display_name(const asection &section) {
  const auto group = section.owner ? section.owner->xvec->group_name(section) : std::nullopt;
  return group ? format("%s[%s]", section.name, *group) : std::string(section.name);
}

orx_error_handler_type orx_set_error_handler(orx_error_handler_type handler) {
  // The previous handler is returned so that a caller can put it back later.
  return std::exchange(state.error_handler, std::move(handler));
}

void orx_set_error_program_name(std::string_view name) { state.program_name = name; }

void orx_report(std::string_view message) {
  // A handler gets the bare message; the program name is added only on standard error.
  if (state.error_handler)
    state.error_handler(message);
  else
    standard_error().print("%s: %s\n", state.program_name, message);
}

orx_assert_handler_type orx_set_assert_handler(orx_assert_handler_type handler) {
  return std::exchange(state.assert_handler, std::move(handler));
}

void orx_assertion_failed(std::source_location where) {
  const std::string message = format("ORX %s assertion fail %s:%d", version_text(), where.file_name(), where.line());
  // Without an assertion handler the message takes the ordinary route, so an installed error
  // handler still sees it.
  if (state.assert_handler)
    state.assert_handler(message);
  else
    orx_report(message);
}

void orx_abort(std::source_location where) {
  orx_error_handler("ORX %s internal error, aborting at %s line %d in %s", version_text(), where.file_name(),
                    where.line(), where.function_name());
  orx_report("Please report this bug.");
  xexit(1);
}
