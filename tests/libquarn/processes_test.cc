/*
 * Runs real programs through pex_obj and pex_one and compares their output, wait statuses, error
 * texts and leftover files; the last two tests cover time arithmetic and the stack limit. The
 * Pipeline fixture counts open descriptors when it is built and again in TearDown, where it also
 * looks for remaining children. A pipeline therefore has to be gone when the test body ends, and
 * some tests add an inner block to look at the files after its destruction.
 */
#include "libquarn/pipeline.h"
#include "libquarn/program.h"
#include "libquarn/resources.h"
#include "support/scratch_directory.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

/// Starts a shell command; gives the error's text.
std::string_view shell(pex_obj &pipeline, const char *command, pex_run_flags flags = {},
                       const pex_outputs &outputs = {}) {
  // The returned view outlives the local error, so the text has to refer to characters that the
  // error does not own.
  const auto error = pipeline.run(flags | PEX_SEARCH, "sh", argument_vector{"sh", "-c", command}, outputs);
  return error ? error->text : "";
}

std::string text_of(const file_descriptor &file) {
  return std::string(mapped_file::from_descriptor(file.get()).value().text());
}

// Reading the directory opens a descriptor that is itself counted. Both counts include it, so the
// comparison still holds.
ptrdiff_t open_descriptors() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

class Pipeline : public testing::Test {
protected:
  void TearDown() override {
    EXPECT_EQ(open_descriptors(), descriptors_);
    // With no children left waitpid gives -1. A 0 would mean that one is still running, and a
    // process number that one had ended without being waited for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child was left behind";
  }
  // Declared before descriptors_ and so built first: whatever it keeps open is already part of the
  // first count.
  scratch_directory scratch;

private:
  ptrdiff_t descriptors_ = open_descriptors();
};

TEST_F(Pipeline, PassesDataReportsStatusesAndSignalsAndLeavesNoFile) {
  for (const pex_pipeline_flags flags : {pex_pipeline_flags(), PEX_USE_PIPES}) {
    {
      pex_obj pipeline(flags | PEX_RECORD_TIMES, "test", scratch / "stage");
      pipeline.input_file()->write("abc\n");
      EXPECT_EQ(shell(pipeline, "tr a-c A-C; exit 3"), "");
      // The stage passes on "ABC", adds "more" through the merged error stream and then kills
      // itself, so its status holds a signal and not an exit code.
      EXPECT_EQ(
          shell(pipeline, "cat; echo more >&2; kill -KILL $$", PEX_STDERR_TO_STDOUT | PEX_SUFFIX, {.output = ".s"}),
          "");
      EXPECT_EQ(text_of(pipeline.read_output()), "ABC\nmore\n");
      // Two stages ran but three statuses are asked for; the extra place is filled with 0.
      EXPECT_EQ(pipeline.get_status(3), (std::vector{W_EXITCODE(3, 0), W_EXITCODE(0, SIGKILL), 0}));
      EXPECT_TRUE(pipeline.get_times(2));
      EXPECT_EQ(shell(pipeline, "true"), "pipeline already complete");
      EXPECT_FALSE(scratch.names().empty());
    }
    // Checked after the inner block, because the temporary files may exist for as long as the
    // pipeline does.
    EXPECT_TRUE(scratch.names().empty());
  }
}

TEST_F(Pipeline, KeepsItsFilesWhenAsked) {
  {
    pex_obj pipeline(PEX_SAVE_TEMPS, "test", scratch / "unit");
    EXPECT_EQ(shell(pipeline, "echo text", PEX_SUFFIX, {.output = ".s"}), "");
    EXPECT_EQ(shell(pipeline, "cat; echo oops >&2", PEX_LAST | PEX_SUFFIX, {".o", scratch / "errors"}), "");
    EXPECT_TRUE(pipeline.get_status(2));
    EXPECT_FALSE(pipeline.get_times(2));
  }
  // The base name "unit" plus each stage's suffix names the kept files. Both hold "text", since
  // the second stage copies its input, and "oops" went to the separate error file.
  EXPECT_EQ(scratch.read("unit.s") + scratch.read("unit.o") + scratch.read("errors"), "text\ntext\noops\n");
}

