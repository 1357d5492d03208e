// Statistics and listings of the line maps, for whoever debugs the preprocessor.
#include "preproc/line_maps.h"

#include "libquarn/output_stream.h"

namespace {

// Reports on the line maps as numbers or text and changes none of them. line_table_dump prints the
// totals and hands each wanted map to linemap_dump, while linemap_dump_location first resolves a
// location to a place in a file and then describes that. linemap_get_statistics prints nothing and
// returns its sums. The names below are indexed by a map's reason, so their order has to follow
// lc_reason.
constexpr std::string_view reason_names[] = {"LC_ENTER", "LC_LEAVE", "LC_RENAME", "LC_RENAME_VERBATIM",
                                             "LC_ENTER_MACRO"};

std::string address_of(const line_map *map) { return map ? format("%#x", reinterpret_cast<uintptr_t>(map)) : "(nil)"; }

} // namespace

linemap_stats line_maps::linemap_get_statistics() const {
  linemap_stats stats{.num_expanded_macros = num_expanded_macros, .num_macro_tokens = num_macro_tokens};
  stats.num_ordinary_maps_allocated = static_cast<int64_t>(ordinary_maps_.capacity());
  stats.num_ordinary_maps_used = std::ssize(ordinary_maps_);
  stats.ordinary_maps_allocated_size = stats.num_ordinary_maps_allocated * sizeof(line_map_ordinary);
  stats.ordinary_maps_used_size = stats.num_ordinary_maps_used * sizeof(line_map_ordinary);
  stats.num_macro_maps_used = std::ssize(macro_maps_);
  // A deque reports no capacity, so the allocated size of the macro maps is the same as their used
  // size.
  stats.macro_maps_allocated_size = std::ssize(macro_maps_) * sizeof(line_map_macro);
  stats.macro_maps_used_size = stats.num_macro_maps_used * sizeof(line_map_macro);
  // A token whose two origins are equal stores one location twice, and one copy counts as
  // duplicated. Three tokens, two of them with equal origins, add three origin records and two
  // duplicated locations.
  for (const line_map_macro &map : macro_maps_)
    for (const macro_token_origin &origin : map.macro_locations) {
      stats.macro_maps_locations_size += sizeof(origin);
      if (origin.orig_loc == origin.orig_parm_replacement_loc)
        stats.duplicated_macro_maps_locations_size += sizeof(source_location);
    }
  return stats;
}

void line_maps::linemap_dump(output_stream &out, unsigned index, bool is_macro) const {
  // An index past the end makes at() throw std::out_of_range, so the caller has to bound it.
  const line_map &map = is_macro ? static_cast<const line_map &>(macro_maps_.at(index)) : ordinary_maps_.at(index);
  // Null for a macro map, which then prints "no" for SYSP and takes the second branch below.
  const line_map_ordinary *file = map.as_ordinary();
  out.print("Map #%u [%s] - LOC: %u - REASON: %s - SYSP: %s\n", index, address_of(&map), map.start_location,
            reason_names[map.reason], file && file->sysp ? "yes" : "no");
  if (file) {
    const line_map_ordinary *includer = includer_of(*file);
    out.print("File: %s:%d\n", file->to_file, file->to_line);
    out.print("Included from: [%d] %s\n", file->included_from, includer ? includer->to_file : "None");
  } else {
    out.print("Macro: %s (%u tokens)\n", map.as_macro()->macro_name, map.as_macro()->macro_locations.size());
  }
  out.put('\n');
}

void line_maps::line_table_dump(output_stream &out, size_t ordinary_count, size_t macro_count) const {
  out.print("# of ordinary maps:  %d\n", ordinary_maps_.size());
  out.print("# of macro maps:     %d\n", macro_maps_.size());
  out.print("Include stack depth: %d\n", depth_);
  out.print("Highest location:    %u\n", highest_location_);

  // Zero wanted maps print no title either. With 10 wanted and 3 in use, the indexes run from 0 to
  // 2, which keeps linemap_dump within range.
  const auto dump_maps = [&](std::string_view title, size_t wanted, size_t used, bool is_macro) {
    if (wanted == 0) return;
    out.print("\n%s line maps\n", title);
    for (unsigned index = 0; index < std::min(wanted, used); ++index) linemap_dump(out, index, is_macro);
    out.put('\n');
  };
  dump_maps("Ordinary", ordinary_count, ordinary_maps_.size(), false);
  dump_maps("Macro", macro_count, macro_maps_.size(), true);
}

void line_maps::linemap_dump_location(output_stream &out, source_location location) const {
  // The attached data is stripped first, so that the later comparison with the resolved location
  // is between plain locations.
  location = get_location_from_adhoc_loc(location);
  if (location == unknown_location) return;
  const auto [resolved, map] = linemap_resolve_location(location, LRK_MACRO_DEFINITION_LOCATION);

  std::string_view path, from;
  // These values are printed unchanged when the resolved location is a reserved one without a map.
  int line = -1, column = -1, in_system_header = -1, expanded = -1;
  if (map) {
    const expanded_location place = linemap_expand_location(map, resolved);
    const line_map_ordinary *includer = includer_of(*map);
    path = map->to_file;
    line = place.line;
    column = place.column;
    in_system_header = place.sysp;
    // Becomes 1 when resolving moved the location out of a macro expansion; the includer is then
    // given as "N/A".
    expanded = resolved != location;
    from = expanded ? "N/A" : includer ? includer->to_file : "<NULL>";
  }
  out.print("{P:%s;F:%s;L:%d;C:%d;S:%d;M:%s;E:%d,LOC:%d,R:%d}", path, from, line, column, in_system_header,
            address_of(map), expanded, location, resolved);
}
