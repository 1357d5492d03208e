/*
 * Checks how errors, warnings, quits and internal problems are raised, worded and delivered. An
 * internal problem follows its internal_problem record on quitting and dumping core, and asks
 * through the query hook where the record says so. It then throws program_exit to quit; otherwise
 * an internal error raises a quit and an internal warning returns. Modes, hooks, prefixes and
 * flags are process-wide, so the tests have to put them back, and the cases that abort or lower a
 * resource limit run in death-test children.
 */
#include "console_fixture.h"

#include "libquarn/program.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace vesk {
namespace {

const std::string reason_tail =
    "\nA problem internal to VESK has been detected,\nfurther debugging may prove unreliable.";

// Records each question and replies with `answer`, whose 0 declines both quitting and the core
// file.
class InternalProblems : public testing::console_test {
protected:
  InternalProblems() {
    set_query_hook([&](std::string_view question, char) {
      questions.emplace_back(question);
      return answer;
    });
  }
  // The hook captures this fixture, so it must be gone before the members it writes to are.
  ~InternalProblems() override {
    set_query_hook({});
    internal_error_problem() = saved_error;
    internal_warning_problem() = saved_warning;
  }
  void modes(internal_problem &problem, const char *quit, const char *core) {
    problem.should_quit = quit;
    problem.should_dump_core = core;
  }

