/*
 * Checks the functions that take C++ names apart and put them together: finding the first
 * component and the prefix, matching a name given without its scopes, spotting the anonymous
 * namespace, and completing old-style physical names. Most tests walk a table of names and
 * expected results and print the name when a row fails. The first test alone needs a fixture,
 * because it also checks the complaint made about a malformed name, and that depends on global
 * complaint settings and on the captured error text.
 */
#include "vesk/symbols/cplus_names.h"

#include "../support/console_fixture.h"
#include "vesk/support/complaints.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class cplus_names_fixture : public testing::console_test {
protected:
  // Complaints reach err while this limit is above zero. Both the limit and the counts are global,
  // so the destructor sets the limit to 0 and clears the counts for the tests that follow.
  cplus_names_fixture() { stop_whining() = 10; }
  ~cplus_names_fixture() override {
    stop_whining() = 0;
    symfile_complaints().clear(false, false);
  }
};

// A "::" inside angle brackets or parentheses does not end a component: "A<B::C>::d" gives 7, the
// length of "A<B::C>". The "<" of "operator<<" opens no list, so that name is one component of 10.
// Where brackets do not balance, the result is the length of the whole name, together with a
// complaint.
TEST_F(cplus_names_fixture, the_first_component_ends_at_the_first_separator_outside_lists) {
  const struct {
    std::string_view name;
    size_t length;
    bool malformed;
  } cases[] = {
      {"A<B::C>::d", 7, false},
      {"ns::f", 2, false},
      {"f", 1, false},
      {"", 0, false},
      {"operator<<", 10, false},
      {"A::operator<", 1, false},
      {"operator()(int)", 15, false},
      {"operator->", 10, false},
      {"foo(std::string)", 16, false},
      {"foo(a::b, c<d::e>)::x", 18, false},
      {"A<B<C> >::d", 8, false},
      {"A>B", 3, true},
      {"A<B", 3, true},
      {"f(x", 3, true},
  };
  for (const auto &c : cases) {
    // Each row starts with no counted complaints and an empty err, so a message found below
    // belongs to this row.
    symfile_complaints().clear(false, false);
    err.rewind();
    EXPECT_EQ(cp_find_first_component(c.name), c.length) << c.name;
    const bool complained =
        err.string().find("unexpected demangled name '" + std::string(c.name) + "'") != std::string::npos;
    EXPECT_EQ(complained, c.malformed) << c.name << ": " << err.string();
  }
}

// The length leaves out the "::" that follows the prefix: "A::B::c" gives 4, for "A::B". A leading
// "::" has nothing before it, so "::f" gives 0 just as "c" does.
TEST(cplus_names, the_prefix_is_everything_before_the_last_component) {
  const struct {
    std::string_view name;
    size_t length;
  } cases[] = {{"A::B::c", 4}, {"c", 0}, {"A<B::C>::d", 7}, {"ns::C::f(int) const", 5}, {"::f", 0}};
  for (const auto &c : cases) EXPECT_EQ(cp_entire_prefix_len(c.name), c.length) << c.name;
}

// The lookup is compared with the last components of the symbol's name, without gaps: "Rect::area"
// fits "work::Rect::area() const" but "work::area" does not. Template arguments and parameters
// that the lookup leaves out are ignored, while those it gives must agree, apart from spaces. A
// leading "::" ties the lookup to the global scope.
TEST(cplus_names, a_name_without_its_scopes_or_template_arguments_matches_in_every_scope) {
  const struct {
    std::string_view symbol, lookup;
    bool matches;
  } cases[] = {
      // Any scope, and any instance of a template, with or without the parameters.
      {"Stack<int, 4u>::push(int const&)", "push", true},
      {"Stack<int, 4u>::push(int const&)", "Stack::push", true},
      {"Stack<int, 4u>::push(int const&)", "Stack<int,4u>::push", true},
      {"Stack<int, 4u>::push(int const&)", "push(int const&)", true},
      {"Stack<int, 4u>::push(int const&)", "push(long)", false},
      {"Stack<int, 4u>::push", "push", true},
      {"clamp<long>(long, long, long)", "clamp", true},
      {"clamp<long>(long, long, long)", "clamp<int>", false},
      {"apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)", "apply_all", true},
      {"work::Rect::area() const", "area", true},
      {"work::Rect::area() const", "Rect::area", true},
      {"work::Rect::area() const", "work::area", false},
      {"(anonymous namespace)::bump(int)", "bump", true},
      // Only whole components: a longer identifier, a scope's own name, or a lookup longer than the name.
      {"std::vector<int>::push_back(int const&)", "push", false},
      {"Stack<int, 4u>::push(int const&)", "Stack", false},
      {"push(int)", "Stack::push", false},
      {"Stack<int, 4u>::push(int const&)", "::push", false},
      {"push(int)", "::push", true},
      {"Vec2::operator<(Vec2 const&) const", "operator<", true},
      {"Vec2::operator<<(int)", "operator<", false},
      {"main", "main", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(cp_symbol_name_matches_wild(c.symbol, c.lookup), c.matches) << c.symbol << " / " << c.lookup;
}

TEST(cplus_names, the_anonymous_namespace_is_recognised_anywhere_in_a_name) {
  EXPECT_TRUE(cp_is_anonymous("a::(anonymous namespace)::b"));
  EXPECT_FALSE(cp_is_anonymous("a::anonymous::b"));
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST(cplus_names, old_style_physical_names_get_the_method_and_class_in_front) {
  cplus_struct_type methods;
  // Each call makes a list of its own with one function, even for a repeated name. The order of
  // the calls is thus the index into expected, and the function's index within its list is 0
  // throughout.
  auto add = [&](std::string_view name, std::string_view physname, bool is_const = false, bool is_volatile = false) {
    fn_fieldlist list{.name = name};
    list.fn_fields.push_back({.physname = physname, .is_const = is_const, .is_volatile = is_volatile});
    methods.fn_fieldlists.push_back(list);
  };
  add("f", "Fi");
  add("g", "Fv", true, true);
  add("K", "Fi");
  add("f", "_ZN1K1fEi");
  add("operator+", "FRC1K");
  add("~K", "__dt__1KFv");
  add("h", "t3Box1ZiFv");
  add("K", "_ZN1KC1Ev");
  main_type klass_main;
  klass_main.code = TYPE_CODE_STRUCT;
  klass_main.type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  klass_main.name = "K";
  klass_main.type_specific.cplus_stuff = &methods;
  type klass{.main_type = &klass_main};
  // A bare signature gets the method, "__" and the class with its length in front: "f" and "Fi" in
  // K give "f__1KFi". Const and volatile go before the class as "CV", and a constructor, whose
  // name is the class's, leaves the method part empty. A physical name beginning with "t" already
  // carries its class, so just "h__" is added. Names that begin with "_Z" or "__dt__", and that of
  // operator+, come back unchanged.
  const char *expected[] = {"f__1KFi", "g__CV1KFv",  "__1KFi",        "_ZN1K1fEi",
                            "FRC1K",   "__dt__1KFv", "h__t3Box1ZiFv", "_ZN1KC1Ev"};
  for (int i = 0; i < int(std::size(expected)); ++i) EXPECT_EQ(vesk_mangle_name(&klass, i, 0), expected[i]) << i;
  EXPECT_TRUE(is_operator_name("operator<<"));
  EXPECT_TRUE(is_operator_name("operator int"));
  // "operator" counts only as a whole word; here it is the start of a longer identifier.
  EXPECT_FALSE(is_operator_name("operators"));
}

} // namespace
} // namespace vesk
