#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vesk {
namespace {

/// A unit table of two files: the main one with units at 0, 0x40 and 0x100 (to 0x180), the alternate one with units
/// at 0 and 0x20 (to 0x60).
class unit_table : public ::testing::Test {
protected:
  unit_table() {
    state.objfile = &record;
    for (auto [offset, length, dwz] :
         {std::tuple{0, 0x40, false}, {0x40, 0xc0, false}, {0x100, 0x80, false}, {0, 0x20, true}, {0x20, 0x40, true}}) {
      dwarf2_per_cu_data &unit = units.emplace_back();
      unit.offset = sect_offset(offset);
      unit.length = uint64_t(length);
      unit.is_dwz = dwz;
    }
    for (dwarf2_per_cu_data &unit : units) state.all_comp_units.push_back(&unit);
  }

  /// The offset of the unit found, or the error's message.
  std::string find(sect_offset offset, bool in_dwz) {
    try {
      const dwarf2_per_cu_data *unit = dwarf2_find_containing_comp_unit(offset, in_dwz, state);
      return (unit->is_dwz ? "alternate 0x" : "main 0x") + format("%lx", unit->offset);
    } catch (const vesk_exception &caught) {
      return caught.message;
    }
  }

  objfile record;
  dwarf2_per_objfile state;
  std::deque<dwarf2_per_cu_data> units;
};

TEST_F(unit_table, AnOffsetIsFoundInTheLastUnitOfItsFileThatStartsAtOrBeforeIt) {
  const struct {
    sect_offset offset;
    bool in_dwz;
    std::string found;
  } cases[] = {
      {0, false, "main 0x0"},
      {0x3f, false, "main 0x0"},
      {0x40, false, "main 0x40"},
      {0x17f, false, "main 0x100"}, // in the last unit of the main file
      {0x180, false, "invalid dwarf2 offset 384"},
      {0x10, true, "alternate 0x0"},
      {0x5f, true, "alternate 0x20"}, // in the last unit of all, in the alternate file
      {0x60, true, "invalid dwarf2 offset 96"},
      {0x120, true, "invalid dwarf2 offset 288"}, // not in the main file's unit of that offset
  };
  for (const auto &c : cases) EXPECT_EQ(find(c.offset, c.in_dwz), c.found) << c.offset << (c.in_dwz ? " alt" : "");
}

TEST_F(unit_table, AnOffsetBeforeTheFirstUnitOfAFileIsNotFound) {
  state.all_comp_units.erase(state.all_comp_units.begin());
  EXPECT_EQ(find(0x10, false), "Dwarf Error: could not find partial DIE containing offset 0x10 [in module ]");
}

TEST(unit_language, TheLanguageComesFromTheTopEntryWithThePretendLanguageAsFallback) {
  const struct {
    std::optional<uint64_t> code;
    enum language expected;
  } cases[] = {
      {DW_LANG_C89, language_c},
      {DW_LANG_C99, language_c},
      {0x1d, language_c}, // C11, which the compiler of this tool chain writes
      {DW_LANG_C_plus_plus, language_cplus},
      {0x1a, language_cplus},
      {0x21, language_cplus},
      {DW_LANG_Fortran95, language_fortran},
      {DW_LANG_Mips_Assembler, language_asm},
      {DW_LANG_Ada95, language_ada},
      {DW_LANG_Cobol85, language_minimal},
      {std::nullopt, language_pascal}, // no attribute: the pretend language stays
  };
  for (const auto &c : cases) {
    dwarf2_per_cu_data per_cu;
    dwarf2_cu cu(per_cu);
    attribute attrs[2];
    attrs[0].name = DW_AT_language;
    attrs[0].form = DW_FORM_data1;
    attrs[0].u.unsnd = c.code.value_or(0);
    attrs[1].name = DW_AT_producer;
    attrs[1].form = DW_FORM_string;
    attrs[1].u.str = "clang";
    die_info top;
    top.tag = DW_TAG_compile_unit;
    top.attrs = c.code ? std::span<attribute>(attrs) : std::span<attribute>(attrs + 1, 1);
    top.note_attribute_names();
    prepare_one_comp_unit(cu, &top, language_pascal);
    EXPECT_EQ(cu.language, c.expected) << c.code.value_or(0);
    EXPECT_STREQ(cu.producer, "clang");
  }
}

// The maps of offsets keep the first record of each offset through many growths, take offsets out of order, and find
// nothing they were not given.
template <class Map> class offset_maps : public ::testing::Test {};
using offset_map_kinds = ::testing::Types<offset_map<int>, ordered_offset_map<int>>;
TYPED_TEST_SUITE(offset_maps, offset_map_kinds);

TYPED_TEST(offset_maps, KeepTheFirstRecordOfEachOffset) {
  TypeParam map;
  EXPECT_EQ(map.find(0), nullptr);
  std::deque<int> values;
  for (int i = 1; i < 5000; ++i) {
    int *value = &values.emplace_back(i);
    const auto [slot, inserted] = map.try_emplace(sect_offset(i) * 7, value);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(slot, value);
  }
  // The first offset, after all the others.
  int first = 0;
  EXPECT_TRUE(map.try_emplace(0, &first).second);
  int other = -1;
  const auto [slot, inserted] = map.try_emplace(7 * 42, &other);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(*slot, 42);
  EXPECT_EQ(map.size(), 5000u);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_NE(map.find(sect_offset(i) * 7), nullptr) << i;
    EXPECT_EQ(*map.find(sect_offset(i) * 7), i);
    EXPECT_EQ(map.find(sect_offset(i) * 7 + 1), nullptr) << i;
  }
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(7 * 42), nullptr);
}

