/*
 * Checks symbol dictionaries in their four forms, hashed or linear and fixed or expandable, along
 * with the name hash that the hashed ones rest on. The fixed forms are built in one go from a
 * pending list, which list_of() makes, while the expandable ones take symbols one at a time. The
 * helpers all() and named() read a dictionary back through its two iterations, over everything and
 * over one name, so that the tests can compare plain lists of strings.
 */
#include "vesk/symbols/dictionary.h"

#include "symtab_fixture.h"
#include "vesk/symbols/minimal_symbols.h"

#include <vector>

namespace vesk {
namespace {

class dictionaries : public testing::symtab_test {
protected:
  /// A list as the builder makes it: links of `sizes` symbols, the first link the oldest.
  pending *list_of(const std::vector<std::string> &names) {
    // Stays null when there are no names, which is also how the tests ask for an empty dictionary.
    pending *list = nullptr;
    for (const std::string &name : names) add(name, &list);
    return list;
  }

  // A linear dictionary gives its symbols in order of addition. For the hashed ones the tests
  // check just how many come back, since their order depends on the buckets.
  static std::vector<std::string> all(const dictionary &d) {
    std::vector<std::string> names;
    dict_iterator iter;
    for (symbol *sym = dict_iterator_first(d, iter); sym != nullptr; sym = dict_iterator_next(iter))
      names.emplace_back(sym->ginfo.name);
    return names;
  }

