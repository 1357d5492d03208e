/*
 * Covers the ways a run can end: xexit leaves the function given to run_to_exit, which returns the
 * status once the xatexit actions have run, and finish_program ends the process with a status.
 * Tests that end the process do so in a child through EXPECT_EXIT.
 */
#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TEST(Program, AnEarlyExitRunsTheCleanUpNewestFirst) {
  std::string order;
  const int status = run_to_exit([&]() -> int {
    xatexit([&] { order += '1'; });
    xatexit([&] { order += '2'; });
    xexit(3);
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(order, "21");
}

TEST(Program, RunningOutOfMemoryIsReportedWithTheSize) {
  const auto fail = [] {
    xmalloc_set_program_name("feyl");
    finish_program(run_to_exit([]() -> int { xmalloc_failed(100); }));
  };
  EXPECT_EXIT(fail(), testing::ExitedWithCode(1), "feyl: out of memory allocating 100 bytes after a total of");
}

TEST(Program, AFullStandardOutputTurnsSuccessIntoFailure) {
  const auto print = [] {
    // Writes to /dev/full fail with ENOSPC, so the 0 passed to finish_program has to become 1.
    dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
    standard_output().write("lost");
    finish_program(0);
  };
  EXPECT_EXIT(print(), testing::ExitedWithCode(1), "standard output: No space left on device");
}

TEST(OutputStream, RemembersAFailedWriteUntilItIsClosed) {
  const auto out = output_stream::create("/dev/full");
  ASSERT_TRUE(out);
  out->put('x', 100000);
  EXPECT_FALSE(out->close());
  EXPECT_EQ(out->error(), ENOSPC);
}
