#include "vesk/symbols/linespec.h"

#include "libquarn/file_name.h"
#include "source_fixture.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/types/type_construction.h"

namespace vesk {
namespace {

class linespecs : public testing::source_test {
protected:
  /// The locations as "FILE:LINE@PC" (no file: "-"), or the error's message; and the text left for the caller.
  std::string decode(const char *text, int flags = 0, const char **rest = nullptr) {
    std::string result;
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
      const char *p = text;
      for (const symtab_and_line &sal : decode_line_1(p, flags, nullptr, 0)) {
        if (!result.empty()) result += ' ';
        result += ::format("%s:%d@%s", sal.symtab ? std::string(sal.symtab->filename) : std::string("-"), sal.line,
                           hex_string(LONGEST(sal.pc)));
      }
      if (rest) *rest = p;
    });
    return caught ? caught->message : result;
  }
};

TEST_F(linespecs, EachFormResolvesToItsPlace) {
  select_source_symtab(unit_);
  const struct {
    const char *text;
    int flags;
    const char *expected;
  } cases[] = {
      {"11", 0, "main.c:11@0x1008"},
      // A line without code goes to the next one that has code, and keeps the line asked for.
      {"12", 0, "main.c:12@0x1010"},
      {"main.c:20", 0, "main.c:20@0x1040"},
      {"'main.c':21", 0, "main.c:21@0x1048"},
      {"'main.c:21'", 0, "main.c:21@0x1048"},
      {"main", 0, "main.c:10@0x1000"},
      {"main.c:helper", 0, "main.c:20@0x1040"},
      {"main:again", 0, "main.c:13@0x1010"},
      {"*0x1044", 0, "main.c:20@0x1044"},
      {"*0x1000 + 8", 0, "main.c:11@0x1008"},
      // Relative lines count from the current line, 1 here.
      {"+4", 0, "main.c:5@0x1000"},
      // In list mode any symbol counts, and lines need no code.
      {"counter", DECODE_LINE_LIST_MODE, "main.c:5@0x0"},
      {"30", DECODE_LINE_LIST_MODE, "main.c:30@0x0"},
  };
  for (const auto &c : cases) EXPECT_EQ(decode(c.text, c.flags), c.expected) << c.text;
}

TEST_F(linespecs, MalformedAndUnknownPlacesSayWhy) {
  const struct {
    const char *text, *expected;
  } cases[] = {
      {"", "malformed linespec error: unexpected end of input"},
      {":10", "malformed linespec error: unexpected colon"},
      {"main.c:", "malformed linespec error: unexpected end of input"},
      {"main:again:", "malformed linespec error: unexpected end of input"},
      {"'main.c", "unmatched quote"},
      {"nosuch", "Function \"nosuch\" not defined."},
      {"10x", "Function \"10x\" not defined."},
      {"main.c:nosuch", "Function \"nosuch\" not defined in \"main.c\"."},
      {"nosuchfile.c:main", "No source file named nosuchfile.c."},
      {"main:nolabel", "No label \"nolabel\" defined in function \"main\"."},
      {"$nosuchvar", "Undefined convenience variable or function \"$nosuchvar\" not defined."},
      {"main.c:99", "No line 99 in file \"main.c\"."},
      {"counter", "Function \"counter\" not defined."},
  };
  for (const auto &c : cases) EXPECT_EQ(decode(c.text), c.expected) << c.text;
}

TEST_F(linespecs, TheCallersTextStartsAtAKeywordOrAComma) {
  const struct {
    const char *text, *rest;
  } cases[] = {
      {"main thread 2", "thread 2"},
      {"main.c:11 if x > 1", "if x > 1"},
      {"11,", ","},
      {"11, 20", ", 20"},
      {"helper", ""},
      {"*0x1044 if x", "if x"},
      {"'main.c':21 thread 1", "thread 1"},
  };
  for (const auto &c : cases) {
    const char *rest = nullptr;
    decode(c.text, 0, &rest);
    ASSERT_NE(rest, nullptr) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
  }
}

TEST_F(linespecs, ConvenienceVariablesAndHistoryGiveLines) {
  select_source_symtab(unit_);
  execute_command("set $ln = 20", 0);
  EXPECT_EQ(decode("$ln"), "main.c:20@0x1040");
  execute_command("set $text = \"x\"", 0);
  EXPECT_EQ(decode("$text"), "Convenience variables used in line specs must have integer values.");
}

TEST_F(linespecs, CanonicalTextsSetTheBreakpointAgain) {
  const auto canonical = [&](const char *text) {
    linespec_result result;
    const char *p = text;
    decode_line_full(p, DECODE_LINE_FUNFIRSTLINE, unit_, 1, result, nullptr, nullptr);
    return result.addr_string + (result.special_display ? " (label)" : "") + " " + std::to_string(result.sals.size()) +
           "/" + std::to_string(result.sals.front().sals.size());
  };
  EXPECT_EQ(canonical("main"), "main 1/1");
  EXPECT_EQ(canonical("main:again"), "main:again (label) 1/1");
  EXPECT_EQ(canonical("*0x1044"), "*0x1044 1/1");
  EXPECT_EQ(canonical("12"), dir_ / "src/main.c:12 1/1");
}

