// Ada lookup over symbol tables built in memory: local scopes, arguments and locals of one name, copies of one
// enumeration, renaming symbols, and the scope of what an expression reads.
#include "../../symbols/symtab_fixture.h"
#include "vesk/arch/arch_fixture.h"

#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_parser.h"
#include "vesk/languages/c_language_fixture.h"
#include "vesk/languages/language.h"
#include "vesk/symbols/block.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"

#include <list>

namespace vesk {
namespace {

/// The architecture and its program space come first, so that the symbol tables' program space replaces them.
struct architecture_started {
  // The derived fixture lists this base ahead of symtab_test, and C++ constructs bases in the
  // order they are listed, so this call has run before the symbol-table fixture starts.
  architecture_started() { testing::start_architecture(); }
};

class AdaLookup : private architecture_started, public testing::symtab_test {
protected:
  // The previous language is kept so that the destructor can put it back; the current language is
  // shared state, and tests run later in the same process would otherwise inherit C.
  AdaLookup() { saved_ = testing::use_c_language(); }
  ~AdaLookup() override { current_language() = saved_; }

  // Makes an Ada symbol and appends it to the given pending list. The returned pointer lets a test
  // adjust the symbol further, for instance its type or is_argument, and compare lookup results by
  // identity.
  symbol *ada_symbol(std::string_view name, pending **list, address_class aclass = LOC_STATIC) {
    symbol *sym = make_symbol(name, VAR_DOMAIN, aclass, language_ada);
    builder_.add_symbol_to_list(sym, list);
    return sym;
  }

  /// An enumeration type with the given literals, numbered from 0.
  type *enumeration(std::string_view name, std::initializer_list<std::string_view> literals) {
    main_type &m = types_.emplace_back();
    m.code = TYPE_CODE_ENUM;
    m.name = name;
    // Literals are numbered by position, so {"red", "green"} gives red 0 and green 1.
    int64_t value = 0;
    for (std::string_view literal : literals) {
      field f;
      f.name = literal;
      f.loc_kind = FIELD_LOC_KIND_ENUMVAL;
      f.loc.enumval = value++;
      append_field(m, f);
    }
    return &type_variants_.emplace_back(type{.length = 4, .main_type = &m});
  }

  // Gives the linkage names in result order, so that one comparison checks the number of matches,
  // their names and their order.
  static std::vector<std::string> names(const std::vector<ada_symbol_info> &results) {
    std::vector<std::string> out;
    for (const ada_symbol_info &r : results) out.emplace_back(r.sym->ginfo.name);
    return out;
  }

