/*
 * Chooses the cheapest way to match a name: plain comparison without wildcards, a single forward
 * scan when stars are the only special characters, and fnmatch for the rest.
 */
#include "ld/script/patterns.h"

#include <algorithm>
#include <fnmatch.h>
#include <string>

namespace ld {
namespace {

/// Nearly all patterns have no other wildcard than the star, and need no backtracking.
bool matches_stars(std::string_view pattern, std::string_view name) {
  const size_t first_star = pattern.find('*');
  const size_t last_star = pattern.rfind('*');
  if (!name.starts_with(pattern.substr(0, first_star))) return false;
  name.remove_prefix(first_star);
  // The prefix is already gone from `name`, so prefix and suffix cannot share characters: `a*a`
  // does not fit "a".
  const std::string_view suffix = pattern.substr(last_star + 1);
  if (!name.ends_with(suffix)) return false;
  name.remove_suffix(suffix.size());

  for (size_t star = first_star; star != last_star;) {
    const size_t next_star = pattern.find('*', star + 1);
    const std::string_view piece = pattern.substr(star + 1, next_star - star - 1);
    // Taking the leftmost hit leaves the most text for later pieces, so a failure here is final:
    // for `*b*c*`, "cb" fails at c.
    const size_t at = name.find(piece);
    if (at == std::string_view::npos) return false;
    name.remove_prefix(at + piece.size());
    star = next_star;
  }
  return true;
}

} // namespace

bool name_matches(std::string_view pattern, std::string_view name) {
  const bool plain_stars = std::ranges::none_of(pattern, [](char c) { return c == '?' || c == '[' || c == '\\'; });
  if (plain_stars && pattern.find('*') != std::string_view::npos) return matches_stars(pattern, name);
  if (!has_wildcards(pattern)) return pattern == name;
  return fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), 0) == 0;
}

} // namespace ld
