/*
 * Puts a message together as one line and prints it under the program's name. `report` is where
 * the lines end up, except in `orx_nonfatal_message`, which prints its own because the file
 * follows the program's name directly. The functions for library errors ask for the error's text
 * as they print, so they must run before a further library call can change it.
 */
#include "corvel/common/messages.h"

#include "libquarn/output_stream.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"

namespace corvel {

void report(std::string_view text) { standard_error().print("%s: %s\n", program_name(), text); }

void orx_nonfatal(std::string_view subject) {
  report(subject.empty() ? orx_errmsg() : format("%s: %s", subject, orx_errmsg()));
}

void orx_fatal(std::string_view subject) {
  orx_nonfatal(subject);
  xexit(1);
}

void orx_nonfatal_message(std::string_view filename, const orx *file, const asection *section, std::string_view text) {
  std::string line = format("%s:%s", program_name(), filename);
  // Member `a.o` of `lib.a` gives "lib.a(a.o)" here; without a file either, the name stays empty.
  if (filename.empty() && file) line += orx_get_archive_filename(*file);
  if (file && section) format_to(line, "[%s]", section->name);
  if (!text.empty()) format_to(line, ": %s", text);
  standard_error().print("%s: %s\n", line, orx_errmsg());
}

void list_matching_formats(std::span<const std::string_view> names) {
  std::string line = "Matching formats:";
  for (const std::string_view name : names) format_to(line, " %s", name);
  report(line);
}

void report_unrecognised(std::string_view filename, std::span<const std::string_view> matching) {
  orx_nonfatal(filename);
  if (orx_get_error() == orx_error_file_ambiguously_recognized) list_matching_formats(matching);
}

std::string orx_get_archive_filename(const orx &file) {
  return file.my_archive ? format("%s(%s)", file.my_archive->filename, file.filename) : file.filename;
}

} // namespace corvel
