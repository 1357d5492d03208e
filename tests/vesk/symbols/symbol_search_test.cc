/*
 * Runs the info commands and search_symbols over main.c, which the source fixture supplies, and
 * util.c, which the constructor adds. Both files have a counter and a helper, global in one and
 * static in the other, so grouping by file and the static mark can be seen. Command output is
 * compared in full, so order, spacing and blank lines all count. The remaining tests compare the
 * number of hits or the text of the error raised.
 */
#include "vesk/symbols/symbol_search.h"

#include "source_fixture.h"
#include "vesk/types/type_construction.h"

namespace vesk {
namespace {

class symbol_searches : public testing::source_test {
protected:
  symbol_searches() {
    // A static local is initialised once, so the commands are registered by the first fixture
    // built and not again by later ones.
    [[maybe_unused]] static const bool registered = (_initialize_symbol_search(), true);
    int_type_ = init_type(TYPE_CODE_INT, 4, 0, "int", record_);
    // A second file: a static variable, an enumerator, a type, and a function of the same name as one in main.c.
    builder_.start_symtab("util.c", dir_ / "src", 0x3000);
    builder_.record_line(*builder_.current_subfile(), 3, 0x3000);
    builder_.record_line(*builder_.current_subfile(), 0, 0x3010);
    add("counter", &builder_.file_symbols)->type = int_type_;
    // An enumerator is a constant, so "info variables" must leave it out although it shares the
    // domain of the variables.
    symbol *red = add("red", &builder_.file_symbols, VAR_DOMAIN, LOC_CONST);
    red->type = init_type(TYPE_CODE_ENUM, 4, 0, "colour", record_);
    add("size_type", &builder_.file_symbols, VAR_DOMAIN, LOC_TYPEDEF)->type = int_type_;
    open_function("helper", 0x3000, false)->type = lookup_function_type(int_type_);
    close_scope(0x3010);
    builder_.end_symtab(0x3010, *record_, 0);
    // Gives each symtab its record and a type to global and static symbols that lack one, since
    // declarations are printed from the type. A function gets one returning int, which prints as
    // "int helper();". Symtabs without blocks are skipped, and locals are not visited.
    for (symtab *each : record_->symtabs) {
      each->objfile = record_;
      if (each->blockvector == nullptr) continue;
      for (int which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
        block_iterator it;
        for (symbol *sym = block_iterator_first(each->blockvector->blocks[size_t(which)], it); sym != nullptr;
             sym = block_iterator_next(it))
          if (sym->type == nullptr)
            sym->type = sym->aclass() == LOC_BLOCK ? lookup_function_type(int_type_) : int_type_;
      }
    }
  }

  type *int_type_ = nullptr;

  class case_blind : public testing::test_hooks {
  public:
    bool names_case_sensitive() override { return false; }
  };
};

TEST_F(symbol_searches, DeclarationsAreGroupedByFileWithStaticOnesMarked) {
  // Neither red nor size_type appears, although both are in VAR_DOMAIN: the address class decides
  // what counts as a variable.
  EXPECT_EQ(run("info variables"), "All defined variables:\n\nFile main.c:\nint counter;\n\nFile util.c:\n"
                                   "static int counter;\n");
  EXPECT_EQ(run("info functions help"),
            "All functions matching regular expression \"help\":\n\nFile main.c:\nint helper();\n\n"
            "File util.c:\nstatic int helper();\n");
  EXPECT_EQ(run("info types size"), "All types matching regular expression \"size\":\n\nFile util.c:\n"
                                    "typedef int size_type;\n");
  // A pattern that does not compile is reported as a message followed by the pattern itself.
  EXPECT_EQ(run("info functions \\("), "Invalid regexp (Unmatched ( or \\(): \\(");
}

TEST_F(symbol_searches, SymtabsOfOneFileNameAreListedAsOneFile) {
  // A second "util.c", of another directory: its names sort among the first one's, globals before statics.
  builder_.start_symtab("util.c", dir_ / "other", 0x4000);
  builder_.record_line(*builder_.current_subfile(), 3, 0x4000);
  builder_.record_line(*builder_.current_subfile(), 0, 0x4010);
  add("count_all", &builder_.global_symbols)->type = int_type_;
  add("countdown", &builder_.file_symbols)->type = int_type_;
  // "count" stands in the middle of this name, so it also shows that the match is not tied to the
  // start.
  add("accounts", &builder_.file_symbols)->type = int_type_;
  builder_.end_symtab(0x4010, *record_, 0);
  // The constructor's loop ran before this symtab existed, so its record is set here.
  for (symtab *each : record_->symtabs) each->objfile = record_;
  EXPECT_EQ(run("info variables count"), "All variables matching regular expression \"count\":\n\nFile main.c:\n"
                                         "int counter;\n\nFile util.c:\nint count_all;\nstatic int accounts;\n"
                                         "static int countdown;\nstatic int counter;\n");
}

TEST_F(symbol_searches, PlainTextMatchesWhereverItOccursAndRespectsCase) {
  // The two hits are helper in main.c and in util.c. "Helper" finds none because of case,
  // "helpers" because it is longer than the name, and "h.lp" matches as a real pattern.
  const struct {
    const char *regexp;
    size_t found;
  } cases[] = {
      {"elp", 2},    {"lper", 2},    {"helper", 2}, {"^help", 2}, {"per$", 2},
      {"Helper", 0}, {"helpers", 0}, {"h.lp", 2},   {"x", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(search_symbols(c.regexp, FUNCTIONS_DOMAIN).size(), c.found) << c.regexp;
  // An empty pattern selects as many symbols as no pattern at all.
  EXPECT_EQ(search_symbols("", FUNCTIONS_DOMAIN).size(), search_symbols(nullptr, FUNCTIONS_DOMAIN).size());
  case_blind blind;
  install_hooks(&blind);
  // The same letters in the wrong case now find both functions.
  EXPECT_EQ(search_symbols("HELPER", FUNCTIONS_DOMAIN).size(), 2u);
}

TEST_F(symbol_searches, OperatorNamesAreSpacedAsTheSymbolsAre) {
  // A null message means that the search must go through without an error.
  const struct {
    const char *regexp, *message;
  } cases[] = {
      {"operator ( )", "`operator ()' must be specified without whitespace in `()'"},
      {"operator ?", "`operator ?:' must be specified without whitespace in `?:'"},
      {"operator [", "`operator []' must be specified without whitespace in `[]'"},
      {"operator\\[\\]", nullptr},
      {"operator\\[]", "mismatched quoting on brackets, try 'operator\\[\\]'"},
      {"operator\\[x\\]", "nothing is allowed between '[' and ']'"},
      {"operator @", "`operator @' not supported"},
      {"operator +", nullptr},
      {"operatorint", nullptr},
  };
  for (const auto &c : cases) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { search_symbols(c.regexp, FUNCTIONS_DOMAIN); });
    // No error and no expected message both become an empty string, so an unexpected error and a
    // missing one each show up as a difference.
    EXPECT_EQ(caught ? caught->message : std::string(), c.message ? c.message : "") << c.regexp;
  }
}

TEST_F(symbol_searches, InfoSourcesListsEachFileOnce) {
  // This list is not sorted by name, as util.c comes before main.c. Nothing is left to be read on
  // demand, so the second part is empty.
  EXPECT_EQ(run("info sources"), ::format("Source files for which symbols have been read in:\n\n%s, %s\n\n"
                                          "Source files for which symbols will be read in on demand:\n\n\n",
                                          dir_ / "src/util.c", dir_ / "src/main.c"));
}

} // namespace
} // namespace vesk
