/*
 * Checks and numbers structured output before handing it to the do_ hooks that render it. A stack
 * of levels counts the fields of each open tuple or list, and the table state matches the fields
 * of a row with the declared columns. A table must go through table_begin, one table_header for
 * each column, table_body, its rows and table_end; a call out of that order is an internal error.
 * The field functions take their number, width and alignment from next_field, which advances both
 * counts.
 */
#include "vesk/support/ui_out.h"

#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"

using namespace vesk;

ui_out::ui_out(int flags) : flags_(flags) {}
ui_out::~ui_out() = default;

ui_out::field_place ui_out::next_field(std::string_view /*name*/) {
  if (table_.open && !table_.body)
    internal_error(__FILE__, __LINE__,
                   "table_body missing; table fields must be specified after table_body and inside a list.");
  level &current = levels_.back();
  ++current.field_count;
  const int depth = int(levels_.size()) - 1;
  // Only fields directly inside a row take a column's width and alignment. Fields nested deeper,
  // or past the last column, fall through to width 0 and no alignment.
  if (table_.body && depth == table_.entry_level && table_.next_header < table_.headers.size()) {
    const header &column = table_.headers[table_.next_header++];
    // Column numbers and field counts both start at 1 and advance together within a row, so a
    // difference means that the two counts have lost step.
    if (column.number != current.field_count)
      internal_error(__FILE__, __LINE__, "ui-out internal error in handling headers.");
    return {column.number, column.width, column.alignment};
  }
  return {current.field_count, 0, ui_noalign};
}

void ui_out::table_begin(int columns, int rows, std::string_view table_id) {
  if (table_.open)
    internal_error(__FILE__, __LINE__, "tables cannot be nested; table_begin found before previous table_end.");
  table_.open = true;
  table_.body = false;
  // This is one more than the current depth, so it is the depth a row will have: with one level
  // open, the depth is 0 and rows are at 1.
  table_.entry_level = int(levels_.size());
  table_.columns = columns;
  table_.id = table_id;
  table_.headers.clear();
  table_.next_header = 0;
  do_table_begin(columns, rows, table_.id);
}

void ui_out::table_header(int width, ui_align alignment, std::string_view column_name, std::string_view text) {
  if (!table_.open || table_.body)
    internal_error(__FILE__, __LINE__, "table header must be specified after table_begin and before table_body.");
  const int number = table_.headers.empty() ? 1 : table_.headers.back().number + 1;
  table_.headers.push_back(
      {number, width, alignment, std::string(column_name.empty() ? text : column_name), std::string(text)});
  table_.next_header = table_.headers.size() - 1;
  do_table_header(width, alignment, column_name, text);
}

void ui_out::table_body() {
  if (!table_.open)
    internal_error(__FILE__, __LINE__,
                   "table_body outside a table is not valid; it must be after a table_begin and before a table_end.");
  if (table_.body)
    internal_error(__FILE__, __LINE__,
                   "extra table_body call not allowed; there must be only one table_body after a table_begin and "
                   "before a table_end.");
  // Headers are numbered consecutively from 1, so the last number is also their count.
  const int declared = table_.headers.empty() ? 0 : table_.headers.back().number;
  if (declared != table_.columns)
    internal_error(__FILE__, __LINE__, "number of headers differ from number of table columns.");
  table_.body = true;
  table_.next_header = 0;
  do_table_body();
}

void ui_out::table_end() {
  if (!table_.open) internal_error(__FILE__, __LINE__, "misplaced table_end or missing table_begin.");
  // The table counts as closed before the hook runs, so query_field finds no column from within
  // it; the id and headers are cleared only afterwards.
  table_.entry_level = 0;
  table_.body = false;
  table_.open = false;
  do_table_end();
  table_.id.clear();
  table_.headers.clear();
  table_.next_header = 0;
}