  std::vector<std::string> questions;
  int answer = 0;
  // Copies made during construction, before a test can call modes(); the destructor writes them
  // back.
  const internal_problem saved_error = internal_error_problem(), saved_warning = internal_warning_problem();
};

TEST_F(InternalProblems, GoingOnAbortsTheCommandAndPrintsNothing) {
  modes(internal_error_problem(), internal_problem_no, internal_problem_no);
  // The mask has to include quits: an internal error that does not end the program surfaces as
  // RETURN_QUIT, not as an error.
  auto caught = catch_exception(RETURN_MASK_ALL, [] { internal_error("src/vesk/x.cc", 7, "%s", "broken"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_QUIT);
  EXPECT_EQ(caught->message, "Command aborted.");
  EXPECT_EQ(out.string() + err.string(), "");
}

TEST_F(InternalProblems, TheQuestionsNameOurSourceFileAndLine) {
  modes(internal_warning_problem(), internal_problem_ask, internal_problem_ask);
  screen(80, 24);
  puts_filtered("half a line");
  bool continued = false;
  internal_warning("/somewhere/src/vesk/support/registry.cc", 42, "%s", "bad key");
  continued = true;
  EXPECT_TRUE(continued);
  // The path is cut after its src/ directory: "/somewhere/src/vesk/support/registry.cc" is
  // reported as "vesk/support/registry.cc".
  const std::string reason = "vesk/support/registry.cc:42: internal-warning: bad key" + reason_tail;
  // Where the hard limit leaves no room for a core file (ulimit -c 0), the second question is not asked.
  rlimit limit{};
  // Only the hard limit counts, since a process may raise its soft limit up to it. A getrlimit
  // that fails is taken as room.
  const bool room_for_core = getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_max != 0;
  std::vector<std::string> expected{reason + "\nQuit this debugging session? "};
  if (room_for_core) expected.push_back(reason + "\nCreate a core file of VESK? ");
  EXPECT_EQ(questions, expected);
  // The unfinished output line is ended before the first question, and nothing else goes to
  // standard output.
  EXPECT_EQ(out.string(), "half a line\n");
  if (!room_for_core) EXPECT_NE(err.string().find(reason + "\nUnable to dump core"), std::string::npos);
}

TEST_F(InternalProblems, QuittingExitsWithStatusOne) {
  modes(internal_error_problem(), internal_problem_yes, internal_problem_no);
  try {
    internal_error("f.cc", 1, "%s", "x");
    ADD_FAILURE() << "returned";
  } catch (const program_exit &exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(err.string(), "");
  EXPECT_TRUE(questions.empty());

  // With confirm off, the ask mode puts no question. The hook would have answered 0 and declined,
  // so the exit shows that it was not heeded; the reason is printed instead, as no question
  // carries it.
  confirm() = false;
  modes(internal_error_problem(), internal_problem_ask, internal_problem_no);
  try {
    internal_error("f.cc", 2, "%s", "y");
  } catch (const program_exit &exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(err.string(), "f.cc:2: internal-error: y" + reason_tail + "\n");
}

TEST_F(InternalProblems, AnAssertionNamesItsFunctionAndCondition) {
  modes(internal_error_problem(), internal_problem_ask, internal_problem_no);
  auto caught = catch_exception(RETURN_MASK_ALL, [] {
    const int depth = 0;
    vesk_assert(depth > 0);
  });
  ASSERT_TRUE(caught);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("errors_test.cc:"), std::string::npos);
  // The assertion sits in a lambda, so the function name it reports is operator().
  EXPECT_NE(questions[0].find(": internal-error: operator(): Assertion `depth > 0' failed.\n"), std::string::npos);
  EXPECT_EQ(questions[0].find("/src/"), std::string::npos);
}

TEST_F(InternalProblems, WithoutRoomForACoreFileNoCoreQuestionIsAsked) {
  // Runs in a child because an unprivileged process cannot raise its hard limit again once it is
  // lowered.
  const auto without_room = [&] {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    modes(internal_error_problem(), internal_problem_no, internal_problem_ask);
    auto caught = catch_exception(RETURN_MASK_ALL, [] { internal_error("f.cc", 3, "%s", "z"); });
    const bool told = err.string() == "f.cc:3: internal-error: z" + reason_tail +
                                          "\nUnable to dump core, use `ulimit -c unlimited' before executing "
                                          "VESK next time.\n";
    // Expectations that fail in the child would not reach the parent, so all the conditions are
    // folded into the exit status, with 42 for success.
    _exit(caught && questions.empty() && told ? 42 : 1);
  };
  EXPECT_EXIT(without_room(), ::testing::ExitedWithCode(42), "");
}

TEST_F(InternalProblems, AProblemWhileAnotherIsReportedAborts) {
  const auto recursive = [&] {
    modes(internal_error_problem(), internal_problem_ask, internal_problem_no);
    // The death test matches the child's real standard error, which the fixture's string would
    // keep from it.
    auto real_error = stderr_fileopen();
    vesk_stderr() = real_error.get();
    // The question about the first problem raises a second one while the first is still being
    // reported.
    set_query_hook([](std::string_view, char) -> int { internal_error("g.cc", 1, "%s", "again"); });
    // The terminal is given back after the message, which goes to the windows while they hold it.
    set_terminal_reset_before_abort([] {
      static const char given_back[] = "terminal given back\n";
      (void)!::write(STDERR_FILENO, given_back, sizeof given_back - 1);
    });
    internal_error("f.cc", 1, "%s", "first");
  };
  // The pattern fixes the order: the message, then the terminal reset, then no more output before
  // SIGABRT.
  EXPECT_EXIT(recursive(), ::testing::KilledBySignal(SIGABRT), "Recursive internal problem\\.\nterminal given back\n$");
}

TEST_F(InternalProblems, AResetOfTheTerminalThatFailsStillEndsInTheAbort) {
  const auto failing = [&] {
    modes(internal_error_problem(), internal_problem_ask, internal_problem_no);
    auto real_error = stderr_fileopen();
    vesk_stderr() = real_error.get();
    set_query_hook([](std::string_view, char) -> int { internal_error("g.cc", 1, "%s", "again"); });
    // The reset itself raises an error here. It must neither unwind past the abort nor print its
    // text, which the pattern's closing `$` would reject.
    set_terminal_reset_before_abort([] { error("%s", "no terminal"); });
    internal_error("f.cc", 1, "%s", "first");
  };
  EXPECT_EXIT(failing(), ::testing::KilledBySignal(SIGABRT), "Recursive internal problem\\.\n$");
}

TEST_F(InternalProblems, AnErrorInTheQuestionLeavesNoProblemInProgress) {
  set_query_hook([](std::string_view, char) -> int { error("%s", "interrupted"); });
  modes(internal_warning_problem(), internal_problem_ask, internal_problem_no);
  EXPECT_TRUE(catch_exception(RETURN_MASK_ALL, [] { internal_warning("f.cc", 1, "%s", "one"); }));
  modes(internal_warning_problem(), internal_problem_no, internal_problem_no);
  // Were the first warning still marked as in progress after its question threw, this one would
  // count as recursive and abort the test program.
  internal_warning("f.cc", 2, "%s", "two");
}

TEST_F(InternalProblems, RunningOutOfMemoryIsOne) {
  modes(internal_error_problem(), internal_problem_ask, internal_problem_no);
  (void)catch_exception(RETURN_MASK_ALL, [] { malloc_failure(100); });
  (void)catch_exception(RETURN_MASK_ALL, [] { malloc_failure(0); });
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("internal-error: virtual memory exhausted: can't allocate 100 bytes.\n"),
            std::string::npos);
  // A size of 0 leaves the byte count out of the message.
  EXPECT_NE(questions[1].find("internal-error: virtual memory exhausted.\n"), std::string::npos);

  // Every allocation of the program fails through the utility library's report, which the debugger takes over.
  report_exhaustion_as_internal_error();
  auto caught = catch_exception(RETURN_MASK_ALL, [] { xmalloc_failed(4096); });
  // Removed before the assertions, because a failing ASSERT_TRUE returns at once and would leave
  // the handler installed.
  xmalloc_set_failure_handler(nullptr);
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Command aborted.");
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_NE(questions[2].find("internal-error: virtual memory exhausted: can't allocate 4096 bytes.\n"),
            std::string::npos);
}

class Errors : public testing::console_test {};

TEST_F(Errors, SystemErrorsNameTheirCause) {
  errno = ENOENT;
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { perror_with_name("/no/such"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, std::string("/no/such: ") + std::strerror(ENOENT) + ".");
  EXPECT_EQ(errno, 0);

  // perror_with_name left errno at 0, so the cause has to be set again for the warning.
  errno = ENOENT;
  set_warning_pre_print("warning: ");
  perror_warning_with_name("/no/such");
  print_sys_errmsg("open", EACCES);
  // The two wordings differ at the end: the warning has no full stop after the cause, while
  // print_sys_errmsg adds one.
  EXPECT_EQ(err.string(),
            std::string("warning: /no/such: ") + std::strerror(ENOENT) + "\nopen: " + std::strerror(EACCES) + ".\n");
  set_warning_pre_print("\nwarning: ");
}

TEST_F(Errors, AnInterruptQuitsOnceButTheTerminationUntilItIsServed) {
  const auto quits = [] { return catch_exception(RETURN_MASK_ALL, [] { quit_if_interrupted(); }).has_value(); };
  // The check that raises the quit also uses up this flag, so the second check passes.
  set_quit_flag();
  EXPECT_TRUE(quits());
  EXPECT_FALSE(quits());
  // A command that catches the quit and goes on still stops at its next check.
  set_termination_flag();
  EXPECT_TRUE(quits());
  EXPECT_TRUE(quits());
  EXPECT_TRUE(termination_requested());
  // Checks do not clear this flag; left set, it would make quit_if_interrupted() raise in later
  // tests too.
  clear_termination_flag();
  EXPECT_FALSE(quits());
}

TEST_F(Errors, WarningsGoToTheHookOrAfterThePrefix) {
  set_warning_pre_print("\nwarning: ");
  warning("%d left", 3);
  std::string hooked;
  set_warning_hook([&](std::string_view message) { hooked = message; });
  warning("%s", "quiet");
  // The hook refers to a local string, so it must not outlive this test. While set, it receives
  // the message without the prefix, and nothing reaches the error stream.
  set_warning_hook({});
  set_warning_pre_print("");
  warning("%s", "bare");
  EXPECT_EQ(err.string(), "\nwarning: 3 left\nbare\n");
  EXPECT_EQ(hooked, "quiet");
  set_warning_pre_print("\nwarning: ");
}

TEST_F(Errors, CaughtExceptionsPrintLineByLineWithOneNewlineAndTheirAnnotation) {
  annotation_level() = 2;
  const int status =
      catch_command_errors([](const char *, int) { error("%s", "first\nsecond"); }, nullptr, 0, RETURN_MASK_ERROR);
  annotation_level() = 0;
  // 0 says that an exception was caught and printed, 1 that the command ran to its end.
  EXPECT_EQ(status, 0);
  // At annotation level 2 the marker before the message goes to the error stream, and the one
  // after it to standard output.
  EXPECT_EQ(err.string(), "\n\032\032error-begin\nfirst\nsecond\n");
  EXPECT_EQ(out.string(), "\n\032\032error\n");

  err.rewind();
  EXPECT_EQ(catch_command_errors([](const char *args, int) { EXPECT_STREQ(args, "x"); }, "x", 0, RETURN_MASK_ALL), 1);
  // The inner call masks only errors, so the quit passes through it unprinted to the outer
  // catcher.
  auto quit_caught = catch_exception(
      RETURN_MASK_QUIT, [] { catch_command_errors([](const char *, int) { quit(); }, nullptr, 0, RETURN_MASK_ERROR); });
  ASSERT_TRUE(quit_caught);
  EXPECT_EQ(quit_caught->message, "Quit");
  EXPECT_EQ(err.string(), "");

  // catch_errors passes on the function's own result, and gives 0 after printing the prefix and
  // message of what it caught.
  EXPECT_EQ(catch_errors([] { return 5; }, "prefix: ", RETURN_MASK_ALL), 5);
  EXPECT_EQ(catch_errors([]() -> int { error("%s", "bad"); }, "prefix: ", RETURN_MASK_ALL), 0);
  EXPECT_EQ(err.string(), "prefix: bad\n");
}

TEST_F(Errors, FinalCleanupsRunNewestFirst) {
  std::string order;
  make_final_cleanup([&] { order += "a"; });
  make_final_cleanup([&] {
    order += "b";
    make_final_cleanup([&] { order += "c"; });
  });
  do_final_cleanups();
  // b is the newest and runs first; the c it registers while running is then the newest, so it
  // goes before a. A run over a list copied at the start would miss c.
  EXPECT_EQ(order, "bca");
}

} // namespace
} // namespace vesk