  // The name has to be passed again at each step, as the iteration goes on to the next match. The
  // result holds the symbols' own spelling, which may differ from the name asked for in white
  // space.
  static std::vector<std::string> named(const dictionary &d, std::string_view name) {
    std::vector<std::string> names;
    dict_iterator iter;
    for (symbol *sym = dict_iter_name_first(d, name, iter); sym != nullptr; sym = dict_iter_name_next(name, iter))
      names.emplace_back(sym->ginfo.name);
    return names;
  }
};

TEST_F(dictionaries, FixedHashedDictionariesHaveAFifthAsManyBuckets) {
  EXPECT_EQ(dict_size(*dict_create_hashed(record_->objfile_obstack, nullptr)), 1);
  EXPECT_TRUE(dict_empty(*dict_create_hashed(record_->objfile_obstack, nullptr)));
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("v" + std::to_string(i));
  const dictionary *d = dict_create_hashed(record_->objfile_obstack, list_of(names));
  // For a fixed hashed dictionary dict_size is the number of buckets: 12 / 5 + 1 = 3, and 1 for an
  // empty one. With 12 symbols in 3 buckets some must share, so the lookups below work only if
  // names are compared within a bucket.
  EXPECT_EQ(dict_size(*d), 3);
  EXPECT_EQ(all(*d).size(), 12u);
  for (const std::string &name : names) EXPECT_EQ(named(*d, name), std::vector<std::string>{name});
  EXPECT_TRUE(named(*d, "v12").empty());
}

TEST_F(dictionaries, TheMemoGivesEachNameItsOwnHashWhereverItsTextLies) {
  dict_hash_memo memo;
  // One text, read as names of several lengths from one place, and as the same names from other places.
  const std::string text = "_ada_pkg__procTKB";
  const std::string copy = text;
  for (int round = 0; round < 2; ++round)
    for (size_t length = 0; length <= text.size(); ++length) {
      // The prefixes begin at one address and differ in length, while the copy has equal text at
      // another address. A memo that went by the address alone would give a wrong hash here. The
      // second round asks again for names that the memo has already seen.
      const std::string_view name(text.data(), length), other(copy.data(), length);
      EXPECT_EQ(memo.hash(name), dict_hash(name)) << name;
      EXPECT_EQ(memo.hash(other), dict_hash(other)) << other;
    }
  // Many more names than the memo has room for, each asked twice.
  std::vector<std::string> many;
  for (int i = 0; i < 20000; ++i) many.push_back("name_" + std::to_string(i));
  for (int round = 0; round < 2; ++round)
    for (const std::string &name : many) ASSERT_EQ(memo.hash(name), dict_hash(name)) << name;

  // Built through the memo, the dictionary must still keep both symbols named "a" and return both.
  const dictionary *d = dict_create_hashed(record_->objfile_obstack, list_of({"a", "b", "a"}), &memo);
  EXPECT_EQ(named(*d, "a"), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(named(*d, "b"), std::vector<std::string>{"b"});
}

TEST_F(dictionaries, ALinearDictionaryKeepsTheOrderOfAddition) {
  // More than a link's worth, so that the order across links shows.
  std::vector<std::string> names;
  for (int i = 0; i < 230; ++i) names.push_back("p" + std::to_string(i));
  const dictionary *d = dict_create_linear(record_->objfile_obstack, list_of(names));
  EXPECT_EQ(all(*d), names);
  // For a linear dictionary dict_size counts symbols, not buckets.
  EXPECT_EQ(dict_size(*d), 230);
}

TEST_F(dictionaries, ExpandableDictionariesGrowAndStillFindEverySymbol) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("e" + std::to_string(i));
  auto hashed = dict_create_hashed_expandable();
  auto linear = dict_create_linear_expandable();
  for (const std::string &name : names) {
    symbol *sym = make_symbol(name);
    dict_add_symbol(*hashed, sym);
    dict_add_symbol(*linear, make_symbol(name));
  }
  // Here dict_size counts symbols for the hashed form too, unlike the fixed one, whose size is its
  // bucket count.
  EXPECT_EQ(dict_size(*hashed), 300);
  EXPECT_EQ(all(*linear), names);
  // Lookups come after all the additions, so they also show that symbols added early are still
  // found once the table has grown.
  for (const std::string &name : names) {
    EXPECT_EQ(named(*hashed, name), std::vector<std::string>{name});
    EXPECT_EQ(named(*linear, name), std::vector<std::string>{name});
  }
  EXPECT_EQ(all(*hashed).size(), 300u);
}

TEST_F(dictionaries, NamesMatchIgnoringWhiteSpaceAndAdaFormsHashAlike) {
  pending *list = nullptr;
  add("foo(int)", &list);
  add("foo(char)", &list);
  add("bar", &list);
  const dictionary *d = dict_create_hashed(record_->objfile_obstack, list);
  EXPECT_EQ(named(*d, "foo (int)"), std::vector<std::string>{"foo(int)"});
  EXPECT_EQ(dict_hash("foo (int)"), dict_hash("foo(int)"));

  // The hash drops a leading "_ada_" and starts afresh after a "__" that leads to another part, so
  // "pck__t" hashes as "t". It stops at endings such as ".1", "$1", "X" and a final "TKB". In
  // "a__" and "a__B" nothing that counts follows the underscores, so the "a" before them remains.
  const struct {
    std::string_view a, b;
  } alike[] = {
      {"_ada_pck__t", "pck__t"},
      {"pck__tTKB", "pck__t"},
      {"pck__t", "t"},
      {"pck__t.1", "t"},
      {"foo$1", "foo"},
      {"aX", "a"},
      {"a__B", "a"},
      {"x__Ob", "Ob"},
      {"a__", "a"},
  };
  for (const auto &c : alike) EXPECT_EQ(dict_hash(c.a), dict_hash(c.b)) << c.a << " " << c.b;
  EXPECT_NE(dict_hash("pck__t"), dict_hash("pck__u"));
  // A plain name hashes each letter, whatever its case; "TKB" ends a name only at its end.
  EXPECT_EQ(dict_hash("ab"), (unsigned('a') - 113) * 67 + unsigned('b') - 113);
  // Both give (97 - 113) * 67 + 98 - 113 = -1087, which wraps round as an unsigned number. The
  // wrapping is part of the hash, so the arithmetic has to stay unsigned.
  EXPECT_EQ(dict_hash("Ab"), dict_hash("ab"));
  EXPECT_NE(dict_hash("aTKBb"), dict_hash("a"));
  EXPECT_EQ(dict_hash("a_b"), ((unsigned('a') - 113) * 67 + unsigned('_') - 113) * 67 + unsigned('b') - 113);
  // The whole name is an ending, which leaves no letter to hash.
  EXPECT_EQ(dict_hash("TKB"), 0u);
  // A name that begins with one of the characters that end a hash is hashed whole, as a minimal symbol's is.
  for (std::string_view name : {"Xab", "$ab", ".ab", "_ab", "a b"}) EXPECT_EQ(dict_hash(name), msymbol_hash_iw(name));
}

TEST_F(dictionaries, AFixedDictionaryTakesNoMoreSymbols) {
  // A fixed dictionary is laid out for the symbols it is created with, so adding one later is an
  // internal error, for an empty dictionary as well. The error is caught here so that both forms
  // can be tried.
  dictionary *d = dict_create_hashed(record_->objfile_obstack, nullptr);
  symbol *sym = make_symbol("late");
  EXPECT_TRUE(raises_internal_error([&] { dict_add_symbol(*d, sym); }));
  dictionary *l = dict_create_linear(record_->objfile_obstack, nullptr);
  EXPECT_TRUE(raises_internal_error([&] { dict_add_symbol(*l, sym); }));
}

} // namespace
} // namespace vesk
