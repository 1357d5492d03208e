/*
 * Tests the partial symbol tables, the light index that tells which unit to expand into a full
 * table when a name, file or address is asked for. The fixture records made-up units in an
 * objfile, and each unit's read_symtab leads back to the fixture, which builds the full table from
 * the same names and notes the expansion. Most tests then query through the quick functions and
 * check which units were expanded, and in what order. A second fixture runs the maintenance
 * commands over the same units and compares their text.
 */
#include "vesk/symbols/partial_symtab.h"

#include "symtab_fixture.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/byte_cache.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/minimal_symbols.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// A reader whose only index is its partial tables.
class psymtab_reader final : public sym_fns {
public:
  // Nothing to read: the tests put the partial tables in place themselves.
  void sym_read(objfile &, int) const override {}
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

/// What a unit holds: its globals and statics, all functions of 16 bytes from the unit's start, or variables.
struct unit_spec {
  std::string file;
  CORE_ADDR low = 0, high = 0;
  std::vector<std::string> globals, statics;
  // The class of the partial symbols decides which kind of search finds them: LOC_BLOCK counts as
  // a function, LOC_STATIC as a variable.
  address_class aclass = LOC_BLOCK;
};

class partial_symtabs : public testing::symtab_test {
protected:
  // OBJF_PSYMS_DONE marks the partial tables as already read, so the units added by hand stand as
  // the whole index. The single section and its offset give section index 0 something to refer to.
  partial_symtabs() {
    set_objfile_per_orx(*record_);
    record_->sf = &reader_;
    record_->flags |= OBJF_PSYMS_DONE;
    record_->sections.resize(1);
    record_->section_offsets.resize(1);
  }

  /// Records a unit as a reader would; expanding it builds its full table from the same names.
  partial_symtab *add_unit(const unit_spec &spec) {
    partial_symtab *pst = start_psymtab_common(*record_, {}, spec.file, spec.low);
    // The address is raised before each use, so the first symbol lies at low + 0x10 and the
    // statics go on where the globals stop. With low 0x1100, one global and one static get 0x1110
    // and 0x1120.
    CORE_ADDR addr = spec.low;
    for (const auto &name : spec.globals)
      add_psymbol_to_list(name, true, VAR_DOMAIN, spec.aclass, psymbol_list::global, 0, addr += 0x10, language_c,
                          *record_);
    for (const auto &name : spec.statics)
      add_psymbol_to_list(name, true, VAR_DOMAIN, spec.aclass, psymbol_list::statics, 0, addr += 0x10, language_c,
                          *record_);
    // A unit owns a contiguous slice of the record's shared lists, from its offset to the present
    // end, so one unit must be complete before the next is begun. The count comes from the list
    // and not from the names, because an equal global is not listed twice.
    pst->n_global_syms = int(record_->global_psymbols.size()) - pst->globals_offset;
    pst->n_static_syms = int(record_->static_psymbols.size()) - pst->statics_offset;
    pst->texthigh = spec.high;
    // Lookup of globals bisects the slice, which works only if it is sorted.
    sort_pst_symbols(*record_, *pst);
    // The spec is copied because callers pass temporaries, while expansion may come much later.
    units_[pst] = spec;
    pst->read_symtab = [this](partial_symtab &self, objfile &record) { expand(self, record); };
    return pst;
  }

  // Stands in for a reader's expansion. The full symbols are all LOC_STATIC variables whatever the
  // partial class was, since the tests compare only names and files.
  void expand(partial_symtab &pst, objfile &record) {
    reading_depths_.push_back(currently_reading_symtab());
    const unit_spec &spec = units_.at(&pst);
    expanded_.push_back(spec.file);
    builder_.start_symtab(spec.file, {}, spec.low);
    for (const auto &name : spec.globals) add(name, &builder_.global_symbols, VAR_DOMAIN, LOC_STATIC);
    for (const auto &name : spec.statics) add(name, &builder_.file_symbols, VAR_DOMAIN, LOC_STATIC);
    pst.symtab = builder_.end_symtab(spec.high, record, 0);
    // Together with the symtab pointer this marks the unit as done; without it a later query would
    // expand it again.
    pst.readin = true;
  }

