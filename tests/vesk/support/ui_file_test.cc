/*
 * Checks the console's streams: the null stream, the string stream, files opened by name and the
 * tee. Text goes in through write, puts or the formatted printer and is read back as a string or
 * from disk. A file or tee is finished when its scope ends, so the inner braces come before the
 * checks.
 */
#include "console_fixture.h"

#include "vesk/support/pager.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vesk {
namespace {

std::string contents(const std::string &name) {
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UiFile, TheNullStreamTakesEverythingAndGivesNothing) {
  ui_file null;
  null.write("abc");
  null.puts("de");
  null.flush();
  null.rewind();
  EXPECT_EQ(ui_file_as_string(null), "");
  EXPECT_FALSE(null.isatty());
  char c;
  errno = 0;
  // errno is set to 0 before each call, so EBADF must come from that call.
  EXPECT_EQ(null.read(&c, 1), 0);
  EXPECT_EQ(errno, EBADF);
  errno = 0;
  EXPECT_EQ(null.seek(0, SEEK_SET), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(UiFile, AMemoryStreamCollectsUntilRewound) {
  string_file memory;
  EXPECT_EQ(ui_file_as_string(memory), "");
  memory.write("");
  memory.write("abc");
  memory.puts("de");
  EXPECT_EQ(ui_file_as_string(memory), "abcde");
  memory.rewind();
  EXPECT_EQ(ui_file_as_string(memory), "");
}

TEST(UiFile, AnOpenedFileIsWrittenAndClosedWithItsStream) {
  char directory[] = "/tmp/vesk-files-XXXXXX";
  ASSERT_TRUE(mkdtemp(directory));
  const std::string name = std::string(directory) + "/log.txt";
  {
    auto file = vesk_fopen(name, "w");
    ASSERT_TRUE(file);
    file->puts("first\n");
  }
  {
    auto file = vesk_fopen(name, "a");
    ASSERT_TRUE(file);
    fprintf_unfiltered(*file, "%s %d\n", "second", 2);
  }
  // Both streams are closed by now; mode "a" kept the line that "w" wrote.
  EXPECT_EQ(contents(name), "first\nsecond 2\n");
  EXPECT_FALSE(vesk_fopen(std::string(directory) + "/missing/x", "w"));
  EXPECT_EQ(errno, ENOENT);
  unlink(name.c_str());
  rmdir(directory);
}

TEST(UiFile, DeletingATeeDeletesOnlyWhatItOwns) {
  string_file kept;
  auto owned = std::make_unique<string_file>();
  {
    // The tee borrows kept, which must outlive it, and takes over owned.
    tee_file tee(kept, std::move(owned));
    tee.puts("x");
  }
  kept.puts("y");
  EXPECT_EQ(kept.string(), "xy");
}

} // namespace
} // namespace vesk
