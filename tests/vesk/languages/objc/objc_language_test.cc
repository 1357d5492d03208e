// Objective-C method names: the compiler's symbols in bracket form, and the method specifications and selectors that
// locations and the method search read.
#include "vesk/languages/objc/objc_language.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::testing {
namespace {

TEST(ObjcDemangle, MethodSymbolsTakeTheBracketForm) {
  const struct {
    const char *mangled, *natural;
  } cases[] = {
      {"_i_Foo__bar_baz_", "-[Foo bar:baz:]"},
      {"_c_Foo_Cat_bar_", "+[Foo(Cat) bar:]"},
      {"_c_Foo__alloc", "+[Foo alloc]"},
      {"_i___Private__run_", "-[__Private run:]"},
      {"_i_Foo__", "-[Foo ]"},
      // Not method names: no end to the class, no end to the category, no method prefix.
      {"_i_Foo", ""},
      {"_c_Foo_Cat", ""},
      {"_Z3foov", ""},
      {"main", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(objc_demangle(c.mangled), c.natural) << c.mangled;
}

TEST(ObjcMethodSpecification, PartsAndTheTextConsumed) {
  objc_method_parts parts;
  EXPECT_EQ(parse_method("-[Foo bar:]", parts), 11);
  EXPECT_EQ(parts.type, '-');
  EXPECT_EQ(parts.klass, "Foo");
  EXPECT_FALSE(parts.has_category);
  EXPECT_EQ(parts.selector, "bar:");

  EXPECT_EQ(parse_method("  '+[Foo (Cat) set: x:]'  rest", parts), 26);
  EXPECT_EQ(parts.type, '+');
  EXPECT_EQ(parts.category, "Cat");
  EXPECT_TRUE(parts.has_category);
  EXPECT_EQ(parts.selector, "set:x:");

  EXPECT_EQ(parse_method("[Foo bar]", parts), 9);
  EXPECT_EQ(parts.type, 0);

  // An opening quote needs its closing one; a selector holds only names and colons; a "[" must come.
  EXPECT_EQ(parse_method("'-[Foo bar:]", parts), -1);
  EXPECT_EQ(parse_method("-[Foo bar-baz]", parts), -1);
  EXPECT_EQ(parse_method("-[Foo bar:", parts), -1);
  EXPECT_EQ(parse_method("Foo bar:", parts), -1);
}

TEST(ObjcMethodSpecification, BareSelectors) {
  std::string selector;
  EXPECT_EQ(parse_selector("bar: baz:", selector), 9);
  EXPECT_EQ(selector, "bar:baz:");
  EXPECT_EQ(parse_selector(" 'bar:' next", selector), 8);
  EXPECT_EQ(selector, "bar:");
  EXPECT_EQ(parse_selector("bar(1)", selector), -1);
}

} // namespace
} // namespace vesk::testing
