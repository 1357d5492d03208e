// The thread list of a program with a process, over the stand-in process layer: numbering, reuse of an identifier,
// deletion of the current thread, the states, and the listings of "info threads" and "thread".
#include "vesk/run/thread.h"

#include "../support/console_fixture.h"
#include "libquarn/format.h"
#include "vesk/commands/top_level.h"
#include "vesk/languages/c_language_fixture.h"
#include "vesk/run/inferior.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/command_evaluation.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// A process without registers whose threads are alive unless said dead, named "Thread PID.LWP" by the target.
class threaded_process final : public target_ops {
public:
  std::string_view shortname() const override { return "threads"; }
  std::string_view longname() const override { return "threads"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_all_memory() override { return true; }
  bool has_memory() override { return true; }
  bool has_stack() override { return true; }
  bool has_execution(ptid_t) override { return true; }
  // Only the lwp is compared. With `dead_lwp` at -1, which no thread here uses, every thread
  // counts as alive until a test names one.
  int thread_alive(ptid_t ptid) override { return ptid.lwp != dead_lwp; }
  std::string pid_to_str(ptid_t ptid) override { return ::format("Thread %d.%ld", ptid.pid, ptid.lwp); }
  // The failure is tested first, so a thread can be made to throw whatever its lwp. Text returned
  // here shows in parentheses after the target's name, as in "Thread 42.2 (sleeping)"; nullopt
  // leaves the name bare.
  std::optional<std::string> extra_thread_info(thread_info &thread) override {
    if (failing_lwp == thread.ptid.lwp) error("Remote failure reply: E01");
    if (thread.ptid.lwp == 2) return "sleeping";
    return std::nullopt;
  }
  long dead_lwp = -1, failing_lwp = -1;
};

/// The threads here have no frames: a listing's row ends where the frame would be.
struct frameless_printer final : thread_frame_printer {
  void print_selected_frame(ui_out &out, bool location_only, bool) override {
    // The newline closes the row that a frame would have closed; without it the next thread would
    // follow on the same line.
    if (location_only) out.text("\n");
  }
};

class thread_test : public testing::console_test {
protected:
  thread_test() {
    previous_printer_ = install_thread_frame_printer(&printer_);
    // A static initializer runs once in the test program, while the fixture is built anew for each
    // test, so the commands are registered a single time.
    [[maybe_unused]] static const bool registered = (_initialize_thread(), true);
    // The program space comes before the inferiors, whose initialization dereferences it.
    if (!current_program_space()) initialize_progspace();
    if (inferior_list().empty()) initialize_inferiors(*current_program_space());
    // The same pid as in the ptids of the tests, so that their threads belong to the current
    // inferior.
    current_inferior()->pid = 42;
    push_target(process_);
  }
  // The thread is deselected before the list is emptied, so that no selection outlives its record.
  // The target and the printer are uninstalled here because both are members, destroyed as soon as
  // this body ends.
  ~thread_test() override {
    switch_to_thread(null_ptid);
    init_thread_list();
    current_inferior()->pid = 0;
    pop_all_targets();
    install_thread_frame_printer(previous_printer_);
  }
  // The table is written through a local `out` onto the fixture's stream of the same name, and the
  // text is then taken from that stream. A null `requested` lists all threads.
  std::string listing(const char *requested = nullptr) {
    cli_ui_out out(this->out);
    print_thread_info(out, requested, -1);
    return this->out.release();
  }
  threaded_process process_;
  frameless_printer printer_;
  thread_frame_printer *previous_printer_ = nullptr;
  // Announcements of new threads stay off for the life of the fixture, since the tests compare the
  // whole output; the former setting returns with the member's destruction.
  scoped_restore<bool> quiet_threads_{print_thread_events(), false};
};

TEST_F(thread_test, ThreadsAreNumberedFromOneAndListedNewestFirst) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 2, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  EXPECT_EQ(pid_to_thread_id(ptid_t{42, 2, 0}), 2);
  EXPECT_EQ(thread_list().front()->num, 2);
  EXPECT_EQ(listing(), "  Id   Target Id         Frame \n"
                       "  2    Thread 42.2 (sleeping) \n"
                       "* 1    Thread 42.1       \n");
  EXPECT_EQ(listing("7"), "No threads match '7'.\n");
  // The lookup by process gives the oldest thread here, not the front of the list, which is number
  // 2.
  EXPECT_EQ(first_thread_of_process(42)->num, 1);
}

TEST_F(thread_test, AListingThatFailsLeavesNoTableOpenForTheNext) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 3, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  // The newest thread is listed first, so the error strikes in the row of 42.3, before that of
  // 42.1 is reached.
  process_.failing_lwp = 3;
  EXPECT_THROW(listing(), vesk_exception);
  (void)out.release();
  process_.failing_lwp = -1;
  EXPECT_EQ(listing(), "  Id   Target Id         Frame \n"
                       "  2    Thread 42.3       \n"
                       "* 1    Thread 42.1       \n");
}

TEST_F(thread_test, AReusedIdentifierGetsANewNumberAndStaysCurrent) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  // The old record is replaced rather than revived: its number 1 is not given out again, yet the
  // identifier stays selected and the count stays at one.
  thread_info *again = add_thread(ptid_t{42, 1, 0});
  EXPECT_EQ(again->num, 2);
  EXPECT_EQ(inferior_ptid(), (ptid_t{42, 1, 0}));
  EXPECT_EQ(thread_count(), 1);
}