  const quick_symbol_functions &qf() { return psym_functions(); }

  psymtab_reader reader_;
  std::map<const partial_symtab *, unit_spec> units_;
  std::vector<std::string> expanded_;
  /// The reading counter as each expansion began.
  std::vector<int> reading_depths_;
};

TEST_F(partial_symtabs, EqualGlobalsAreListedOnceAndStaticsEachTime) {
  // The capacities checked here are a tenth of the number given: 5 / 10 reserves nothing, and 100
  // / 10 below reserves 10.
  init_psymbol_list(*record_, 5);
  EXPECT_EQ(record_->global_psymbols.capacity(), 0u);
  for (int i = 0; i < 2; ++i) {
    add_psymbol_to_list("g", true, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, 0, 0x100, language_c, *record_);
    add_psymbol_to_list("s", true, VAR_DOMAIN, LOC_STATIC, psymbol_list::statics, 0, 0x200, language_c, *record_);
  }
  ASSERT_EQ(record_->global_psymbols.size(), 1u);
  // The first symbol added to a list without storage makes room for 255 at once.
  EXPECT_EQ(record_->global_psymbols.capacity(), 255u);
  ASSERT_EQ(record_->static_psymbols.size(), 2u);
  // The static is listed twice, but both entries point to one stored symbol.
  EXPECT_EQ(record_->static_psymbols[0], record_->static_psymbols[1]);

  // Another value is another symbol, though the name is the same.
  add_psymbol_to_list("g", true, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, 0, 0x104, language_c, *record_);
  ASSERT_EQ(record_->global_psymbols.size(), 2u);
  EXPECT_NE(record_->global_psymbols[0], record_->global_psymbols[1]);
  EXPECT_EQ(record_->global_psymbols[1]->ginfo.value.address, 0x104u);

  init_psymbol_list(*record_, 100);
  EXPECT_TRUE(record_->global_psymbols.empty());
  EXPECT_EQ(record_->static_psymbols.capacity(), 10u);
}

TEST_F(partial_symtabs, LookupExpandsOnlyTheUnitThatHoldsTheName) {
  add_unit({"a.c", 0x1000, 0x1100, {"alpha", "common", "zeta"}, {"hidden"}, LOC_STATIC});
  add_unit({"b.c", 0x1100, 0x1200, {"beta", "common"}, {}, LOC_STATIC});

  // Only b.c defines "beta", so a.c must stay unread even though both units hold a "common".
  symtab *b = qf().lookup_symbol(*record_, GLOBAL_BLOCK, "beta", VAR_DOMAIN);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->filename, "b.c");
  EXPECT_EQ(expanded_, std::vector<std::string>{"b.c"});

  // "hidden" is a static of a.c, so a search of the global block misses it and expands nothing.
  EXPECT_EQ(qf().lookup_symbol(*record_, GLOBAL_BLOCK, "hidden", VAR_DOMAIN), nullptr);
  EXPECT_EQ(qf().lookup_symbol(*record_, GLOBAL_BLOCK, "missing", VAR_DOMAIN), nullptr);
  EXPECT_EQ(expanded_.size(), 1u);
  symtab *a = qf().lookup_symbol(*record_, STATIC_BLOCK, "hidden", VAR_DOMAIN);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->filename, "a.c");
  EXPECT_EQ(expanded_.size(), 2u);
  // Once read, a unit is not expanded again.
  qf().expand_all_symtabs(*record_);
  EXPECT_EQ(expanded_.size(), 2u);
  // Whatever the reader, expanding holds off symbol lookups for its duration.
  EXPECT_EQ(reading_depths_, (std::vector<int>{1, 1}));
  // The counter must drop back to zero, or symbol lookups would stay held off after the expansion.
  EXPECT_EQ(currently_reading_symtab(), 0);
}

