/*
 * Checks how a recorded file name becomes an open file: substitution rules, the compilation
 * directory, the directories of the source path and the base name all take part. The files are
 * empty ones in a scratch directory, because only the name that was opened matters. Rules and
 * source path are global state, which the base fixture resets around each test; within a test the
 * order of commands matters, since each one changes what the next lookup finds.
 */
#include "vesk/symbols/source_files.h"

#include "source_fixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

class source_files : public testing::source_test {
protected:
  // Returns the name that was opened, and closes the descriptor because the tests look at the name
  // alone.
  std::string found(std::string_view filename, std::string_view dirname) {
    std::string fullname;
    const int fd = find_and_open_source(filename, dirname, fullname);
    if (fd >= 0) ::close(fd);
    return fullname;
  }
};

TEST_F(source_files, TheCompilationDirectoryThenThePathThenTheBaseName) {
  dir_.write("build/src/a.c", "");
  dir_.write("elsewhere/a.c", "");
  EXPECT_EQ(found("src/a.c", dir_ / "build"), dir_ / "build/src/a.c");
  // Moved away: the base name is looked for in each entry.
  EXPECT_EQ(found("gone/a.c", dir_ / "elsewhere"), dir_ / "elsewhere/a.c");
  // elsewhere/a.c exists, but neither the directory given nor the source path leads to it.
  EXPECT_EQ(found("a.c", dir_ / "nowhere"), "");
  // An absolute name that no longer exists is searched without its leading slash.
  execute_command(("directory " + dir_ / "build").c_str(), 0);
  // "/src/a.c" is looked for as "src/a.c" under the directory just added.
  EXPECT_EQ(found("/src/a.c", ""), dir_ / "build/src/a.c");
}

TEST_F(source_files, SubstitutionRulesReplaceWholeLeadingComponents) {
  // The trailing slash is dropped from the rule, so it matches "/usr/src" itself as well as what
  // lies below it, but not "/usr/srcx".
  execute_command("set substitute-path /usr/src/ /mnt/src", 0);
  const struct {
    const char *path;
    std::optional<std::string> rewritten;
  } cases[] = {{"/usr/src", "/mnt/src"}, {"/usr/src/a.c", "/mnt/src/a.c"}, {"/usr/srcx/a.c", std::nullopt}};
  for (const auto &c : cases) EXPECT_EQ(rewrite_source_path(c.path), c.rewritten) << c.path;
  // A second rule for the same source replaces the first, which is why the listing below shows one
  // rule.
  execute_command("set substitute-path /usr/src /opt", 0);
  EXPECT_EQ(rewrite_source_path("/usr/src/a.c"), "/opt/a.c");
  EXPECT_EQ(run("show substitute-path"), "List of all source path substitution rules:\n  `/usr/src' -> `/opt'.\n");
  EXPECT_EQ(run("set substitute-path /x"), "Incorrect usage, too few arguments in command");
  EXPECT_EQ(run("set substitute-path a b c"), "Incorrect usage, too many arguments in command");
  EXPECT_EQ(run("show substitute-path a b"), "Too many arguments in command");

  dir_.write("moved/a.c", "");
  execute_command(("set substitute-path /old " + dir_ / "moved").c_str(), 0);
  EXPECT_EQ(found("/old/a.c", ""), dir_ / "moved/a.c");
  // The root alone becomes empty and then matches every absolute path.
  execute_command("set substitute-path / /mnt", 0);
  // With an empty source the whole path is kept after the target: "/mnt" followed by "/tmp/x.c".
  EXPECT_EQ(rewrite_source_path("/tmp/x.c"), "/mnt/tmp/x.c");
}

TEST_F(source_files, UnsetRemovesTheRulesOfOneSourceOrAll) {
  // Without a terminal the question about deleting all rules answers itself with yes.
  hooks.terminal = false;
  EXPECT_EQ(run_unset("substitute-path", "/x"), "No substitution rule defined for `/x'");
  // Blanks name no rule: they ask for all of them to go.
  add_substitute_path_rule("/a", "/b");
  run_unset("substitute-path", "   ");
  EXPECT_EQ(rewrite_source_path("/a/f"), std::nullopt);
  add_substitute_path_rule("/a", "/b");
  add_substitute_path_rule("/c", "/d");
  // Removes the rule for /a alone; the one for /c must still rewrite.
  EXPECT_EQ(run_unset("substitute-path", "/a"), "");
  EXPECT_EQ(rewrite_source_path("/a/f"), std::nullopt);
  EXPECT_EQ(rewrite_source_path("/c/f"), "/d/f");
  EXPECT_EQ(run_unset("substitute-path", nullptr),
            "Delete all source path substitution rules? (y or n) [answered Y; input not from terminal]\n");
  EXPECT_EQ(rewrite_source_path("/c/f"), std::nullopt);
}