TEST_F(thread_test, AnIdentifierFindsItsNewestRecordThroughDeletionsAndChanges) {
  init_thread_list();
  const ptid_t first{42, 1, 0}, second{42, 2, 0}, moved{42, 7, 0};
  add_thread(first);
  add_thread(second);
  // A record held by its users outlives its thread, and the identifier is used again by a new one.
  thread_info *held = find_thread_ptid(first);
  // The raised count keeps `delete_thread` from removing the record, so two records carry the same
  // identifier once `first` is added again.
  ++held->refcount;
  delete_thread(first);
  thread_info *again = add_thread(first);
  EXPECT_NE(again, held);
  EXPECT_EQ(find_thread_ptid(first), again);
  EXPECT_EQ(pid_to_thread_id(first), 3);
  // The held record 1, `second` with 2 and the new record 3.
  EXPECT_EQ(thread_count(), 3);
  // The new record gone, the held one is found again; given another identifier, it is found by that one only.
  delete_thread(first);
  EXPECT_EQ(find_thread_ptid(first), held);
  thread_change_ptid(first, moved);
  EXPECT_EQ(find_thread_ptid(moved), held);
  EXPECT_EQ(find_thread_ptid(first), nullptr);
  // The hold is given up first; otherwise the deletion would leave the record in the list.
  --held->refcount;
  delete_thread(moved);
  EXPECT_EQ(find_thread_ptid(moved), nullptr);
  // A record deleted while the threads are visited is not visited; the others are, newest first.
  add_thread(first);
  std::vector<int> visited;
  // Returning false continues the visit. The new thread, number 4, comes first and deletes number
  // 2 before its turn, so only 4 is recorded.
  iterate_over_threads([&](thread_info &thread) {
    visited.push_back(thread.num);
    if (thread.ptid == first) delete_thread(second);
    return false;
  });
  EXPECT_EQ(visited, std::vector<int>{4});
  EXPECT_EQ(find_thread_ptid(second), nullptr);
  ASSERT_EQ(thread_count(), 1);
  EXPECT_EQ(thread_list().front()->ptid, first);
}

TEST_F(thread_test, TheDeletedCurrentThreadOnlyBecomesExited) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 2, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  int exits = 0;
  const auto token = observers().thread_exit.attach([&](thread_info *, int) { ++exits; });
  delete_thread(ptid_t{42, 1, 0});
  // The current thread is still in the list, already exited, so the second deletion finds it and
  // must not notify the observers again.
  delete_thread(ptid_t{42, 1, 0});
  // The observer captures a local by reference and must be gone before the test returns.
  observers().thread_exit.detach(token);
  EXPECT_EQ(exits, 1);
  ASSERT_TRUE(in_thread_list(ptid_t{42, 1, 0}));
  EXPECT_TRUE(is_exited(ptid_t{42, 1, 0}));
  const std::string text = listing();
  EXPECT_EQ(text.find("Thread 42.1"), std::string::npos) << text;
  EXPECT_NE(text.find("\nThe current thread <Thread ID 1> has terminated.  See `help thread'.\n"), std::string::npos)
      << text;
  execute_command("thread", 0);
  EXPECT_EQ(out.release(), "[Current thread is 1 (Thread 42.1) (exited)]\n");
}

TEST_F(thread_test, ResumingStartsTheThreadsOnceAndPruningDropsTheDead) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 2, 0});
  int resumed = 0;
  const auto token = observers().target_resumed.attach([&](ptid_t) { ++resumed; });
  set_running(pid_to_ptid(42), true);
  // Both threads are already running, so this call changes nothing and sends no second
  // notification.
  set_running(pid_to_ptid(42), true);
  observers().target_resumed.detach(token);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(any_running());
  // No thread was selected, hence no asterisk and the closing message; running threads show their
  // state in place of a frame.
  EXPECT_EQ(listing(), "  Id   Target Id         Frame \n"
                       "  2    Thread 42.2 (sleeping) (running)\n"
                       "  1    Thread 42.1       (running)\n"
                       "\nNo selected thread.  See `help thread'.\n");
  // The executing state is cleared first, because `finish_thread_state` derives the reported state
  // from it.
  set_executing(minus_one_ptid, false);
  finish_thread_state(minus_one_ptid);
  EXPECT_FALSE(any_running());
  process_.dead_lwp = 2;
  prune_threads();
  EXPECT_EQ(thread_count(), 1);
}

TEST_F(thread_test, SelectingAThreadReportsUnknownNumbersWithoutFailing) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  install_command_evaluator();
  const language_defn *previous = testing::use_c_language();
  // An unknown number is only written to the error stream, whereas naming a thread with none
  // selected, below, throws.
  execute_command("thread 5", 0);
  EXPECT_EQ(err.release(), "Thread ID 5 not known.\n");
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { execute_command("thread name worker", 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "No thread selected");
  switch_to_thread(ptid_t{42, 1, 0});
  execute_command("thread name worker", 0);
  EXPECT_NE(listing().find("Thread 42.1 \"worker\""), std::string::npos);
  current_language() = previous;
}

TEST_F(thread_test, MourningEndsTheProcessAndItsThreads) {
  init_thread_list();
  add_thread(ptid_t{42, 1, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  int reopened = 0;
  program_loader().reopen_exec_file = [&] { ++reopened; };
  // Unlike `delete_thread`, which keeps a current thread as exited, mourning also clears the
  // selection, so the list ends up empty.
  generic_mourn_inferior();
  program_loader().reopen_exec_file = nullptr;
  EXPECT_EQ(inferior_ptid(), null_ptid);
  EXPECT_EQ(current_inferior()->pid, 0);
  EXPECT_EQ(thread_count(), 0);
  EXPECT_EQ(reopened, 1);
  // Mourning zeroed the pid; the fixture's value is put back before the teardown.
  current_inferior()->pid = 42;
}

} // namespace
} // namespace vesk
