// Errors, warnings and notes: whether they are shown, how they look, how many there were, and which of them end the
// run.
#pragma once

#include "pelk/diagnostics/diagnostic_classification.h"
#include "pelk/diagnostics/pretty_printer.h"

#include <array>

namespace pelk {

inline constexpr int fatal_exit_status = 1, internal_error_exit_status = 4;

struct diagnostic_info {
  text_info message;
  source_location location = unknown_location;
  diagnostic_t kind = DK_UNSPECIFIED;
  /// The option that controls the message, or 0.
  int option_index = 0;
  /// Replaces the location's column unless it is 0.
  unsigned override_column = 0;
};

/// Plain output, with printf's directives and no prefix.
template <class... Args> void fnotice(output_stream &stream, format_string<Args...> format, const Args &...arguments) {
  stream.print(format, arguments...);
}

inline std::string file_name_as_prefix(std::string_view name) { return format("%s: ", name); }

/// One run's diagnostics. The reporting functions say whether the message was shown.
class diagnostic_context {
public:
  /// `n_opts` is the number of options that can be classified.
  explicit diagnostic_context(std::string_view program, size_t n_opts = 0);
  diagnostic_context(const diagnostic_context &) = delete;
  diagnostic_context &operator=(const diagnostic_context &) = delete;

