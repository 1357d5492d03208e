// The D compiler's symbol names in their dotted form.
#include "vesk/languages/d/d_language.h"

#include <gtest/gtest.h>

namespace vesk::testing {
namespace {

TEST(DDemangle, QualifiedNamesAndWhatIsNone) {
  const struct {
    const char *mangled, *natural;
  } cases[] = {
      {"_Dmain", "D main"},
      {"_D3foo3barFZv", "foo.bar()"},
      {"__ModuleInfo_3std5stdioZ", "std.stdio()"},
      {"__Class_3std6streamZ", "std.stream()"},
      {"__init_1a1bZ", "a.b()"},
      // Nothing after the identifiers, a zero length, a length beyond the text, no identifier, not a D name.
      {"_D3foo", ""},
      {"_D0x", ""},
      {"_D9foo", ""},
      {"_D99999999999999999999999x", ""},
      {"_Dx", ""},
      {"_Z3foov", ""},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(d_demangle(c.mangled), c.natural) << c.mangled;
}

} // namespace
} // namespace vesk::testing