// Offsets given in order, as a unit's entries are read: close together, several to a run of sixteen, far apart, and
// starting well inside the section; every one is found, and nothing between, before or after them.
TYPED_TEST(offset_maps, FindOffsetsGivenInOrder) {
  TypeParam map;
  const std::vector<sect_offset> offsets = {0x1000, 0x1001, 0x1002, 0x100f, 0x1010, 0x1030, 0x1031, 0x2000, 0x2040};
  std::deque<int> values;
  for (size_t i = 0; i < offsets.size(); ++i)
    EXPECT_TRUE(map.try_emplace(offsets[i], &values.emplace_back(int(i))).second);
  for (size_t i = 0; i < offsets.size(); ++i) {
    ASSERT_NE(map.find(offsets[i]), nullptr) << i;
    EXPECT_EQ(*map.find(offsets[i]), int(i));
  }
  for (const sect_offset missing : {0x0, 0xfff, 0x1003, 0x100e, 0x1011, 0x1020, 0x1fff, 0x2001, 0x2041, 0x100000})
    EXPECT_EQ(map.find(missing), nullptr) << missing;
  // An offset given again keeps its first record.
  int again = -1;
  EXPECT_EQ(*map.try_emplace(0x1030, &again).first, 5);
  map.clear();
  EXPECT_EQ(map.find(0x1000), nullptr);
  int fresh = 7;
  EXPECT_TRUE(map.try_emplace(0x10, &fresh).second);
  EXPECT_EQ(map.find(0x10), &fresh);
  EXPECT_EQ(map.find(0x1000), nullptr);
}