  template <class... Args>
  bool emit_diagnostic(diagnostic_t kind, source_location where, int option, message_format<Args...> format,
                       const Args &...arguments) {
    return emit(kind, where, option, {format.text, format_arguments(arguments...)});
  }
  template <class... Args> bool error(message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_ERROR, input_location, 0, format, arguments...);
  }
  template <class... Args>
  bool error_at(source_location where, message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_ERROR, where, 0, format, arguments...);
  }
  template <class... Args>
  bool error_n(source_location where, uint64_t n, message_format<Args...> singular, message_format<Args...> plural,
               const Args &...arguments) {
    return error_at(where, runtime_format{fake_ngettext(singular.text, plural.text, n)}, arguments...);
  }
  template <class... Args> bool warning(int option, message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_WARNING, input_location, option, format, arguments...);
  }
  template <class... Args>
  bool warning_at(source_location where, int option, message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_WARNING, where, option, format, arguments...);
  }
  /// A warning that `pedantic_errors` makes an error.
  template <class... Args>
  bool pedwarn(source_location where, int option, message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_PEDWARN, where, option, format, arguments...);
  }
  /// An error that `permissive` makes a warning.
  template <class... Args>
  bool permerror(source_location where, message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_PERMERROR, where, 0, format, arguments...);
  }
  template <class... Args>
  bool inform(source_location where, message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_NOTE, where, 0, format, arguments...);
  }
  template <class... Args>
  bool inform_n(source_location where, uint64_t n, message_format<Args...> singular, message_format<Args...> plural,
                const Args &...arguments) {
    return inform(where, runtime_format{fake_ngettext(singular.text, plural.text, n)}, arguments...);
  }
  template <class... Args> bool sorry(message_format<Args...> format, const Args &...arguments) {
    return emit_diagnostic(DK_SORRY, input_location, 0, format, arguments...);
  }
  template <class... Args> [[noreturn]] void fatal_error(message_format<Args...> format, const Args &...arguments) {
    emit_last(DK_FATAL, {format.text, format_arguments(arguments...)});
  }
  template <class... Args> [[noreturn]] void internal_error(message_format<Args...> format, const Args &...arguments) {
    emit_last(DK_ICE, {format.text, format_arguments(arguments...)});
  }
  /// An internal error of a program that this one ran, which a backtrace of this one would tell nothing about.
  template <class... Args>
  [[noreturn]] void internal_error_elsewhere(message_format<Args...> format, const Args &...arguments) {
    shows_own_stack_ = false;
    emit_last(DK_ICE, {format.text, format_arguments(arguments...)});
  }
  /// A line without prefix or wrapping.
  template <class... Args> void verbatim(message_format<Args...> format, const Args &...arguments) {
    printer.pp_verbatim(format, arguments...);
    end_message();
  }
  /// A note inside the message that is being built, for a finalizer to add.
  template <class... Args>
  void diagnostic_append_note(source_location where, message_format<Args...> format, const Args &...arguments) {
    append_note({{format.text, format_arguments(arguments...)}, where, DK_NOTE});
  }

  [[noreturn]] void fancy_abort(code_position where = code_position::here());
  /// An internal error unless `condition` holds.
  void require(bool condition, code_position where = code_position::here()) {
    if (!condition) fancy_abort(where);
  }
  /// Reports errno as an error about `name`, and ends the run.
  [[noreturn]] void pfatal_with_name(std::string_view name);

  bool diagnostic_report_diagnostic(diagnostic_info diagnostic);
  std::string diagnostic_build_prefix(const diagnostic_info &diagnostic);
  /// Shows the files that lead to `where`, unless the last message did.
  void diagnostic_report_current_module(source_location where);
  /// Shows the source line with a caret under the column.
  void diagnostic_show_locus(const diagnostic_info &diagnostic);
  void default_diagnostic_starter(const diagnostic_info &diagnostic);
  /// Sets the width of that line; 0 stands for the terminal's.
  void diagnostic_set_caret_max_width(int value);
  /// Says so if warnings were treated as errors.
  void diagnostic_finish();

  unsigned diagnostic_count(diagnostic_t kind) const { return counts_.at(kind); }
  /// Counts a failure that somebody else has reported.
  void count_error() { ++counts_[DK_ERROR]; }
  bool seen_error() const { return counts_[DK_ERROR] + counts_[DK_SORRY] > 0; }

  const std::string progname;
  pretty_printer printer;
  diagnostic_classification classification;
  /// Null in a program that reads no source.
  const line_maps *line_table = nullptr;
  /// The location of the messages that are given none.
  source_location input_location = unknown_location;

  bool warning_as_error_requested = false, pedantic_errors = false, permissive = false;
  /// The option that sets `permissive`.
  int opt_permissive = 0;
  bool dc_inhibit_warnings = false, dc_warn_system_headers = false, inhibit_notes_p = false;
  bool show_caret = false, show_column = false, show_option_requested = false;
  int caret_max_width = 0;
  bool abort_on_error = false, fatal_errors = false;
  /// 0 for no limit.
  unsigned max_errors = 0;

  /// Called before and after the text of each message.
  std::function<void(diagnostic_context &, const diagnostic_info &)> begin_diagnostic, end_diagnostic;
  /// Called before an internal error is shown.
  std::function<void(diagnostic_context &, const text_info &)> before_internal_error;
  std::function<bool(int option)> option_enabled;
  /// The text to show in brackets behind a message.
  std::function<std::optional<std::string>(const diagnostic_context &, int option, diagnostic_t original_kind,
                                           diagnostic_t kind)>
      option_name;

private:
  bool emit(diagnostic_t kind, source_location where, int option, const text_info &message);
  [[noreturn]] void emit_last(diagnostic_t kind, const text_info &message);
  bool is_inhibited(const diagnostic_info &diagnostic) const;
  diagnostic_t final_kind(const diagnostic_info &diagnostic) const;
  void check_reentry(diagnostic_t kind);
  void prepare_internal_error(const diagnostic_info &diagnostic);
  void print(diagnostic_info &diagnostic, diagnostic_t original_kind);
  void append_note(const diagnostic_info &note);
  void end_message();
  void act_after_output(diagnostic_t kind);
  [[noreturn]] void end_with_bug_report();

  std::array<unsigned, DK_LAST_DIAGNOSTIC_KIND> counts_{};
  bool some_warnings_are_errors_ = false;
  /// Whether an internal error is this program's own, whose stack tells where it went wrong.
  bool shows_own_stack_ = true;
  /// The location of the last caret, and the start of the last map whose includers were shown.
  source_location last_location_ = unknown_location, last_module_ = unknown_location;
  /// How many reports are in progress.
  int lock_ = 0;
};

} // namespace pelk
