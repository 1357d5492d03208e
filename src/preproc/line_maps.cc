// Handing out locations.
#include "preproc/line_maps.h"

#include "libquarn/output_stream.h"

#include <algorithm>
#include <bit>

namespace {

// Hands out locations from one number range shared by two kinds of map: ordinary maps grow upward
// from the bottom and macro maps grow downward from the top. A file has to be entered with
// linemap_add before linemap_line_start can place a line, and columns are then counted from that
// line. When the two ends would meet, callers get unknown_location or a null map. Ad-hoc locations
// lie outside the range: adhoc_bit marks them, and the remaining bits index adhoc_entries_.
constexpr source_location adhoc_bit = max_source_location + 1;

/// As locations get scarce, first long lines lose their columns, then all lines do, then lines get no location.
constexpr source_location no_wider_lines_from = 0x0c000000, no_columns_above = 0x60000000, no_lines_above = 0x70000000;
constexpr unsigned max_column = 100000;
// Seven bits give 128 columns. The slack asks for extra room when a line proves wider than its
// hint, so that the next few columns do not each need another layout.
constexpr unsigned min_column_bits = 7, column_slack = 50;
/// A map with this many column bits is too wasteful for lines of ordinary length.
constexpr unsigned wide_column_bits = 10, ordinary_line_length = 80;
/// A jump over more lines than this starts a new map if the lines times the column bits exceed the cost.
constexpr int64_t short_jump = 10, max_jump_cost = 1000;

// Capacity grows from 0 to at least 256, then 768. Growth moves the maps, so pointers and
// references taken earlier are no longer valid.
template <class Map> Map &append_map(std::vector<Map> &maps) {
  constexpr size_t least_growth = 256;
  if (maps.size() == maps.capacity()) maps.reserve(2 * maps.capacity() + least_growth);
  return maps.emplace_back();
}

// With 7 column bits, a jump of 142 lines costs 994 and stays in the map, while 143 lines cost
// 1001 and need a new layout. A hint of 128 does not fit in 7 bits, and a hint of 80 gives up a
// layout of 10 bits or more.
bool needs_new_layout(int64_t line_delta, unsigned column_bits, unsigned column_hint) {
  return line_delta < 0 || (line_delta > short_jump && line_delta * column_bits > max_jump_cost) ||
         column_hint >= 1U << column_bits || (column_hint <= ordinary_line_length && column_bits >= wide_column_bits);
}

} // namespace

const line_map_ordinary *line_maps::linemap_add(lc_reason reason, unsigned sysp,
                                                std::optional<std::string_view> to_file, linenum_type to_line) {
  // Leaving the main file without a name adds no map; it just lowers the depth.
  if (reason == LC_LEAVE && (ordinary_maps_.empty() || (!to_file && !includer_of(ordinary_maps_.back())))) {
    if (depth_ > 0) --depth_;
    return nullptr;
  }

  // Kept as an index because appending may move the maps; it is -1 for the first one.
  const int previous = static_cast<int>(ordinary_maps_.size()) - 1;
  line_map_ordinary &map = append_map(ordinary_maps_);
  map.start_location = highest_line_ = ++highest_location_;
  map.reason = reason == LC_RENAME_VERBATIM ? LC_RENAME : reason;
  // A verbatim rename keeps an empty name, so continuing a file under a new layout does not rename
  // it.
  map.to_file = to_file == "" && reason != LC_RENAME_VERBATIM ? "<stdin>" : to_file.value_or("");
  map.to_line = to_line;
  map.sysp = static_cast<uint8_t>(sysp);
  // No column fits until a line is started, so the inline fast path cannot use the layout of the
  // previous map.
  max_column_hint_ = 0;
  ordinary_cache_ = ordinary_maps_.size() - 1;

  if (reason == LC_ENTER) {
    if (depth_ > 0) map.included_from = previous;
    if (trace_includes) standard_error().print("%s %s\n", std::string(depth_, '.'), map.to_file);
    ++depth_;
  } else if (reason == LC_LEAVE) {
    return_to_includer(map, to_file.has_value());
  } else if (previous >= 0) {
    map.included_from = ordinary_maps_[previous].included_from;
  }
  return &map;
}

/// Completes the newest map, which leaves the file of the one before it.
void line_maps::return_to_includer(line_map_ordinary &map, bool named) {
  // Relies on the maps being contiguous and on the new one having just been appended.
  const line_map_ordinary &left = *(&map - 1);
  const line_map_ordinary *includer = includer_of(left);
  const line_map_ordinary &from = includer ? *includer : left;

  const bool mismatched = !includer || (named && map.to_file != from.to_file);
  if (mismatched) standard_error().print("line-map: file \"%s\" left but not entered\n", map.to_file);
  if (mismatched || !named) {
    map.to_file = from.to_file;
    map.sysp = from.sysp;
    map.to_line = from.line_of((&from + 1)->start_location);
  }
  map.included_from = from.included_from;
  // Without an includer no file was really left, so the depth stays and the map counts as a
  // rename.
  if (includer)
    --depth_;
  else
    map.reason = LC_RENAME;
}