  // Both containers are lists because their elements are pointed at: a type holds the address of
  // its main_type, and symbols hold the address of the type. A vector would move earlier elements
  // as it grew and leave those pointers dangling.
  std::list<main_type> types_;
  std::list<type> type_variants_;
  const language_defn *saved_ = nullptr;
};

// The function's scope holds two symbols called count, one argument and one local, and the lookup
// has to give the local alone. An argument with no local of its name, limit, is still found.
TEST_F(AdaLookup, LocalScopesMatchWildlyAndPreferLocalsToArguments) {
  builder_.start_symtab("pck.adb", {}, 0x100);
  open_function("pck__p", 0x100);
  symbol *arg = ada_symbol("count", &builder_.local_symbols, LOC_ARG);
  arg->is_argument = true;
  symbol *local = ada_symbol("count", &builder_.local_symbols, LOC_LOCAL);
  symbol *only_arg = ada_symbol("limit", &builder_.local_symbols, LOC_ARG);
  only_arg->is_argument = true;
  ada_symbol("pck__p__nested__item", &builder_.local_symbols, LOC_LOCAL);
  ada_symbol("Item", &builder_.local_symbols, LOC_LOCAL);
  // The pending symbols become the block of the function, covering 0x100 up to 0x180. The block is
  // fetched here because the lookups below start from it.
  block *body = close_scope(0x180);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  EXPECT_EQ(names(ada_lookup_symbol_list("count", body, VAR_DOMAIN)), std::vector<std::string>{"count"});
  // The name alone can't tell the two symbols apart, so the pointer is compared.
  EXPECT_EQ(ada_lookup_symbol_list("count", body, VAR_DOMAIN)[0].sym, local);
  EXPECT_EQ(ada_lookup_symbol_list("limit", body, VAR_DOMAIN)[0].sym, only_arg);
  // A simple name finds the last component; upper case in the linkage name keeps it out.
  EXPECT_EQ(names(ada_lookup_symbol_list("item", body, VAR_DOMAIN)), std::vector<std::string>{"pck__p__nested__item"});
  // The capital C doesn't prevent the match, since an unquoted name is folded to lower case before
  // the search.
  EXPECT_EQ(ada_lookup_symbol("Count", body, VAR_DOMAIN), local);
  EXPECT_EQ(ada_lookup_symbol("nothing", body, VAR_DOMAIN), nullptr);
  // The iteration hook searches the given block alone.
  int seen = 0;
  // The block has two symbols named count, but the callback is expected to run for one of them
  // only.
  ada_iterate_over_symbols(body, "count", VAR_DOMAIN, [&](symbol *) { return ++seen < 5; });
  EXPECT_EQ(seen, 1);
}

// Each turn of the loop builds a separate enumeration type with the same literals, so the three
// red symbols differ in address and in type address. They can be recognised as one only by
// comparing the contents of their types.
TEST_F(AdaLookup, CopiesOfOneEnumerationGiveOneLiteral) {
  builder_.start_symtab("colours.adb", {}, 0x100);
  open_function("colours", 0x100);
  for (int i = 0; i < 3; ++i) {
    symbol *red = ada_symbol("red", &builder_.local_symbols, LOC_CONST);
    red->type = enumeration({}, {"red", "green"});
    // The constant's value agrees with the number that enumeration() gives the first literal.
    red->ginfo.value.ivalue = 0;
  }
  block *body = close_scope(0x180);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);
  EXPECT_EQ(ada_lookup_symbol_list("red", body, VAR_DOMAIN).size(), 1u);
}

TEST_F(AdaLookup, RenamingsAreRecognisedByTheirNames) {
  // A renaming reads as ___XR, an optional kind letter, an underscore, the renamed entity, ___XE
  // and the rest as an expression: x___XR_pkg__y___XEXAXS1 gives pkg__y and XAXS1. The refused
  // rows lack the ___XE, have an empty entity, use the unknown letter Q, or have the class
  // LOC_BLOCK in spite of a well-formed name.
  const struct {
    const char *name;
    address_class aclass;
    ada_renaming_category category;
    const char *entity, *expression;
  } cases[] = {
      {"x___XR_pkg__y___XE", LOC_STATIC, ADA_OBJECT_RENAMING, "pkg__y", ""},
      {"x___XR_pkg__y___XEXAXS1", LOC_LOCAL, ADA_OBJECT_RENAMING, "pkg__y", "XAXS1"},
      {"r___XRP_pkg__q___XE", LOC_STATIC, ADA_PACKAGE_RENAMING, "pkg__q", ""},
      {"e___XRE_constraint_error___XE", LOC_COMPUTED, ADA_EXCEPTION_RENAMING, "constraint_error", ""},
      {"s___XRS_pkg__proc___XE", LOC_OPTIMIZED_OUT, ADA_SUBPROGRAM_RENAMING, "pkg__proc", ""},
      {"x___XR_y", LOC_STATIC, ADA_NOT_RENAMING, "", ""},
      {"x___XR____XE", LOC_STATIC, ADA_NOT_RENAMING, "", ""},
      {"x___XRQ_y___XE", LOC_STATIC, ADA_NOT_RENAMING, "", ""},
      {"x___XR", LOC_STATIC, ADA_NOT_RENAMING, "", ""},
      {"x___XR_y___XE", LOC_BLOCK, ADA_NOT_RENAMING, "", ""},
      {"plain", LOC_STATIC, ADA_NOT_RENAMING, "", ""},
  };
  for (const auto &c : cases) {
    symbol *sym = make_symbol(c.name, VAR_DOMAIN, c.aclass, language_ada);
    const ada_renaming r = ada_parse_renaming(sym);
    EXPECT_EQ(r.category, c.category) << c.name;
    EXPECT_EQ(r.renamed_entity, c.entity) << c.name;
    EXPECT_EQ(r.renaming_expr, c.expression) << c.name;
  }
  // A null symbol is accepted as input and is simply no renaming.
  EXPECT_EQ(ada_parse_renaming(nullptr).category, ADA_NOT_RENAMING);

  // The old style: a type whose one enumeration literal names the renamed object.
  symbol *old_style = make_symbol("proc__r___XR", VAR_DOMAIN, LOC_TYPEDEF, language_ada);
  // Here the literal is what gets split, at ___XE: obj___XEXA gives the entity obj and the
  // expression XA.
  old_style->type = enumeration("proc__r___XR", {"obj___XEXA"});
  const ada_renaming r = ada_parse_renaming(old_style);
  EXPECT_EQ(r.category, ADA_OBJECT_RENAMING);
  EXPECT_EQ(r.renamed_entity, "obj");
  EXPECT_EQ(r.renaming_expr, "XA");
  // A second literal makes the type an ordinary enumeration, even though its name and first
  // literal are unchanged.
  old_style->type = enumeration("proc__r___XR", {"obj___XEXA", "two"});
  EXPECT_EQ(ada_parse_renaming(old_style).category, ADA_NOT_RENAMING);
}

TEST_F(AdaLookup, AFrameVariableSetsTheExpressionsInnermostBlock) {
  builder_.start_symtab("pck.adb", {}, 0x100);
  open_function("pck__p", 0x100);
  ada_symbol("outer", &builder_.local_symbols, LOC_LOCAL);
  // Opens a scope nested in the function at 0x120. Scopes close innermost first, so the first
  // close_scope below returns this one and the second returns the function's body.
  builder_.push_context(1, 0x120);
  ada_symbol("inner", &builder_.local_symbols, LOC_LOCAL);
  block *inner = close_scope(0x140);
  block *body = close_scope(0x180);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  // Parses the text as if stopped in the inner block and reports which block the parser recorded.
  // The parser state is shared, so the fields are set anew on each call; the scanner reads through
  // a pointer into the text, which must outlive the parse.
  const auto innermost = [&](const std::string &text) {
    parser_state &ps = pstate();
    ps.lexptr = text.c_str();
    ps.paren_depth = 0;
    ps.comma_terminates = false;
    ps.expression_context_block = inner;
    // Cleared first, so that a null result shows that the expression read no frame variable, as
    // with the literal 1 below.
    ps.innermost_block = nullptr;
    initialize_expout(10, current_language(), nullptr);
    ada_parse(ps);
    ps.expout.reset();
    return ps.innermost_block;
  };
  // The search starts at the inner block, but what is recorded is the block where the variable was
  // found.
  EXPECT_EQ(innermost("outer"), body);
  // The variable read last belongs to the outer block and must not replace the deeper one already
  // recorded.
  EXPECT_EQ(innermost("inner + outer"), inner);
  EXPECT_EQ(innermost("1"), nullptr);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST_F(AdaLookup, CompletionOffersNamesAsTheyAreTyped) {
  for (std::string_view name : {"ada__text_io__put_line", "pck__put_lines", "Mixed_Case", "pkg__Upper", "pck__obj"}) {
    minimal_symbol &m = record_->msymbol_storage.emplace_back();
    m.ginfo.name = name;
    m.type = mst_data;
  }
  // The pointer is taken only after the loop, because adding to the storage can move its elements.
  record_->msymbols = record_->msymbol_storage.data();
  record_->minimal_symbol_count = int(record_->msymbol_storage.size());

  // The second argument is the offset where the word being replaced begins; the completions are
  // worded to replace the line from there on.
  const auto complete = [](const std::string &line, size_t word_start) {
    const std::string_view text(line);
    return ada_make_symbol_completion_list(text, text.substr(word_start), TYPE_CODE_UNDEF);
  };
  using list = std::vector<std::string>;
  // A simple name is matched against the last component of each symbol, whatever package encloses
  // it.
  EXPECT_EQ(complete("put_", 0), (list{"put_line", "put_lines"}));
  EXPECT_EQ(complete("ada.text_io.put_", 0), list{"ada.text_io.put_line"});
  // The answer keeps the spelling that was typed, so a name begun with double underscores isn't
  // turned into dots.
  EXPECT_EQ(complete("ada__text_io__put_", 0), list{"ada__text_io__put_line"});
  EXPECT_EQ(complete("<Mixed", 0), list{"<Mixed_Case>"});
  // Upper case keeps a name out unless it is typed verbatim.
  EXPECT_EQ(complete("upper", 0), list{});
  EXPECT_EQ(complete("Mixed", 0), list{});
  // The word being replaced starts inside the typed text, or before it.
  EXPECT_EQ(complete("pck.ob", 4), list{"obj"});
  const std::string line = "x pck.ob";
  // The word takes in the "x " that comes before the typed text, so each completion has to begin
  // with it.
  EXPECT_EQ(ada_make_symbol_completion_list(std::string_view(line).substr(2), line, TYPE_CODE_UNDEF),
            list{"x pck.obj"});
  // If a dot broke words, the package prefix would be cut off from the name being completed.
  EXPECT_EQ(ada_get_vesk_completer_word_break_characters().find('.'), std::string_view::npos);
}

} // namespace
} // namespace vesk
