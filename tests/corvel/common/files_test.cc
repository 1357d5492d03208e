/*
 * Pins down which archive member names count as staying below the current directory, and how
 * special permission bits are spelled.
 */
#include "corvel/common/files.h"

#include <gtest/gtest.h>

TEST(archive_path, must_stay_inside_the_current_directory) {
  for (const char *name : {"a/b", "..a", "a..", "./a", ""}) EXPECT_TRUE(corvel::is_valid_archive_path(name)) << name;
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL in the last name, where a plain literal would end.
  for (const std::string_view name : {"/a"sv, ".."sv, "../a"sv, "a/../b"sv, "a/.."sv, "a/..\0b"sv})
    EXPECT_FALSE(corvel::is_valid_archive_path(name)) << name;
}

TEST(mode_string, shows_the_type_and_the_special_bits) {
  EXPECT_EQ(corvel::mode_string(S_IFREG | 04755), "-rwsr-xr-x");
  EXPECT_EQ(corvel::mode_string(S_IFDIR | 01777), "drwxrwxrwt");
  EXPECT_EQ(corvel::mode_string(S_IFREG | 02644), "-rw-r-Sr--");
}
