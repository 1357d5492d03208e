/*
 * Checks the completion functions against two small symtabs, dir/main.c and _globals_, which the
 * fixture's constructor builds through builder_. Where several names are expected the result is
 * sorted first, so the order of the symbol table walk is not pinned. Hooks, language rules and the
 * completion source are installed outside the fixture, so a test that changes them sets them back
 * at its end.
 */
#include "vesk/symbols/symbol_completion.h"

#include "symtab_fixture.h"
#include "vesk/commands/completion.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <list>

namespace vesk {
namespace {

class caseless_hooks : public testing::test_hooks {
public:
  bool names_case_sensitive() override { return false; }
};

class symbol_completion : public testing::symtab_test {
protected:
  symbol_completion() {
    // Tag completion selects on this code: cookie is offered for TYPE_CODE_STRUCT and not for
    // TYPE_CODE_UNION.
    struct_main_.code = TYPE_CODE_STRUCT;
    append_field(struct_main_, field{.name = "member"});
    struct_type_.main_type = &struct_main_;

    builder_.start_symtab("dir/main.c", {}, 0x100);
    add("counter", &builder_.global_symbols);
    add("count_down", &builder_.global_symbols);
    add("Countess", &builder_.global_symbols);
    add("counted_file_local", &builder_.file_symbols);
    add("ns::Widget<int>", &builder_.global_symbols);
    add("cookie", &builder_.file_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = &struct_type_;
    builder_.end_symtab(0x200, *record_, 0);
    builder_.start_symtab("_globals_", {}, 0x200);
    add("cosmic", &builder_.global_symbols);
    builder_.end_symtab(0x300, *record_, 0);
  }

  static std::vector<std::string> sorted(std::vector<std::string> names) {
    std::ranges::sort(names);
    return names;
  }

  main_type struct_main_;
  type struct_type_;
};

TEST_F(symbol_completion, CandidatesReplaceTheTextFromTheWordOn) {
  // Each result starts where the word starts. For "x+count" an offset of 2 makes the word "count"
  // and gives "counter"; an offset of 0 makes the word the whole text, so "x+" is kept. An open
  // double quote begins a string, where no symbol is offered.
  const struct {
    std::string_view text;
    size_t word_offset;
    std::vector<std::string> expected;
  } cases[] = {
      {"coun", 0, {"count_down", "counted_file_local", "counter"}},
      {"x+count", 2, {"count_down", "counted_file_local", "counter"}},
      {"x+count", 0, {"x+count_down", "x+counted_file_local", "x+counter"}},
      {"'ns::Wid", 1, {"ns::Widget<int>"}},
      {"ns::Wid", 4, {"Widget<int>"}},
      {"cook", 0, {"cookie"}},
      {"\"coun", 1, {}},
      {"zz", 0, {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(sorted(make_symbol_completion_list(c.text, c.text.substr(c.word_offset))), c.expected) << c.text;
}

TEST_F(symbol_completion, WithoutCaseSensitivityLowerCaseCompletesUpperCase) {
  caseless_hooks caseless;
  install_hooks(&caseless);
  // Without case, "COUNTE" equals the first six letters of these three; count_down differs at the
  // sixth.
  EXPECT_EQ(sorted(make_symbol_completion_list("COUNTE", "COUNTE")),
            (std::vector<std::string>{"Countess", "counted_file_local", "counter"}));
  // caseless dies with this scope, so the fixture's hooks must be installed again before that.
  install_hooks(&hooks);
}

TEST_F(symbol_completion, TagCompletionOffersOnlyTagsOfTheCode) {
  EXPECT_EQ(make_symbol_completion_type("c", "c", TYPE_CODE_STRUCT), std::vector<std::string>{"cookie"});
  EXPECT_TRUE(make_symbol_completion_type("c", "c", TYPE_CODE_UNION).empty());
  // A function is no tag, so asking for its code is an internal error, not an empty list.
  EXPECT_TRUE(raises_internal_error([] { make_symbol_completion_type("c", "c", TYPE_CODE_FUNC); }));
}

TEST_F(symbol_completion, SymbolsOfOneFileAndTheNamesOfFiles) {
  EXPECT_EQ(sorted(make_file_symbol_completion_list("co", "co", "main.c")),
            (std::vector<std::string>{"cookie", "count_down", "counted_file_local", "counter"}));
  // The symtab is named plain "_globals_", yet a name with a directory in front still finds it.
  EXPECT_EQ(make_file_symbol_completion_list("co", "co", "other/_globals_"), std::vector<std::string>{"cosmic"});
  EXPECT_TRUE(make_file_symbol_completion_list("co", "co", "absent.c").empty());

  EXPECT_EQ(make_source_files_completion_list("ma", "ma"), std::vector<std::string>{"main.c"});
  EXPECT_EQ(make_source_files_completion_list("dir/m", "dir/m"), std::vector<std::string>{"dir/main.c"});
  EXPECT_EQ(make_source_files_completion_list("dir/m", "m"), std::vector<std::string>{"main.c"});
  // Symbols of _globals_ can be completed, but it is not offered as a source file.
  EXPECT_TRUE(make_source_files_completion_list("_g", "_g").empty());
}

TEST_F(symbol_completion, TheCompletersAskTheSymbolTables) {
  // The accessor gives a reference to the installed pointer, so the old value is kept here and
  // assigned back through it below.
  symbol_completion_source *saved = installed_symbol_completion();
  _initialize_symbol_completion();
  ASSERT_NE(installed_symbol_completion(), nullptr);
  EXPECT_EQ(sorted(location_completer(nullptr, "main.c:count_", "count_")), std::vector<std::string>{"count_down"});
  // No symbol begins with "mai", so the file name is what remains to offer.
  EXPECT_EQ(location_completer(nullptr, "mai", "mai"), std::vector<std::string>{"main.c"});
  installed_symbol_completion() = saved;
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

class cxx_completion : public symbol_language_hooks {
public:
  enum language current_language() const override { return language_cplus; }
};

TEST_F(symbol_completion, ACxxParameterListCompletesOnlyNamesThatEndThereOrHaveOne) {
  cxx_completion rules;
  install_language_hooks(&rules);
  builder_.start_symtab("fns.cc", {}, 0x300);
  add("fn(int)", &builder_.global_symbols);
  add("fn", &builder_.global_symbols);
  add("fnx", &builder_.global_symbols);
  builder_.end_symtab(0x400, *record_, 0);
  // A parameter list is typed inside quotes.
  const std::string_view quoted = "'fn(";
  // The word is "fn(". After "fn" a name must end or go on with a parameter list, which drops fnx.
  EXPECT_EQ(sorted(make_symbol_completion_list(quoted, quoted.substr(1))), (std::vector<std::string>{"fn", "fn(int)"}));
  EXPECT_EQ(sorted(make_symbol_completion_list("fn", "fn")), (std::vector<std::string>{"fn", "fn(int)", "fnx"}));
  install_language_hooks(nullptr);
}

} // namespace
} // namespace vesk
