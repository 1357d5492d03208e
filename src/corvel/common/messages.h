// The one voice of the binary utilities. Every message goes to standard error and begins with the program's name.
#pragma once

#include "libquarn/format.h"
#include "libquarn/program.h"
#include "orx/core/types.h"

#include <span>

namespace corvel {

void report(std::string_view text);

template <class... Args> void non_fatal(format_string<Args...> text, const Args &...arguments) {
  report(format<Args...>(text, arguments...));
}

template <class... Args> [[noreturn]] void fatal(format_string<Args...> text, const Args &...arguments) {
  non_fatal<Args...>(text, arguments...);
  xexit(1);
}

/// Reports the object-file library's last error, after `subject` when there is one.
void orx_nonfatal(std::string_view subject = {});
[[noreturn]] void orx_fatal(std::string_view subject = {});

/// Reports the library's last error as "program:file[section]: text: error". The file is `filename`, or else the name
/// of `file`; the section and the text are optional.
void orx_nonfatal_message(std::string_view filename, const orx *file, const asection *section,
                          std::string_view text = {});

void list_matching_formats(std::span<const std::string_view> names);

/// Reports why a file was not recognised, with the candidates when there was more than one.
void report_unrecognised(std::string_view filename, std::span<const std::string_view> matching);

/// The name of a file, or "archive(member)".
std::string orx_get_archive_filename(const orx &file);

} // namespace corvel