void ui_out::begin(ui_out_type type, std::string_view id) {
  if (table_.open && !table_.body)
    internal_error(__FILE__, __LINE__,
                   "table header or table_body expected; lists must be specified after table_body.");
  // A tuple or list is one field of the level that holds it.
  (void)next_field(id);
  levels_.push_back({0, type});
  const int depth = int(levels_.size()) - 1;
  // A new row starts again at the first column. A list inside a row is deeper and leaves the
  // position alone, having already used one column of the row through next_field above.
  if (table_.body && depth == table_.entry_level) table_.next_header = 0;
  do_begin(type, depth, id);
}

void ui_out::end(ui_out_type type) {
  // The assertions' texts are the conditions as the messages have always given them.
  if (levels_.size() <= 1) assertion_failed(__FILE__, __LINE__, "pop_level", "uiout->level > 0");
  if (levels_.back().type != type)
    assertion_failed(__FILE__, __LINE__, "pop_level", "current_level (uiout)->type == type");
  // Taken before the pop, so that do_end gets the same depth as the matching do_begin.
  const int depth = int(levels_.size()) - 1;
  levels_.pop_back();
  do_end(type, depth);
}

void ui_out::field_int(std::string_view name, int value) {
  const field_place place = next_field(name);
  do_field_int(place.number, place.width, place.alignment, name, value);
}

// The field still uses up its column, but the caller's width and alignment replace the column's.
void ui_out::field_fmt_int(int width, ui_align alignment, std::string_view name, int value) {
  const field_place place = next_field(name);
  do_field_int(place.number, width, alignment, name, value);
}

void ui_out::field_string(std::string_view name, std::string_view text) {
  const field_place place = next_field(name);
  do_field_string(place.number, place.width, place.alignment, name, text);
}

void ui_out::field_formatted(std::string_view name, std::string_view text) {
  const field_place place = next_field(name);
  do_field_fmt(place.number, place.width, place.alignment, name, text);
}

void ui_out::field_skip(std::string_view name) {
  const field_place place = next_field(name);
  do_field_skip(place.number, place.width, place.alignment, name);
}

void ui_out::field_core_addr(std::string_view name, const veskarch *arch, CORE_ADDR address) {
  field_string(name, print_core_address(arch, address));
}

// An empty stream is reported as a skipped field, which still counts, so later fields of a row
// keep their columns. The rewind lets the caller fill the same stream again for the next field.
void ui_out::field_stream(std::string_view name, ui_file &stream) {
  const std::string text = ui_file_as_string(stream);
  if (text.empty())
    field_skip(name);
  else
    field_string(name, text);
  stream.rewind();
}

void ui_out::spaces(int count) { do_spaces(count); }
void ui_out::text(std::string_view text) { do_text(text); }
void ui_out::wrap_hint(std::string_view indentation) { do_wrap_hint(indentation); }
void ui_out::flush() { do_flush(); }
bool ui_out::redirect(ui_file *stream) { return do_redirect(stream); }

std::optional<ui_out::column> ui_out::query_field(int number) const {
  if (!table_.open) return std::nullopt;
  for (const header &h : table_.headers)
    if (h.number == number) return column{h.width, h.alignment, h.column_name};
  return std::nullopt;
}

// Returns all the flags as they were, not just those in the mask: with flags 1, a mask of 2
// returns 1 and leaves 3. Passing the old value back cannot undo this, as bits are only added
// here.
int ui_out::set_flags(int mask) {
  const int old = flags_;
  flags_ |= mask;
  return old;
}

int ui_out::clear_flags(int mask) {
  const int old = flags_;
  flags_ &= ~mask;
  return old;
}

// Returns a reference to the pointer, so that assigning to the result switches the builder for
// later callers. The pointer owns nothing: an installed builder must outlive its time as the
// current one.
ui_out *&vesk::current_uiout() {
  // The default builder renders nothing; each interpreter installs its own while it is current.
  static ui_out default_uiout;
  static ui_out *current = &default_uiout;
  return current;
}

// A null stream asks the builder to end the redirection. A refusal can only be warned about, as a
// destructor has no result to return.
ui_out_redirect_pop::~ui_out_redirect_pop() {
  if (!out_.redirect(nullptr)) warning("Cannot restore redirection of the current output protocol");
}
