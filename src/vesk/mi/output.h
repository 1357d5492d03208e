// The machine interface's structured output: every field, tuple, list and table becomes MI syntax in a memory buffer,
// which the command loop puts out after the record's class ("^done", "*stopped" ...). Results are NAME=VALUE, values
// C strings, tuples {...} or lists [...], separated by commas; free text never reaches a record.
#pragma once

#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class mi_ui_out : public ui_out {
public:
  /// An output of protocol version 1, 2 or 3.
  explicit mi_ui_out(int mi_version);

  bool is_mi_like_p() const override { return true; }
  int version() const { return mi_version_; }

  /// Copies everything buffered to `stream` and empties the buffer.
  void put(ui_file &stream);
  /// Discards what is buffered.
  void rewind();
  /// Appends `text` to the buffer as it stands.
  void buffered(std::string_view text);
  /// What is buffered now.
  const std::string &contents() const { return buffer_.string(); }

protected:
  void do_table_begin(int columns, int rows, std::string_view table_id) override;
  void do_table_body() override;
  void do_table_end() override;
  void do_table_header(int width, ui_align alignment, std::string_view column_name, std::string_view header) override;
  void do_begin(ui_out_type type, int level, std::string_view id) override;
  void do_end(ui_out_type type, int level) override;
  void do_field_int(int field, int width, ui_align alignment, std::string_view name, int value) override;
  void do_field_string(int field, int width, ui_align alignment, std::string_view name, std::string_view text) override;
  void do_field_fmt(int field, int width, ui_align alignment, std::string_view name, std::string_view text) override;
  void do_wrap_hint(std::string_view indentation) override;
  void do_flush() override;
  bool do_redirect(ui_file *stream) override;

private:
  ui_file &out() { return redirections_.empty() ? buffer_ : *redirections_.back().stream; }
  void field_separator();
  void open(std::string_view name, ui_out_type type);
  void close(ui_out_type type);
  void field_name(std::string_view name);

  /// Set right after a tuple or list opened, so that its first item has no comma before it.
  bool suppress_field_separator_ = false;
  int mi_version_;
  string_file buffer_;
  /// The streams that output was redirected to, the latest last, each with the separator state of the output it
  /// interrupted; output goes to the buffer when there is none.
  struct redirection {
    ui_file *stream;
    bool suppress_field_separator;
  };
  std::vector<redirection> redirections_;
};

/// The protocol version of `out` when it is a machine-interface output; 0 otherwise.
int mi_version(const ui_out &out);

/// Appends `text` to `out` escaped as the machine interface writes a C string whose quote is `quote` (0: none).
void mi_escape(std::string &out, std::string_view text, int quote);

/// The text of one record without its line end: `head` (the token and class, such as "^error", "*running" or, for
/// a notification, "thread-created") and then the results that `results` writes through a machine-interface
/// output, so that every string in them is escaped as the protocol's grammar asks.
template <class Results> std::string mi_record(std::string_view head, Results &&results) {
  mi_ui_out out(2);
  results(static_cast<ui_out &>(out));
  std::string text(head);
  text += out.contents();
  return text;
}

} // namespace vesk
