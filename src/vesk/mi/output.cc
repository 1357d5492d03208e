#include "vesk/mi/output.h"

#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/support/pager.h"

#include <string>
#include <utility>

namespace vesk {

mi_ui_out::mi_ui_out(int mi_version) : mi_version_(mi_version) {}

void mi_ui_out::put(ui_file &stream) {
  stream.write(buffer_.string());
  buffer_.rewind();
}

void mi_ui_out::rewind() { buffer_.rewind(); }

void mi_ui_out::buffered(std::string_view text) { buffer_.write(text); }

void mi_ui_out::field_separator() {
  if (suppress_field_separator_)
    suppress_field_separator_ = false;
  else
    out().write(",");
}

void mi_ui_out::field_name(std::string_view name) {
  if (name.empty()) return;
  out().write(name);
  out().write("=");
}

void mi_ui_out::open(std::string_view name, ui_out_type type) {
  field_separator();
  suppress_field_separator_ = true;
  field_name(name);
  switch (type) {
  case ui_out_type_tuple: out().write("{"); break;
  case ui_out_type_list: out().write("["); break;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
}

void mi_ui_out::close(ui_out_type type) {
  switch (type) {
  case ui_out_type_tuple: out().write("}"); break;
  case ui_out_type_list: out().write("]"); break;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
  suppress_field_separator_ = false;
}

void mi_ui_out::do_table_begin(int columns, int rows, std::string_view table_id) {
  open(table_id, ui_out_type_tuple);
  do_field_int(-1, -1, ui_left, "nr_rows", rows);
  do_field_int(-1, -1, ui_left, "nr_cols", columns);
  open("hdr", ui_out_type_list);
}

void mi_ui_out::do_table_body() {
  close(ui_out_type_list);
  open("body", ui_out_type_list);
}

void mi_ui_out::do_table_end() {
  close(ui_out_type_list);
  close(ui_out_type_tuple);
}

void mi_ui_out::do_table_header(int width, ui_align alignment, std::string_view column_name, std::string_view header) {
  open("", ui_out_type_tuple);
  do_field_int(0, 0, ui_center, "width", width);
  do_field_int(0, 0, ui_center, "alignment", alignment);
  do_field_string(0, 0, ui_center, "col_name", column_name);
  do_field_string(0, width, alignment, "colhdr", header);
  close(ui_out_type_tuple);
}

void mi_ui_out::do_begin(ui_out_type type, int /*level*/, std::string_view id) { open(id, type); }

void mi_ui_out::do_end(ui_out_type type, int /*level*/) { close(type); }

void mi_ui_out::do_field_int(int field, int width, ui_align alignment, std::string_view name, int value) {
  do_field_string(field, width, alignment, name, std::to_string(value));
}

void mi_ui_out::do_field_string(int /*field*/, int /*width*/, ui_align /*alignment*/, std::string_view name,
                                std::string_view text) {
  field_separator();
  field_name(name);
  std::string quoted = "\"";
  mi_escape(quoted, text, '"');
  quoted += '"';
  out().write(quoted);
}

void mi_ui_out::do_field_fmt(int /*field*/, int /*width*/, ui_align /*alignment*/, std::string_view name,
                             std::string_view text) {
  // Formatted fields are written as they were formatted: their author chose the text.
  field_separator();
  field_name(name);
  out().write("\"");
  out().write(text);
  out().write("\"");
}

void mi_ui_out::do_wrap_hint(std::string_view indentation) { wrap_here(indentation); }

void mi_ui_out::do_flush() { out().flush(); }

bool mi_ui_out::do_redirect(ui_file *stream) {
  // A redirected output starts a line of its own: its first result follows the text before it with a comma, whatever
  // the interrupted output was in the middle of.
  if (stream != nullptr) {
    redirections_.push_back({stream, std::exchange(suppress_field_separator_, false)});
  } else if (!redirections_.empty()) {
    suppress_field_separator_ = redirections_.back().suppress_field_separator;
    redirections_.pop_back();
  }
  return true;
}

int mi_version(const ui_out &out) {
  const auto *mi = dynamic_cast<const mi_ui_out *>(&out);
  return mi != nullptr ? mi->version() : 0;
}

void mi_escape(std::string &out, std::string_view text, int quote) {
  for (const char c : text) append_escaped_char(out, static_cast<unsigned char>(c), quote);
}

} // namespace vesk
