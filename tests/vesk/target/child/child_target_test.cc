// The base of native targets: the host's files served with the error numbers of the file-input/output convention,
// host wait statuses as target wait statuses, and the operations every native target shares.
#include "vesk/target/child/child_target.h"

#include "../../arch/arch_fixture.h"
#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/symbols/agent_symbols.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

// Gives each test a directory of its own and a place for the error number that the
// inf_child_fileio functions store through their reference when they fail.
class child_files : public ::testing::Test {
protected:
  child_files() {
    char pattern[] = "/tmp/child-files-XXXXXX";
    directory_ = ::mkdtemp(pattern);
  }
  ~child_files() override {
    // rmdir removes nothing but an empty directory, so a test that creates a file under another
    // name must add that name here. Unlinking one that was never made just fails.
    for (const char *name : {"/file", "/link"}) ::unlink((directory_ + name).c_str());
    ::rmdir(directory_.c_str());
  }
  std::string path(const char *name) const { return directory_ + name; }

  std::string directory_;
  int target_errno = 0;
};

TEST_F(child_files, HostErrorsBecomeTheConventionsNumbers) {
  const struct {
    int host, fileio;
  } cases[] = {{EPERM, 1},
               {ENOENT, 2},
               {EBADF, 9},
               {EEXIST, 17},
               {EINVAL, 22},
               {ESPIPE, 29},
               {EROFS, 30},
               {ENOSYS, 88},
               {ENAMETOOLONG, 91},
               // Numbers the convention has none for.
               {ELOOP, 9999},
               {EAGAIN, 9999},
               {0, 9999}};
  // Numbers are looked up, not passed through: on Linux ENOSYS is 38, yet 88 comes out. Zero has
  // no entry either and gives 9999, not a success value.
  for (const auto &c : cases) EXPECT_EQ(inf_child_errno_to_fileio_error(c.host), c.fileio) << c.host;
}

TEST_F(child_files, OpenTakesOnlyTheConventionsFlags) {
  EXPECT_EQ(inf_child_fileio_open_flags_to_host(0), O_RDONLY);
  EXPECT_EQ(inf_child_fileio_open_flags_to_host(0x1 | 0x200 | 0x400), O_WRONLY | O_CREAT | O_TRUNC);
  EXPECT_EQ(inf_child_fileio_open_flags_to_host(0x2 | 0x8 | 0x800), O_RDWR | O_APPEND | O_EXCL);
  EXPECT_EQ(inf_child_fileio_open_flags_to_host(0x4), std::nullopt);

  // An unknown flag fails before the file system is touched.
  EXPECT_EQ(inf_child_fileio_open(path("/file").c_str(), 0x200 | 0x1000, 0600, target_errno), -1);
  EXPECT_EQ(target_errno, 22);
  // 0x200 alone would have created the file, so its absence shows that the flags were refused
  // before the open.
  EXPECT_NE(::access(path("/file").c_str(), F_OK), 0);

  EXPECT_EQ(inf_child_fileio_open(path("/missing").c_str(), 0, 0, target_errno), -1);
  EXPECT_EQ(target_errno, 2);
}

TEST_F(child_files, PositionedReadsAndWritesReachTheFile) {
  const int fd = inf_child_fileio_open(path("/file").c_str(), 0x2 | 0x200, 0600, target_errno);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  const uint8_t text[] = {'v', 'e', 's', 'k'};
  // Written at offset 2, the four bytes make a file of six whose first two read as zero. The later
  // read at 100 lies past the end and gives 0, which is no error.
  EXPECT_EQ(inf_child_fileio_pwrite(fd, text, 4, 2, target_errno), 4);
  uint8_t back[6] = {};
  EXPECT_EQ(inf_child_fileio_pread(fd, back, 6, 0, target_errno), 6);
  EXPECT_EQ(std::string(back + 2, back + 6), "vesk");
  EXPECT_EQ(inf_child_fileio_pread(fd, back, 6, 100, target_errno), 0);
  EXPECT_EQ(inf_child_fileio_close(fd, target_errno), 0);
  EXPECT_EQ(inf_child_fileio_close(fd, target_errno), -1);
  EXPECT_EQ(target_errno, 9);

  // A pipe has no positions: neither the positioned read nor the seek works.
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  EXPECT_EQ(inf_child_fileio_pread(pipe_fds[0], back, 1, 0, target_errno), -1);
  EXPECT_EQ(target_errno, 29);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);

  EXPECT_EQ(inf_child_fileio_unlink(path("/file").c_str(), target_errno), 0);
  EXPECT_EQ(inf_child_fileio_unlink(path("/file").c_str(), target_errno), -1);
  EXPECT_EQ(target_errno, 2);
}

