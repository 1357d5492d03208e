/*
 * Turns the structured output of `ui_out` into plain text on a stack of streams, whose top
 * receives the output. Integer, skipped and header fields become strings and go through
 * `do_field_string`, which pads them to their column and adds a separating space. A table begun
 * with no rows sets `suppress_output`, and the printing methods then return at once until the
 * table ends.
 */
#include "vesk/support/cli_out.h"

#include "vesk/support/errors.h"
#include "vesk/support/pager.h"

using namespace vesk;

cli_ui_out::cli_ui_out(ui_file &stream, int flags) : ui_out(flags), streams_{&stream} {}

ui_file *cli_ui_out::set_stream(ui_file *stream) {
  ui_file *old = &this->stream();
  streams_.back() = stream;
  return old;
}

ui_file &cli_ui_out::stream() const {
  vesk_assert(!streams_.empty());
  return *streams_.back();
}

void cli_ui_out::do_table_begin(int /*columns*/, int rows, std::string_view /*table_id*/) {
  if (rows == 0)
    suppress_output = true;
  else
    // The assertion's text is the condition as the message has always given it.
    if (suppress_output) assertion_failed(__FILE__, __LINE__, "cli_table_begin", "data->suppress_output == 0");
}

void cli_ui_out::do_table_body() {
  if (suppress_output) return;
  do_text("\n");
}

// Without this reset, output after an empty table would stay silent, and the next table with rows
// would fail the assertion in `do_table_begin`.
void cli_ui_out::do_table_end() { suppress_output = false; }

void cli_ui_out::do_table_header(int width, ui_align alignment, std::string_view /*column_name*/,
                                 std::string_view header) {
  if (suppress_output) return;
  do_field_string(0, width, alignment, "", header);
}

void cli_ui_out::do_field_int(int field, int width, ui_align alignment, std::string_view name, int value) {
  if (suppress_output) return;
  do_field_string(field, width, alignment, name, ::format("%d", value));
}

void cli_ui_out::do_field_skip(int field, int width, ui_align alignment, std::string_view name) {
  if (suppress_output) return;
  do_field_string(field, width, alignment, name, "");
}

void cli_ui_out::do_field_string(int /*field*/, int width, ui_align alignment, std::string_view /*name*/,
                                 std::string_view text) {
  if (suppress_output) return;
  int before = 0, after = 0;
  if (alignment != ui_noalign) {
    // Text as wide as its column or wider leaves no positive excess, so it is printed whole and
    // unpadded.
    const int excess = width - int(text.size());
    if (excess > 0) {
      if (alignment == ui_right)
        before = excess;
      else if (alignment == ui_left)
        after = excess;
      else {
        // An odd excess puts the extra space in front: five characters in a width of 10 leave 5,
        // so 2 go after and 3 before.
        after = excess / 2;
        before = excess - after;
      }
    }
  }
  if (before != 0) spaces(before);
  fputs_filtered(text, stream());
  if (after != 0) spaces(after);
  // The separator goes to the builder that is current now, as it always has.
  if (alignment != ui_noalign) {
    // The cast gives null when the current builder is not a console one; the separator then goes
    // to this builder's own stream.
    auto *console = dynamic_cast<cli_ui_out *>(current_uiout());
    fputc_filtered(' ', console ? console->stream() : stream());
  }
}

// The width is ignored, so the text is not padded; an aligned field still gets its separator.
void cli_ui_out::do_field_fmt(int /*field*/, int /*width*/, ui_align alignment, std::string_view /*name*/,
                              std::string_view text) {
  if (suppress_output) return;
  fputs_filtered(text, stream());
  if (alignment != ui_noalign) {
    auto *console = dynamic_cast<cli_ui_out *>(current_uiout());
    fputc_filtered(' ', console ? console->stream() : stream());
  }
}

void cli_ui_out::do_spaces(int count) {
  if (suppress_output) return;
  print_spaces_filtered(count, stream());
}

void cli_ui_out::do_text(std::string_view text) {
  if (suppress_output) return;
  fputs_filtered(text, stream());
}

void cli_ui_out::do_message(int verbosity, std::string_view text) {
  if (suppress_output) return;
  if (verbosity <= get_verblvl()) fputs_unfiltered(text, stream());
}

void cli_ui_out::do_wrap_hint(std::string_view indentation) {
  if (suppress_output) return;
  wrap_here(indentation);
}

void cli_ui_out::do_flush() { stream().flush(); }

// A null stream undoes the latest redirection; the assertion keeps the bottom stream in place,
// which `stream()` needs.
bool cli_ui_out::do_redirect(ui_file *stream) {
  if (stream)
    streams_.push_back(stream);
  else {
    vesk_assert(streams_.size() > 1);
    streams_.pop_back();
  }
  return true;
}
