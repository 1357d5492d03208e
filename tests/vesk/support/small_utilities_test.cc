#include "console_fixture.h"

#include "vesk/commands/attach_argument.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/processes.h"
#include "vesk/support/producer.h"
#include "vesk/support/regex.h"
#include "vesk/support/scoped_restore.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fnmatch.h>
#include <unistd.h>

namespace vesk {
namespace {

class SmallUtilities : public testing::console_test {};

TEST_F(SmallUtilities, ARestoredVariableGetsItsOldValueBack) {
  int value = 5;
  {
    scoped_restore saved(value);
    value = 7;
  }
  EXPECT_EQ(value, 5);
  unsigned limit = 1;
  {
    scoped_restore raised(limit, 9u);
    EXPECT_EQ(limit, 9u);
  }
  EXPECT_EQ(limit, 1u);
}

TEST_F(SmallUtilities, DirectoryPartsAndComponents) {
  EXPECT_EQ(ldirname("a/b"), "a");
  EXPECT_EQ(ldirname("a//b"), "a");
  EXPECT_EQ(ldirname("dir/sub/file"), "dir/sub");
  EXPECT_EQ(ldirname("ab/c"), "ab");
  EXPECT_EQ(ldirname("file"), std::nullopt);
  EXPECT_EQ(ldirname("/file"), std::nullopt);

  std::string text = "dir/a:b/dir";
  substitute_path_component(text, "dir", "X");
  EXPECT_EQ(text, "X/a:b/X");
  text = "dirt/a:/dir";
  substitute_path_component(text, "dir", "dir/dir");
  EXPECT_EQ(text, "dirt/a:/dir/dir");
}

TEST_F(SmallUtilities, AbsoluteAndCanonicalNames) {
  EXPECT_EQ(vesk_abspath("/x/y"), "/x/y");
  EXPECT_EQ(vesk_abspath("y"), hooks.current_directory() + (hooks.current_directory() == "/" ? "y" : "/y"));
  if (const char *home = std::getenv("HOME")) EXPECT_EQ(vesk_abspath("~/z"), std::string(home) + "/z");

  char directory[] = "/tmp/vesk-names-XXXXXX";
  ASSERT_TRUE(mkdtemp(directory));
  const std::string base = vesk_realpath(directory);
  const std::string target = base + "/target", link = base + "/link";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(vesk_realpath_keepfile(std::string(directory) + "/./link"), base + "/link");
  EXPECT_EQ(vesk_realpath(base + "/missing/x"), base + "/missing/x");
  unlink(link.c_str());
  rmdir(directory);
}

TEST_F(SmallUtilities, RegularExpressionsExplainWhyTheyFail) {
  compiled_regex pattern = compile_rx_or_error("^ab*c$", "Invalid regexp");
  EXPECT_TRUE(pattern.matches("abbc"));
  EXPECT_FALSE(pattern.matches("abd"));
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { (void)compile_rx_or_error("a[", "Invalid regexp"); });
  ASSERT_TRUE(caught);
  EXPECT_TRUE(caught->message.starts_with("Invalid regexp: ")) << caught->message;
  EXPECT_GT(caught->message.size(), std::string_view("Invalid regexp: ").size());
  EXPECT_EQ(vesk_filename_fnmatch("*.c", "dir/a.c", FNM_FILE_NAME | FNM_NOESCAPE), FNM_NOMATCH);
  EXPECT_EQ(vesk_filename_fnmatch("*/a.c", "dir/a.c", FNM_FILE_NAME | FNM_NOESCAPE), 0);
}

TEST_F(SmallUtilities, ProcessIdsAndProducers) {
  EXPECT_EQ(parse_pid_to_attach("0x10"), 16);
  EXPECT_EQ(parse_pid_to_attach("010"), 8);
  EXPECT_EQ(parse_pid_to_attach("0"), 0);
  for (const char *bad : {"12abc", ""}) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { parse_pid_to_attach(bad); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->message, ::format("Illegal process-id: %s.", bad));
  }
  EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [] { parse_pid_to_attach(nullptr); }));

  EXPECT_EQ(producer_is_pelk_ge_4("Ostrel C 4.9.2 -g"), 9);
  EXPECT_EQ(producer_is_pelk_ge_4("Ostrel C 3.4.6"), -1);
  EXPECT_EQ(producer_is_pelk_ge_4("Ostrel C++ 5.1"), INT_MAX);
  EXPECT_EQ(producer_is_pelk_ge_4("Other C 5.1"), -1);
  EXPECT_EQ(producer_is_pelk_ge_4(nullptr), -1);
}

TEST_F(SmallUtilities, WaitingForAChildThatDoesNotExitTimesOut) {
  struct sigaction previous{};
  sigaction(SIGALRM, nullptr, &previous);
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(wait_to_die_with_timeout(child, &status, 0), -1);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(wait_to_die_with_timeout(child, &status, 1), -1);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
  struct sigaction after{};
  sigaction(SIGALRM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, previous.sa_handler);
  kill(child, SIGKILL);
  EXPECT_EQ(wait_to_die_with_timeout(child, &status, 5), child);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(SmallUtilities, ReadingGoesOnUntilTheCountOrTheEnd) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "abc", 3), 3);
  ASSERT_EQ(write(pipe_ends[1], "de", 2), 2);
  close(pipe_ends[1]);
  char buffer[8] = {};
  EXPECT_EQ(myread(pipe_ends[0], buffer, 4), 4);
  EXPECT_EQ(myread(pipe_ends[0], buffer, 4), 1);
  EXPECT_EQ(buffer[0], 'e');
  close(pipe_ends[0]);
}

} // namespace
} // namespace vesk
