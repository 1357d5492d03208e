// The text interface's input and output: the streams that write into the command window, the structured output that
// turns source positions into source-window updates, the line editor drawn inside the command window and the keys
// read from it, completion lists and questions.
#pragma once

#include "vesk/support/cli_out.h"
#include "vesk/support/ui_file.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// A text-interface file: over a stdio stream it writes into the command window; as a string it collects.
class tui_file : public ui_file {
public:
  explicit tui_file(FILE *stream) : stream_(stream) {}
  /// A string file of capacity `n`.
  explicit tui_file(int n) { buffer_.reserve(size_t(std::max(n, 0))); }

  void write(std::string_view bytes) override;
  void flush() override;
  bool isatty() override;
  void rewind() override { buffer_.clear(); }
  void put(const std::function<void(std::string_view)> &put) override {
    if (!buffer_.empty()) put(buffer_);
  }
  const std::string &strbuf() const { return buffer_; }
  /// Makes room for `n` more bytes.
  void adjust_strbuf(int n);

private:
  FILE *stream_ = nullptr;
  std::string buffer_;
};
std::unique_ptr<tui_file> tui_fileopen(FILE *stream);
std::unique_ptr<tui_file> tui_sfileopen(int n);

/// The structured output while the windows are up: the console's, except that a source line that the lister would
/// print ("line" first on a line, then "fullname") is shown in the source window instead.
class tui_ui_out : public cli_ui_out {
public:
  explicit tui_ui_out(ui_file &stream) : cli_ui_out(stream, 0) {}

protected:
  void do_field_int(int field, int width, ui_align alignment, std::string_view name, int value) override;
  void do_field_string(int field, int width, ui_align alignment, std::string_view name, std::string_view text) override;
  void do_field_fmt(int field, int width, ui_align alignment, std::string_view name, std::string_view text) override;
  void do_text(std::string_view text) override;

private:
  /// The line number captured, whatever it is: line 0 of a listing out of range is shown as such by the window.
  std::optional<int> line_;
  int start_of_line_ = 0;
};

/// Finishes the line the editor took in the command window: a newline after it, or a blink for an empty one.
void tui_finish_input_line();
/// Forgets the edit line, as the command window starts afresh.
void tui_forget_input_line();
/// Writes into the command window, skipping annotations.
void tui_puts(std::string_view text);
/// Draws the prompt and the edit line in the command window.
void tui_redisplay_readline();
/// Reads one key from the command window.
int tui_getc(FILE *stream);
/// Makes the streams and the line editor's pipe, once.
void tui_initialize_io();
/// Switches the streams and the line editor to the windows (on) or back.
void tui_setup_io(bool on);
/// The output of the windows, and the console's while they are down.
ui_out *tui_out();
cli_ui_out *tui_console_out();
/// The question asked while the windows are up.
int tui_query_hook(std::string_view question, char default_answer);
/// Refreshes the screen after the program was continued from a stop.
void tui_continue_after_stop();
/// From the window-size signal's handler: the windows are laid out again once the signal has been taken.
void tui_mark_resized();

} // namespace vesk