TEST_F(linespecs, AmbiguousPlacesOfferAMenu) {
  // A second file with its own static helper.
  builder_.start_symtab("other.c", dir_ / "src", 0x3000);
  builder_.record_line(*builder_.current_subfile(), 7, 0x3000);
  builder_.record_line(*builder_.current_subfile(), 0, 0x3010);
  open_function("helper", 0x3000, false)->line = 7;
  close_scope(0x3010);
  builder_.end_symtab(0x3010, *record_, 0);
  for (symtab *each : record_->symtabs) each->objfile = record_;

  const auto choose = [&](const char *mode, const char *answer) {
    if (answer) hooks.lines.push_back(answer);
    linespec_result result;
    const char *p = "helper";
    std::string text;
    auto caught = catch_exception(
        RETURN_MASK_ERROR, [&] { decode_line_full(p, DECODE_LINE_FUNFIRSTLINE, nullptr, 0, result, mode, nullptr); });
    for (const linespec_sals &group : result.sals)
      text += ::format("[%s %d]", group.canonical ? std::string(lbasename(*group.canonical)) : std::string("all"),
                       int(group.sals.size()));
    return caught ? caught->message : text;
  };
  EXPECT_EQ(choose(multiple_symbols_all, nullptr), "[all 2]");
  EXPECT_EQ(choose(multiple_symbols_cancel, nullptr),
            "canceled because the command is ambiguous\nSee set/show multiple-symbol.");
  EXPECT_EQ(choose(multiple_symbols_ask, "0"), "canceled");
  EXPECT_EQ(choose(multiple_symbols_ask, "1"), "[all 2]");
  out.rewind();
  EXPECT_EQ(choose(multiple_symbols_ask, "3 2 7 3"), "[other.c:helper 1][main.c:helper 1]");
  EXPECT_EQ(out.release(), "[0] cancel\n[1] all\n[2] main.c:helper\n[3] other.c:helper\nNo choice number 7.\n"
                           "duplicate request for 3 ignored.\n");
  EXPECT_EQ(choose(multiple_symbols_ask, nullptr), "Argument required (one or more choice numbers).");
}

TEST_F(linespecs, AnAdaOperatorNameKeepsItsQuotesInAda) {
  struct ada_rules : symbol_language_hooks {
    enum language current_language() const override { return language_ada; }
  } ada;
  EXPECT_EQ(decode("\"+\""), "Function \"+\" not defined.");
  install_language_hooks(&ada);
  EXPECT_EQ(decode("\"+\""), "Function \"\"+\"\" not defined.");
  EXPECT_EQ(decode("\"and\" thread 2"), "Function \"\"and\"\" not defined.");
  install_language_hooks(nullptr);
  EXPECT_EQ(is_ada_operator("\"/=\" x"), 4u);
  EXPECT_EQ(is_ada_operator("\"foo\""), 0u);
}

TEST_F(linespecs, AMethodIsFoundThroughItsClassAndTheClassesItDerivesFrom) {
  // class A { f }, class B : A, and the body of A::f in its own unit.
  static cplus_struct_type a_cplus, b_cplus;
  a_cplus.fn_fieldlists = {{"f", {fn_field{.physname = "A::f(int)"}}}};
  b_cplus.n_baseclasses = 1;
  type *a = init_type(TYPE_CODE_STRUCT, 4, 0, "A", record_);
  a->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  a->main_type->type_specific.cplus_stuff = &a_cplus;
  type *b = init_type(TYPE_CODE_STRUCT, 4, 0, "B", record_);
  b->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  b->main_type->type_specific.cplus_stuff = &b_cplus;
  append_field(*b->main_type, field{.type = a});

  builder_.start_symtab("classes.cc", dir_ / "src", 0x4000);
  builder_.record_line(*builder_.current_subfile(), 30, 0x4000);
  builder_.record_line(*builder_.current_subfile(), 0, 0x4010);
  add("A", &builder_.file_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = a;
  add("B", &builder_.file_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = b;
  open_function("A::f(int)", 0x4000)->line = 30;
  close_scope(0x4010);
  builder_.end_symtab(0x4010, *record_, 0);
  for (symtab *each : record_->symtabs) each->objfile = record_;

  EXPECT_EQ(decode("B::f"), "classes.cc:30@0x4000");
  EXPECT_EQ(decode("A::f"), "classes.cc:30@0x4000");
  EXPECT_EQ(decode("B::g"), "Function \"B::g\" not defined.");
  EXPECT_EQ(decode("C::f"), "Function \"C::f\" not defined.");
}

TEST(find_toplevel, QuotesAndBracketsHideTheCharacter) {
  EXPECT_EQ(find_toplevel_char("f(a,b),c", ','), 6u);
  EXPECT_EQ(find_toplevel_char("T<int, 2>::m, x", ','), 12u);
  EXPECT_EQ(find_toplevel_char("'a,b',c", ','), 5u);
  EXPECT_EQ(find_toplevel_char("\"a\\\",b\",c", ','), 7u);
  EXPECT_EQ(find_toplevel_char("abc", ','), std::string_view::npos);
  EXPECT_EQ(find_toplevel_string("A<B::C>::d", "::"), 7u);
}

} // namespace
} // namespace vesk
