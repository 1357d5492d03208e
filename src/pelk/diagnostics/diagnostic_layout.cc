// How a message looks: its prefix, the files that lead to it, and the source line under it.
#include "pelk/diagnostics/diagnostic_context.h"

#include "pelk/diagnostics/input_locations.h"
#include "preproc/line_maps.h"

#include <climits>
#include <unistd.h>
#include <utility>

namespace pelk {
namespace {

// Indexed by the numeric value of `diagnostic_t`, so the order must follow that enumeration. A
// list that is too short still compiles and leaves the last kinds with an empty text.
constexpr std::string_view kind_texts[DK_LAST_DIAGNOSTIC_KIND] = {
    "",
    "",
    "fatal error: ",
    "internal compiler error: ",
    "error: ",
    "sorry, unimplemented: ",
    "warning: ",
    "anachronism: ",
    "note: ",
    "debug: ",
    "pedwarn: ",
    "permerror: ",
};

/// How many characters to drop from the left of a line so that `column`, and a little behind it, fit in `width`.
size_t caret_shift(int64_t line_length, int64_t column, int64_t width) {
  constexpr int64_t context_behind_caret = 10;
  // With a line of 200, column 100 and width 80, `last_column` is 70 and the shift is 30, which
  // puts the caret at column 70 with ten characters behind it. Near the end of the line, fewer
  // than ten are reserved.
  const int64_t last_column = width - std::min(line_length - column, context_behind_caret);
  if (line_length < width || column <= last_column) return 0;
  // The lower bound of 1 serves widths below the context: width 5 gives a `last_column` of -5, and
  // without the bound the shift would pass the caret. The clamp keeps the shift within the line,
  // as `substr` throws beyond its end.
  return std::clamp<int64_t>(column - std::max<int64_t>(last_column, 1), 0, line_length);
}

} // namespace

void diagnostic_context::print(diagnostic_info &diagnostic, diagnostic_t original_kind) {
  diagnostic.message.locus = &diagnostic.location;
  message_chunks chunks = printer.pp_base_format(diagnostic.message);
  // `pp_base_format` returns at least one chunk, so `back()` is valid. Adding the name to the last
  // chunk lets it wrap with the text.
  if (show_option_requested && option_name)
    if (const auto name = option_name(*this, diagnostic.option_index, original_kind, diagnostic.kind))
      format_to(chunks.back(), " [%s]", *name);

  // This hook has to be set, since calling an empty `std::function` throws; `end_diagnostic` may
  // be empty. That one runs after the caret, so the notes it appends come below the source line.
  begin_diagnostic(*this, diagnostic);
  printer.pp_base_output_formatted_text(chunks);
  diagnostic_show_locus(diagnostic);
  if (end_diagnostic) end_diagnostic(*this, diagnostic);
  printer.pp_base_destroy_prefix();
  end_message();
}

// The message around the note still has an unfinished line, hence the newline first. The note
// leaves its own last line open too, for `print` to end, and it does not touch the counts. The
// outer prefix is copied because setting the note's prefix overwrites it.
void diagnostic_context::append_note(const diagnostic_info &note) {
  if (inhibit_notes_p) return;
  const std::string outer_prefix = printer.prefix();
  printer.pp_base_set_prefix(diagnostic_build_prefix(note));
  printer.pp_base_newline();
  printer.pp_base_output_formatted_text(printer.pp_base_format(note.message));
  printer.pp_base_set_prefix(outer_prefix);
  diagnostic_show_locus(note);
}

void diagnostic_context::end_message() {
  printer.pp_base_newline();
  printer.pp_base_flush();
}

void diagnostic_context::default_diagnostic_starter(const diagnostic_info &diagnostic) {
  diagnostic_report_current_module(diagnostic.location);
  printer.pp_base_set_prefix(diagnostic_build_prefix(diagnostic));
}

// Yields "a.c:12:5: error: " with columns, "a.c:12: error: " without, and the program's name in
// place of the position when the location has no file. The check on the kind guards the table
// index.
std::string diagnostic_context::diagnostic_build_prefix(const diagnostic_info &diagnostic) {
  require(diagnostic.kind < DK_LAST_DIAGNOSTIC_KIND);
  const std::string_view kind = kind_texts[diagnostic.kind];
  const expanded_location place = expand_location_to_spelling_point(line_table, diagnostic.location);
  if (!place.file) return format("%s: %s", progname, kind);
  if (!show_column) return format("%s:%d: %s", *place.file, place.line, kind);
  const int column = diagnostic.override_column != 0 ? static_cast<int>(diagnostic.override_column) : place.column;
  return format("%s:%d:%d: %s", *place.file, place.line, column, kind);
}

void diagnostic_context::diagnostic_report_current_module(source_location where) {
  if (printer.need_newline) printer.pp_base_newline();
  if (!line_table) return;
  const line_map_ordinary *map = line_table->linemap_resolve_location(where, LRK_MACRO_DEFINITION_LOCATION).map;
  // The exchange records the map even if nothing included it, so further messages from the same
  // map stop here.
  if (!map || std::exchange(last_module_, map->start_location) == map->start_location) return;
  if (!(map = line_table->includer_of(*map))) return;

  // The last location of the including map stands for the `#include` that led to the next file.
  // The chain is printed from the innermost includer outwards, with a column for the first one
  // alone.
  const source_location directive = line_table->last_location_of(*map);
  printer.pp_verbatim("In file included from %s:%d", map->to_file, map->line_of(directive));
  if (show_column) printer.pp_verbatim(":%d", map->column_of(directive));
  while ((map = line_table->includer_of(*map)))
    printer.pp_verbatim(",\n                 from %s:%d", map->to_file,
                        map->line_of(line_table->last_location_of(*map)));
  printer.pp_verbatim(":");
  printer.pp_base_newline();
}

void diagnostic_context::diagnostic_show_locus(const diagnostic_info &diagnostic) {
  if (!show_caret || is_reserved_location(diagnostic.location) || diagnostic.location == last_location_) return;
  // Recorded before the line is read, so a location whose source cannot be read is not tried again
  // by the message that follows.
  last_location_ = diagnostic.location;
  const expanded_location place = expand_location_to_spelling_point(line_table, diagnostic.location);
  const std::optional<std::string> line = location_get_source_line(place);
  if (!line) return;

  const size_t shift = caret_shift(std::ssize(*line), place.column, caret_max_width);
  std::string shown = line->substr(shift, caret_max_width);
  std::ranges::replace(shown, '\t', ' ');
  // Wrapping either line would move the caret away from its column.
  printer.pp_base_newline();
  printer.pp_verbatim(" %s", shown);
  printer.pp_base_newline();
  // `format` runs first because message formats have no `%*c`. Column 12 with no shift gives one
  // space, eleven more and the caret, which matches the space printed before the source line.
  printer.pp_verbatim("%s", format(" %*c", place.column - static_cast<int>(shift), '^'));
}

// A value of 80 is stored as 79. 0 takes COLUMNS if the printer writes to a terminal on standard
// error; otherwise 0, like 1 or a negative value, means practically no limit.
void diagnostic_context::diagnostic_set_caret_max_width(int value) {
  if (value == 0 && printer.stream == &standard_error() && isatty(STDERR_FILENO))
    value = columns_from_environment().value_or(INT_MAX);
  // One column goes to the space before the line.
  caret_max_width = value > 1 ? value - 1 : INT_MAX;
}

} // namespace pelk