TEST_F(child_files, ALinkIsReadAsItsTarget) {
  // The system's readlink neither ends its result with a null nor tells that it was cut, so a
  // target of 4000 characters shows that the buffer is large enough. The link leads nowhere, which
  // does not matter: it is read, not followed.
  const std::string target(4000, 'x');
  ASSERT_EQ(::symlink(target.c_str(), path("/link").c_str()), 0);
  EXPECT_EQ(inf_child_fileio_readlink(path("/link").c_str(), target_errno), target);
  EXPECT_EQ(inf_child_fileio_readlink(path("/none").c_str(), target_errno), std::nullopt);
  EXPECT_EQ(target_errno, 2);
}

TEST(child_wait_status, HostStatusesBecomeTargetStatuses) {
  // The 0x80 bit says that a core was dumped; a process killed by SIGSEGV is still reported with
  // its signal.
  const struct {
    int host;
    target_waitkind kind;
    int code;
    vesk_signal signal;
  } cases[] = {
      {W_EXITCODE(0, 0), TARGET_WAITKIND_EXITED, 0, VESK_SIGNAL_0},
      {W_EXITCODE(3, 0), TARGET_WAITKIND_EXITED, 3, VESK_SIGNAL_0},
      {W_STOPCODE(SIGSTOP), TARGET_WAITKIND_STOPPED, 0, VESK_SIGNAL_STOP},
      {W_STOPCODE(SIGTRAP), TARGET_WAITKIND_STOPPED, 0, VESK_SIGNAL_TRAP},
      {W_EXITCODE(0, SIGKILL), TARGET_WAITKIND_SIGNALLED, 0, VESK_SIGNAL_KILL},
      {W_EXITCODE(0, SIGSEGV) | 0x80, TARGET_WAITKIND_SIGNALLED, 0, VESK_SIGNAL_SEGV},
  };
  for (const auto &c : cases) {
    target_waitstatus status;
    store_waitstatus(status, c.host);
    EXPECT_EQ(status.kind, c.kind) << c.host;
    // The kind decides which field has a meaning: integer for an exit, sig for a stop or a killing
    // signal. The row's other column is a filler and is not compared.
    if (c.kind == TARGET_WAITKIND_EXITED)
      EXPECT_EQ(status.integer, c.code) << c.host;
    else
      EXPECT_EQ(status.sig, c.signal) << c.host;
  }
}

class child_target_layer : public testing::arch_test {
protected:
  inf_child_target child;
};

TEST_F(child_target_layer, TheBaseCannotBeOpenedAndHasNoRegistersOfItsOwn) {
  EXPECT_EQ(child.shortname(), "child");
  EXPECT_EQ(child.stratum(), process_stratum);
  const auto caught = catch_exception(RETURN_MASK_ALL, [&] { child.open(nullptr, 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Use the \"run\" command to start a Unix child process.");
  EXPECT_EQ(child.follow_fork(1, 1), 0);
  EXPECT_EQ(child.can_run(), 1);
  EXPECT_EQ(child.pid_to_exec_file(42), std::nullopt);

  regcache cache(sparc(), nullptr, false);
  // Asking for one register marks that one alone: 3 becomes unavailable while 4 stays unknown.
  // Asking for -1 covers the whole set.
  child.fetch_registers(cache, 3);
  EXPECT_EQ(cache.status[3], REG_UNAVAILABLE);
  EXPECT_EQ(cache.status[4], REG_UNKNOWN);
  child.fetch_registers(cache, -1);
  for (int r = 0; r < cache.descr.nr_raw_registers; ++r) EXPECT_EQ(cache.status[size_t(r)], REG_UNAVAILABLE) << r;
}

TEST_F(child_target_layer, TheAgentIsUsedOnlyOnceItsSymbolsAreKnown) {
  // Until the symbols are looked up, a request to use the agent is refused with 0 and the setting
  // stays off. Afterwards the result says that the request was carried out, so use_agent(0) also
  // gives 1 while it turns the setting off.
  EXPECT_EQ(child.can_use_agent(), 0);
  EXPECT_EQ(child.use_agent(1), 0);
  EXPECT_FALSE(use_agent());
  agent_symbols().all_agent_symbols_looked_up = true;
  EXPECT_EQ(child.can_use_agent(), 1);
  EXPECT_EQ(child.use_agent(1), 1);
  EXPECT_TRUE(use_agent());
  EXPECT_EQ(child.use_agent(0), 1);
  EXPECT_FALSE(use_agent());
  // The record of agent symbols outlives this test, so the flag is put back for the tests that run
  // after it.
  agent_symbols().all_agent_symbols_looked_up = false;
}

} // namespace
} // namespace vesk
