// The names of a unit's files, each joined to the directory it is relative to.
#include "vesk/readers/dwarf/line_header.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(unit_file_names, a_relative_name_is_joined_once_without_steps_that_stay_in_place) {
  const struct {
    const char *dir, *name, *joined;
  } cases[] = {
      {"/src/app", "util.h", "/src/app/util.h"},
      // As the compiler names a header it found beside the source.
      {"/src/app", "./util.h", "/src/app/util.h"},
      {"/src/app", ".//./util.h", "/src/app/util.h"},
      {"/src/app/.", "util.h", "/src/app/util.h"},
      // As the assembler splits the compiler's "/src/app/./inc/deep.h".
      {"/src/app/./inc", "deep.h", "/src/app/inc/deep.h"},
      {"/src/app//inc/", "deep.h", "/src/app/inc/deep.h"},
      {"/src/app/", "util.h", "/src/app/util.h"},
      {".", "util.h", "util.h"},
      {".", "./inc/util.h", "inc/util.h"},
      {"include", "./util.h", "include/util.h"},
      // ".." leaves the directory, and a name that only starts with a dot is a name.
      {"/src/app", "../util.h", "/src/app/../util.h"},
      {"/src/app", ".util.h", "/src/app/.util.h"},
      {"/src/app", "/usr/include/stdio.h", "/usr/include/stdio.h"},
      {"", "./util.h", "util.h"},
  };
  for (const auto &c : cases) EXPECT_EQ(join_unit_file_name(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

} // namespace
} // namespace vesk
