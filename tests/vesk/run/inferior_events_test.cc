/*
 * Sends single events to inferior_event_handler and checks, through the strings collected in told,
 * which hooks and continuations ran and in what order. Each test moves the fixture's thread into
 * the global thread list, hangs continuations on it and empties the list before it ends. Errors
 * thrown by a hook are expected as text on the console, not as exceptions in the test.
 */
#include "vesk/commands/top_level.h"
#include "vesk/run/continuations.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/thread.h"
#include "vesk/support/console_fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class inferior_events_test : public testing::console_test {
protected:
  inferior_events_test() {
    thread = std::make_unique<thread_info>();
    thread->ptid = ptid_t{42, 42, 0};
  }
  // The hooks are global and may capture this fixture, so they must not outlive it.
  ~inferior_events_test() override {
    inferior_events() = {};
    top_level().sync_execution = false;
  }
  std::unique_ptr<thread_info> thread;
  std::vector<std::string> told;
};

TEST_F(inferior_events_test, AFailedFetchCancelsTheCommandAndGivesInputBack) {
  inferior_events().fetch_inferior_event = [] { error("Remote connection closed"); };
  inferior_events().clear_breakpoint_actions = [&] { told.push_back("cleared"); };
  thread_list().push_back(std::move(thread));
  // Added first and also run first: the step's continuation precedes the command's, and both are
  // told of the error.
  add_intermediate_continuation(*thread_list().back(),
                                [&](bool error) { told.push_back(error ? "step failed" : "step"); });
  add_continuation(*thread_list().back(), [&](bool error) { told.push_back(error ? "command failed" : "command"); });
  top_level().sync_execution = true;
  inferior_event_handler(INF_REG_EVENT);
  thread_list().clear();
  EXPECT_EQ(told, (std::vector<std::string>{"cleared", "step failed", "command failed"}));
  EXPECT_FALSE(top_level().sync_execution);
  EXPECT_EQ(err.string(), "Remote connection closed\n");
}

TEST_F(inferior_events_test, CompletionRunsTheContinuationsBeforeTheBreakpointCommands) {
  inferior_events().do_breakpoint_actions = [&] {
    told.push_back("breakpoint commands");
    // Thrown after the hook has recorded itself, so the test sees both that it ran and that its
    // error was reported.
    error("in a breakpoint command");
  };
  thread_list().push_back(std::move(thread));
  add_continuation(*thread_list().back(), [&](bool error) { told.push_back(error ? "failed" : "finished"); });
  top_level().interpreter_async = true;
  inferior_event_handler(INF_EXEC_COMPLETE);
  top_level().interpreter_async = false;
  thread_list().clear();
  EXPECT_EQ(told, (std::vector<std::string>{"finished", "breakpoint commands"}));
  EXPECT_EQ(err.string(), "in a breakpoint command\n");
}

TEST_F(inferior_events_test, OnlyIntermediateContinuationsRunAfterAStepAndATimerIsNotRecognised) {
  thread_list().push_back(std::move(thread));
  add_intermediate_continuation(*thread_list().back(), [&](bool) { told.push_back("step"); });
  add_continuation(*thread_list().back(), [&](bool) { told.push_back("command"); });
  inferior_event_handler(INF_EXEC_CONTINUE);
  EXPECT_EQ(told, (std::vector<std::string>{"step"}));
  // The command's continuation has not run, so it is dropped here before its thread goes.
  discard_all_continuations();
  thread_list().clear();
  inferior_event_handler(INF_TIMER);
  EXPECT_EQ(out.string(), "Event type not recognized.\n");
}

} // namespace
} // namespace vesk