TEST_F(source_files, DirectoriesGoInFrontOnceEach) {
  std::filesystem::create_directories(dir_ / "a");
  std::filesystem::create_directories(dir_ / "b");
  const std::string a = dir_ / "a", b = dir_ / "b";
  std::string path = "$cdir:$cwd";
  // Blanks and colons both separate directories, and the order given is kept.
  mod_path(a + " " + b, path);
  EXPECT_EQ(path, a + ":" + b + ":$cdir:$cwd");
  // A directory already in the path moves to the front instead of appearing twice.
  mod_path(b, path);
  EXPECT_EQ(path, b + ":" + a + ":$cdir:$cwd");
  mod_path(a + ":" + a, path);
  EXPECT_EQ(path, a + ":" + b + ":$cdir:$cwd");
  // The "/./." is reduced away before comparing, so this is the same directory as a.
  mod_path(a + "/./.", path);
  EXPECT_EQ(path, a + ":" + b + ":$cdir:$cwd");
  mod_path(dir_ / "missing", path);
  EXPECT_EQ(err.release(), "Warning: " + dir_ / "missing" + ": No such file or directory.\n");
  // The calls above changed only the local string, so the global path still has its default value.
  EXPECT_EQ(run("show directories"), "Source directories searched: $cdir:$cwd\n");
}

// Each change of rules or directories must discard the path remembered in the symtab; otherwise
// the next open would give the previous answer.
TEST_F(source_files, ASymtabKeepsTheRealPathOfItsFileUntilThePathOrTheRulesChange) {
  dir_.write("one/a.c", "");
  dir_.write("two/a.c", "");
  std::filesystem::create_directory_symlink(dir_ / "one", dir_ / "link");
  // The unit is recorded under the link, so a result under "one" shows that the link was resolved.
  builder_.start_symtab("a.c", dir_ / "link", 0x3000);
  builder_.record_line(*builder_.current_subfile(), 1, 0x3000);
  symtab &a = *builder_.end_symtab(0x3010, *record_, 0);
  a.objfile = record_;
  const auto opened = [&](symtab &s) {
    const int fd = open_source_file(&s);
    if (fd >= 0) ::close(fd);
    return std::string(symtab_to_fullname(s));
  };
  EXPECT_EQ(opened(a), dir_ / "one/a.c") << "through the link";
  EXPECT_EQ(opened(a), dir_ / "one/a.c") << "again";
  execute_command(("set substitute-path " + dir_ / "link" + " " + dir_ / "two").c_str(), 0);
  EXPECT_EQ(opened(a), dir_ / "two/a.c") << "a new rule";
  hooks.terminal = false;
  run_unset("substitute-path", nullptr);
  EXPECT_EQ(opened(a), dir_ / "one/a.c") << "the rules gone";
  // The new directory comes before the compilation directory, so two/a.c wins although one/a.c can
  // still be found.
  execute_command(("directory " + dir_ / "two").c_str(), 0);
  EXPECT_EQ(opened(a), dir_ / "two/a.c") << "a new directory in front";
  // A name made up for a file not found is no real path: once the file is there, it is resolved.
  init_source_path();
  builder_.start_symtab("b.c", dir_ / "link", 0x3010);
  builder_.record_line(*builder_.current_subfile(), 1, 0x3010);
  symtab &b = *builder_.end_symtab(0x3020, *record_, 0);
  b.objfile = record_;
  // b.c does not exist yet, so the name is just directory and file joined, with the link left as
  // it is.
  EXPECT_EQ(symtab_to_fullname(b), dir_ / "link/b.c");
  dir_.write("one/b.c", "");
  EXPECT_EQ(opened(b), dir_ / "one/b.c");
}

TEST_F(source_files, OpenpTriesTheNameAndThenEachEntry) {
  dir_.write("one/x.c", "");
  dir_.write("two/sub/y.c", "");
  const std::string path = dir_ / "one" + ":" + dir_ / "two";
  // Returns the name openp reports and closes the file if there is one; an empty name means
  // nothing was opened.
  const auto opened = [&](unsigned flags, std::string_view name) {
    opened_file file = openp(path.c_str(), flags, name, O_RDONLY);
    if (file.fd >= 0) ::close(file.fd);
    return file.name;
  };
  EXPECT_EQ(opened(0, "x.c"), dir_ / "one/x.c");
  // The leading "./" is dropped before the name is joined to an entry.
  EXPECT_EQ(opened(0, "./x.c"), dir_ / "one/x.c");
  // An absolute name that is not there is not searched for, unless the path is always searched.
  EXPECT_EQ(opened(OPENP_TRY_AS_WRITTEN, "/sub/y.c"), "");
  EXPECT_EQ(opened(OPENP_SEARCH_PATH_ALWAYS, "/sub/y.c"), dir_ / "two/sub/y.c");
  EXPECT_EQ(opened(0, ""), "");
}

} // namespace
} // namespace vesk
