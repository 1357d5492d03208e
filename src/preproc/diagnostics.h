// Reporting: every message of the library goes to the client's error call-back with a level and a warning reason.
// The library prints none itself and counts none.
#pragma once

#include "libquarn/format.h"
#include "preproc/options.h"

/// At the current place: the start of the line or directive in traditional mode, else the previous token.
bool cpp_diagnostic(cpp_reader *pfile, cpp_message_level level, cpp_warning_option reason, std::string_view format,
                    std::span<const format_argument> arguments);
bool cpp_diagnostic_with_line(cpp_reader *pfile, cpp_message_level level, cpp_warning_option reason,
                              source_location location, unsigned column, std::string_view format,
                              std::span<const format_argument> arguments);

template <class... Args>
bool cpp_error(cpp_reader *pfile, cpp_message_level level, format_string<Args...> format, const Args &...arguments) {
  return cpp_diagnostic(pfile, level, CPP_W_NONE, format.text, format_arguments(arguments...));
}
template <class... Args>
bool cpp_warning(cpp_reader *pfile, cpp_warning_option reason, format_string<Args...> format,
                 const Args &...arguments) {
  return cpp_diagnostic(pfile, CPP_DL_WARNING, reason, format.text, format_arguments(arguments...));
}
template <class... Args>
bool cpp_pedwarning(cpp_reader *pfile, cpp_warning_option reason, format_string<Args...> format,
                    const Args &...arguments) {
  return cpp_diagnostic(pfile, CPP_DL_PEDWARN, reason, format.text, format_arguments(arguments...));
}
template <class... Args>
bool cpp_warning_syshdr(cpp_reader *pfile, cpp_warning_option reason, format_string<Args...> format,
                        const Args &...arguments) {
  return cpp_diagnostic(pfile, CPP_DL_WARNING_SYSHDR, reason, format.text, format_arguments(arguments...));
}

template <class... Args>
bool cpp_error_with_line(cpp_reader *pfile, cpp_message_level level, source_location location, unsigned column,
                         format_string<Args...> format, const Args &...arguments) {
  return cpp_diagnostic_with_line(pfile, level, CPP_W_NONE, location, column, format.text,
                                  format_arguments(arguments...));
}
template <class... Args>
bool cpp_warning_with_line(cpp_reader *pfile, cpp_warning_option reason, source_location location, unsigned column,
                           format_string<Args...> format, const Args &...arguments) {
  return cpp_diagnostic_with_line(pfile, CPP_DL_WARNING, reason, location, column, format.text,
                                  format_arguments(arguments...));
}
template <class... Args>
bool cpp_pedwarning_with_line(cpp_reader *pfile, cpp_warning_option reason, source_location location, unsigned column,
                              format_string<Args...> format, const Args &...arguments) {
  return cpp_diagnostic_with_line(pfile, CPP_DL_PEDWARN, reason, location, column, format.text,
                                  format_arguments(arguments...));
}
template <class... Args>
bool cpp_warning_with_line_syshdr(cpp_reader *pfile, cpp_warning_option reason, source_location location,
                                  unsigned column, format_string<Args...> format, const Args &...arguments) {
  return cpp_diagnostic_with_line(pfile, CPP_DL_WARNING_SYSHDR, reason, location, column, format.text,
                                  format_arguments(arguments...));
}

/// A failed system call: "%s: %s" with `text` and the message for the current `errno`.
bool cpp_errno(cpp_reader *pfile, cpp_message_level level, std::string_view text);
