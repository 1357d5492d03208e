// Paged output. Filtered output to the standard output stream passes through the pager, which counts the characters
// on the line and the lines on the screen, breaks long lines at the wrap points that the printing code marks, and
// stops at the end of each screen until the user asks for more. Unfiltered output goes straight to its stream.
#pragma once

#include "libquarn/format.h"
#include "vesk/support/ui_file.h"

#include <chrono>
#include <climits>
#include <string>
#include <string_view>

namespace vesk {

/// The value of the screen's height and width that means unlimited; the settings store it for "unlimited" and 0.
inline constexpr unsigned unlimited_size = UINT_MAX;

/// The pager's state and its settings.
struct pager_state {
  unsigned lines_per_page = unlimited_size, chars_per_line = unlimited_size;
  /// Lines output since the last page prompt, and characters on the current line (a tab reaching the next multiple
  /// of 8).
  unsigned lines_printed = 0, chars_printed = 0;
  /// Text output since the wrap point, and the column of the wrap point: 0 when there is none, so that characters go
  /// straight to the stream.
  std::string wrap_buffer;
  unsigned wrap_column = 0;
  /// What begins a continued line.
  std::string wrap_indent;
  /// Whether filtered text on `vesk_stdout` has left its line unfinished. Unlike `chars_printed` it is kept also
  /// where the text goes straight through (in batch mode, without pagination, under the machine interface), so that
  /// what must start on a line of its own, as a complaint or an internal problem, knows when to start one.
  bool line_open = false;

  bool pagination_enabled = true;
  bool sevenbit_strings = false;
  bool debug_timestamp = false;
  /// Time spent waiting for answers at the page prompt and in questions.
  std::chrono::microseconds prompt_for_continue_wait_time{0};
};
pager_state &pager();

/// Whether the debugger runs in batch mode, where nothing is paged and no question waits for an answer.
bool &batch_flag();

// Filtered output.
/// Whether filtered output to `stream` goes through the pager, which may stop it at a page prompt.
bool output_is_paged(const ui_file &stream);
void fputs_filtered(std::string_view text, ui_file &stream);
void puts_filtered(std::string_view text);
int fputc_filtered(int c, ui_file &stream);
int putchar_filtered(int c);
template <class... Args>
void fprintf_filtered(ui_file &stream, format_string<Args...> format, const Args &...arguments) {
  fputs_filtered(::format(format, arguments...), stream);
}
template <class... Args> void printf_filtered(format_string<Args...> format, const Args &...arguments) {
  fputs_filtered(::format(format, arguments...), *vesk_stdout());
}
/// `count` blanks, then the text.
template <class... Args>
void fprintfi_filtered(int count, ui_file &stream, format_string<Args...> format, const Args &...arguments) {
  std::string text(count > 0 ? count : 0, ' ');
  format_to(text, format, arguments...);
  fputs_filtered(text, stream);
}
template <class... Args> void printfi_filtered(int count, format_string<Args...> format, const Args &...arguments) {
  fprintfi_filtered(count, *vesk_stdout(), format, arguments...);
}
void print_spaces_filtered(int count, ui_file &stream);
/// A newline on standard output when the current line is not empty.
void begin_line();
/// One cell of `width` characters in a grid of names, aligned to the right or the left.
void puts_filtered_tabular(std::string_view text, int width, bool right);

// Unfiltered output.
void fputs_unfiltered(std::string_view text, ui_file &stream);
void puts_unfiltered(std::string_view text);
int fputc_unfiltered(int c, ui_file &stream);
int putchar_unfiltered(int c);
/// Writes `text`; on the log stream with timestamps on, as "SECONDS:MICROSECONDS TEXT" ending in a newline.
void vfprintf_unfiltered(ui_file &stream, std::string_view text);
template <class... Args>
void fprintf_unfiltered(ui_file &stream, format_string<Args...> format, const Args &...arguments) {
  vfprintf_unfiltered(stream, ::format(format, arguments...));
}
template <class... Args> void printf_unfiltered(format_string<Args...> format, const Args &...arguments) {
  vfprintf_unfiltered(*vesk_stdout(), ::format(format, arguments...));
}
void print_spaces(int count, ui_file &stream);
/// `count` blanks, from one buffer that grows to the largest count asked for; valid until a larger one is.
std::string_view n_spaces(int count);
/// Writes `text` on the log stream with C escapes, each line between `prefix` and `suffix`.
void puts_debug(std::string_view prefix, std::string_view text, std::string_view suffix);
void vesk_flush(ui_file &stream);

// The pager's control.
/// Marks the current point as a place where the line may be broken; a continued line begins with `indentation`.
void wrap_here(std::string_view indentation);
/// A fresh screen: the top level calls this as each command starts.
void reinitialize_more_filter();
/// Derives the screen size from the terminal, the text windows or batch mode, and applies it.
void init_page_info();
/// Tells the line editor the screen size and makes the wrap buffer fit the width.
void set_screen_size();
void set_width();
void reset_prompt_for_continue_wait_time();
std::chrono::microseconds get_prompt_for_continue_wait_time();

/// Restores the screen size when it ends.
class scoped_restore_page_info {
public:
  scoped_restore_page_info();
  ~scoped_restore_page_info();
  scoped_restore_page_info(const scoped_restore_page_info &) = delete;
  scoped_restore_page_info &operator=(const scoped_restore_page_info &) = delete;

private:
  unsigned lines_per_page_, chars_per_line_;
};

/// Sets batch mode, and with it an unlimited screen, for as long as it lives: output captured into a string is not
/// paged or wrapped, and leaves the console's line as it found it.
class scoped_batch_flag_and_page_info {
public:
  scoped_batch_flag_and_page_info();
  ~scoped_batch_flag_and_page_info();
  scoped_batch_flag_and_page_info(const scoped_batch_flag_and_page_info &) = delete;
  scoped_batch_flag_and_page_info &operator=(const scoped_batch_flag_and_page_info &) = delete;

private:
  scoped_restore_page_info page_info_;
  bool batch_flag_;
  bool line_open_;
};

} // namespace vesk