// A table packed from a unit's entries in order finds what it held, whether the entries account for its records or
// not: an entry whose record the table lacks or holds another, a record with no entry, a wide offset, entries out of
// order and a table packed before.
TEST(offset_map, CompactInOrderKeepsWhatTheTableHeld) {
  std::deque<int> values;
  for (int i = 0; i < 8; ++i) values.push_back(i);
  const auto at = [&](int i) { return &values[size_t(i)]; };
  struct entry {
    sect_offset offset;
    int *record;
  };
  struct test_case {
    const char *what;
    std::vector<std::pair<sect_offset, int>> held;
    std::vector<std::pair<sect_offset, int>> entries; ///< -1 for an entry with no record
  };
  const std::vector<test_case> cases = {
      {"every record an entry's", {{0x10, 0}, {0x30, 1}, {0x18, 2}}, {{0x10, 0}, {0x14, -1}, {0x18, 2}, {0x30, 1}}},
      {"an entry's record not held", {{0x10, 0}, {0x30, 1}}, {{0x10, 0}, {0x20, 3}, {0x30, 1}}},
      {"another record held", {{0x10, 0}, {0x30, 1}}, {{0x10, 0}, {0x30, 4}}},
      {"a record with no entry", {{0x10, 0}, {0x30, 1}, {0x40, 5}}, {{0x10, 0}, {0x30, 1}}},
      {"a wide offset", {{0x10, 0}, {sect_offset{1} << 33, 6}}, {{0x10, 0}, {sect_offset{1} << 33, 6}}},
      {"entries out of order", {{0x10, 0}, {0x30, 1}}, {{0x30, 1}, {0x10, 0}}},
      {"no records", {}, {{0x10, -1}}},
  };
  for (const test_case &c : cases) {
    offset_map<int> map;
    for (const auto &[offset, value] : c.held) map.try_emplace(offset, at(value));
    std::vector<std::pair<sect_offset, entry>> entries;
    for (const auto &[offset, value] : c.entries)
      entries.push_back({offset, {offset, value < 0 ? nullptr : at(value)}});
    map.compact_in_order(entries, [](const entry &e) { return e.record; });
    map.compact_in_order(entries, [](const entry &e) { return e.record; });
    EXPECT_EQ(map.size(), c.held.size()) << c.what;
    for (const auto &[offset, value] : c.held) EXPECT_EQ(map.find(offset), at(value)) << c.what << " " << offset;
    for (const sect_offset missing : {0x0, 0x14, 0x20, 0x31}) EXPECT_EQ(map.find(missing), nullptr) << c.what;
    // Packed, it still takes records.
    EXPECT_TRUE(map.try_emplace(0x50, at(7)).second) << c.what;
    EXPECT_EQ(map.find(0x50), at(7)) << c.what;
    for (const auto &[offset, value] : c.held) EXPECT_EQ(map.find(offset), at(value)) << c.what << " " << offset;
  }
}

// The records of a unit's entries go into its table when the unit is done: an empty table takes them in their order,
// and one that held records already, entries out of order or a wide offset leave it to the table's own way in. A
// record the table held for an offset is kept.
TEST(offset_map, AddInOrderTakesTheEntriesRecords) {
  std::deque<int> values;
  for (int i = 0; i < 8; ++i) values.push_back(i);
  const auto at = [&](int i) { return &values[size_t(i)]; };
  using pairs = std::vector<std::pair<sect_offset, int>>;
  struct test_case {
    const char *what;
    pairs held;
    pairs entries; ///< -1 for an entry with no record
    pairs expected;
  };
  const sect_offset wide = sect_offset{1} << 33;
  const std::vector<test_case> cases = {
      {"an empty table", {}, {{0x10, 0}, {0x14, -1}, {0x18, 2}, {0x30, 1}}, {{0x10, 0}, {0x18, 2}, {0x30, 1}}},
      {"entries out of order", {}, {{0x30, 1}, {0x10, 0}, {0x20, -1}}, {{0x10, 0}, {0x30, 1}}},
      {"an offset given twice", {}, {{0x10, 0}, {0x10, 3}}, {{0x10, 0}}},
      {"a wide offset", {}, {{0x10, 0}, {wide, 6}}, {{0x10, 0}, {wide, 6}}},
      {"records held", {{0x30, 1}, {0x40, 5}}, {{0x10, 0}, {0x30, 4}}, {{0x10, 0}, {0x30, 1}, {0x40, 5}}},
      {"no records", {}, {{0x10, -1}}, {}},
  };
  for (const test_case &c : cases) {
    offset_map<int> map;
    for (const auto &[offset, value] : c.held) map.try_emplace(offset, at(value));
    std::vector<std::pair<sect_offset, int *>> entries;
    for (const auto &[offset, value] : c.entries) entries.emplace_back(offset, value < 0 ? nullptr : at(value));
    map.add_in_order(entries, [](int *record) { return record; });
    EXPECT_EQ(map.size(), c.expected.size()) << c.what;
    for (const auto &[offset, value] : c.expected) EXPECT_EQ(map.find(offset), at(value)) << c.what << " " << offset;
    for (const sect_offset missing : {0x0, 0x14, 0x20, 0x31}) EXPECT_EQ(map.find(missing), nullptr) << c.what;
    EXPECT_TRUE(map.try_emplace(0x50, at(7)).second) << c.what;
    EXPECT_EQ(map.find(0x50), at(7)) << c.what;
    EXPECT_EQ(map.find(0x10), c.expected.empty() ? nullptr : at(0)) << c.what;
  }
}

