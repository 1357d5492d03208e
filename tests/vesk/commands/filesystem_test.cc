/*
 * Checks that the base name of a path depends on the file system kind passed in.
 */
#include "vesk/commands/filesystem.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(TargetFileSystemKind, DosRulesTakeDriveLettersAndBothSlashes) {
  EXPECT_STREQ(effective_target_file_system_kind(), file_system_kind_unix);
  // Under Unix rules a backslash is an ordinary character, so the whole name is its own base name.
  const char *name = "c:\\src\\lib\\main.c";
  EXPECT_EQ(target_lbasename(effective_target_file_system_kind(), name), name);
  EXPECT_EQ(target_lbasename(file_system_kind_dos_based, "c:\\src/lib\\main.c"), "main.c");
  EXPECT_EQ(target_lbasename(file_system_kind_unix, "/usr/src/main.c"), "main.c");
  EXPECT_EQ(target_lbasename(file_system_kind_dos_based, name), "main.c");
  // The drive colon separates even without a slash after it.
  EXPECT_EQ(target_lbasename(file_system_kind_dos_based, "c:main.c"), "main.c");
}

} // namespace
} // namespace vesk
