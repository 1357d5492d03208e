// Handing messages to the client with the place that they concern.
#include "preproc/diagnostics.h"

#include "libquarn/program.h"
#include "preproc/reader.h"

#include <cerrno>
#include <cstdlib>

namespace {

/// The location of the token lexed last.
source_location previous_token_location(const cpp_reader *pfile) {
  if (!pfile->cur_run || !pfile->cur_token) return unknown_location;
  if (pfile->cur_token == pfile->cur_run->base) {
    const tokenrun *previous = pfile->cur_run->prev;
    return previous ? (previous->limit - 1)->src_loc : unknown_location;
  }
  return (pfile->cur_token - 1)->src_loc;
}

source_location current_location(const cpp_reader *pfile) {
  if (pfile->opts.traditional)
    return pfile->state.in_directive ? pfile->directive_line : pfile->line_table->highest_line();
  return previous_token_location(pfile);
}

} // namespace

bool cpp_diagnostic_with_line(cpp_reader *pfile, cpp_message_level level, cpp_warning_option reason,
                              source_location location, unsigned column, std::string_view format,
                              std::span<const format_argument> arguments) {
  // A reader without an error call-back is a client's mistake.
  if (!pfile->cb.error) std::abort();
  return pfile->cb.error(pfile, level, reason, location, column, format, arguments);
}

bool cpp_diagnostic(cpp_reader *pfile, cpp_message_level level, cpp_warning_option reason, std::string_view format,
                    std::span<const format_argument> arguments) {
  return cpp_diagnostic_with_line(pfile, level, reason, current_location(pfile), 0, format, arguments);
}

bool cpp_errno(cpp_reader *pfile, cpp_message_level level, std::string_view text) {
  const std::string message = xstrerror(errno);
  return cpp_error(pfile, level, "%s: %s", text.empty() ? std::string_view("stdout") : text, message);
}