// The entry reader's way in finds what `try_emplace` finds for the same offsets: in order and several to a run, a
// run left empty, an offset given again or out of order, and one so far on that the runs are given up.
TEST(ordered_offset_map, TheEntryReadersWayInFindsWhatTryEmplaceFinds) {
  const std::vector<sect_offset> offsets = {0x100, 0x101, 0x10f, 0x110,    0x130,    0x131,   0x131,
                                            0x120, 0x140, 0x200, 0x100000, 0x100001, 0x100011};
  ordered_offset_map<int> read, given;
  std::deque<int> values;
  for (size_t i = 0; i < offsets.size(); ++i) {
    int *value = &values.emplace_back(int(i));
    read.emplace_next(offsets[i], value);
    given.try_emplace(offsets[i], value);
  }
  EXPECT_EQ(read.size(), given.size());
  EXPECT_EQ(read.size(), offsets.size() - 1);
  for (sect_offset offset = 0xf0; offset < 0x220; ++offset) EXPECT_EQ(read.find(offset), given.find(offset)) << offset;
  for (const sect_offset offset : offsets) EXPECT_EQ(read.find(offset), given.find(offset)) << offset;
  EXPECT_EQ(*read.find(0x131), 5);
  EXPECT_EQ(*read.find(0x120), 7);
  EXPECT_EQ(*read.find(0x100011), 12);
  EXPECT_EQ(read.find(0x100010), nullptr);
}

// Searches between additions, as following a reference while a unit is still being read does: what was added after a
// search is found by the next one, and so is what came before it, whether the new offsets lie close to the others,
// far enough apart for runs of offsets to index them, or so far off that the runs give way to searching by halves.
TYPED_TEST(offset_maps, FindWhatWasAddedAfterASearch) {
  TypeParam map;
  std::deque<int> values;
  std::vector<sect_offset> given;
  const auto add = [&](sect_offset offset) {
    given.push_back(offset);
    EXPECT_TRUE(map.try_emplace(offset, &values.emplace_back(int(given.size() - 1))).second) << offset;
  };
  const auto all_found = [&] {
    for (size_t i = 0; i < given.size(); ++i) {
      ASSERT_NE(map.find(given[i]), nullptr) << given[i];
      EXPECT_EQ(*map.find(given[i]), int(i)) << given[i];
      EXPECT_EQ(map.find(given[i] + 1), nullptr) << given[i];
    }
  };
  EXPECT_EQ(map.find(0x100), nullptr);
  for (const sect_offset offset : {0x100, 0x104}) add(offset);
  all_found();
  for (const sect_offset offset : {0x108, 0x10c, 0x130, 0x200}) add(offset);
  all_found();
  EXPECT_EQ(map.find(0x300), nullptr);
  // Offsets further apart than an index of every offset is kept for: every record is found through the runs.
  for (sect_offset offset = 0x240; offset < 0x240 + 300 * 40; offset += 40) add(offset);
  all_found();
  EXPECT_EQ(map.find(0x244), nullptr);
  for (const sect_offset offset : {0x10000000, 0x10000010}) add(offset);
  all_found();
  EXPECT_EQ(map.find(0x10000008), nullptr);
}

// Offsets beyond 32 bits are told apart from those that share their low 32 bits.
TYPED_TEST(offset_maps, TellWideOffsetsFromNarrowOnes) {
  TypeParam map;
  int narrow = 1, wide = 2, wider = 3;
  EXPECT_TRUE(map.try_emplace(0x40, &narrow).second);
  EXPECT_EQ(map.find(0x100000040), nullptr);
  EXPECT_TRUE(map.try_emplace(0x100000040, &wide).second);
  EXPECT_TRUE(map.try_emplace(0x200000040, &wider).second);
  EXPECT_FALSE(map.try_emplace(0x100000040, &narrow).second);
  EXPECT_EQ(map.find(0x40), &narrow);
  EXPECT_EQ(map.find(0x100000040), &wide);
  EXPECT_EQ(map.find(0x200000040), &wider);
  EXPECT_EQ(map.size(), 3u);
  map.clear();
  EXPECT_EQ(map.find(0x100000040), nullptr);
}

