#include "vesk/support/open_inputs.h"

#include "../../support/scratch_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace vesk {
namespace {

/// Holds the file at PATH as the source listing does: read through a descriptor closed at once.
held_input hold_read_file(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  held_input hold = held_input::of_descriptor(fd);
  ::close(fd);
  return hold;
}

TEST(open_inputs, a_held_file_stays_an_input_under_another_name_and_after_an_edit) {
  scratch_directory dir;
  const std::string path = dir.write("walk.c", "int x;\n");
  const held_input hold = hold_read_file(path);
  EXPECT_TRUE(is_open_input(path));
  std::filesystem::create_hard_link(path, dir / "link.c");
  EXPECT_TRUE(is_open_input(dir / "link.c"));
  std::filesystem::rename(path, dir / "moved.c");
  (void)dir.write("moved.c", "int y;\n");
  EXPECT_TRUE(is_open_input(dir / "moved.c"));
  EXPECT_FALSE(is_open_input(path));
}

TEST(open_inputs, a_file_given_the_inode_of_a_held_one_that_is_gone_is_no_input) {
  // The file system may give the inode of a removed file to the next one made, as most do at once: the hold, kept
  // without the file open, is on the file that is gone.
  scratch_directory dir;
  const std::string path = dir.write("walk.c", "int x;\n");
  const held_input hold = hold_read_file(path);
  const std::optional<held_file> held = held_file_of(path);
  ASSERT_TRUE(held.has_value());
  if (!held->born) GTEST_SKIP() << "the file system does not tell when a file was made";
  // The time a file was made goes in the file system's ticks: the files made next are made a tick later.
  for (bool same_tick = true; same_tick; std::filesystem::remove(dir / "probe")) {
    same_tick = held_file_of(dir.write("probe", ""))->born == held->born;
    if (same_tick) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::filesystem::remove(path);
  for (int made = 0; made < 100; ++made) {
    const std::string other = dir.write("out" + std::to_string(made), "saved\n");
    if (held_file_of(other)->identity != held->identity) continue;
    EXPECT_FALSE(is_open_input(other));
    EXPECT_NO_THROW(refuse_to_overwrite_input(other));
    return;
  }
  GTEST_SKIP() << "the file system gave no new file the inode of the removed one";
}

} // namespace
} // namespace vesk
