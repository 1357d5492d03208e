/*
 * Checks how a symbol gets its name, language and demangled form, and how the cache behind them
 * keeps a text once. The symbols here are named through the shared pair names_arena_ and names_;
 * equal data() pointers show that storage is shared, and size() counts the entries. One test
 * drives demangled_name_table directly, with hashes chosen to collide. The last tests cover domain
 * names, register address classes and the name of the main function.
 */
#include "symtab_fixture.h"
#include "vesk/symbols/demangling.h"

#include <deque>
#include <string>

namespace vesk {
namespace {

using symbol_names = testing::symtab_test;

TEST_F(symbol_names, AManglingTellsTheLanguageAndTheNaturalName) {
  // The language is not given, so it is taken from the mangling: "_Z3fooi" is the function foo
  // with an int parameter, hence C++.
  symbol *sym = make_symbol("_Z3fooi", VAR_DOMAIN, LOC_BLOCK, language_unknown);
  EXPECT_EQ(sym->ginfo.language, language_cplus);
  EXPECT_EQ(sym->ginfo.name, "_Z3fooi");
  EXPECT_EQ(symbol_natural_name(*sym), "foo(int)");
  EXPECT_EQ(symbol_search_name(*sym), "foo(int)");
  EXPECT_EQ(symbol_demangled_name(sym->ginfo), "foo(int)");
  // The switch is shared state. It changes what is printed, so it is turned on again before the
  // next check and for later tests.
  demangle() = false;
  EXPECT_EQ(symbol_print_name(*sym), "_Z3fooi");
  demangle() = true;
  EXPECT_EQ(symbol_print_name(*sym), "foo(int)");

  symbol *plain = make_symbol("counter", VAR_DOMAIN, LOC_STATIC, language_c);
  EXPECT_EQ(symbol_natural_name(*plain), "counter");
  // The demangled name stays empty when there is none, while the natural name falls back to the
  // stored one.
  EXPECT_EQ(symbol_demangled_name(plain->ginfo), "");
}

// The small members of a symbol share the last word of its head: setting the names, or the whole head through a
// reference, leaves them as they were, and each keeps its own value.
TEST_F(symbol_names, TheHeadAndTheSmallMembersOfASymbolKeepApart) {
  symbol *sym = make_symbol("counter", STRUCT_DOMAIN, LOC_STATIC, language_c);
  sym->is_inlined = true;
  // 65535 has all of its 16 bits set, so a bit cleared by a write to the head would show.
  sym->line = 65535;
  const uint8_t aclass = sym->aclass_index;
  symbol_set_names(sym->ginfo, "a_name_of_its_own", true, {names_arena_, names_});
  general_symbol_info &head = sym->ginfo;
  general_symbol_info fresh;
  fresh.name = "renamed";
  fresh.language = language_c;
  fresh.value.ivalue = -1;
  // Assigns the whole head at once. A copy that ran past its last member would overwrite the
  // domain, class, flags or line checked below.
  head = fresh;
  EXPECT_EQ(sym->ginfo.name, "renamed");
  EXPECT_EQ(sym->ginfo.value.ivalue, -1);
  EXPECT_EQ(sym->domain, STRUCT_DOMAIN);
  EXPECT_EQ(sym->aclass_index, aclass);
  EXPECT_TRUE(sym->is_inlined);
  EXPECT_FALSE(sym->is_argument);
  EXPECT_FALSE(sym->is_cplus_template_function);
  EXPECT_EQ(sym->line, 65535);
  // Now the other direction: writing the small members must leave the name alone.
  sym->domain = COMMON_BLOCK_DOMAIN;
  sym->is_argument = true;
  EXPECT_EQ(sym->domain, COMMON_BLOCK_DOMAIN);
  EXPECT_TRUE(sym->is_argument && sym->is_inlined);
  EXPECT_EQ(sym->ginfo.name, "renamed");
}

TEST_F(symbol_names, RecordsOfOneHandleShareTheCacheAndItsLanguage) {
  objfile *second = add_objfile();
  symbol *first_sym = make_symbol("_Z3bari", VAR_DOMAIN, LOC_BLOCK, language_unknown);
  symbol *second_sym = make_symbol("_Z3bari", VAR_DOMAIN, LOC_BLOCK, language_unknown, second);
  // Two symbols in two records, but one entry, since both records use the same cache.
  EXPECT_EQ(names_.size(), 1u);
  EXPECT_EQ(first_sym->ginfo.name.data(), second_sym->ginfo.name.data());
  EXPECT_EQ(first_sym->ginfo.demangled_name.data(), second_sym->ginfo.demangled_name.data());
  // The second symbol of the name is of the language that the first one's demangling found.
  EXPECT_EQ(second_sym->ginfo.language, language_cplus);
  EXPECT_EQ(symbol_natural_name(*second_sym), "bar(int)");
}

TEST_F(symbol_names, EachNameIsStoredOnceAndFoundAgainAsTheCacheGrows) {
  constexpr int count = 5000;
  // These views outlast the temporary strings passed in below, so they are valid only because the
  // cache keeps its own copy of each text.
  std::vector<std::string_view> first;
  for (int i = 0; i < count; ++i)
    first.push_back(make_symbol("name_" + std::to_string(i), VAR_DOMAIN, LOC_STATIC, language_c)->ginfo.name);
  EXPECT_EQ(names_.size(), size_t(count));
  // The same texts from other buffers come back as the copies stored first.
  for (int i = 0; i < count; ++i) {
    const std::string again = "name_" + std::to_string(i);
    symbol *sym = make_symbol(again, VAR_DOMAIN, LOC_STATIC, language_c);
    EXPECT_EQ(sym->ginfo.name.data(), first[size_t(i)].data()) << again;
    EXPECT_EQ(sym->ginfo.name, again);
  }
  // The second pass added nothing: 5000 entries before and after.
  EXPECT_EQ(names_.size(), size_t(count));
}

TEST_F(symbol_names, ANameNotCopiedIsFoundAgainByItsPlaceWithItsLanguageAndLength) {
  // Texts that outlive the cache, as a string section's are: each is a prefix of the next at the same place.
  static const std::string section = "_Z3bazv_Z3quxv";
  // The first 7 characters are "_Z3bazv", all 14 are the whole text, and the 7 from offset 7 are
  // "_Z3quxv". The first two begin at one address, so an address alone cannot identify an entry.
  const std::string_view mangled(section.data(), 7), longer(section.data(), 14), other(section.data() + 7, 7);
  // The first round files the names; the later two must find them again with the same results.
  for (int round = 0; round < 3; ++round) {
    general_symbol_info info;
    symbol_set_language(info, language_auto);
    // The false asks for no copy, so the name must point into section itself.
    symbol_set_names(info, mangled, false, {names_arena_, names_});
    EXPECT_EQ(info.name.data(), section.data());
    EXPECT_EQ(info.name, "_Z3bazv");
    EXPECT_EQ(info.language, language_cplus);
    EXPECT_EQ(symbol_natural_name(info), "baz()");

    general_symbol_info whole;
    symbol_set_language(whole, language_c);
    symbol_set_names(whole, longer, false, {names_arena_, names_});
    EXPECT_EQ(whole.name, longer);
    EXPECT_EQ(whole.language, language_c);
    EXPECT_EQ(symbol_natural_name(whole), longer);

    // The same name from another place is the entry filed first.
    general_symbol_info copy;
    symbol_set_language(copy, language_unknown);
    const std::string elsewhere(mangled);
    // This string dies at the end of the round, so a copy is asked for; as the text is already
    // filed, the name points into section instead.
    symbol_set_names(copy, elsewhere, true, {names_arena_, names_});
    EXPECT_EQ(copy.name.data(), section.data());
    EXPECT_EQ(copy.language, language_cplus);

    general_symbol_info second;
    symbol_set_language(second, language_auto);
    symbol_set_names(second, other, false, {names_arena_, names_});
    EXPECT_EQ(symbol_natural_name(second), "qux()");
  }
  // Three rounds leave one entry each for the short, the long and the second name.
  EXPECT_EQ(names_.size(), 3u);
}

TEST(DemangledNameTable, NamesOfOneHashAreFiledApartAndEntriesStayWhereTheyAre) {
  demangled_name_table table;
  // The hash is passed by hand: alpha, beta and later gamma all get 7, so only their text can tell
  // them apart.
  demangled_name_slot &first = table.insert("alpha", 7, {"", language_c});
  demangled_name_slot &second = table.insert("beta", 7, {"b()", language_cplus});
  EXPECT_NE(&first, &second);
  // Enough names to grow the table several times over.
  std::deque<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    const std::string_view name = names.emplace_back("n" + std::to_string(i));
    // A name that a search has just missed is filed where the search ended.
    if (i % 2 == 0) {
      table.insert(name, {"", language_c});
    } else {
      // The place is used at once, with nothing filed in between that could grow the table.
      const demangled_name_table::place missing = table.locate(name, demangled_name_table::hash(name));
      ASSERT_EQ(missing.entry, nullptr) << name;
      table.file_at(missing, name, demangled_name_table::hash(name), {"", language_c});
    }
  }
  for (const std::string &name : names) EXPECT_NE(table.find(name), nullptr) << name;
  // Names of one hash, found where they were filed through each growth.
  EXPECT_EQ(table.locate("alpha", 7).entry, &first);
  EXPECT_EQ(table.locate("beta", 7).entry, &second);
  const demangled_name_table::place missing = table.locate("gamma", 7);
  ASSERT_EQ(missing.entry, nullptr);
  demangled_name_slot &gamma = table.file_at(missing, "gamma", 7, {"g", language_c});
  EXPECT_EQ(table.find("gamma", 7), &gamma);
  EXPECT_EQ(table.find("alpha", 7), &first);
  EXPECT_EQ(table.find("beta", 7), &second);
  EXPECT_EQ(second.second.demangled, "b()");
  EXPECT_EQ(table.find("delta", 7), nullptr);
  // Inserting a name already present returns the old entry and drops the new value, so "b()"
  // stays.
  EXPECT_EQ(&table.insert("beta", 7, {"other", language_c}), &second);
  EXPECT_EQ(second.second.demangled, "b()");
  // 3000 numbered names plus alpha, beta and gamma; the repeated beta adds none.
  EXPECT_EQ(table.size(), 3003u);
}

TEST_F(symbol_names, AJavaNameAndTheSameCxxNameAreCachedApart) {
  symbol *cxx = make_symbol("_ZN4java4lang6Object8toStringEv", VAR_DOMAIN, LOC_BLOCK, language_cplus);
  symbol *java = make_symbol("_ZN4java4lang6Object8toStringEv", VAR_DOMAIN, LOC_BLOCK, language_java);
  // The same mangled text gives two entries, so the language takes part in the key; otherwise the
  // second symbol would get the C++ form.
  EXPECT_EQ(names_.size(), 2u);
  EXPECT_EQ(java->ginfo.name, "_ZN4java4lang6Object8toStringEv");
  EXPECT_EQ(java->ginfo.language, language_java);
  EXPECT_EQ(symbol_natural_name(*cxx), "java::lang::Object::toString()");
  EXPECT_NE(symbol_natural_name(*java), "");
}

TEST_F(symbol_names, AnAdaNameIsSearchedEncodedAndShownDecoded) {
  symbol *sym = make_symbol("pck__value", VAR_DOMAIN, LOC_STATIC, language_unknown);
  EXPECT_EQ(sym->ginfo.language, language_ada);
  // No demangled form is stored at this point. Searches use the encoded name, and the natural name
  // turns "__" into ".".
  EXPECT_EQ(sym->ginfo.demangled_name, "");
  EXPECT_EQ(symbol_search_name(*sym), "pck__value");
  EXPECT_EQ(symbol_natural_name(*sym), "pck.value");
}

TEST_F(symbol_names, DomainNamesAndTheirInternalErrors) {
  EXPECT_EQ(domain_name(VAR_DOMAIN), "VAR_DOMAIN");
  EXPECT_EQ(domain_name(COMMON_BLOCK_DOMAIN), "COMMON_BLOCK_DOMAIN");
  EXPECT_EQ(search_domain_name(TYPES_DOMAIN), "TYPES_DOMAIN");
  // A value without a name raises an internal error instead of giving an empty text.
  EXPECT_TRUE(raises_internal_error([] { domain_name(MODULE_DOMAIN); }));
  EXPECT_TRUE(raises_internal_error([] { search_domain_name(search_domain(7)); }));
}

TEST_F(symbol_names, AddressClassesRegisterAfterThePlainOnes) {
  class register_ops final : public symbol_register_ops {
  public:
    int register_number(const symbol *, veskarch *) const override { return 14; }
  } ops;
  const int index = register_symbol_register_impl(LOC_REGISTER, &ops);
  // Plain classes serve as their own index, so a registered one must be numbered from
  // LOC_FINAL_VALUE up and maps back to LOC_REGISTER through its entry.
  EXPECT_GE(index, int(LOC_FINAL_VALUE));
  EXPECT_EQ(symbol_impl_of(index).aclass, LOC_REGISTER);
  EXPECT_EQ(symbol_impl_of(index).ops_register, &ops);
  EXPECT_EQ(symbol_impl_of(LOC_TYPEDEF).aclass, LOC_TYPEDEF);
  // A class that is not held in a register is refused.
  EXPECT_TRUE(raises_internal_error([&] { register_symbol_register_impl(LOC_STATIC, &ops); }));
}

TEST_F(symbol_names, MainIsComputedAgainWhenTheExecutableChanges) {
  // Null forgets the stored name, so the next call to main_name works it out again and arrives at
  // "main".
  set_main_name(nullptr);
  EXPECT_EQ(main_name(), "main");
  set_main_name("start");
  EXPECT_EQ(main_name(), "start");
  set_main_name(nullptr);
  EXPECT_EQ(main_name(), "main");
  EXPECT_TRUE(producer_is_realview("ARM C/C++ Compiler, RVCT4.0"));
  EXPECT_FALSE(producer_is_realview(nullptr));
}

} // namespace
} // namespace vesk
