// Finding out what a location stands for.
#include "preproc/line_maps.h"

#include <algorithm>
#include <cstdlib>

// A negative index marks a map that no other file included.
const line_map_ordinary *line_maps::includer_of(const line_map_ordinary &map) const {
  return map.included_from < 0 ? nullptr : &ordinary_maps_[map.included_from];
}

// `map` must be an element of ordinary_maps_, not a copy, because its address finds the neighbour.
// With starts at 100 and 250, the first map ends at 249; the newest one ends at highest_location_.
source_location line_maps::last_location_of(const line_map_ordinary &map) const {
  return &map == &ordinary_maps_.back() ? highest_location_ : (&map + 1)->start_location - 1;
}

const line_map_ordinary *line_maps::find_ordinary_map(source_location location) const {
  if (is_reserved_location(location) || ordinary_maps_.empty()) return nullptr;
  const line_map_ordinary &cached = ordinary_maps_[ordinary_cache_];
  if (location < cached.start_location || location > last_location_of(cached)) {
    // The maps are sorted by rising start, so the map before the first one that starts later holds
    // the location. With starts 2, 100 and 250, location 120 gives index 2, less one is 1. The
    // location must not lie before the first map. The cache is written although the method is
    // const.
    const auto after = std::ranges::upper_bound(ordinary_maps_, location, {}, &line_map::start_location);
    ordinary_cache_ = after - ordinary_maps_.begin() - 1;
  }
  return &ordinary_maps_[ordinary_cache_];
}

const line_map_macro *line_maps::find_macro_map(source_location location) const {
  const auto holds_location = [&](size_t index) {
    // A location below the start wraps round to a huge difference, so one comparison checks both
    // ends.
    return index < macro_maps_.size() &&
           location - macro_maps_[index].start_location < macro_maps_[index].macro_locations.size();
  };
  // Macro maps are sorted by falling start, so this finds the first one that starts at or below
  // the location: with 900, 850 and 700, location 860 gives index 1.
  if (!holds_location(macro_cache_))
    macro_cache_ = std::ranges::lower_bound(macro_maps_, location, std::greater{}, &line_map::start_location) -
                   macro_maps_.begin();
  // Checked again because the location may lie in no map, and the index may even be one past the
  // last.
  return holds_location(macro_cache_) ? &macro_maps_[macro_cache_] : nullptr;
}

const line_map *line_maps::linemap_lookup(source_location location) const {
  // Ad hoc locations must be unwrapped before the comparison, which separates file locations, up
  // to highest_location_, from macro locations above it.
  location = get_location_from_adhoc_loc(location);
  if (location > highest_location_) return find_macro_map(location);
  return find_ordinary_map(location);
}

bool line_maps::linemap_location_from_macro_expansion_p(source_location location) const {
  return get_location_from_adhoc_loc(location) > highest_location_;
}

mapped_location<line_map_ordinary> line_maps::linemap_resolve_location(source_location location,
                                                                       location_resolution_kind kind) const {
  // Each round moves one step out of a macro map; with nested macros the new location can lie in
  // another one. A location without any map comes back with a null map.
  for (;;) {
    location = get_location_from_adhoc_loc(location);
    const line_map *map = linemap_lookup(location);
    if (!linemap_macro_expansion_map_p(map)) return {location, map ? map->as_ordinary() : nullptr};
    const line_map_macro &macro = *map->as_macro();
    switch (kind) {
    // This is the same for all tokens of the map, so they resolve to one point;
    // linemap_compare_locations builds on that.
    case LRK_MACRO_EXPANSION_POINT: location = macro.expansion; break;
    case LRK_SPELLING_LOCATION: location = macro.origin_of(location).orig_loc; break;
    case LRK_MACRO_DEFINITION_LOCATION: location = macro.origin_of(location).orig_parm_replacement_loc; break;
    }
  }
}

linenum_type line_maps::linemap_get_expansion_line(source_location location) const {
  const auto [point, map] = linemap_resolve_location(location, LRK_MACRO_EXPANSION_POINT);
  return map ? map->line_of(point) : 0;
}

std::optional<std::string_view> line_maps::linemap_get_expansion_filename(source_location location) const {
  const line_map_ordinary *map = linemap_resolve_location(location, LRK_MACRO_EXPANSION_POINT).map;
  return map ? std::optional(map->to_file) : std::nullopt;
}

