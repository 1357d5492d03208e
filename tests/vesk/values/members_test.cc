#include "vesk/values/members.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

class members : public ::testing::Test {
protected:
  /// A class of LENGTH bytes: its bases (type and byte offset) first, then its int members (name and byte offset).
  type *make_class(const char *name, unsigned length, std::vector<std::pair<type *, int>> bases,
                   std::vector<std::pair<const char *, int>> data) {
    type *t = alloc_type_arch(nullptr);
    t->main_type->code = TYPE_CODE_STRUCT;
    t->main_type->name = name;
    t->length = length;
    allocate_cplus_struct_type(t).n_baseclasses = int16_t(bases.size());
    for (auto [base, offset] : bases) {
      field f;
      f.type = base, f.name = base->name(), f.loc.bitpos = 8 * offset;
      append_field(*t->main_type, f);
    }
    for (auto [member, offset] : data) {
      field f;
      f.type = b.builtin_int, f.name = member, f.loc.bitpos = 8 * offset;
      append_field(*t->main_type, f);
    }
    return t;
  }
  /// A value of T whose int at each 4-byte slot holds its slot number.
  value_ref_ptr object(type *t) {
    value_ref_ptr v = allocate_value(t);
    for (unsigned i = 0; i < t->length / 4; ++i)
      store_signed_integer(value_contents_raw(*v).data() + 4 * i, 4, ORX_ENDIAN_BIG, i);
    return v;
  }
  int64_t member(type *t, const char *name) {
    value_ref_ptr v = object(t);
    return value_as_long(*value_struct_elt(v, nullptr, name, nullptr, "structure"));
  }
  static std::string error_of(const std::function<void()> &body) {
    auto caught = catch_exception(RETURN_MASK_ERROR, body);
    return caught ? caught->message : "";
  }
  const builtin_type &b = get_builtin_type(nullptr);
};

TEST_F(members, MembersAreFoundThroughBaseClasses) {
  type *base = make_class("Base", 8, {}, {{"x", 0}, {"shared", 4}});
  type *other = make_class("Other", 4, {}, {{"shared", 0}});
  // Derived: Base at 0, Other at 8, its own y at 12 and its own x at 16.
  type *derived = make_class("Derived", 20, {{base, 0}, {other, 8}}, {{"y", 12}, {"x", 16}});
  EXPECT_EQ(member(derived, "y"), 3);
  // The class's own member hides the base's.
  EXPECT_EQ(member(derived, "x"), 4);
  // A member of two unrelated bases is the later base's, without an error.
  EXPECT_EQ(member(derived, "shared"), 2);
  EXPECT_EQ(error_of([&] { member(derived, "z"); }), "There is no member named z.");

  // Casting to a base class twice among the bases is ambiguous.
  type *twice = make_class("Twice", 16, {{base, 0}, {base, 8}}, {});
  value_ref_ptr v = object(twice);
  EXPECT_EQ(error_of([&] { search_struct_field("Base", *v, 0, twice, true); }),
            "base class 'Base' is ambiguous in type 'Twice'");
  value_ref_ptr sub = search_struct_field("Other", *object(derived), 0, derived, true);
  ASSERT_TRUE(sub);
  EXPECT_EQ(check_typedef(sub->type), other);

  value_ref_ptr number = value_from_longest(b.builtin_int, 1);
  EXPECT_EQ(error_of([&] { value_struct_elt(number, nullptr, "x", nullptr, "structure"); }),
            "Attempt to extract a component of a value that is not a structure.");
}

TEST_F(members, DestructorAndIntegerNamesCompareAsTheRulesSay) {
  type *templated = make_class("Foo<int>", 4, {}, {});
  EXPECT_TRUE(destructor_name_p("~Foo", templated));
  EXPECT_FALSE(destructor_name_p("Foo", templated));
  EXPECT_EQ(error_of([&] { destructor_name_p("~Bar", templated); }), "name of destructor must equal name of class");
  // The class's own name, inside its namespace, whatever its template arguments name.
  type *scoped = make_class("ns::Tm<ns::Arg>", 4, {}, {});
  EXPECT_TRUE(destructor_name_p("~Tm", scoped));
  EXPECT_EQ(error_of([&] { destructor_name_p("~ns::Tm", scoped); }), "name of destructor must equal name of class");
  EXPECT_TRUE(integer_types_same_name_p("unsigned long", "long unsigned int"));
  EXPECT_FALSE(integer_types_same_name_p("short", "int"));
  EXPECT_TRUE(integer_types_same_name_p("int", "unsigned"));
  EXPECT_FALSE(integer_types_same_name_p("long", "char"));
}

} // namespace
} // namespace vesk
