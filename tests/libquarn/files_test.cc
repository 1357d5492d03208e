/*
 * Exercises the file helpers against a real file system: taking names apart, loading through
 * mapped_file, writing through replacement_file, and finding temporary directories and moved
 * installations. Tests that touch files work in a scratch directory of their own, and variables
 * such as PWD and PATH are set through scoped_environment objects local to the test. Where a call
 * should fail, errno is compared right after it, before another call can change it.
 */
#include "libquarn/file_name.h"
#include "libquarn/relative_prefix.h"
#include "libquarn/replacement_file.h"
#include "support/scoped_environment.h"
#include "support/scratch_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using names = std::set<std::string>;

class Files : public testing::Test {
protected:
  // A new fixture object is built for each test, so the names one test leaves here are not seen by
  // the next.
  scratch_directory scratch;
};

TEST(FileNames, AreTakenApartAndHashed) {
  EXPECT_EQ(lbasename("a/b/"), "");
  EXPECT_EQ(lbasename("a\\b"), "a\\b");
  EXPECT_EQ(unix_lbasename("/a/b"), "b");
  EXPECT_EQ(dos_lbasename("c:file"), "file");
  EXPECT_EQ(dos_lbasename("c:/a\\b"), "b");
  EXPECT_EQ(directory_prefix("name"), "");
  // The hash ignores case and the kind of slash, so names that are equal under DOS rules hash
  // alike. Where such names differ, that costs a collision and not a wrong match.
  EXPECT_EQ(filename_hash("A\\b"), filename_hash("a/B"));
  // Bytes compare as unsigned: 0xe9 is 233 and sorts after z, which is 122. As a signed char it
  // would be negative and sort first.
  EXPECT_GT(filename_cmp("\xe9", "z"), 0);
  EXPECT_EQ(filename_ncmp("abc", "abd", 2), 0);
  EXPECT_LT(filename_ncmp("abc", "abd", 3), 0);
}

TEST_F(Files, PwdIsBelievedOnlyWhenItIsRight) {
  fs::create_directory_symlink(fs::current_path(), scratch / "here");
  const scoped_environment right("PWD", scratch / "here");
  EXPECT_EQ(getpwd(), scratch / "here");
  // This directory exists but is not the current one, so the variable is passed over. The answer
  // also differs from the one just given, so it cannot simply be remembered from the first call.
  const scoped_environment wrong("PWD", scratch / ".");
  EXPECT_EQ(getpwd(), fs::current_path().string());
}

TEST_F(Files, OnlyOrdinaryFilesAreUnlinked) {
  fs::create_symlink(scratch.write("directory/file", ""), scratch / "link");
  EXPECT_EQ(unlink_if_ordinary(scratch / "directory"), unlink_result::not_ordinary);
  EXPECT_EQ(unlink_if_ordinary(scratch / "link"), unlink_result::removed);
  EXPECT_TRUE(fs::exists(scratch / "directory/file"));
}

