/*
 * Checks how installation paths are rewritten and in which order program directories are searched.
 * The expected search list is built from the configured directories, so it holds for any
 * configured prefix.
 */
#include "pelk/search/search_paths.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

TEST(search_paths, installed_paths_are_redirected_and_shortened) {
  setenv("MOVED_ROOT", "/none/moved", true);
  // The leading @ refers to another key, here to itself, and the lookup has to stop instead of
  // going round forever.
  setenv("LOOP_ROOT", "@LOOP", true);
  // The prefix must end at a separator, so "/none/plib/" is not moved. An unset variable leaves
  // the path as it was.
  const std::array<std::string_view, 3> examples[] = {{"/none/p/lib/", "MOVED", "/none/moved/lib/"},
                                                      {"/none/p/lib/", "UNSET", "/none/p/lib/"},
                                                      {"/none/plib/", "MOVED", "/none/plib/"},
                                                      {"/none/p/lib/", "LOOP", "@LOOP/lib/"},
                                                      {"/none/p/a/b/./../../t/bin/", "", "/none/p/t/bin/"},
                                                      {"/dev/../none/../x", "", "/dev/../none/../x"},
                                                      {"./../x", "", "./../x"}};
  for (const auto &[path, key, expected] : examples) EXPECT_EQ(update_path(path, key, "/none/p"), expected);
}

TEST(search_paths, an_installation_in_its_configured_place_searches_the_configured_directories) {
  search_paths paths("t");
  paths.add_default_directories();
  const std::string programs = configured_program_directory(), libraries = configured_library_directory();
  const std::string own = machine_suffix("t");
  std::vector<std::string> found = paths.candidates(paths.exec_prefixes, false);
  // The last candidate has to be examined before the list is cut to five.
  EXPECT_TRUE(found.back().ends_with("/t/bin/"));
  found.resize(5);
  EXPECT_EQ(found, (std::vector{programs + own, programs + own, programs + "t/", libraries + own, libraries + "t/"}));
}

} // namespace
} // namespace pelk
