// C++ lookup through namespaces, using directives, aliases and the anonymous namespace, over units made by the
// symbol-table builder.
#include "symtab_fixture.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The tests share one shape: build() makes the unit and returns the block of the function's body,
// use() hangs using directives on that block, and lookups then start from it. The symbols kept in
// the members let a test compare pointers, so a result must be that very symbol and not just one
// of the same name.
class cp_namespace : public testing::symtab_test {
protected:
  /// One unit: A::x, X::y, X::z, Y::w, and a function A::B::f whose body is in namespace A::B.
  block *build() {
    builder_.start_symtab("ns.cc", {}, 0x100);
    ax_ = add("A::x", &builder_.global_symbols);
    xy_ = add("X::y", &builder_.global_symbols);
    xz_ = add("X::z", &builder_.global_symbols);
    yw_ = add("Y::w", &builder_.global_symbols);
    // This symbol stands for namespace X itself rather than for a member of it. A lookup of an
    // alias of X has to return it.
    x_namespace_ = add("X", &builder_.global_symbols, VAR_DOMAIN, LOC_TYPEDEF);
    open_function("A::B::f", 0x100);
    block *body = close_scope(0x180);
    EXPECT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);
    // The block gets its namespace here, by hand, after the unit is finished. Lookups from the
    // body start in A::B because of it, and the directives whose destination is "A::B" apply
    // there.
    block_set_scope(*body, "A::B", record_->objfile_obstack);
    return body;
  }
  // Adds one directive to those the block already has. cp_add_using_directive puts the new entry
  // at the head and changes the caller's pointer, so the new head must be stored back in the
  // block; otherwise the block would still hold the old list. Calls therefore add up, with the
  // latest directive first.
  void use(block *b, std::string_view dest, std::string_view src, std::string_view alias = {},
           const std::vector<std::string_view> &excludes = {}) {
    using_direct *list = block_using(b);
    cp_add_using_directive(list, dest, src, alias, {}, excludes, true, record_->objfile_obstack);
    block_set_using(*b, list, record_->objfile_obstack);
  }

  symbol *ax_ = nullptr, *xy_ = nullptr, *xz_ = nullptr, *yw_ = nullptr, *x_namespace_ = nullptr;
};

TEST_F(cp_namespace, a_name_of_an_enclosing_namespace_is_found_from_inside) {
  block *body = build();
  // Nothing is called A::B::x, so the search has to go outwards from A::B to A to find A::x. The
  // name y exists just as X::y, and with no directive for X it stays hidden.
  EXPECT_EQ(cp_lookup_symbol_nonlocal("x", body, VAR_DOMAIN), ax_);
  EXPECT_EQ(cp_lookup_symbol_nonlocal("y", body, VAR_DOMAIN), nullptr);
  EXPECT_EQ(cp_lookup_symbol_nonlocal("A::x", body, VAR_DOMAIN), ax_);
}

TEST_F(cp_namespace, a_using_directive_makes_a_namespace_visible_and_cycles_end) {
  block *body = build();
  // The three directives form a chain with a loop: A::B sees X, X sees Y, and Y sees X again. One
  // step finds X::y and two steps find Y::w. The name that does not exist makes the search follow
  // the whole loop, so that lookup returns only if the search notices where it has been.
  use(body, "A::B", "X");
  use(body, "X", "Y");
  use(body, "Y", "X");
  EXPECT_EQ(cp_lookup_symbol_nonlocal("y", body, VAR_DOMAIN), xy_);
  EXPECT_EQ(cp_lookup_symbol_nonlocal("w", body, VAR_DOMAIN), yw_);
  EXPECT_EQ(cp_lookup_symbol_nonlocal("missing", body, VAR_DOMAIN), nullptr);
  // The directives stay on the block from one lookup to the next, so the mark that a search sets
  // on them must be off again afterwards, also when the search found nothing.
  for (using_direct *d = block_using(body); d; d = d->next) EXPECT_FALSE(d->searched);
}

TEST_F(cp_namespace, an_excluded_name_is_not_imported_and_the_others_still_are) {
  block *body = build();
  // The exclusion belongs to the directive and holds for y alone: the same directive still brings
  // in X::z.
  use(body, "A::B", "X", {}, {"y"});
  EXPECT_EQ(cp_lookup_symbol_nonlocal("y", body, VAR_DOMAIN), nullptr);
  EXPECT_EQ(cp_lookup_symbol_nonlocal("z", body, VAR_DOMAIN), xz_);
}

TEST_F(cp_namespace, an_alias_names_the_namespace_it_stands_for) {
  block *body = build();
  // The empty destination puts the alias N in the global namespace. Looking up N gives the symbol
  // of namespace X, while M, which no directive declares, gives null.
  use(body, "", "X", "N");
  EXPECT_EQ(cp_lookup_symbol_imports("", "N", body, VAR_DOMAIN, false, true), x_namespace_);
  EXPECT_EQ(cp_lookup_symbol_imports("", "M", body, VAR_DOMAIN, false, true), nullptr);
}