TEST_F(Files, AreLoadedWhateverTheirSizeOrKind) {
  for (const size_t size : {0, 5, 1 << 20}) {
    const std::string text(size, 'x');
    scratch.write("file", text);
    EXPECT_TRUE(scratch.read("file") == text) << size;
  }
  const auto partly_read = file_descriptor::open_for_reading(scratch / "file");
  ::lseek(partly_read.get(), 3, SEEK_SET);
  // Loading starts at the descriptor's position, so the three bytes skipped above are missing from
  // the size.
  EXPECT_EQ(mapped_file::from_descriptor(partly_read.get())->size(), (1u << 20) - 3);
  // This one claims to be empty.
  EXPECT_TRUE(mapped_file::open("/proc/self/status")->text().starts_with("Name:"));

  EXPECT_FALSE(mapped_file::open(scratch / "missing"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(mapped_file::open(scratch / "."));
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(Files, ReadTheSameWhenSmallFilesAreMapped) {
  // The threshold outlives this test, so the old value is kept here and put back by the last
  // expectation, which also sees the value set here returned.
  const size_t before = mapped_file::map_files_from(mapped_file::small_input_size);
  for (const size_t size : {size_t{5}, mapped_file::small_input_size, size_t{100'000}}) {
    std::string text(size, 'x');
    // A different last byte shows a view of the right length that starts in the wrong place, which
    // equal characters would hide.
    text.back() = 'y';
    scratch.write("file", text);
    EXPECT_TRUE(mapped_file::open(scratch / "file")->text() == text) << size;

    const auto reader = file_descriptor::open_for_reading(scratch / "file");
    EXPECT_TRUE(mapped_file::from_descriptor(reader.get())->text() == text) << size;
    // Whether mapped or read, the input is used up for whoever reads the descriptor next.
    EXPECT_EQ(::lseek(reader.get(), 0, SEEK_CUR), static_cast<off_t>(size)) << size;
    ::lseek(reader.get(), 2, SEEK_SET);
    // A mapping can start only at a page boundary, so a position of 2 has to be handled by
    // skipping bytes within the mapped range.
    EXPECT_TRUE(mapped_file::from_descriptor(reader.get())->text() == text.substr(2)) << size;
  }
  EXPECT_EQ(mapped_file::map_files_from(before), mapped_file::small_input_size);
}

TEST_F(Files, AReplacementShowsOnlyWhenCommitted) {
  const std::string path = scratch.write("out", "old");
  // The temporary object dies at the end of this statement without a commit, which must discard
  // both its text and any file it used.
  replacement_file::create(path)->write("abandoned");
  EXPECT_EQ(scratch.names(), names{"out"});

  auto file = replacement_file::create(path, program_file_mode);
  file->write("new text");
  // Writing at a position overwrites what the sequential write put there, so "new text" becomes
  // "New text".
  file->write_at(0, as_byte_view("N"));
  EXPECT_EQ(scratch.read("out"), "old");
  EXPECT_TRUE(file->commit());
  EXPECT_EQ(scratch.read("out"), "New text");
  EXPECT_EQ(::access(path.c_str(), X_OK), 0);
  EXPECT_EQ(scratch.names(), names{"out"});
}

TEST_F(Files, AFailedWriteFailsTheCommitAndKeepsTheOldFile) {
  auto file = replacement_file::create(scratch.write("out", "old"));
  // This offset does not fit a signed file offset and gives EINVAL. The failure sticks: the write
  // after it does not clear it, and commit reports the same error.
  EXPECT_FALSE(file->write_at(UINT64_MAX, as_byte_view("x")));
  file->write("more");
  EXPECT_FALSE(file->commit());
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(scratch.read("out"), "old");
  EXPECT_EQ(scratch.names(), names{"out"});
  EXPECT_FALSE(replacement_file::create(scratch / "missing/out"));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, AnUpdateKeepsPermissionsAndLinks) {
  const auto update = [&](std::string_view name, std::string_view text) {
    auto file = replacement_file::update(scratch / name);
    // The steps stop at the first failure, so an update that could not start is not written to.
    return file && file->write(text) && file->commit();
  };
  const std::string path = scratch.write("library", "one");
  fs::permissions(path, fs::perms(0750));
  fs::create_symlink("library", scratch / "soft");
  EXPECT_TRUE(update("soft", "two"));
  EXPECT_EQ(scratch.read("library"), "two");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0750));
  // Both names now share one file. Renaming a new file over "library" would leave the old text
  // under "hard", so the update has to write into the existing file.
  fs::create_hard_link(path, scratch / "hard");
  EXPECT_TRUE(update("library", "3"));
  EXPECT_EQ(scratch.read("hard"), "3");
}

TEST_F(Files, APipeIsWrittenToAndNotReplaced) {
  const std::string path = scratch / "pipe";
  ASSERT_EQ(::mkfifo(path.c_str(), data_file_mode), 0);
  // The reader comes first and without blocking, because opening a pipe for writing waits for a
  // reader.
  const auto reader = file_descriptor::open(path, O_RDONLY | O_NONBLOCK);
  auto file = replacement_file::create(path);
  // A pipe cannot seek, so the pieces, given here in reverse, have to be held back and sent in the
  // order of their positions.
  file->write_at(1, as_byte_view("b"));
  file->write_at(0, as_byte_view("a"));
  EXPECT_TRUE(file->commit());
  EXPECT_EQ(mapped_file::from_descriptor(reader.get())->text(), "ab");
}

TEST_F(Files, OnlyAFileThatIsNoRegularOneOrIsAlreadyOpenIsWrittenInPlace) {
  const std::string regular = scratch.write("regular", "x");
  ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), data_file_mode), 0);
  // Kept open to the end of the test, since the paths built from its number name the file only
  // while the descriptor exists.
  const auto open = file_descriptor::open_for_reading(regular);
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(open.get());
  const struct {
    std::string name;
    bool in_place;
  } cases[] = {
      {regular, false},    {scratch / "missing", false}, {scratch / "pipe", true},
      {"/dev/null", true}, {by_descriptor, true},        {"/dev/fd/" + std::to_string(open.get()), true},
  };
  for (const auto &each : cases) EXPECT_EQ(written_in_place(each.name), each.in_place) << each.name;
  // A regular file that merely lies below /dev is replaced as any other.
  if (::access("/dev/shm", W_OK) == 0) {
    // The process number keeps runs at the same time from sharing a name in this common directory.
    const temporary_file shared("/dev/shm/files_test." + std::to_string(::getpid()));
    ASSERT_TRUE(file_descriptor::open(shared.path(), O_WRONLY | O_CREAT, data_file_mode));
    EXPECT_FALSE(written_in_place(shared.path()));
  }
}