TEST_F(Pipeline, TakesAnInputPipeAndAnEnvironment) {
  pex_obj pipeline(PEX_USE_PIPES, "test");
  file_descriptor input = pipeline.input_pipe();
  EXPECT_FALSE(pipeline.input_file());
  const argument_vector environment = {"GREETING=hello"};
  EXPECT_FALSE(pipeline.run_in_environment({}, "/bin/sh", argument_vector{"sh", "-c", "read x; echo $GREETING $x"},
                                           environment));
  EXPECT_EQ(std::getenv("GREETING"), nullptr);
  // The text has no newline, so the shell's `read` returns only when the pipe is closed. Without
  // the close, reading the output would wait for ever.
  EXPECT_TRUE(write_all(input.get(), "there") && input.close());
  EXPECT_EQ(text_of(pipeline.read_output()), "hello there\n");
}

TEST_F(Pipeline, AMissingProgramIsReportedByTheChild) {
  pex_obj pipeline(PEX_USE_PIPES, "test");
  // Starting succeeds because the exec fails later, in the child. The failure then shows up as a
  // message on the error pipe and as exit status 255.
  EXPECT_FALSE(pipeline.run(PEX_SEARCH | PEX_STDERR_TO_PIPE, "/no/such", argument_vector{"such"}));
  EXPECT_EQ(shell(pipeline, "true"), "PEX_STDERR_TO_PIPE used in the middle of pipeline");
  EXPECT_EQ(text_of(pipeline.read_err()), "test: error trying to exec '/no/such': execvp: No such file or directory\n");
  EXPECT_EQ(pipeline.get_status(1), std::vector{W_EXITCODE(255, 0)});
}

TEST_F(Pipeline, AnAbandonedChildIsEnded) {
  pex_obj pipeline(PEX_USE_PIPES, "test");
  // The pipeline is destroyed while sleep is still running. Merely waiting for the child would
  // hang the test, and leaving it would fail TearDown.
  EXPECT_FALSE(pipeline.run(PEX_SEARCH, "sleep", argument_vector{"sleep", "100000"}));
}

TEST_F(Pipeline, OneProgramGivesItsStatusOrAnError) {
  const argument_vector command = {"sh", "-c", "exit 3"};
  EXPECT_EQ(pex_one(PEX_LAST, "/bin/sh", command, "test").status, W_EXITCODE(3, 0));
  const auto error = pex_one(PEX_LAST, "/bin/sh", command, "test", {.output = scratch / "missing/out"}).error.value();
  EXPECT_EQ(std::pair(error.text, error.error_number),
            std::pair(std::string_view("open temporary output file"), ENOENT));
}

TEST_F(Pipeline, AFailedWaitIsNotTakenForSuccess) {
  struct failing_wait : unix_pex_funcs {
    std::optional<child_outcome> wait(pid_t child, bool terminate) const override {
      // The real wait still takes place, so that TearDown finds no child; only its result is
      // thrown away.
      unix_pex_funcs::wait(child, terminate);
      return std::nullopt;
    }
  };
  pex_obj pipeline({}, "test", {}, std::make_unique<failing_wait>());
  EXPECT_EQ(shell(pipeline, "true"), "");
  // Without pipes the first stage is waited for before the second starts, so the failed wait comes
  // out of the second call.
  EXPECT_EQ(shell(pipeline, "true"), "wait");
  EXPECT_FALSE(pipeline.get_status(1));
}

TEST(Resources, TimesCarryAndBorrow) {
  const auto fields = [](timeval time) { return std::pair(time.tv_sec, time.tv_usec); };
  // 600000 + 700000 is 1300000 microseconds, which carries one second and leaves 300000.
  EXPECT_EQ(fields(timeval_add({1, 600000}, {0, 700000})), fields({2, 300000}));
  EXPECT_EQ(fields(timeval_sub({1, 200000}, {0, 500000})), fields({0, 700000}));
}

TEST(Resources, TheStackLimitRisesAsFarAsItMayAndNeverFalls) {
  // Runs in the child process of the exit test, so the test program keeps its own limit. The exit
  // code carries the resulting limit in megabytes.
  const auto in_child = [] {
    constexpr rlim_t megabyte = 1 << 20;
    rlimit limit = {2 * megabyte, 4 * megabyte};
    ::setrlimit(RLIMIT_STACK, &limit);
    // The request for 64 stops at the hard limit of 4, and the later request for 1 must not bring
    // it down again.
    stack_limit_increase(64 * megabyte);
    stack_limit_increase(megabyte);
    ::getrlimit(RLIMIT_STACK, &limit);
    ::_exit(static_cast<int>(limit.rlim_cur / megabyte));
  };
  EXPECT_EXIT(in_child(), testing::ExitedWithCode(4), "");
}

} // namespace
