// The text formatter behind every diagnostic: it expands a format, wraps lines and puts a prefix before them.
#pragma once

#include "libquarn/output_stream.h"
#include "pelk/diagnostics/fancy_abort.h"
#include "pelk/diagnostics/message_format.h"
#include "preproc/source_location.h"

#include <cerrno>
#include <functional>
#include <vector>

namespace pelk {

enum diagnostic_prefixing_rule_t {
  DIAGNOSTICS_SHOW_PREFIX_ONCE,
  DIAGNOSTICS_SHOW_PREFIX_NEVER,
  DIAGNOSTICS_SHOW_PREFIX_EVERY_LINE
};

enum pp_padding { pp_none, pp_before, pp_after };

struct pp_wrapping_mode_t {
  diagnostic_prefixing_rule_t rule = DIAGNOSTICS_SHOW_PREFIX_ONCE;
  /// Lines are not wrapped unless this is positive.
  int line_cutoff = 0;
};

/// A message before it is formatted.
struct text_info {
  std::string_view format_spec;
  std::span<const format_argument> arguments;
  /// For `%m`.
  int err_no = errno;
  /// Where a format decoder may store the location that the message is about.
  source_location *locus = nullptr;
};

/// A message with its directives expanded: literal texts and expansions in turn, each wrapped by itself.
using message_chunks = std::vector<std::string>;

/// Builds text in memory, and writes it only when asked.
class pretty_printer {
public:
  /// Prints a directive that the printer does not know, or answers false.
  using printer_fn =
      std::function<bool(pretty_printer &, const text_info &, const message_directive &, const format_argument &)>;

  explicit pretty_printer(std::string prefix = {}, int line_cutoff = 0)
      : wrapping{.line_cutoff = line_cutoff}, prefix_(std::move(prefix)) {}

  [[nodiscard]] message_chunks pp_base_format(const text_info &text);
  void pp_base_output_formatted_text(const message_chunks &chunks);
  /// Formats and adds a message without prefix or wrapping.
  void pp_base_format_verbatim(const text_info &text);

  template <class... Args> void pp_printf(message_format<Args...> format, const Args &...arguments) {
    pp_base_output_formatted_text(pp_base_format({format.text, format_arguments(arguments...)}));
  }
  template <class... Args> void pp_verbatim(message_format<Args...> format, const Args &...arguments) {
    pp_base_format_verbatim({format.text, format_arguments(arguments...)});
  }

  const std::string &prefix() const { return prefix_; }
  void pp_base_set_prefix(std::string prefix);
  void pp_base_destroy_prefix() { prefix_.clear(); }
  void pp_base_set_line_maximum_length(int length) { wrapping.line_cutoff = length; }

  /// Adds text, breaking lines between its words.
  void pp_base_string(std::string_view text);
  /// Adds text in one piece.
  void pp_base_append_text(std::string_view text);
  void pp_base_character(char c);
  void pp_base_newline();
  void pp_base_indent();
  void pp_base_maybe_space();
  void pp_base_emit_prefix();

  std::string_view pp_base_formatted_text() const { return text_; }
  std::optional<char> pp_base_last_position_in_text() const;
  int64_t pp_base_remaining_character_count_for_line() const { return maximum_length() - line_length_; }
  void pp_base_clear_output_area();

  void pp_write_text_to_stream();
  /// Writes the text escaped as the label of a node in a graph description.
  void pp_write_text_as_dot_label_to_stream(bool for_record);
  /// Writes the text, and makes ready for the next message.
  void pp_base_flush();

  output_stream *stream = &standard_error();
  pp_wrapping_mode_t wrapping;
  pp_padding padding = pp_none;
  /// The spaces before a continuation line.
  int indent_skip = 0;
  bool need_newline = false;
  printer_fn format_decoder;
  /// Reports a malformed format; it does not return.
  std::function<void(code_position)> report_fault = fancy_abort;

private:
  bool wraps() const { return wrapping.line_cutoff > 0; }
  int64_t maximum_length() const;
  void append(std::string_view text);
  void forget_emitted_prefix();
  std::string expand(const text_info &text, const message_directive &directive);
  void require(bool condition, code_position where = code_position::here()) const;

  std::string prefix_;
  bool emitted_prefix_ = false;
  std::string text_;
  int64_t line_length_ = 0;
};

} // namespace pelk
