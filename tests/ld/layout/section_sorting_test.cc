#include "ld/layout/section_sorting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace ld {
namespace {

std::string order_of(const std::vector<wild_match> &matches) {
  std::string ids;
  for (const wild_match &match : matches) ids += std::to_string(match.section->id) + " ";
  return ids;
}

TEST(SectionSorting, GivesTheOrderOfInsertingOneByOne) {
  const wildcard_spec plain, by_name{.sorted = sort_type::by_name}, by_alignment{.sorted = sort_type::by_alignment};
  const wildcard_spec *const patterns[] = {&by_name, &plain, &by_alignment};
  const std::string_view names[] = {"a", "b", "ba", "c", "d"};
  std::mt19937 random(1);
  for (size_t round = 0; round < 300; ++round) {
    std::vector<asection> sections(12);
    std::vector<wild_match> matches, expected;
    for (asection &section : sections) {
      section = {.name = names[random() % std::size(names)], .id = static_cast<int>(matches.size())};
      section.alignment_power = random() % 3;
      const wild_match match = matches.emplace_back(wild_match{&section, patterns[random() % (round % 3 + 1)]});
      const auto is_greater = [&](const wild_match &other) {
        if (match.pattern == &by_name) return other.section->name > section.name;
        return match.pattern == &by_alignment && other.section->alignment_power < section.alignment_power;
      };
      expected.insert(std::ranges::find_if(expected, is_greater), match);
    }
    sort_matches(matches, false);
    ASSERT_EQ(order_of(matches), order_of(expected)) << round;
  }
}

} // namespace
} // namespace ld
