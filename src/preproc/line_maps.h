// The maps that turn files, lines, columns and macro expansions into locations, and back.
#pragma once

#include "libquarn/objalloc.h"
#include "preproc/source_location.h"

#include <algorithm>
#include <deque>
#include <map>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

class output_stream;
struct cpp_hashnode;

enum lc_reason : uint8_t { LC_ENTER, LC_LEAVE, LC_RENAME, LC_RENAME_VERBATIM, LC_ENTER_MACRO };

enum location_resolution_kind { LRK_MACRO_EXPANSION_POINT, LRK_SPELLING_LOCATION, LRK_MACRO_DEFINITION_LOCATION };

struct line_map_ordinary;
struct line_map_macro;

/// A run of consecutive locations.
struct line_map {
  source_location start_location = 0;
  lc_reason reason = LC_ENTER;

  const line_map_ordinary *as_ordinary() const;
  const line_map_macro *as_macro() const;
};

/// Consecutive lines of one file. The low `column_bits` of an offset into the map are the column.
struct line_map_ordinary : line_map {
  static constexpr int main_file = -1;

  /// The caller keeps the name alive.
  std::string_view to_file;
  linenum_type to_line = 0;
  /// The index of the includer's map.
  int included_from = main_file;
  /// 1 for a system header, 2 for one that C++ reads as `extern "C"`.
  uint8_t sysp = 0;
  uint8_t column_bits = 0;

  linenum_type line_of(source_location location) const {
    return ((location - start_location) >> column_bits) + to_line;
  }
  unsigned column_of(source_location location) const { return (location - start_location) & column_mask(); }
  source_location linemap_position_for_line_and_column(linenum_type line, unsigned column) const {
    return start_location + ((line - to_line) << column_bits) + (column & column_mask());
  }

private:
  unsigned column_mask() const { return (1U << column_bits) - 1; }
};

/// Where a token of an expansion came from.
struct macro_token_origin {
  /// One step toward its spelling: for a token of an argument, the argument's own token.
  source_location orig_loc = unknown_location;
  /// Its place in the definition: for a token of an argument, the parameter that it replaced.
  source_location orig_parm_replacement_loc = unknown_location;
};

/// One expansion of a macro, with a location for each token that it produced.
struct line_map_macro : line_map {
  const cpp_hashnode *macro = nullptr;
  std::string_view macro_name;
  /// The macro's name at the place of use.
  source_location expansion = unknown_location;
  /// One for each location of the map; they live in the set's arena, so a map is copied as a plain record.
  std::span<macro_token_origin> macro_locations;

  /// Records the origin of a token and gives its virtual location.
  source_location linemap_add_macro_token(unsigned index, macro_token_origin origin) {
    origin_at(index) = origin;
    return start_location + index;
  }
  const macro_token_origin &origin_of(source_location location) const { return origin_at(location - start_location); }

private:
  macro_token_origin &origin_at(size_t index) const {
    if (index >= macro_locations.size()) throw std::out_of_range("no such token in the macro map");
    return macro_locations[index];
  }
};

inline const line_map_ordinary *line_map::as_ordinary() const {
  return reason == LC_ENTER_MACRO ? nullptr : static_cast<const line_map_ordinary *>(this);
}
inline const line_map_macro *line_map::as_macro() const {
  return reason == LC_ENTER_MACRO ? static_cast<const line_map_macro *>(this) : nullptr;
}
inline bool linemap_macro_expansion_map_p(const line_map *map) { return map && map->as_macro(); }

/// A location with the map that holds it; a reserved location has none.
template <class Map> struct mapped_location {
  source_location location;
  const Map *map;
};

struct linemap_stats {
  int64_t num_ordinary_maps_allocated = 0, num_ordinary_maps_used = 0;
  int64_t ordinary_maps_allocated_size = 0, ordinary_maps_used_size = 0;
  int64_t num_expanded_macros = 0, num_macro_tokens = 0;
  int64_t num_macro_maps_used = 0, macro_maps_allocated_size = 0, macro_maps_used_size = 0;
  int64_t macro_maps_locations_size = 0, duplicated_macro_maps_locations_size = 0;
};