TEST_F(partial_symtabs, BisectionFindsEveryGlobalOfASortedSlice) {
  std::vector<std::string> names;
  // The 26 names go in backwards, from "zzz" to "aaa", so bisection can succeed only if the slice
  // was really sorted.
  for (char c = 'z'; c >= 'a'; --c) names.push_back(std::string(3, c));
  add_unit({"many.c", 0x1000, 0x2000, names, {}, LOC_STATIC});
  for (const auto &name : names) {
    partial_symtab *pst = record_->psymtabs.front();
    // Puts the unit back to unread, so that every name has to be found through the partial table
    // again.
    pst->readin = false;
    pst->symtab = nullptr;
    EXPECT_NE(qf().lookup_symbol(*record_, GLOBAL_BLOCK, name, VAR_DOMAIN), nullptr) << name;
  }
  // "aab" sorts between "aaa" and "bbb", so the bisection narrows down to neighbours that do not
  // match.
  EXPECT_EQ(qf().lookup_symbol(*record_, GLOBAL_BLOCK, "aab", VAR_DOMAIN), nullptr);
}

TEST_F(partial_symtabs, CPlusPlusNamesAreLookedUpWithoutTheirParameters) {
  struct cplus_hooks final : symbol_language_hooks {
    enum language current_language() const override { return language_cplus; }
  } hooks;
  // The hooks are a local object behind a global pointer, so they must be uninstalled before the
  // test returns.
  install_language_hooks(&hooks);
  add_unit({"f.cc", 0x1000, 0x1100, {"f"}, {}, LOC_STATIC});
  // The partial table knows the function as plain "f"; the parameter list has to be cut off before
  // the search.
  qf().expand_symtabs_for_function(*record_, "f(int, char)");
  install_language_hooks(nullptr);
  EXPECT_EQ(expanded_, std::vector<std::string>{"f.cc"});
}

TEST_F(partial_symtabs, LastSourceTableSkipsHeadersAndTheNamespacePseudoFile) {
  add_unit({"first.c", 0, 0x10, {"a"}});
  add_unit({"second.c", 0x10, 0x20, {"b"}});
  add_unit({"x.h", 0x20, 0x30, {"c"}});
  add_unit({"<<C++-namespaces>>", 0x30, 0x40, {"d"}});
  symtab *s = qf().find_last_source_symtab(*record_);
  ASSERT_NE(s, nullptr);
  // Tables are visited from the newest to the oldest and the last fitting one is kept, so the
  // source added first wins over second.c.
  EXPECT_EQ(s->filename, "first.c");
}

TEST_F(partial_symtabs, AnAddressGoesToTheUnitWhoseFunctionStartsAtTheMinimalSymbol) {
  // Two units whose ranges overlap: the newer, "wide", covers all of "narrow", whose function g starts at the
  // minimal symbol; wide's f (at 0x1010) is found first but does not.
  add_unit({"narrow.c", 0x1018, 0x1040, {"g"}});
  add_unit({"wide.c", 0x1000, 0x1100, {"f"}});
  // Declares that the units' code may interleave, the case in which the first table covering an
  // address need not be the right one.
  record_->flags |= OBJF_UNSORTED_CODE;
  minimal_symbol g;
  // This is where g starts: narrow.c begins at 0x1018 and its first symbol is 0x10 further on.
  g.ginfo.value.address = 0x1028;
  symtab *s = qf().find_pc_sect_symtab(*record_, &g, 0x1030, nullptr, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->filename, "narrow.c");

  // Without a minimal symbol, the newest table that covers the address wins.
  symtab *any = qf().find_pc_sect_symtab(*record_, nullptr, 0x1030, nullptr, false);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->filename, "wide.c");
  EXPECT_EQ(qf().find_pc_sect_symtab(*record_, nullptr, 0x2000, nullptr, false), nullptr);
}