TEST_F(cp_namespace, the_main_lookup_of_cxx_sees_imported_declarations_and_enclosing_namespaces) {
  block *body = build();
  using_direct *list = nullptr;
  // With a declaration name the directive acts like "using X::y": it brings in y but leaves z
  // hidden, although both are in X. No directive is needed for x, which comes from the enclosing
  // namespace A.
  cp_add_using_directive(list, "A::B", "X", {}, "y", {}, true, record_->objfile_obstack);
  block_set_using(*body, list, record_->objfile_obstack);
  EXPECT_EQ(lookup_symbol_in_language("y", body, VAR_DOMAIN, language_cplus, nullptr), xy_);
  EXPECT_EQ(lookup_symbol_in_language("z", body, VAR_DOMAIN, language_cplus, nullptr), nullptr);
  EXPECT_EQ(lookup_symbol_in_language("x", body, VAR_DOMAIN, language_cplus, nullptr), ax_);
  // C knows no namespaces.
  EXPECT_EQ(lookup_symbol_in_language("x", body, VAR_DOMAIN, language_c, nullptr), nullptr);
}

TEST_F(cp_namespace, identical_directives_are_added_once) {
  using_direct *list = nullptr;
  objalloc arena;
  cp_add_using_directive(list, "a", "b", {}, {}, {"n"}, false, arena);
  // This call differs from the first just in the flag before the arena, which is no part of a
  // directive's identity, so the list keeps one entry. Another list of excluded names or another
  // alias does make a new directive, which is why the next two calls bring the list to three.
  cp_add_using_directive(list, "a", "b", {}, {}, {"n"}, true, arena);
  EXPECT_EQ(list->next, nullptr);
  cp_add_using_directive(list, "a", "b", {}, {}, {"m"}, true, arena);
  cp_add_using_directive(list, "a", "b", "c", {}, {}, true, arena);
  ASSERT_NE(list->next, nullptr);
  ASSERT_NE(list->next->next, nullptr);
  EXPECT_EQ(list->next->next->next, nullptr);
  // The last directive added is at the head.
  EXPECT_EQ(list->alias, "c");
}

TEST_F(cp_namespace, members_of_an_anonymous_namespace_are_imported_where_it_is) {
  symbol *sym = make_symbol("b", VAR_DOMAIN, LOC_STATIC, language_cplus);
  // The demangled name is set by hand and is all that the scan needs. It holds two anonymous
  // namespaces, and each gives a directive that imports it into the scope just before it.
  sym->ginfo.demangled_name = "a::(anonymous namespace)::c::(anonymous namespace)::b";
  using_direct *list = nullptr;
  objalloc arena;
  cp_scan_for_anonymous_namespaces(list, *sym, arena);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  // The outer namespace is met first while reading the name from the left, and new entries go to
  // the head, so the inner one comes first in the list.
  EXPECT_EQ(list->import_dest, "a::(anonymous namespace)::c");
  EXPECT_EQ(list->import_src, "a::(anonymous namespace)::c::(anonymous namespace)");
  EXPECT_EQ(list->next->import_dest, "a");
  EXPECT_EQ(list->next->import_src, "a::(anonymous namespace)");
  EXPECT_TRUE(cp_is_anonymous(list->import_src));
}

TEST_F(cp_namespace, a_run_time_type_name_must_name_a_class) {
  // K is a complete (empty) class, not an opaque one that lookups would try to resolve.
  main_type klass_main, space_main, int_main;
  // The types live on the test's stack and the symbols merely point at them, so they have to stay
  // in scope until the last lookup.
  klass_main.code = TYPE_CODE_STRUCT;
  space_main.code = TYPE_CODE_NAMESPACE;
  int_main.code = TYPE_CODE_INT;
  klass_main.flag_stub_supported = true;
  type klass{.main_type = &klass_main}, space{.main_type = &space_main}, integer{.main_type = &int_main};
  builder_.start_symtab("rtti.cc", {}, 0x100);
  add("K", &builder_.global_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = &klass;
  add("S", &builder_.global_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = &space;
  add("I", &builder_.global_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = &integer;
  // V has the same class type as K and differs in being a variable, so its failure comes from the
  // kind of symbol and not from the type.
  add("V", &builder_.global_symbols, STRUCT_DOMAIN, LOC_STATIC)->type = &klass;
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);
  EXPECT_EQ(cp_lookup_rtti_type("K", nullptr), &klass);
  // Checked before the failing lookups, because the text in err accumulates and the last check
  // compares the whole of it.
  EXPECT_EQ(err.string(), "");
  // The order of these names is the order of the warnings expected below.
  for (const char *name : {"S", "I", "V", "missing"}) EXPECT_EQ(cp_lookup_rtti_type(name, nullptr), nullptr);
  // Before a program's files are read, each warning opens a line of its own.
  EXPECT_EQ(err.string(), "\nwarning: RTTI symbol for class 'S' is a namespace\n"
                          "\nwarning: RTTI symbol for class 'I' has bad type\n"
                          "\nwarning: RTTI symbol for class 'V' is not a type\n"
                          "\nwarning: RTTI symbol not found for class 'missing'\n");
}

} // namespace
} // namespace vesk
