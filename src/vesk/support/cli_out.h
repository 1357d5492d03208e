// The console's structured output: fields as text, aligned in the columns of their tables, through the pager.
#pragma once

#include "vesk/support/ui_out.h"

#include <vector>

namespace vesk {

class cli_ui_out : public ui_out {
public:
  /// Writes to `stream`, and prints source lines for the source lister.
  explicit cli_ui_out(ui_file &stream, int flags = ui_source_list);

  /// Points the builder at `stream`, returning the stream it wrote to; interpreters do this when they resume.
  ui_file *set_stream(ui_file *stream);
  /// The stream written to now: the top of the stack of redirections.
  ui_file &stream() const;

protected:
  void do_table_begin(int columns, int rows, std::string_view table_id) override;
  void do_table_body() override;
  void do_table_end() override;
  void do_table_header(int width, ui_align alignment, std::string_view column_name, std::string_view header) override;
  void do_field_int(int field, int width, ui_align alignment, std::string_view name, int value) override;
  void do_field_skip(int field, int width, ui_align alignment, std::string_view name) override;
  void do_field_string(int field, int width, ui_align alignment, std::string_view name, std::string_view text) override;
  void do_field_fmt(int field, int width, ui_align alignment, std::string_view name, std::string_view text) override;
  void do_spaces(int count) override;
  void do_text(std::string_view text) override;
  void do_message(int verbosity, std::string_view text) override;
  void do_wrap_hint(std::string_view indentation) override;
  void do_flush() override;
  bool do_redirect(ui_file *stream) override;

  /// Nothing but the table's begin and end, flushing and redirection prints while a table of no rows is open.
  bool suppress_output = false;

private:
  std::vector<ui_file *> streams_;
};

} // namespace vesk