TEST_F(Files, TheTemporaryDirectoryIsTheFirstUsableOne) {
  const scoped_environment tmpdir("TMPDIR", scratch / "missing"), tmp("TMP", {}), temp("TEMP", scratch / "");
  EXPECT_EQ(find_tmpdir(), scratch / "/");

  const temporary_file file(make_temp_file(".o"));
  EXPECT_TRUE(file.path().starts_with(choose_tmpdir() + "cc") && file.path().ends_with(".o"));
  // Ten characters are "cc", six that make the name unique, and ".o".
  EXPECT_EQ(lbasename(file.path()).size(), 10u);
  EXPECT_EQ(fs::status(file.path()).permissions(), fs::perms(0600));
}

// The result is the program's directory, one ".." for each directory of bin that target does not
// share, and the rest of target. /usr/local/bin/ and /usr/local/lib/ differ in one, while
// /usr/bin/ and /etc/tools share only the root and need two. There is no result when the program
// still lies in bin, when the two paths share nothing, or when the program is empty.
TEST(RelativePrefix, FollowsAMovedInstallation) {
  const struct {
    const char *program, *bin, *target, *expected;
  } cases[] = {
      {"/opt/x/bin/prog", "/usr/local/bin/", "/usr/local/lib/", "/opt/x/bin/../lib/"},
      {"../b//prog", "/usr/bin/", "/etc/tools", "../b//../../etc/tools"},
      {"/usr/bin/prog", "/usr/bin/", "/usr/lib/", "none"},
      {"/opt/prog", "/usr/bin/", "lib/", "none"},
      {"", "/usr/bin/", "/usr/lib/", "none"},
  };
  for (const auto &[program, bin, target, expected] : cases)
    EXPECT_EQ(make_relative_prefix_ignore_links(program, bin, target).value_or("none"), expected);
}

TEST_F(Files, ABareProgramNameIsFoundAlongPath) {
  // Two decoys come first along PATH, a file without execute permission and a directory called
  // prog, and the search has to pass over both.
  scratch.write("data/prog", "");
  scratch.write("folders/prog/file", "");
  fs::create_symlink(scratch.write("real/bin/prog", "", program_file_mode), scratch / "prog");
  const scoped_environment path("PATH", scratch / "data" + ":" + scratch / "folders" + ":" + scratch / "");
  EXPECT_EQ(make_relative_prefix("prog", "/p/bin/", "/p/lib/"), scratch / "real/bin/../lib/");
  // Without following the link, the prefix starts from the directory where the link was found.
  EXPECT_EQ(make_relative_prefix_ignore_links("prog", "/p/bin/", "/p/lib/"), scratch / "../lib/");
  // Found and resolved once, the program relocates each directory as the whole search does.
  const std::string resolved = resolved_program_path("prog");
  EXPECT_EQ(resolved, scratch / "real/bin/prog");
  for (const char *target : {"/p/lib/", "/p/share/vesk/", "/p/bin/"})
    EXPECT_EQ(relative_prefix_of(resolved, "/p/bin/", target), make_relative_prefix("prog", "/p/bin/", target));
}

} // namespace