TEST_F(partial_symtabs, SearchesSkipAnonymousTablesAndCountSharedOnesForTheirUser) {
  partial_symtab *user = add_unit({"main.c", 0x1000, 0x1100, {"main"}});
  partial_symtab *header = add_unit({"inc.h", 0, 0, {"from_header"}, {}, LOC_STATIC});
  // Makes inc.h a shared table used by main.c: a match inside it must expand main.c, never inc.h
  // itself.
  header->user = user;
  user->dependencies.push_back(header);
  // The symbol keeps the default class, a function, so the searches for variables below pass it
  // by.
  partial_symtab *anon = add_unit({"anon", 0x2000, 0x2100, {"from_header_too"}});
  anon->anonymous = true;

  auto names_from_header = [](std::string_view name) { return name.starts_with("from_header"); };
  auto any_file = [](std::string_view, bool) { return true; };
  qf().expand_symtabs_matching(*record_, any_file, names_from_header, VARIABLES_DOMAIN);
  EXPECT_EQ(expanded_, std::vector<std::string>{"main.c"});
  EXPECT_EQ(header->searched_flag, PST_SEARCHED_AND_FOUND);
  EXPECT_FALSE(anon->readin);

  // Without a file matcher the anonymous table is searched like the others; kinds select the classes.
  qf().expand_symtabs_matching(*record_, {}, names_from_header, VARIABLES_DOMAIN);
  EXPECT_FALSE(anon->readin);
  qf().expand_symtabs_matching(*record_, {}, names_from_header, FUNCTIONS_DOMAIN);
  EXPECT_TRUE(anon->readin);
}

TEST_F(partial_symtabs, FileNamesExpandTheUnitsTheyName) {
  partial_symtab *pst = add_unit({"src/one.c", 0x1000, 0x1100, {"one"}});
  pst->dirname = "/build";
  add_unit({"two.c", 0x1100, 0x1200, {"two"}});
  // A relative file name is joined to the unit's directory; two.c has no directory, so its full
  // name below is just its file name.
  EXPECT_EQ(psymtab_to_fullname(*pst), "/build/src/one.c");

  std::vector<std::string> seen;
  qf().map_symbol_filenames(
      *record_,
      [&](std::string_view file, std::string_view full) {
        seen.push_back(std::string(file) + "=" + std::string(full));
      },
      true);
  // The newest unit is reported first.
  EXPECT_EQ(seen, (std::vector<std::string>{"two.c=two.c", "src/one.c=/build/src/one.c"}));

  std::vector<std::string> found;
  // A name without a directory matches the end of a longer path. The callback returns false to go
  // on to further matches, and the call itself returns false because no callback stopped it.
  EXPECT_FALSE(qf().map_symtabs_matching_filename(*record_, "one.c", nullptr, [&](symtab *s) {
    found.emplace_back(s->filename);
    return false;
  }));
  EXPECT_EQ(found, std::vector<std::string>{"src/one.c"});
  EXPECT_EQ(expanded_, std::vector<std::string>{"src/one.c"});

  // Full names are compared, so an equal base name in another directory expands nothing.
  qf().expand_symtabs_with_fullname(*record_, "/elsewhere/two.c");
  EXPECT_EQ(expanded_.size(), 1u);
  qf().expand_symtabs_with_fullname(*record_, "two.c");
  EXPECT_EQ(expanded_.size(), 2u);
}

