/*
 * Checks filename_is_in_pattern against a table of files and patterns, each row with the answer it
 * must give.
 */
#include "vesk/readers/auto_load.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(AutoLoadSafePath, AFileMatchesWhenItOrADirectoryAboveItMatches) {
  struct row {
    const char *file, *pattern;
    bool matches;
  };
  const row rows[] = {
      {"/usr/lib/debug/prog.vesk", "/usr/lib/debug", true},
      {"/usr/lib/debug/prog.vesk", "/usr/lib/debug/", true},
      {"/usr/lib/debugger/prog.vesk", "/usr/lib/debug", false},
      {"/home/u/p/.veskinit", "/home/*/p", true},
      {"/home/u/v/p/.veskinit", "/home/*/p", false},
      {"/anything/at/all", "", true},
      {"/anything/at/all", "/", true},
      {"/home/u/p/.veskinit", "/home/u/p/.veskinit", true},
      {"relative/file", "/usr", false},
  };
  for (const row &r : rows)
    EXPECT_EQ(filename_is_in_pattern(r.file, r.pattern), r.matches) << r.file << " " << r.pattern;
}

} // namespace
} // namespace vesk