bool line_maps::linemap_location_in_system_header_p(source_location location) const {
  // Spellings are followed before expansions: a token from the body of a system header's macro
  // counts as system even when a user file uses the macro, but an argument written in the user
  // file does not.
  for (;;) {
    location = get_location_from_adhoc_loc(location);
    const line_map *map = linemap_lookup(location);
    if (!map) return false;
    if (const line_map_ordinary *file = map->as_ordinary()) return file->sysp != 0;
    // A token of a built-in macro is spelt nowhere: it belongs to the file that used the macro.
    const source_location spelling = map->as_macro()->origin_of(location).orig_loc;
    location = is_reserved_location(spelling) ? map->as_macro()->expansion : spelling;
  }
}

mapped_location<line_map> line_maps::linemap_unwind_toward_expansion(source_location location,
                                                                     const line_map_macro &map) const {
  // `location` must lie in `map`. If the token came from another macro map, the step goes there;
  // otherwise it goes to the point where `map` was expanded.
  const source_location origin = map.origin_of(get_location_from_adhoc_loc(location)).orig_loc;
  if (const line_map *outer = linemap_lookup(origin); linemap_macro_expansion_map_p(outer)) return {origin, outer};
  return {map.expansion, linemap_lookup(map.expansion)};
}

mapped_location<line_map> line_maps::linemap_unwind_to_first_non_reserved_loc(source_location location) const {
  mapped_location<line_map> place{get_location_from_adhoc_loc(location), linemap_lookup(location)};
  // Unwinds until the token is spelt in a file that is not a system header, or until no macro map
  // is left. In the latter case the result can itself lie in a system header or have no map.
  while (linemap_macro_expansion_map_p(place.map)) {
    const line_map_ordinary *spelt_in = linemap_resolve_location(place.location, LRK_SPELLING_LOCATION).map;
    if (spelt_in && spelt_in->sysp == 0) break;
    place = linemap_unwind_toward_expansion(place.location, *place.map->as_macro());
  }
  return place;
}

// Positive when `pre` comes first: 120 and 150 give 30, swapped they give -30. A token compared
// with its own expansion point gives 0.
int line_maps::linemap_compare_locations(source_location pre, source_location post) const {
  pre = get_location_from_adhoc_loc(pre);
  post = get_location_from_adhoc_loc(post);
  if (pre == post) return 0;
  const source_location pre_point = linemap_resolve_location(pre, LRK_MACRO_EXPANSION_POINT).location;
  const source_location post_point = linemap_resolve_location(post, LRK_MACRO_EXPANSION_POINT).location;
  if (pre_point == post_point && pre != pre_point && post != post_point) return compare_within_expansion(pre, post);
  return static_cast<int>(post_point - pre_point);
}

/// Both tokens come from one outermost expansion: they are compared in the innermost map that they share.
int line_maps::compare_within_expansion(source_location pre, source_location post) const {
  // The location in the map with the lower start is replaced by that map's expansion point until
  // both share a map. If `pre` is in map 700, expanded at 853, and `post` is 851 in map 850, the
  // result is -2, so `post` comes first.
  for (;;) {
    const line_map_macro *pre_map = find_macro_map(pre), *post_map = find_macro_map(post);
    if (!pre_map || !post_map) std::abort();
    if (pre_map == post_map) return static_cast<int>(post - pre);
    if (pre_map->start_location < post_map->start_location)
      pre = get_location_from_adhoc_loc(pre_map->expansion);
    else
      post = get_location_from_adhoc_loc(post_map->expansion);
  }
}

expanded_location line_maps::linemap_expand_location(const line_map_ordinary *map, source_location location) const {
  // The data has to be read first, since unwrapping the location drops it.
  const void *data = get_data_from_adhoc_loc(location);
  location = get_location_from_adhoc_loc(location);
  if (is_reserved_location(location)) return {.data = data};
  // Macro locations have to be resolved by linemap_resolve_location before they come here, and
  // `map` must be the map it returned.
  if (!map || linemap_location_from_macro_expansion_p(location)) std::abort();
  return {.file = map->to_file,
          .line = static_cast<int>(map->line_of(location)),
          .column = static_cast<int>(map->column_of(location)),
          .data = data,
          .sysp = map->sysp != 0};
}
