// The abbreviation tables that units share when their bytes are the same.
#include "vesk/readers/dwarf/abbreviation_cache.h"

#include "formats/dwarf/entry_constants.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

/// One table: abbreviation 1 a compilation unit with a name, then seven of variables with a name, a type, whether
/// they are external and a location. Long enough to be looked for at other places.
std::vector<uint8_t> table_of_variables(uint8_t last_type_form = DW_FORM_ref4) {
  std::vector<uint8_t> table = {1, DW_TAG_compile_unit, 1, DW_AT_name, DW_FORM_string, 0, 0};
  for (uint8_t code = 2; code <= 8; ++code)
    table.insert(table.end(), {code, DW_TAG_variable, 0, DW_AT_name, DW_FORM_string, DW_AT_type,
                               code == 8 ? last_type_form : uint8_t(DW_FORM_ref4), DW_AT_external, DW_FORM_flag_present,
                               DW_AT_location, DW_FORM_exprloc, 0, 0});
  table.push_back(0);
  return table;
}
const std::vector<uint8_t> one_table = table_of_variables();

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(abbreviation_cache, TablesOfTheSameBytesAreDecodedOnce) {
  // The same table twice, and a third that differs only in its last attribute's form.
  const std::vector<uint8_t> other = table_of_variables(DW_FORM_ref_addr);
  const std::vector<uint8_t> section = joined({one_table, one_table, other});
  abbreviation_cache cache;
  const auto first = cache.table_at(section, 0, byte_order::big);
  const auto second = cache.table_at(section, one_table.size(), byte_order::big);
  const auto third = cache.table_at(section, 2 * one_table.size(), byte_order::big);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
  EXPECT_EQ(cache.decoded(), 2u);
  ASSERT_EQ(first->entries().size(), 8u);
  EXPECT_EQ(first->find(8)->attributes[1].form, DW_FORM_ref4);
  EXPECT_EQ(third->find(8)->attributes[1].form, DW_FORM_ref_addr);
  // The same place again is the table found there before.
  EXPECT_EQ(cache.table_at(section, 0, byte_order::big), first);
  EXPECT_EQ(cache.found(), 2u);
}

TEST(abbreviation_cache, ATableCutShortByTheSectionsEndIsNotTakenForALongerOne) {
  // The table at the end lacks its terminator: the bytes before the end are those of the complete table at the
  // start, but a table that runs on elsewhere decodes differently, so neither stands for the other.
  std::vector<uint8_t> cut(one_table.begin(), one_table.begin() + 7 + 5 * 13);
  std::vector<uint8_t> longer = one_table;
  const std::vector<uint8_t> section = joined({longer, cut});
  abbreviation_cache cache;
  const auto at_end = cache.table_at(section, longer.size(), byte_order::big);
  const auto whole = cache.table_at(section, 0, byte_order::big);
  EXPECT_NE(at_end, whole);
  EXPECT_EQ(at_end->entries().size(), 6u);
  EXPECT_EQ(whole->entries().size(), 8u);
  EXPECT_EQ(cache.decoded(), 2u);
}

TEST(abbreviation_cache, TheLeastRecentlyUsedTableMakesRoom) {
  // Tables that differ in their unit's tag, one more than the cache keeps.
  std::vector<uint8_t> section;
  for (size_t i = 0; i <= abbreviation_cache::most_tables; ++i)
    section.insert(section.end(), {1, uint8_t(0x80 | (i & 0x7f)), uint8_t(1 + (i >> 7)), 0, 0, 0, 0});
  abbreviation_cache cache;
  const auto first = cache.table_at(section, 0, byte_order::big);
  for (size_t i = 1; i <= abbreviation_cache::most_tables; ++i) {
    if (i == abbreviation_cache::most_tables) cache.table_at(section, 0, byte_order::big);
    cache.table_at(section, 7 * i, byte_order::big);
  }
  EXPECT_EQ(cache.decoded(), abbreviation_cache::most_tables + 1);
  // The first table, used again before the last came, stayed; the second made room.
  EXPECT_EQ(cache.table_at(section, 0, byte_order::big), first);
  cache.table_at(section, 7, byte_order::big);
  EXPECT_EQ(cache.decoded(), abbreviation_cache::most_tables + 2);
  // A table given out stays good while it is held, whatever the cache drops.
  EXPECT_EQ(first->find(1)->tag, 0x80u);
}

} // namespace
} // namespace vesk
