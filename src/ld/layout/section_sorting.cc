#include "ld/layout/section_sorting.h"

#include "libquarn/number_parsing.h"

#include <algorithm>
#include <set>

namespace ld {
namespace {

sort_type sort_of(const wild_match &match) {
  return match.pattern && match.pattern->sorted != sort_type::by_none ? match.pattern->sorted : sort_type::none;
}

/// The number in the name of a constructor or destructor section; 0 when it has none.
uint64_t init_priority(std::string_view name) {
  constexpr uint64_t lowest_priority = 65535;
  constexpr unsigned decimal = 10;
  const std::string_view table = name.substr(0, name.find('.', 1) + 1);
  const std::string_view digits = name.substr(table.size());
  const auto number = scan_unsigned(digits, decimal);
  if (number.length != digits.size()) return 0;
  if (table == ".init_array." || table == ".fini_array.") return number.value;
  // These tables are run from the end, so their numbers count the other way.
  return table == ".ctors." || table == ".dtors." ? lowest_priority - number.value : 0;
}

bool sorts_before(sort_type kind, const asection &a, const asection &b) {
  switch (kind) {
  case sort_type::by_alignment: return a.alignment_power > b.alignment_power;
  case sort_type::by_name_alignment: return std::tie(a.name, b.alignment_power) < std::tie(b.name, a.alignment_power);
  case sort_type::by_alignment_name: return std::tie(b.alignment_power, a.name) < std::tie(a.alignment_power, b.name);
  case sort_type::by_init_priority:
    if (const uint64_t first = init_priority(a.name), second = init_priority(b.name);
        first && second && first != second)
      return static_cast<int32_t>(first - second) < 0;
    [[fallthrough]];
  default: return a.name < b.name;
  }
}

/// The one way in which the sections are sorted, if that is a total order. Priorities are none when some sections have
/// one and others do not.
std::optional<sort_type> common_order(std::span<const wild_match> matches) {
  sort_type common = sort_type::none;
  for (const wild_match &match : matches) {
    if (common == sort_type::none) common = sort_of(match);
    if (sort_of(match) != sort_type::none && sort_of(match) != common) return std::nullopt;
  }
  if (common != sort_type::by_init_priority) return common;
  const auto has_priority = [](const wild_match &match) { return init_priority(match.section->name) != 0; };
  if (std::ranges::any_of(matches, has_priority) && !std::ranges::all_of(matches, has_priority)) return std::nullopt;
  return common;
}

using match_list = std::list<wild_match>;

/// The first section greater than a new one is always greater than everything before it too. So only such sections
/// need be searched, and they are in order.
match_list insert_by_index(std::span<const wild_match> matches, sort_type kind) {
  const auto less = [kind](match_list::iterator a, match_list::iterator b) {
    return sorts_before(kind, *a->section, *b->section);
  };
  std::multiset<match_list::iterator, decltype(less)> maxima(less);
  match_list ordered;
  for (const wild_match &match : matches) {
    const auto added = ordered.insert(ordered.end(), match);
    const auto greater = maxima.upper_bound(added);
    if (greater != maxima.end()) {
      if (sort_of(match) == sort_type::none) continue;
      ordered.splice(*greater, ordered, added);
    }
    maxima.insert(greater, added);
  }
  return ordered;
}

match_list insert_by_scanning(std::span<const wild_match> matches) {
  match_list ordered;
  for (const wild_match &match : matches) {
    const sort_type kind = sort_of(match);
    const auto is_greater = [&](const wild_match &other) { return sorts_before(kind, *match.section, *other.section); };
    ordered.insert(kind == sort_type::none ? ordered.end() : std::ranges::find_if(ordered, is_greater), match);
  }
  return ordered;
}

void sort_sections(std::span<wild_match> matches) {
  const std::optional<sort_type> kind = common_order(matches);
  if (kind == sort_type::none) return;
  std::ranges::copy(kind ? insert_by_index(matches, *kind) : insert_by_scanning(matches), matches.begin());
}

/// Members sort by the name of their archive, and then by their own.
std::pair<std::string_view, std::string_view> file_key(const wild_match &match) {
  const orx &file = *match.section->owner;
  return {(file.my_archive ? *file.my_archive : file).filename, file.filename};
}

} // namespace

void sort_matches(std::vector<wild_match> &matches, bool by_file) {
  if (!by_file) return sort_sections(matches);
  std::ranges::stable_sort(matches, {}, file_key);
  for (auto first = matches.begin(); first != matches.end();) {
    const auto last = std::ranges::upper_bound(first, matches.end(), file_key(*first), {}, file_key);
    sort_sections({first, last});
    first = last;
  }
}

} // namespace ld
