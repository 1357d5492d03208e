#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TEST(program, an_early_exit_runs_the_clean_up_newest_first) {
  std::string order;
  const int status = run_to_exit([&]() -> int {
    xatexit([&] { order += '1'; });
    xatexit([&] { order += '2'; });
    xexit(3);
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(order, "21");
}

TEST(program, running_out_of_memory_is_reported_with_the_size) {
  const auto fail = [] {
    xmalloc_set_program_name("feyl");
    finish_program(run_to_exit([]() -> int { xmalloc_failed(100); }));
  };
  EXPECT_EXIT(fail(), testing::ExitedWithCode(1), "feyl: out of memory allocating 100 bytes after a total of");
}

TEST(program, a_full_standard_output_turns_success_into_failure) {
  const auto print = [] {
    dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
    standard_output().write("lost");
    finish_program(0);
  };
  EXPECT_EXIT(print(), testing::ExitedWithCode(1), "standard output: No space left on device");
}

TEST(output_stream, remembers_a_failed_write_until_it_is_closed) {
  const auto out = output_stream::create("/dev/full");
  ASSERT_TRUE(out);
  out->put('x', 100000);
  EXPECT_FALSE(out->close());
  EXPECT_EQ(out->error(), ENOSPC);
}
