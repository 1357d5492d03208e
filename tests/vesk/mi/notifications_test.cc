// The machine interface's records of threads and processes, over a stand-in process layer: the running records of
// a resumption, the notices of new threads and processes, and the thread-selected notice after a command.
#include "../support/console_fixture.h"
#include "libquarn/format.h"
#include "vesk/commands/interpreter.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/execution.h"
#include "vesk/mi/interpreter.h"
#include "vesk/mi/output.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// Processes whose threads are all alive and have no registers.
class threaded_processes final : public target_ops {
public:
  std::string_view shortname() const override { return "threads"; }
  std::string_view longname() const override { return "threads"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_all_memory() override { return true; }
  bool has_memory() override { return true; }
  bool has_stack() override { return true; }
  bool has_execution(ptid_t) override { return true; }
  int thread_alive(ptid_t) override { return 1; }
  std::string pid_to_str(ptid_t ptid) override { return ::format("Thread %d.%ld", ptid.pid, ptid.lwp); }
  int can_async_p() override { return async ? 1 : 0; }
  bool async = false;
};

void switch_to_second_thread(std::string_view, const mi_arguments &) { switch_to_thread(ptid_t{42, 2, 0}); }

class mi_records_test : public testing::console_test {
protected:
  mi_records_test() : mi_(mi_interpreter_new("mi")) {
    [[maybe_unused]] static const bool entered = (mi_add_command("test-switch-thread", switch_to_second_thread), true);
    if (!current_program_space()) initialize_progspace();
    if (inferior_list().empty()) initialize_inferiors(*current_program_space());
    mi_state().raw_stdout = &raw_;
    mi_->init_proc(true);
    startup_ = records();
    current_uiout() = mi_->ui_out_proc();
    push_target(processes_);
    first_ = current_inferior();
    first_->pid = 42;
  }
  ~mi_records_test() override {
    switch_to_thread(null_ptid);
    init_thread_list();
    if (second_ != nullptr) delete_inferior_1(*second_, true);
    first_->pid = 0;
    pop_all_targets();
    mi_.reset();
    mi_state() = mi_state_record{};
  }
  /// What was written since the last call.
  std::string records() { return raw_.release(); }
  void add_second_process() {
    second_ = add_inferior_with_spaces();
    second_->pid = 43;
  }

  string_file raw_;
  threaded_processes processes_;
  std::unique_ptr<interp> mi_;
  scoped_restore<ui_out *> restore_uiout_{current_uiout()};
  scoped_restore<bool> quiet_threads_{print_thread_events(), false};
  inferior *first_ = nullptr, *second_ = nullptr;
  /// What the interpreter wrote as it started.
  std::string startup_;
};

TEST_F(mi_records_test, TheGroupsThereAtTheStartAndNewThreadsAreAnnounced) {
  std::string groups;
  for (const auto &inf : inferior_list()) groups += ::format("=thread-group-added,id=\"i%d\"\n", inf->num);
  EXPECT_EQ(startup_, groups);
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 2, 0});
  EXPECT_EQ(records(),
            ::format("=thread-created,id=\"1\",group-id=\"i%d\"\n=thread-created,id=\"2\",group-id=\"i%d\"\n",
                     first_->num, first_->num));
}

TEST_F(mi_records_test, AResumedProcessRunsAsAllUnlessAnotherHasAProcess) {
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 2, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  (void)records();
  mi_state().current_token = "5";
  mi_state().mi_proceeded = true;
  observers().target_resumed.notify(pid_to_ptid(42));
  EXPECT_EQ(records(), "5^running\n*running,thread-id=\"all\"\n(vesk) \n");
  EXPECT_TRUE(mi_state().running_result_record_printed);

  // The running record comes once a command; with two processes, each thread of the resumed one is named, in the
  // thread list's order.
  add_second_process();
  add_thread(ptid_t{43, 1, 0});
  (void)records();
  observers().target_resumed.notify(pid_to_ptid(42));
  EXPECT_EQ(records(), "*running,thread-id=\"2\"\n*running,thread-id=\"1\"\n");
  observers().target_resumed.notify(ptid_t{43, 1, 0});
  EXPECT_EQ(records(), "*running,thread-id=\"3\"\n");
  observers().target_resumed.notify(minus_one_ptid);
  EXPECT_EQ(records(), "*running,thread-id=\"all\"\n");
}

TEST_F(mi_records_test, AnAsynchronousTargetGetsNoPromptAfterTheRunningRecord) {
  processes_.async = true;
  add_thread(ptid_t{42, 1, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  (void)records();
  mi_state().mi_proceeded = true;
  observers().target_resumed.notify(ptid_t{42, 1, 0});
  EXPECT_EQ(records(), "^running\n*running,thread-id=\"1\"\n");
}

TEST_F(mi_records_test, ACommandThatMovesToAnotherThreadSaysSo) {
  add_thread(ptid_t{42, 1, 0});
  add_thread(ptid_t{42, 2, 0});
  switch_to_thread(ptid_t{42, 1, 0});
  (void)records();
  mi_execute_command("-test-switch-thread", 0);
  EXPECT_EQ(records(), "^done\n=thread-selected,id=\"2\"\n");
  // The thread the option asked for is no change; another one is.
  mi_execute_command("-test-switch-thread --thread 2", 0);
  EXPECT_EQ(records(), "^done\n");
  mi_execute_command("3-test-switch-thread --thread 1", 0);
  EXPECT_EQ(records(), "3^done\n=thread-selected,id=\"2\"\n");
}

TEST_F(mi_records_test, ProcessesAppearAndExitAsThreadGroups) {
  add_second_process();
  EXPECT_EQ(records(), ::format("=thread-group-added,id=\"i%d\"\n", second_->num));
  inferior_appeared(*second_, 43);
  EXPECT_EQ(records(), ::format("=thread-group-started,id=\"i%d\",pid=\"43\"\n", second_->num));
  second_->has_exit_code = true;
  second_->exit_code = 9;
  observers().inferior_exit.notify(second_);
  EXPECT_EQ(records(), ::format("=thread-group-exited,id=\"i%d\",exit-code=\"011\"\n", second_->num));
}

} // namespace
} // namespace vesk