TEST_F(partial_symtabs, AFailedReadDiscardsItsTablesForReuse) {
  partial_symtab *kept = add_unit({"kept.c", 0, 0});
  partial_symtab *dropped = nullptr;
  {
    // The guard is never told to keep anything, so leaving the block discards each table added
    // after its creation, while kept.c, which is older, stays.
    psymtab_discard_guard guard(*record_);
    dropped = add_unit({"dropped.c", 0, 0});
    add_unit({"dropped2.c", 0, 0});
  }
  EXPECT_EQ(record_->psymtabs, std::vector<partial_symtab *>{kept});
  // The next table reuses a discarded one, cleared.
  partial_symtab *again = allocate_psymtab("new.c", *record_);
  // Two tables were discarded and the older is handed out first, as happens when discarding goes
  // from the newest back and the last one discarded is reused first.
  EXPECT_EQ(again, dropped);
  EXPECT_EQ(again->filename, "new.c");
  EXPECT_EQ(again->n_global_syms, 0);
  EXPECT_EQ(record_->psymtabs.back(), again);
}

TEST_F(partial_symtabs, RelocationMovesRangesAndSymbolsOfTheirSections) {
  // Ranges move by the offset of the text section and each symbol by that of its own section, so
  // both indices must name the one section there is.
  record_->sect_index_text = 0;
  add_unit({"r.c", 0x1000, 0x1100, {"f"}});
  record_->global_psymbols[0]->ginfo.section = 0;
  qf().relocate(*record_, {0x100}, {0x100});
  EXPECT_EQ(record_->psymtabs[0]->textlow, 0x1100u);
  EXPECT_EQ(record_->psymtabs[0]->texthigh, 0x1200u);
  // The function started at 0x1000 + 0x10 and moves by 0x100.
  EXPECT_EQ(record_->global_psymbols[0]->ginfo.value.address, 0x1110u);
}

// Adds the commands to the fixture. It swaps the global list of program spaces for one with just
// the test's space, and puts the old list back afterwards.
class psymtab_commands : public partial_symtabs {
protected:
  psymtab_commands() {
    [[maybe_unused]] static const bool registered = (_initialize_maint_cmds(), _initialize_psymtab(), true);
    // The commands walk every program space: let the test's be the only one.
    saved_spaces_ = std::move(program_spaces());
    // A vector that was moved from may still hold elements, so it is emptied explicitly.
    program_spaces().clear();
    // The list takes owning pointers, but this space belongs to the fixture; the destructor has to
    // release it again.
    program_spaces().emplace_back(&pspace_);
  }
  ~psymtab_commands() override {
    // Must come before the old list is restored: the assignment destroys the present elements and
    // would delete a space that the list does not own.
    [[maybe_unused]] program_space *ours = program_spaces().front().release();
    program_spaces() = std::move(saved_spaces_);
  }

  /// The command's output with host addresses replaced by "@".
  std::string run(const char *command) {
    // Drops what earlier commands printed, so that the result holds this command's output alone.
    out.rewind();
    execute_command(command, 0);
    std::string text = out.release(), cleaned;
    for (size_t i = 0; i < text.size();) {
      // Takes "0x" followed by at least seven hex digits for a host address. Shorter ones, such as
      // the 0x1000 of a unit's range, stay as they are and can be compared, so test units need low
      // addresses.
      if (text.compare(i, 2, "0x") == 0 && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 2])) &&
          text.size() - i > 8 &&
          std::all_of(text.begin() + long(i) + 2, text.begin() + long(std::min(text.size(), i + 9)),
                      [](char c) { return std::isxdigit(uint8_t(c)); })) {
        cleaned += '@';
        i += 2;
        while (i < text.size() && std::isxdigit(uint8_t(text[i]))) ++i;
      } else {
        cleaned += text[i++];
      }
    }
    return cleaned;
  }

  std::vector<std::unique_ptr<program_space>> saved_spaces_;
};

