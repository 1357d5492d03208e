#include "corvel/trasker/section_changes.h"
#include "corvel/trasker/symbol_lists.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

struct list_case {
  std::vector<std::string_view> entries;
  bool wildcard;
  std::string_view name;
  bool is_named;
};

TEST(symbol_list, names_symbols_plainly_or_by_pattern) {
  const list_case cases[] = {
      {{"foo"}, false, "foo", true},
      {{"foo"}, false, "food", false},
      {{"f*"}, false, "f*", true},   // without -w a pattern is only a name
      {{"f*"}, false, "foo", false}, //
      {{"f*"}, true, "foo", true},
      {{"!foo*"}, true, "bar", true}, // "!" stands for every name that does not match
      {{"!foo*"}, true, "food", false},
      {{"!foo*", "foo1"}, true, "foo1", true}, // one entry that stands for the name is enough,
      {{"foo1", "!foo*"}, true, "foo1", true}, // in either order
      {{"[ab]x"}, true, "bx", true},
      {{}, true, "foo", false},
  };
  for (const auto &[entries, wildcard, name, is_named] : cases) {
    symbol_list list;
    for (const std::string_view entry : entries) list.add(entry);
    EXPECT_EQ(list.contains(name, wildcard), is_named) << name << (wildcard ? " with -w" : "");
  }
}

TEST(section_changes, the_newest_matching_pattern_wins) {
  section_changes changes;
  changes.add(".t*", SECTION_CONTEXT_SET_VMA).vma_val = 1;
  changes.add(".text", SECTION_CONTEXT_ALTER_VMA).vma_val = 2;
  changes.add(".te?t", SECTION_CONTEXT_REMOVE);
  changes.add(".d*", SECTION_CONTEXT_ALTER_LMA).lma_val = 3;

  EXPECT_EQ(changes.find(".text", SECTION_CONTEXT_VMA)->vma_val, 2u);
  EXPECT_EQ(changes.find(".tbss", SECTION_CONTEXT_VMA)->vma_val, 1u);
  EXPECT_EQ(changes.find(".text", SECTION_CONTEXT_REMOVE)->pattern, ".te?t");
  EXPECT_EQ(changes.find(".text", SECTION_CONTEXT_LMA), nullptr);
  EXPECT_EQ(changes.find(".data", SECTION_CONTEXT_LMA)->lma_val, 3u);
  EXPECT_FALSE(changes.has(SECTION_CONTEXT_COPY));

  // A pattern given again is the same entry, and its later value counts.
  changes.add(".t*", SECTION_CONTEXT_SET_LMA).lma_val = 4;
  changes.add(".t*", SECTION_CONTEXT_SET_VMA).vma_val = 5;
  EXPECT_EQ(changes.find(".tbss", SECTION_CONTEXT_VMA)->vma_val, 5u);
  EXPECT_EQ(changes.find(".tbss", SECTION_CONTEXT_LMA)->lma_val, 4u);
}

TEST(parse_flags, takes_the_first_word_that_an_abbreviation_fits) {
  EXPECT_EQ(parse_flags("alloc,c"), SEC_ALLOC | SEC_CODE);
  EXPECT_EQ(parse_flags("ALLOC,l,cont"), SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  EXPECT_EQ(parse_flags("r,s,n"), SEC_READONLY | SEC_COFF_SHARED | SEC_NEVER_LOAD);
  EXPECT_EQ(parse_flags("merge,strings,debug,data,rom"), SEC_MERGE | SEC_STRINGS | SEC_DEBUGGING | SEC_DATA | SEC_ROM);
}

TEST(symbol_redefinitions, gives_the_new_name_or_the_old_one) {
  symbol_redefinitions names;
  names.append("--redefine-sym", "old", "new");
  EXPECT_EQ(names.lookup("old"), "new");
  EXPECT_EQ(names.lookup("new"), "new");
  EXPECT_EQ(names.lookup("other"), "other");
}

} // namespace
} // namespace corvel
