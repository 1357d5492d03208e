// Structured output. Commands describe what they print as tables, tuples, lists and named fields; the console renders
// that as text, the machine interface as records, the text windows as they need.
#pragma once

#include "libquarn/format.h"
#include "vesk/support/core_addr.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class ui_file;
class veskarch;

enum ui_flags : int { ui_from_tty = 1, ui_source_list = 2 };
enum ui_align : int { ui_left = -1, ui_center = 0, ui_right = 1, ui_noalign = 2 };
enum ui_out_type : int { ui_out_type_tuple = 0, ui_out_type_list = 1 };

/// One structured-output builder. The public functions keep the rules (field numbering, the table's columns and
/// their headers, nesting) and call the rendering operations, which an implementation overrides; a rendering
/// operation that it does not override does nothing.
class ui_out {
public:
  explicit ui_out(int flags = 0);
  ui_out(const ui_out &) = delete;
  ui_out &operator=(const ui_out &) = delete;
  virtual ~ui_out();

  // Structure.
  void table_begin(int columns, int rows, std::string_view table_id);
  void table_header(int width, ui_align alignment, std::string_view column_name, std::string_view header);
  void table_body();
  void table_end();
  void begin(ui_out_type type, std::string_view id);
  void end(ui_out_type type);

  // Fields: each takes the next column of an open table.
  void field_int(std::string_view name, int value);
  void field_fmt_int(int width, ui_align alignment, std::string_view name, int value);
  void field_string(std::string_view name, std::string_view text);
  void field_skip(std::string_view name);
  /// The address as `print_core_address` writes it.
  void field_core_addr(std::string_view name, const veskarch *arch, CORE_ADDR address);
  /// A memory stream's contents as a string field (a skipped one when empty); the stream is then emptied.
  void field_stream(std::string_view name, ui_file &stream);
  /// A field of formatted text; the console prints it without filling its column.
  template <class... Args>
  void field_fmt(std::string_view name, format_string<Args...> format, const Args &...arguments) {
    field_formatted(name, ::format(format, arguments...));
  }
  void field_formatted(std::string_view name, std::string_view text);

  // Other output, outside the rules.
  void spaces(int count);
  void text(std::string_view text);
  template <class... Args> void message(format_string<Args...> format, const Args &...arguments) {
    do_message(0, ::format(format, arguments...));
  }
  /// A message that only builders as verbose as `verbosity` show; the console shows only those of verbosity 0.
  template <class... Args>
  void verbose_message(int verbosity, format_string<Args...> format, const Args &...arguments) {
    do_message(verbosity, ::format(format, arguments...));
  }
  /// How verbose the builder is: always 0.
  int get_verblvl() const { return 0; }
  void wrap_hint(std::string_view indentation);
  void flush();
  /// Sends the output to `stream`, or back where it went before with null; false when the builder cannot redirect.
  [[nodiscard]] bool redirect(ui_file *stream);

  /// The width, alignment and name of column `number` of the open table, if it has one.
  struct column {
    int width;
    ui_align alignment;
    std::string name;
  };
  std::optional<column> query_field(int number) const;

  int set_flags(int mask);
  int clear_flags(int mask);
  int test_flags(int mask) const { return flags_ & mask; }
  virtual bool is_mi_like_p() const { return false; }

protected:
  // The rendering operations, in the order of the builder's operation table.
  virtual void do_table_begin(int /*columns*/, int /*rows*/, std::string_view /*table_id*/) {}
  virtual void do_table_body() {}
  virtual void do_table_end() {}
  virtual void do_table_header(int /*width*/, ui_align /*alignment*/, std::string_view /*column_name*/,
                               std::string_view /*header*/) {}
  virtual void do_begin(ui_out_type /*type*/, int /*level*/, std::string_view /*id*/) {}
  virtual void do_end(ui_out_type /*type*/, int /*level*/) {}
  virtual void do_field_int(int /*field*/, int /*width*/, ui_align /*alignment*/, std::string_view /*name*/,
                            int /*value*/) {}
  virtual void do_field_skip(int /*field*/, int /*width*/, ui_align /*alignment*/, std::string_view /*name*/) {}
  virtual void do_field_string(int /*field*/, int /*width*/, ui_align /*alignment*/, std::string_view /*name*/,
                               std::string_view /*text*/) {}
  /// Formatted text as a field; by default a string field.
  virtual void do_field_fmt(int field, int width, ui_align alignment, std::string_view name, std::string_view text) {
    do_field_string(field, width, alignment, name, text);
  }
  virtual void do_spaces(int /*count*/) {}
  virtual void do_text(std::string_view /*text*/) {}
  virtual void do_message(int /*verbosity*/, std::string_view /*text*/) {}
  virtual void do_wrap_hint(std::string_view /*indentation*/) {}
  virtual void do_flush() {}
  /// False when the implementation has no redirection.
  virtual bool do_redirect(ui_file * /*stream*/) { return false; }

private:
  struct level {
    int field_count = 0;
    ui_out_type type = ui_out_type_tuple;
  };
  struct header {
    int number, width;
    ui_align alignment;
    std::string column_name, text;
  };
  /// The number, width and alignment that the next field takes, checked against the open table.
  struct field_place {
    int number, width;
    ui_align alignment;
  };
  field_place next_field(std::string_view name);

  int flags_;
  std::vector<level> levels_{level{}};
  struct {
    bool open = false, body = false;
    int entry_level = 0, columns = 0;
    std::string id;
    std::vector<header> headers;
    size_t next_header = 0;
  } table_;
};

/// The builder that commands write to now; interpreters and redirections change it for a while.
ui_out *&current_uiout();

/// Opens a table, tuple or list on construction and closes it on destruction, whether the scope ends normally or by
/// an exception.
class ui_out_emit_table {
public:
  ui_out_emit_table(ui_out &out, int columns, int rows, std::string_view id) : out_(out) {
    out_.table_begin(columns, rows, id);
  }
  ~ui_out_emit_table() noexcept(false) { out_.table_end(); }
  ui_out_emit_table(const ui_out_emit_table &) = delete;
  ui_out_emit_table &operator=(const ui_out_emit_table &) = delete;

private:
  ui_out &out_;
};

template <ui_out_type type> class ui_out_emit {
public:
  ui_out_emit(ui_out &out, std::string_view id) : out_(out) { out_.begin(type, id); }
  ~ui_out_emit() noexcept(false) { out_.end(type); }
  ui_out_emit(const ui_out_emit &) = delete;
  ui_out_emit &operator=(const ui_out_emit &) = delete;

private:
  ui_out &out_;
};
using ui_out_emit_tuple = ui_out_emit<ui_out_type_tuple>;
using ui_out_emit_list = ui_out_emit<ui_out_type_list>;

/// Undoes the builder's last redirection when it ends; a builder that cannot is warned about.
class ui_out_redirect_pop {
public:
  explicit ui_out_redirect_pop(ui_out &out) : out_(out) {}
  ~ui_out_redirect_pop();
  ui_out_redirect_pop(const ui_out_redirect_pop &) = delete;
  ui_out_redirect_pop &operator=(const ui_out_redirect_pop &) = delete;

private:
  ui_out &out_;
};

} // namespace vesk
