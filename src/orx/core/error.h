// How the library fails. A call that fails says so by its result and leaves one process-wide error code, which the
// caller turns into a message of its own. What only the library can describe goes to a replaceable handler.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "libquarn/format.h"
#include "orx/core/section.h"
#include "orx/core/types.h"

enum orx_error_type : unsigned {
  orx_error_no_error,
  orx_error_system_call, ///< `errno`, as it was when the code was set, tells more.
  orx_error_invalid_target,
  orx_error_wrong_format,
  orx_error_wrong_object_format,
  orx_error_invalid_operation,
  orx_error_no_memory,
  orx_error_no_symbols,
  orx_error_no_armap,
  orx_error_no_more_archived_files,
  orx_error_malformed_archive,
  orx_error_missing_dso,
  orx_error_file_not_recognized,
  orx_error_file_ambiguously_recognized,
  orx_error_no_contents,
  orx_error_nonrepresentable_section,
  orx_error_no_debug_section,
  orx_error_bad_value,
  orx_error_file_truncated,
  orx_error_file_too_big,
  orx_error_on_input, ///< An input failed while an output was written; see `orx_set_input_error`.
  orx_error_invalid_error_code,
};

/// The code of the last failure. Calls that succeed do not reset it.
orx_error_type orx_get_error();
void orx_set_error(orx_error_type code);

/// Sets `orx_error_on_input`, which names `input` and its own error.
void orx_set_input_error(const orx &input, orx_error_type code);

/// The failing result of a library function: false, null or nothing. (Not for `std::optional<bool>`.)
struct orx_failure {
  template <std::same_as<bool> Bool> operator Bool() const { return false; }
  template <class T> operator T *() const { return nullptr; }
  template <class T> operator std::optional<T>() const { return std::nullopt; }
};

/// Sets the code, for `return orx_fail(orx_error_bad_value);`.
[[nodiscard]] inline orx_failure orx_fail(orx_error_type code) {
  orx_set_error(code);
  return {};
}

/// The text for a code.
std::string orx_errmsg(orx_error_type code = orx_get_error());

/// Prints `message`, unless it is empty, and the text for the last failure on standard error.
void orx_perror(std::string_view message);

// ---- Messages. In any format, `%B` takes a handle and `%A` a section, by reference or by pointer. Arguments come in
// the order of their directives.

/// "file", or "archive(member)".
std::string orx_display_name(const orx &file);

/// "section", or "section[group]".
std::string orx_display_name(const asection &section);

template <> struct format_traits<orx> {
  static constexpr char conversion = 'B';
  static void append(std::string &out, const orx &file) { out += orx_display_name(file); }
};

template <std::derived_from<asection> Section> struct format_traits<Section> {
  static constexpr char conversion = 'A';
  static void append(std::string &out, const asection &section) { out += orx_display_name(section); }
};

template <class T>
  requires std::same_as<const T, const orx> || std::derived_from<T, asection>
struct format_traits<T *> {
  static constexpr char conversion = format_traits<std::remove_const_t<T>>::conversion;
  static void append(std::string &out, const T *object) { out += object ? orx_display_name(*object) : "(null)"; }
};

/// Receives a finished message, without the program's name and without the newline that ends it. An empty handler
/// stands for the default one, which prints the three on standard error.
using orx_error_handler_type = std::function<void(std::string_view message)>;

/// Installs `handler` and returns the one before.
orx_error_handler_type orx_set_error_handler(orx_error_handler_type handler);

/// The name that the default handler prints in place of "ORX".
void orx_set_error_program_name(std::string_view name);

/// Hands a finished message to the handler.
void orx_report(std::string_view message);

/// Reports a problem, usually one of a damaged input.
template <class... Args> void orx_error_handler(format_string<Args...> text, const Args &...arguments) {
  orx_report(format<Args...>(text, arguments...));
}

// ---- Faults of the library itself; never for bad input.

/// Receives the finished report of a failed check. An empty handler stands for the default one, `orx_report`.
using orx_assert_handler_type = std::function<void(std::string_view message)>;

/// Installs `handler` and returns the one before.
orx_assert_handler_type orx_set_assert_handler(orx_assert_handler_type handler);

void orx_assertion_failed(std::source_location where = std::source_location::current());

/// Reports a check that does not hold, and goes on.
inline void orx_assert(bool holds, std::source_location where = std::source_location::current()) {
  if (!holds) orx_assertion_failed(where);
}

/// Reports an internal error and ends the program with status 1.
[[noreturn]] void orx_abort(std::source_location where = std::source_location::current());