TEST_F(psymtab_commands, InfoPsymtabsListsOnlyTheMatchingTablesOfARecord) {
  record_->original_name = "/w/prog";
  partial_symtab *one = add_unit({"one.c", 0x1000, 0x1100, {"f", "g"}});
  partial_symtab *inc = add_unit({"inc.h", 0, 0, {}, {"s"}, LOC_STATIC});
  one->dependencies.push_back(inc);
  // The pattern selects one.c only; inc.h shows up just as its dependency. The ranges are printed
  // in full because they are too short to be masked.
  EXPECT_EQ(run("maintenance info psymtabs ^one"), "{ objfile /w/prog ((struct objfile *) @)\n"
                                                   "  { psymtab one.c ((struct partial_symtab *) @)\n"
                                                   "    readin no\n"
                                                   "    fullname (null)\n"
                                                   "    text addresses 0x1000 -- 0x1100\n"
                                                   "    psymtabs_addrmap_supported no\n"
                                                   "    globals (* (struct partial_symbol **) @ @ 2)\n"
                                                   "    statics (none)\n"
                                                   "    dependencies {\n"
                                                   "      psymtab inc.h ((struct partial_symtab *) @)\n"
                                                   "    }\n"
                                                   "  }\n"
                                                   "}\n");
  // A record without a matching table prints nothing, not even its heading.
  EXPECT_EQ(run("maintenance info psymtabs nothing"), "");
}

TEST_F(psymtab_commands, CheckPsymtabsReportsBadRangesAndSymbolsMissingFromExpandedTables) {
  // The range is reversed on purpose, to be reported as bad.
  partial_symtab *bad = add_unit({"bad.c", 0x2000, 0x1000, {"x"}});
  add_unit({"never.c", 0x3000, 0x3100, {"y"}});
  partial_symtab *read = add_unit({"read.c", 0x4000, 0x4100, {"z"}, {"hidden"}, LOC_STATIC});
  // Symbols are checked only for expanded units, so read.c is expanded first, while never.c stays
  // unread and its "y" goes unreported.
  psymtab_to_symtab(*record_, read);
  // The reader's full table lacks a name that the partial one promised.
  add_psymbol_to_list("lost", true, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, 0, 0x4050, language_c, *record_);
  // read.c was added last, so the new symbol falls directly behind its slice of the global list,
  // and raising the count takes it in. The slice must then be sorted again.
  ++read->n_global_syms;
  sort_pst_symbols(*record_, *read);
  EXPECT_EQ(run("maintenance check-psymtabs"), "Global symbol `lost' only found in read.c psymtab\n"
                                               "Psymtab bad.c covers bad range 0x2000 - 0x1000\n");
  // The command is a pure check: it must not expand any unit itself.
  EXPECT_FALSE(bad->readin);
  EXPECT_EQ(expanded_, std::vector<std::string>{"read.c"});
}

TEST_F(psymtab_commands, PrintPsymbolsDumpsTheNamedSourceOnly) {
  record_->original_name = "/w/prog";
  add_unit({"a.c", 0x1000, 0x1100, {"fa"}});
  add_unit({"b.c", 0x1100, 0x1200, {"vb"}, {"sb"}, LOC_STATIC});
  // The output file is required; without an argument the command throws.
  EXPECT_THROW(execute_command("maintenance print psymbols", 0), vesk_exception);
  const std::string path = ::testing::TempDir() + "psymbols.txt";
  execute_command(("maintenance print psymbols " + path + " b.c").c_str(), 0);
  std::ifstream file(path);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Compared only up to "0x", because the host address after it differs from run to run.
  EXPECT_NE(text.find("\nPartial symtab for source file b.c (object 0x"), std::string::npos) << text;
  EXPECT_EQ(text.find("a.c"), std::string::npos) << text;
  EXPECT_NE(text.find("  Symbols cover text addresses 0x1100-0x1200\n  Address map supported - no.\n"
                      "  Depends on 0 other partial symtabs.\n  Global partial symbols:\n"
                      "    `vb', static, 0x1110\n  Static partial symbols:\n    `sb', static, 0x1120\n\n"),
            std::string::npos)
      << text;
}

} // namespace
} // namespace vesk