source_location line_maps::linemap_line_start(linenum_type to_line, unsigned column_hint) {
  if (ordinary_maps_.empty()) return unknown_location;
  const line_map_ordinary &current = ordinary_maps_.back();
  // Signed 64-bit arithmetic makes a step back to an earlier line negative instead of wrapping.
  const int64_t line_delta = int64_t{to_line} - current.line_of(highest_line_);

  uint64_t location = 0;
  if (needs_new_layout(line_delta, current.column_bits, column_hint)) {
    if (highest_location_ > no_lines_above) return unknown_location;
    const bool has_columns = column_hint <= max_column && highest_location_ <= no_columns_above;
    // The width is enough to hold the hint itself: 100 gives 7 bits and 128 gives 8. The hint is
    // then raised to the full room, 128 or 256.
    const unsigned column_bits = has_columns ? std::max<unsigned>(min_column_bits, std::bit_width(column_hint)) : 0;
    column_hint = has_columns ? 1U << column_bits : 0;
    const line_map_ordinary &map = map_with_columns(to_line, column_bits);
    location = map.start_location + (uint64_t{to_line - map.to_line} << column_bits);
  } else {
    column_hint = max_column_hint_;
    // Goes back to column 0 of the highest location's line, then forward by whole lines. In a map
    // starting at 1000 with 7 bits, 1005 and a delta of 2 give 1000 + 256 = 1256.
    location = highest_location_ - current.column_of(highest_location_) + (line_delta << current.column_bits);
  }

  // The 64-bit location lets a far jump be compared with the macro maps' lower end before it is
  // narrowed.
  if (location >= lowest_macro_location()) return unknown_location;
  highest_line_ = static_cast<source_location>(location);
  // Restarting the same line with a wider layout can give a location below columns already handed
  // out, so the maximum must be kept.
  highest_location_ = std::max(highest_location_, highest_line_);
  max_column_hint_ = column_hint;
  return highest_line_;
}

/// The current map can change its layout only while that changes the meaning of no location handed out.
line_map_ordinary &line_maps::map_with_columns(linenum_type to_line, unsigned column_bits) {
  const line_map_ordinary current = ordinary_maps_.back();
  const linenum_type last_line = current.line_of(highest_line_);
  // Widening from 7 to 8 bits is harmless on the map's first line, but once its second line
  // exists, offset 128 would turn into column 128 of the first. Going back a line, or a highest
  // column that no longer fits, also needs a new map.
  if (to_line < last_line || last_line != current.to_line || current.column_of(highest_location_) >= 1U << column_bits)
    linemap_add(LC_RENAME_VERBATIM, current.sysp, current.to_file, to_line);
  ordinary_maps_.back().column_bits = static_cast<uint8_t>(column_bits);
  return ordinary_maps_.back();
}

source_location line_maps::position_for_wider_column(unsigned to_column) {
  source_location line = highest_line_;
  if (ordinary_maps_.empty() || to_column > max_column || line >= no_wider_lines_from) return line;
  // Starts the same line again with more room: column 130 asks for 180, which gives 8 bits and 256
  // columns.
  line = linemap_line_start(ordinary_maps_.back().line_of(line), to_column + column_slack);
  // The slack may have tipped the line over into having no columns, where the sum would name a later line.
  if (line == unknown_location || to_column >= max_column_hint_) return line;
  highest_location_ = std::max(highest_location_, line + to_column);
  return line + to_column;
}

line_map_macro *line_maps::linemap_enter_macro(const cpp_hashnode *macro, std::string_view name,
                                               source_location expansion, unsigned n_tokens) {
  // The new range ends just below the previous macro map: with that at 5000, three tokens get 4997
  // to 4999. The signed 64-bit type keeps a large count from wrapping past the check.
  const int64_t start = int64_t{lowest_macro_location()} - n_tokens;
  if (start <= highest_location_) return nullptr;

  line_map_macro &map = macro_maps_.emplace_back();
  map.start_location = lowest_macro_location_ = static_cast<source_location>(start);
  map.reason = LC_ENTER_MACRO;
  map.macro = macro;
  map.macro_name = name;
  map.expansion = expansion;
  map.macro_locations = origins_.make_array<macro_token_origin>(n_tokens);
  macro_cache_ = macro_maps_.size() - 1;
  return &map;
}

void line_maps::linemap_check_files_exited() const {
  if (ordinary_maps_.empty()) return;
  // Follows the includers outward and stops at the main file, which is not reported.
  for (const line_map_ordinary *map = &ordinary_maps_.back(); includer_of(*map); map = includer_of(*map))
    standard_error().print("line-map: file \"%s\" entered but not left\n", map->to_file);
}

source_location line_maps::get_combined_adhoc_loc(source_location locus, const void *data) {
  // Any data already attached to the locus is dropped, so an entry holds a plain location and
  // lookups need one step.
  const adhoc_entry entry{get_location_from_adhoc_loc(locus), data};
  if (entry.first == unknown_location && !data) return unknown_location;
  // The same pair gets the same location again. For a new pair, the size is the index that the
  // push_back below fills.
  const auto [found, added] = adhoc_locations_.try_emplace(entry, adhoc_bit | adhoc_entries_.size());
  if (added) adhoc_entries_.push_back(entry);
  return found->second;
}

const void *line_maps::get_data_from_adhoc_loc(source_location location) const {
  // A plain location has no data and gives null; an ad-hoc index that was not handed out makes
  // at() throw.
  return is_adhoc_location(location) ? adhoc_entries_.at(location & ~adhoc_bit).second : nullptr;
}

source_location line_maps::get_location_from_adhoc_loc(source_location location) const {
  return is_adhoc_location(location) ? adhoc_entries_.at(location & ~adhoc_bit).first : location;
}