/// All the maps of one translation unit. Locations stay valid for as long as the set; a pointer to a map only until
/// the next map of its kind is added. Queries accept ad-hoc locations wherever they accept plain ones.
class line_maps {
public:
  /// Enters, leaves or renames a file. Leaving without a name returns to the includer; null once the main file is left.
  const line_map_ordinary *linemap_add(lc_reason reason, unsigned sysp, std::optional<std::string_view> to_file,
                                       linenum_type to_line);
  /// The location of column 0 of a line of the current file, or `unknown_location` when locations have run out.
  source_location linemap_line_start(linenum_type to_line, unsigned column_hint);
  /// The location of a column of the current line.
  source_location linemap_position_for_column(unsigned to_column) {
    // The common case, a column that the current line's layout has room for, without a call.
    if (to_column < max_column_hint_) {
      highest_location_ = std::max(highest_location_, highest_line_ + to_column);
      return highest_line_ + to_column;
    }
    return position_for_wider_column(to_column);
  }
  /// Whether the current line's layout has room for the column, so that its location makes no new map.
  bool linemap_column_fits(unsigned to_column) const { return to_column < max_column_hint_; }
  /// Null when there is no room for that many more locations.
  line_map_macro *linemap_enter_macro(const cpp_hashnode *macro, std::string_view name, source_location expansion,
                                      unsigned n_tokens);
  /// Complains about each included file that is still open.
  void linemap_check_files_exited() const;

  /// A location that stands for `locus` together with the caller's data.
  source_location get_combined_adhoc_loc(source_location locus, const void *data);
  const void *get_data_from_adhoc_loc(source_location location) const;
  source_location get_location_from_adhoc_loc(source_location location) const;

  const line_map *linemap_lookup(source_location location) const;
  bool linemap_tracks_macro_expansion_locs_p() const { return !macro_maps_.empty(); }
  bool linemap_location_from_macro_expansion_p(source_location location) const;
  bool linemap_location_in_system_header_p(source_location location) const;
  mapped_location<line_map_ordinary> linemap_resolve_location(source_location location,
                                                              location_resolution_kind kind) const;
  /// These two describe the outermost expansion point.
  linenum_type linemap_get_expansion_line(source_location location) const;
  std::optional<std::string_view> linemap_get_expansion_filename(source_location location) const;
  mapped_location<line_map> linemap_unwind_toward_expansion(source_location location, const line_map_macro &map) const;
  /// Leaves expansions for as long as the token is spelt in a system header or nowhere.
  mapped_location<line_map> linemap_unwind_to_first_non_reserved_loc(source_location location) const;
  /// Positive when `pre` comes before `post`, negative when it comes after.
  int linemap_compare_locations(source_location pre, source_location post) const;
  expanded_location linemap_expand_location(const line_map_ordinary *map, source_location location) const;

  /// The map of the file that included this one; null for the main file.
  const line_map_ordinary *includer_of(const line_map_ordinary &map) const;
  /// The last location of one of this set's maps.
  source_location last_location_of(const line_map_ordinary &map) const;
  unsigned depth() const { return depth_; }
  source_location highest_location() const { return highest_location_; }
  /// For a directive whose line has ended: the next map starts where the next line would.
  void lower_highest_location() { --highest_location_; }
  void raise_highest_location() { ++highest_location_; }
  /// Null before the first file is entered.
  const line_map_ordinary *newest_ordinary_map() const {
    return ordinary_maps_.empty() ? nullptr : &ordinary_maps_.back();
  }
  source_location highest_line() const { return highest_line_; }

  linemap_stats linemap_get_statistics() const;
  void linemap_dump(output_stream &out, unsigned index, bool is_macro) const;
  void linemap_dump_location(output_stream &out, source_location location) const;
  void line_table_dump(output_stream &out, size_t ordinary_count, size_t macro_count) const;

  /// Name each file on standard error as it is entered.
  bool trace_includes = false;
  /// Kept up by the macro expander.
  int64_t num_expanded_macros = 0, num_macro_tokens = 0;

private:
  using adhoc_entry = std::pair<source_location, const void *>;

  void return_to_includer(line_map_ordinary &map, bool named);
  source_location position_for_wider_column(unsigned to_column);
  line_map_ordinary &map_with_columns(linenum_type to_line, unsigned column_bits);
  /// The start of the newest macro map.
  source_location lowest_macro_location() const { return lowest_macro_location_; }
  const line_map_ordinary *find_ordinary_map(source_location location) const;
  const line_map_macro *find_macro_map(source_location location) const;
  int compare_within_expansion(source_location pre, source_location post) const;

  /// In rising order of their starts, and the macro maps in falling order. There is a macro map for every expansion,
  /// so they grow in blocks rather than by copying.
  std::vector<line_map_ordinary> ordinary_maps_;
  std::deque<line_map_macro> macro_maps_;
  source_location lowest_macro_location_ = max_source_location;
  /// The origins of the macro maps' tokens.
  objalloc origins_;
  /// The maps found last, which are tried first.
  mutable size_t ordinary_cache_ = 0, macro_cache_ = 0;

  unsigned depth_ = 0;
  source_location highest_location_ = builtin_location, highest_line_ = builtin_location;
  /// Columns below this fit in the current map.
  unsigned max_column_hint_ = 0;

  std::vector<adhoc_entry> adhoc_entries_;
  std::map<adhoc_entry, source_location> adhoc_locations_;
};
