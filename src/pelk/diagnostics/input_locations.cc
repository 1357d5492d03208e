/*
 * Turns source locations into file, line and column, fetches the text of a source line, and prints
 * the memory figures of the line maps. The two expanding functions share `expand` and differ in
 * how a location inside a macro is resolved. The place they return can be handed to
 * `location_get_source_line`, which opens and scans the file anew on every call, so nothing is
 * kept between calls.
 */
#include "pelk/diagnostics/input_locations.h"

#include "libquarn/mapped_file.h"
#include "libquarn/output_stream.h"
#include "libquarn/terminal_width.h"
#include "preproc/line_maps.h"

#include <climits>

namespace pelk {
namespace {

// Without maps the place stays empty, except that the built-in location still gets its name.
// Callers recognise an unknown place by its missing `file`.
expanded_location expand(const line_maps *maps, source_location location, location_resolution_kind kind) {
  expanded_location place;
  if (maps) {
    // Has to be read from the location as it was passed in, because the next steps overwrite
    // `location`. It is stored last, since expanding the location replaces the whole of `place`.
    const void *data = maps->get_data_from_adhoc_loc(location);
    if (kind == LRK_SPELLING_LOCATION) location = maps->linemap_unwind_to_first_non_reserved_loc(location).location;
    const auto resolved = maps->linemap_resolve_location(location, kind);
    location = resolved.location;
    place = maps->linemap_expand_location(resolved.map, location);
    place.data = data;
  }
  // Tests the resolved location, so one that merely leads to the built-in location gets this name
  // as well.
  if (location == builtin_location) place.file = "<built-in>";
  return place;
}

// Values below 10240 are printed in full, those below 10 * 1024 * 1024 in units of 1024 with a
// `k`, larger ones with an `M`. The division rounds down: 20000 is shown as `19k`. Counts of maps
// are scaled in the same way as sizes.
void print_scaled(std::string_view label, int64_t value) {
  constexpr int64_t kilo = 1024, mega = kilo * kilo;
  const auto [unit, suffix] = value < 10 * kilo   ? std::pair<int64_t, char>{1, ' '}
                              : value < 10 * mega ? std::pair{kilo, 'k'}
                                                  : std::pair{mega, 'M'};
  standard_error().print("%-37s%5ld%c\n", label, value / unit, suffix);
}

} // namespace

expanded_location expand_location(const line_maps *maps, source_location location) {
  return expand(maps, location, LRK_MACRO_EXPANSION_POINT);
}

expanded_location expand_location_to_spelling_point(const line_maps *maps, source_location location) {
  return expand(maps, location, LRK_SPELLING_LOCATION);
}

// A location in a system header is replaced by the point where the macro was expanded, so that a
// header's macro is attributed to the code that uses it.
source_location expansion_point_location_if_in_system_header(const line_maps &maps, source_location location) {
  if (!maps.linemap_location_in_system_header_p(location)) return location;
  return maps.linemap_resolve_location(location, LRK_MACRO_EXPANSION_POINT).location;
}

// Gives nothing if the place has no file, the file cannot be opened, or the line number is below 1
// or past the end. The result is a copy because `line` points into the text of `file`, which is
// local.
std::optional<std::string> location_get_source_line(const expanded_location &place) {
  if (!place.file) return std::nullopt;
  const auto file = mapped_file::open(std::string(*place.file));
  if (!file) return std::nullopt;
  std::string_view rest = file->text();
  for (int number = 1; !rest.empty(); ++number) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    if (number == place.line) return std::string(line);
    // The last line may lack a newline, and removing more than `rest` holds is undefined. For
    // "a\nb" the first round removes two characters and the second, limited by the minimum, one.
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
  }
  return std::nullopt;
}

void dump_line_table_statistics(const line_maps &maps) {
  const linemap_stats stats = maps.linemap_get_statistics();
  // The locations count towards the macro maps here and in both totals below. The duplicated
  // locations are listed on their own line but added to neither total.
  const int64_t macro_maps_size = stats.macro_maps_used_size + stats.macro_maps_locations_size;
  output_stream &out = standard_error();

  out.print("Number of expanded macros:                     %5ld\n", stats.num_expanded_macros);
  // Avoids dividing by zero when no macro was expanded. The average is rounded down, so 7 tokens
  // in 2 macros give 3.
  if (stats.num_expanded_macros != 0)
    out.print("Average number of tokens per macro expansion:  %5ld\n",
              stats.num_macro_tokens / stats.num_expanded_macros);
  out.write("\nLine Table allocations during the compilation process\n");
  print_scaled("Number of ordinary maps used:", stats.num_ordinary_maps_used);
  print_scaled("Ordinary map used size:", stats.ordinary_maps_used_size);
  print_scaled("Number of ordinary maps allocated:", stats.num_ordinary_maps_allocated);
  print_scaled("Ordinary maps allocated size:", stats.ordinary_maps_allocated_size);
  print_scaled("Number of macro maps used:", stats.num_macro_maps_used);
  print_scaled("Macro maps used size:", stats.macro_maps_used_size);
  print_scaled("Macro maps locations size:", stats.macro_maps_locations_size);
  print_scaled("Macro maps size:", macro_maps_size);
  print_scaled("Duplicated maps locations size:", stats.duplicated_macro_maps_locations_size);
  print_scaled("Total allocated maps size:",
               stats.ordinary_maps_allocated_size + stats.macro_maps_allocated_size + stats.macro_maps_locations_size);
  print_scaled("Total used maps size:", stats.ordinary_maps_used_size + macro_maps_size);
  out.put('\n');
}

std::optional<int> columns_from_environment() {
  const int64_t columns = columns_setting();
  if (columns <= 0) return std::nullopt;
  // The setting is 64 bits wide, so it is capped before the cast, which could otherwise turn a
  // huge value into a negative width.
  return static_cast<int>(std::min<int64_t>(columns, INT_MAX));
}

} // namespace pelk
