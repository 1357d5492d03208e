/*
 * Builds units, functions and nested blocks through builder_, then checks which symbol a lookup
 * returns for a name, starting block, domain and language. A unit runs from start_symtab to
 * end_symtab, and its scopes are closed innermost first, each close_scope returning the block from
 * which later lookups start. Results are compared by address, so symbols that share a name can be
 * told apart. Types made for a test are linked by pointers and must stay in place until its
 * lookups are done.
 */
#include "vesk/symbols/symbol_lookup.h"

#include "symtab_fixture.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <list>

namespace vesk {
namespace {

class symbol_lookup : public testing::symtab_test {
protected:
  // A parameter goes into the same list as the locals, so f can hold an argument x and a local x
  // in one block; the class and the flag mark which is which.
  symbol *param(std::string_view name) {
    symbol *sym = add(name, &builder_.local_symbols, VAR_DOMAIN, LOC_ARG);
    sym->is_argument = true;
    return sym;
  }
  symbol *local(std::string_view name) { return add(name, &builder_.local_symbols, VAR_DOMAIN, LOC_LOCAL); }

  // A list does not move its elements as it grows, so references and pointers to earlier types
  // stay valid.
  std::list<main_type> type_arena_;
};

TEST_F(symbol_lookup, ScopesAreSearchedFromTheInnermostOutward) {
  builder_.start_symtab("main.c", {}, 0x100);
  symbol *global = add("g", &builder_.global_symbols);
  symbol *file_static = add("s", &builder_.file_symbols);
  open_function("f", 0x100);
  param("x");
  symbol *shadow = local("x");
  symbol *only_param = param("p");
  // Opens a scope nested in f: the s added next belongs to it, while x and p stay with f's body.
  builder_.push_context(1, 0x120);
  symbol *inner_s = local("s");
  // Scopes close in reverse order, so the first call returns the nested block and the second the
  // body of f.
  block *inner = close_scope(0x140);
  block *f_body = close_scope(0x180);
  symtab *main_unit = builder_.end_symtab(0x200, *record_, 0);
  ASSERT_NE(main_unit, nullptr);

  builder_.start_symtab("other.c", {}, 0x200);
  symbol *other_static = add("hidden", &builder_.file_symbols);
  // A second static s, in another file, must not be taken in place of the one in main.c.
  add("s", &builder_.file_symbols);
  ASSERT_NE(builder_.end_symtab(0x300, *record_, 0), nullptr);

  // The name s gives the local from the nested block but the file's static from f's body. The
  // static "hidden" of other.c is still found when nearer scopes have nothing. With a null block
  // no local is reachable, so x gives null while g is found.
  const struct {
    const char *name;
    const block *from;
    symbol *expected;
  } cases[] = {
      {"x", f_body, shadow},       {"p", inner, only_param}, {"s", inner, inner_s},
      {"s", f_body, file_static},  {"g", inner, global},     {"hidden", inner, other_static},
      {"nothing", inner, nullptr}, {"x", nullptr, nullptr},  {"g", nullptr, global},
  };
  for (const auto &c : cases)
    EXPECT_EQ(lookup_symbol_in_language(c.name, c.from, VAR_DOMAIN, language_c, nullptr), c.expected) << c.name;

  // Cleared first, so that the block checked below can come only from the next lookup: p is found
  // in f's body although the search begins in the nested block.
  block_found() = nullptr;
  EXPECT_EQ(lookup_symbol_in_language("p", inner, VAR_DOMAIN, language_c, nullptr), only_param);
  EXPECT_EQ(block_found(), f_body);
  // The static lookup passes over the nested local s, and the global lookup finds none, as no
  // global has that name.
  EXPECT_EQ(lookup_symbol_static("s", inner, VAR_DOMAIN), file_static);
  EXPECT_EQ(lookup_symbol_global("s", inner, VAR_DOMAIN), nullptr);
  EXPECT_EQ(lookup_objfile_from_block(inner), record_);
  EXPECT_EQ(lookup_objfile_from_block(nullptr), nullptr);
  // Symbols get a section; without sections the first.
  EXPECT_EQ(global->ginfo.section, 0);

  int count = 0;
  // The callback returns true to go on. Both the argument x and the local x are visited, so the
  // count ends at 2, before the limit of 5 stops the walk.
  iterate_over_symbols(f_body, "x", VAR_DOMAIN, [&](symbol *) { return ++count < 5; });
  EXPECT_EQ(count, 2);
}

TEST_F(symbol_lookup, AnInlinedBodyDoesNotSeeItsCallersLocals) {
  builder_.start_symtab("main.c", {}, 0x100);
  open_function("outer", 0x100);
  symbol *caller_local = local("o");
  // By address helper lies within outer, 0x110 to 0x120 inside 0x100 to 0x180, so its block is
  // nested in outer's. The inlined flag makes the search for "o" leave out the caller's locals all
  // the same.
  symbol *inlined = open_function("helper", 0x110, false);
  inlined->is_inlined = true;
  symbol *own = local("h");
  block *inlined_body = close_scope(0x120);
  block *outer_body = close_scope(0x180);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  EXPECT_EQ(lookup_symbol_in_language("h", inlined_body, VAR_DOMAIN, language_c, nullptr), own);
  EXPECT_EQ(lookup_symbol_in_language("o", inlined_body, VAR_DOMAIN, language_c, nullptr), nullptr);
  EXPECT_EQ(lookup_symbol_in_language("o", outer_body, VAR_DOMAIN, language_c, nullptr), caller_local);
}

TEST_F(symbol_lookup, ClassNamesAreVariableNamesInCxxOnly) {
  builder_.start_symtab("main.cc", {}, 0x100);
  // Both tags are stored in STRUCT_DOMAIN. A lookup in VAR_DOMAIN finds the C++ one and gives null
  // for the C one.
  symbol *cxx_class = make_symbol("Widget", STRUCT_DOMAIN, LOC_TYPEDEF, language_cplus);
  builder_.add_symbol_to_list(cxx_class, &builder_.global_symbols);
  symbol *c_struct = make_symbol("point", STRUCT_DOMAIN, LOC_TYPEDEF, language_c);
  builder_.add_symbol_to_list(c_struct, &builder_.global_symbols);
  symbol *function = make_symbol("_Z4drawi", VAR_DOMAIN, LOC_BLOCK, language_cplus);
  builder_.add_symbol_to_list(function, &builder_.global_symbols);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  EXPECT_EQ(lookup_symbol_in_language("Widget", nullptr, VAR_DOMAIN, language_cplus, nullptr), cxx_class);
  EXPECT_EQ(lookup_symbol_in_language("Widget", nullptr, STRUCT_DOMAIN, language_cplus, nullptr), cxx_class);
  EXPECT_EQ(lookup_symbol_in_language("point", nullptr, VAR_DOMAIN, language_c, nullptr), nullptr);
  EXPECT_EQ(lookup_symbol_in_language("point", nullptr, STRUCT_DOMAIN, language_c, nullptr), c_struct);
  // A mangled name is demangled first, and spacing does not matter.
  EXPECT_EQ(lookup_symbol_in_language("_Z4drawi", nullptr, VAR_DOMAIN, language_cplus, nullptr), function);
  EXPECT_EQ(lookup_symbol_in_language("draw (int)", nullptr, VAR_DOMAIN, language_cplus, nullptr), function);
  // For C the name is left as written, since only the language given decides whether to demangle.
  EXPECT_EQ(demangle_for_lookup("_Z4drawi", language_c), "_Z4drawi");
  EXPECT_TRUE(symbol_matches_domain(language_ada, STRUCT_DOMAIN, VAR_DOMAIN));
  EXPECT_FALSE(symbol_matches_domain(language_c, STRUCT_DOMAIN, VAR_DOMAIN));
}

TEST_F(symbol_lookup, AnOpaqueStructIsCompletedFromAnotherFile) {
  type_arena_.emplace_back();
  main_type &opaque_main = type_arena_.back();
  opaque_main.code = TYPE_CODE_STRUCT;
  opaque_main.flag_stub = true;
  type_arena_.emplace_back();
  main_type &full_main = type_arena_.back();
  full_main.code = TYPE_CODE_STRUCT;
  append_field(full_main, field{.name = "x"});
  type opaque{.main_type = &opaque_main}, full{.main_type = &full_main};

  // The lambda returns nothing because a fatal assertion needs a void function; a failure leaves
  // the lambda, not the test.
  const auto unit = [&](const char *file, type *t, CORE_ADDR start) {
    builder_.start_symtab(file, {}, start);
    add("node", &builder_.file_symbols, STRUCT_DOMAIN, LOC_TYPEDEF)->type = t;
    ASSERT_NE(builder_.end_symtab(start + 0x100, *record_, 0), nullptr);
  };
  unit("a.c", &opaque, 0x100);
  unit("b.c", &full, 0x200);
  // Both files have a tag "node"; the stub in a.c is passed over for the type with fields in b.c.
  EXPECT_EQ(basic_lookup_transparent_type("node"), &full);
  EXPECT_EQ(basic_lookup_transparent_type("leaf"), nullptr);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

class cxx_rules : public symbol_language_hooks {
public:
  enum language current_language() const override { return language_cplus; }
  std::string_view name_of_this(enum language lang) const override { return lang == language_cplus ? "this" : ""; }
};

TEST_F(symbol_lookup, AMemberOfTheCurrentObjectHidesAGlobal) {
  cxx_rules rules;
  install_language_hooks(&rules);
  type_arena_.emplace_back();
  main_type &class_main = type_arena_.back();
  class_main.code = TYPE_CODE_STRUCT;
  append_field(class_main, field{.name = "count"});
  type_arena_.emplace_back();
  main_type &pointer_main = type_arena_.back();
  type klass{.main_type = &class_main};
  pointer_main.code = TYPE_CODE_PTR;
  pointer_main.target_type = &klass;
  type pointer{.main_type = &pointer_main};

  builder_.start_symtab("counter.cc", {}, 0x100);
  symbol *global = add("count", &builder_.global_symbols);
  open_function("Counter::bump()", 0x100);
  // The path to the member runs from this argument through its pointer type to klass and its field
  // "count".
  param("this")->type = &pointer;
  block *method = close_scope(0x140);
  ASSERT_NE(builder_.end_symtab(0x200, *record_, 0), nullptr);

  field_of_this_result member;
  // A null return does not mean that nothing was found here: the hit is reported through member,
  // which a caller has to check as well.
  EXPECT_EQ(lookup_symbol("count", method, VAR_DOMAIN, &member), nullptr);
  ASSERT_NE(member.field, nullptr);
  EXPECT_EQ(member.field->name, "count");
  EXPECT_EQ(member.type, &klass);
  // A member is not sought in STRUCT_DOMAIN, and the field left by the previous call is cleared,
  // so one result object can be used again.
  EXPECT_EQ(lookup_symbol("count", method, STRUCT_DOMAIN, &member), nullptr);
  EXPECT_EQ(member.field, nullptr);
  // Without a result object the members are not considered and the global is returned.
  EXPECT_EQ(lookup_symbol("count", method, VAR_DOMAIN, nullptr), global);
  // rules is a local object, so it is uninstalled before it goes out of scope.
  install_language_hooks(nullptr);
}

} // namespace
} // namespace vesk
