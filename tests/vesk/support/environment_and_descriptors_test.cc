/*
 * Checks the editable copy of the environment and the fate of descriptors in a child. vesk_environ
 * keeps NAME=value strings and hands them on as a null-terminated vector. notice_open_fds()
 * records what is open, and close_most_fds() later closes the rest except what is marked, so the
 * recording must come before the test opens its own.
 */
#include "vesk/support/environment.h"
#include "vesk/support/file_descriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

TEST(Environment, EntriesAreFoundByWholeNameAndKeepTheirPlaces) {
  vesk_environ e;
  e.set_in_environ("A", "1");
  e.set_in_environ("AB", "2");
  e.set_in_environ("C", "3");
  e.set_in_environ("A", "4");
  EXPECT_EQ(e.entries(), (std::vector<std::string>{"A=4", "AB=2", "C=3"}));
  EXPECT_EQ(e.get_in_environ("AB"), "2");
  EXPECT_FALSE(e.get_in_environ("ABC"));
  EXPECT_FALSE(vesk_environ().get_in_environ("A"));
  e.unset_in_environ("A");
  e.unset_in_environ("nothing");
  EXPECT_EQ(e.entries(), (std::vector<std::string>{"AB=2", "C=3"}));
  const std::vector<char *> vector = e.environ_vector();
  ASSERT_EQ(vector.size(), 3u);
  EXPECT_STREQ(vector[1], "C=3");
  EXPECT_EQ(vector[2], nullptr);
}

TEST(Environment, StartsFromTheProcessEnvironment) {
  ::setenv("VESK_TEST_VARIABLE", "x=y", 1);
  vesk_environ e;
  e.init_environ();
  // Only the first equals sign separates name from value.
  EXPECT_EQ(e.get_in_environ("VESK_TEST_VARIABLE"), "x=y");
}

/// Whether `fd` is open in a child forked now that closed what it should.
bool open_in_child(int fd) {
  // Closing in a child leaves the parent's descriptors open for the next probe, and _exit skips
  // the exit handlers and stream buffers inherited from the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    close_most_fds();
    ::_exit(::fcntl(fd, F_GETFD) == -1 ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Descriptors, AChildKeepsOnlyWhatWasOpenAtStartAndWhatIsMarked) {
  notice_open_fds();
  const int later = vesk_open_cloexec("/dev/null", O_RDONLY, 0);
  const int marked = vesk_open_cloexec("/dev/null", O_RDONLY, 0);
  ASSERT_GE(later, 0);
  ASSERT_GE(marked, 0);
  EXPECT_NE(::fcntl(later, F_GETFD) & FD_CLOEXEC, 0);
  mark_fd_no_cloexec(marked);
  EXPECT_TRUE(open_in_child(STDERR_FILENO));
  // No exec takes place, so the close-on-exec flag plays no part here: close_most_fds() itself
  // closed the descriptor.
  EXPECT_FALSE(open_in_child(later));
  EXPECT_TRUE(open_in_child(marked));
  unmark_fd_no_cloexec(marked);
  EXPECT_FALSE(open_in_child(marked));
  ::close(later);
  ::close(marked);
}

TEST(Descriptors, PipesAndStreamsAreCloseOnExec) {
  int fds[2];
  ASSERT_EQ(vesk_pipe_cloexec(fds), 0);
  EXPECT_NE(::fcntl(fds[0], F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(::fcntl(fds[1], F_GETFD) & FD_CLOEXEC, 0);
  ::close(fds[0]);
  ::close(fds[1]);
  std::FILE *stream = vesk_fopen_cloexec("/dev/null", "r");
  ASSERT_NE(stream, nullptr);
  EXPECT_NE(::fcntl(::fileno(stream), F_GETFD) & FD_CLOEXEC, 0);
  std::fclose(stream);
  EXPECT_EQ(vesk_fopen_cloexec("/nonexistent/file", "r"), nullptr);
}

} // namespace
} // namespace vesk
