// Methods that the older debugging formats describe only by the argument part of their mangled names are completed
// when they are first looked for: their physical names, parameter types and operator names.
#include "vesk/languages/c_language_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class StubMethods : public testing::console_test {
protected:
  StubMethods() { saved_ = testing::use_c_language(); }
  ~StubMethods() override { current_language() = saved_; }

  /// A class K whose method lists each hold one stub overload: (list name, argument part of the mangling, static).
  type *klass(std::vector<std::tuple<const char *, const char *, bool>> methods) {
    type *t = alloc_type_arch(nullptr);
    t->main_type->code = TYPE_CODE_STRUCT;
    t->main_type->name = "K";
    t->length = 4;
    cplus_struct_type &cplus = allocate_cplus_struct_type(t);
    for (auto [name, physname, is_static] : methods) {
      fn_fieldlist &list = cplus.fn_fieldlists.emplace_back();
      list.name = name;
      fn_field &method = list.fn_fields.emplace_back();
      method.physname = physname;
      method.type = allocate_stub_method(b.builtin_int);
      method.is_stub = true;
      method.voffset = is_static ? 1 : 0;
    }
    return t;
  }
  const fn_field &method(type *t, int i) {
    return t->main_type->type_specific.cplus_stuff->fn_fieldlists[i].fn_fields[0];
  }

  const builtin_type &b = get_builtin_type(nullptr);
  const language_defn *saved_ = nullptr;
};

TEST_F(StubMethods, AStubTakesItsParametersFromItsDemangledName) {
  type *t = klass({{"f", "Fic", false}, {"g", "Fe", true}, {"h", "Fv", false}});
  check_stub_method_group(t, 0);
  const fn_field &f = method(t, 0);
  EXPECT_FALSE(f.is_stub);
  EXPECT_EQ(f.physname, "f__1KFic");
  type *mt = f.type;
  EXPECT_EQ(mt->code(), TYPE_CODE_METHOD);
  EXPECT_FALSE(mt->main_type->flag_stub);
  EXPECT_FALSE(mt->main_type->flag_varargs);
  EXPECT_EQ(mt->main_type->vptr_basetype(), t);
  EXPECT_EQ(mt->target(), b.builtin_int);
  ASSERT_EQ(mt->fields().size(), 3u);
  EXPECT_EQ(mt->fields()[0].type->code(), TYPE_CODE_PTR);
  EXPECT_EQ(mt->fields()[0].type->target(), t);
  EXPECT_EQ(mt->fields()[1].type->name(), "int");
  EXPECT_EQ(mt->fields()[2].type->name(), "char");

  // A static method has no `this`; "..." is no parameter but makes the method take any more.
  check_stub_method_group(t, 1);
  EXPECT_EQ(method(t, 1).type->fields().size(), 0u);
  EXPECT_TRUE(method(t, 1).type->main_type->flag_varargs);
  // "(void)" is no parameter either.
  check_stub_method_group(t, 2);
  EXPECT_EQ(method(t, 2).type->fields().size(), 1u);
}

TEST_F(StubMethods, AnOperatorListTakesItsOperatorNameAndABadNameIsAnError) {
  type *t = klass({{"__ls", "Fi", false}, {"f", "<nonsense>", false}});
  check_stub_method_group(t, 0);
  EXPECT_EQ(t->main_type->type_specific.cplus_stuff->fn_fieldlists[0].name, "operator<<");
  EXPECT_EQ(method(t, 0).physname, "__ls__1KFi");
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { check_stub_method_group(t, 1); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Internal: Cannot demangle mangled name `f__1K<nonsense>'.");
}

TEST_F(StubMethods, AnOperatorInTheOlderCodeIsFoundByItsOperatorName) {
  type *t = klass({{"__ls", "Fi", false}});
  value_ref_ptr object = allocate_value(t);
  auto caught = catch_exception(RETURN_MASK_ERROR,
                                [&] { value_struct_elt(object, nullptr, "operator<<", nullptr, "structure"); });
  // The list matched; the program has no code of that name to take the address of.
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Cannot take address of method operator<<.");
  EXPECT_FALSE(method(t, 0).is_stub);
}

TEST_F(StubMethods, AnArgumentThatNamesNoTypeIsVoid) {
  // The C grammar writes a cast's type as an expression of its own, which names the type as well.
  EXPECT_EQ(parse_and_eval_type("unsigned int")->name(), "unsigned int");
  EXPECT_EQ(safe_parse_type(nullptr, "unsigned int")->name(), "unsigned int");
  EXPECT_EQ(safe_parse_type(nullptr, "no_such_type"), b.builtin_void);
}

} // namespace
} // namespace vesk