// A table compacted once its unit was read finds what it found before, keeps the first record of an offset given
// again, and takes new offsets after it.
TEST(offset_map, FindsTheSameOnceCompacted) {
  offset_map<int> map;
  std::deque<int> values;
  for (int i = 0; i < 3000; ++i) map.try_emplace(sect_offset(2999 - i) * 5, &values.emplace_back(2999 - i));
  int wide = -2;
  map.try_emplace(0x100000000, &wide);
  map.compact();
  map.compact();
  EXPECT_EQ(map.size(), 3001u);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_NE(map.find(sect_offset(i) * 5), nullptr) << i;
    EXPECT_EQ(*map.find(sect_offset(i) * 5), i);
    EXPECT_EQ(map.find(sect_offset(i) * 5 + 3), nullptr) << i;
  }
  EXPECT_EQ(map.find(0x100000000), &wide);
  EXPECT_EQ(map.find(5 * 3000), nullptr);
  int other = -1;
  EXPECT_EQ(*map.try_emplace(5 * 7, &other).first, 7);
  EXPECT_TRUE(map.try_emplace(5 * 3000, &other).second);
  EXPECT_EQ(map.size(), 3002u);
  EXPECT_EQ(map.find(5 * 3000), &other);
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(*map.find(sect_offset(i) * 5), i);
  map.clear();
  map.compact();
  EXPECT_EQ(map.find(0), nullptr);
  EXPECT_TRUE(map.try_emplace(0, &other).second);
  EXPECT_EQ(map.find(0), &other);
}

// Compaction orders offsets that differ in any of their four bytes, however few or far apart.
TEST(offset_map, CompactionOrdersOffsetsThatDifferInAnyByte) {
  const std::vector<std::vector<sect_offset>> cases = {
      {0x7},
      {0xfffffffe, 0x10, 0xffffffff, 0x0},
      {0x01000000, 0x02000000, 0x00ffffff, 0x03000000},
      {0x12345678, 0x12345679, 0x12345778, 0x12355678, 0x13345678, 0x02345678},
  };
  for (const std::vector<sect_offset> &offsets : cases) {
    offset_map<int> map;
    std::deque<int> values;
    for (size_t i = 0; i < offsets.size(); ++i) map.try_emplace(offsets[i], &values.emplace_back(int(i)));
    map.compact();
    for (size_t i = 0; i < offsets.size(); ++i) {
      ASSERT_NE(map.find(offsets[i]), nullptr) << std::hex << offsets[i];
      EXPECT_EQ(*map.find(offsets[i]), int(i)) << std::hex << offsets[i];
      const sect_offset absent = offsets[i] ^ 0x80;
      if (std::find(offsets.begin(), offsets.end(), absent) == offsets.end())
        EXPECT_EQ(map.find(absent), nullptr) << std::hex << absent;
    }
  }
}

// An entry's search for an attribute it lacks ends early, and one for an attribute it has finds the first of them,
// whatever the name's size.
TEST(die_info, AnEntryFindsTheFirstOfItsOwnAttributesOfAName) {
  attribute attrs[4];
  attrs[0].name = DW_AT_name;
  attrs[1].name = 0x2007;
  attrs[2].name = DW_AT_name;
  attrs[3].name = DW_AT_type;
  die_info die;
  die.attrs = std::span<attribute>(attrs);
  die.note_attribute_names();
  EXPECT_EQ(die.own_attr(DW_AT_name), &attrs[0]);
  EXPECT_EQ(die.own_attr(0x2007), &attrs[1]);
  EXPECT_EQ(die.own_attr(DW_AT_type), &attrs[3]);
  EXPECT_EQ(die.own_attr(DW_AT_byte_size), nullptr);
  EXPECT_EQ(die.own_attr(0x2008), nullptr);
  EXPECT_TRUE(die.may_have(0x2008));
  EXPECT_FALSE(die.may_have(DW_AT_specification));
  EXPECT_FALSE(die.may_lead_on());
  // An entry without a name from 128 up is not searched for one.
  die.attrs = std::span<attribute>(attrs + 2, 2);
  die.note_attribute_names();
  EXPECT_FALSE(die.may_have(0x2007));
  EXPECT_EQ(die.own_attr(0x2007), nullptr);
  EXPECT_EQ(die.own_attr(DW_AT_type), &attrs[3]);
  die.attrs = std::span<attribute>(attrs);
  // Either of the attributes that lead on to another entry is enough.
  for (const uint32_t leading : {DW_AT_specification, DW_AT_abstract_origin}) {
    attrs[1].name = leading;
    die.note_attribute_names();
    EXPECT_TRUE(die.may_lead_on()) << leading;
    EXPECT_EQ(die.own_attr(leading), &attrs[1]);
  }
}

} // namespace
} // namespace vesk
