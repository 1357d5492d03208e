// Go linkage names: their natural names, and the package and receiver pieces the lexer and the symbol reader use.
#include "vesk/languages/go/go_language.h"

#include <gtest/gtest.h>

namespace vesk::testing {
namespace {

TEST(GoDemangle, NaturalNamesAndWhatIsNone) {
  const struct {
    const char *mangled, *natural;
  } cases[] = {
      {"main.main", "main.main"},
      {"__go_init_main", "main.init"},
      {"go.main.Foo", "main.Foo"},
      {"go.main.Draw.N10_main.Point", "main.Point.Draw"},
      {"go.main.Draw.pN10_main.Point", "(*main.Point).Draw"},
      {"libgo_img.gfx.Fill.N15_libgo_img.gfx.Q", "gfx.Q.Fill"},
      {"libgo_img.gfx.Fill", "gfx.Fill"},
      // A receiver length that does not match is no receiver: the last two components remain.
      {"go.main.Draw.N9_main.Point", "N9_main.Point"},
      // A receiver without a package is no receiver either.
      {"go.main.Draw.N5_Point", "Draw.N5_Point"},
      // One dot, no Go prefix, an at sign, a final dot, a dot before the last dot.
      {"go.Foo", ""},
      {"foo.bar.baz", ""},
      {"go.main.Foo@plt", ""},
      {"go.main.", ""},
      {"go..Foo", ""},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(go_demangle(c.mangled), c.natural) << c.mangled;
}

TEST(GoDemangle, PackagesOfMethodsAndFunctions) {
  std::optional<go_symbol_parts> parts = unpack_mangled_go_symbol("go.main.Draw.pN10_main.Point");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->package, "main");
  EXPECT_EQ(parts->object, "Draw");
  EXPECT_EQ(parts->method_type_package, "main");
  EXPECT_EQ(parts->method_type_object, "Point");
  EXPECT_TRUE(parts->method_type_is_pointer);
  parts = unpack_mangled_go_symbol("libgo_img.gfx.Fill");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->package, "gfx");
  EXPECT_FALSE(parts->is_method);
  EXPECT_FALSE(unpack_mangled_go_symbol("main.helper"));
}

} // namespace
} // namespace vesk::testing
