// Following a fork at the next resume: the parent or the child goes on, as follow-fork-mode says, a followed child
// takes over the stepping of the thread that forked, and a vfork child that leaves the shared memory gets spaces of
// its own.
#include "vesk/run/forks.h"

#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "../support/process_target_double.h"
#include "vesk/arch/regcache.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The two have different pids, because a fork makes a new process and not just another thread.
constexpr ptid_t parent{20, 1, 0}, child{21, 1, 0};

/// A process layer that follows forks as asked, or refuses.
class forking_target final : public target_ops {
public:
  std::string_view shortname() const override { return "forking"; }
  std::string_view longname() const override { return "forking"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return thread_stratum; }
  // Records what was asked before deciding, so refused requests are kept too. Nonzero means
  // refusal. When the child is followed its thread is added here, because the caller then selects
  // it and moves the stepping state onto it.
  int follow_fork(int follow_child, int detach_fork) override {
    asked.push_back({follow_child, detach_fork});
    if (refuse) return 1;
    if (follow_child) add_thread_silent(child);
    return 0;
  }
  // Copies the pointers at the moment of the call, because the caller changes the child's spaces
  // around the detach and a later look would miss that. The child's inferior must exist, as both
  // lookups are dereferenced.
  void detach(const char *, int) override {
    const inferior *detached = current_inferior();
    detaches.push_back({detached->pid, detached->pspace, detached->aspace, find_inferior_pid(child.pid)->pspace,
                        find_inferior_pid(child.pid)->aspace});
  }
  struct request {
    int follow_child, detach_fork;
  };
  std::vector<request> asked;
  bool refuse = false;
  /// The inferior being detached and its spaces, and the child's, as they were at each detach.
  struct detach_request {
    int pid;
    program_space *pspace;
    address_space *aspace;
    program_space *child_pspace;
    address_space *child_aspace;
  };
  std::vector<detach_request> detaches;
};

class forks_test : public testing::arch_test {
protected:
  // Builds the state just after the parent thread reported a fork in the middle of a range step.
  // The child's inferior already exists, but its thread does not.
  forks_test() {
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_c_language();
      return true;
    }();
    set_language(language_c);
    // Every register, the pc included, holds the start of the stepping range set below.
    for (int r = 0; r < SPARC32_NUM_REGS; ++r) process_.set_register(r, 0x40000100);
    push_target(process_);
    push_target(forking_);
    if (inferior_list().empty()) initialize_inferiors(*current_program_space());
    current_inferior()->pid = parent.pid;
    inferior *forked_child = add_inferior_silent(child.pid);
    // The child begins with the parent's program and address spaces, as after a vfork; the vfork
    // tests check how the two are separated.
    forked_child->pspace = current_program_space();
    forked_child->aspace = current_inferior()->aspace;
    init_thread_list();
    thread_info *forked = add_thread_silent(parent);
    forked->pending_follow = std::make_shared<target_waitstatus>();
    forked->pending_follow->kind = TARGET_WAITKIND_FORKED;
    forked->pending_follow->related_pid = child;
    // Recognizable values, so a test can see whether the stepping state stayed with the parent,
    // moved to the child or was cleared.
    forked->control.step_range_start = 0x40000100;
    forked->control.step_range_end = 0x40000120;
    forked->control.step_frame_id = frame_id_build(0x40001000, 0x40000100);
    // The last event has to name the forking thread and carry the same status as its
    // pending_follow, since following starts from what was last reported.
    last_wait().ptid = parent;
    last_wait().status = *forked->pending_follow;
    inferior_ptid() = parent;
  }
  ~forks_test() override {
    run_control_settings() = run_settings{};
    current_language() = saved_language_;
    inferior_ptid() = null_ptid;
    last_wait() = last_target_wait{};
    init_thread_list();
    registers_changed();
    delete_inferior_silent(child.pid);
    // The lookup goes by pid, so it must come before the next line sets that pid to 0.
    set_current_inferior(find_inferior_pid(parent.pid));
    current_inferior()->pid = 0;
    pop_all_targets();
  }

  /// Runs RUN in an inferior of the forking process made after every module's per-inferior data was registered, as
  /// the debugger's own inferiors are.
  template <class F> void in_fresh_inferior(F run) {
    // The first look at a program's description registers its per-inferior slot; older inferiors have none.
    [[maybe_unused]] auto keyed = catch_exception(RETURN_MASK_ALL, [] { current_target_desc_info(); });
    inferior *old = current_inferior();
    // Gives up the pid while the fresh inferior uses it, so that a search for 20 finds only the
    // fresh one. At the end the fresh inferior is deleted by pid before the old one gets its pid
    // back, or the deletion could hit the wrong inferior.
    old->pid = 0;
    inferior *fresh = add_inferior_silent(parent.pid);
    fresh->pspace = old->pspace;
    fresh->aspace = old->aspace;
    set_current_inferior(fresh);
    run();
    set_current_inferior(old);
    delete_inferior_silent(parent.pid);
    old->pid = parent.pid;
  }

  const language_defn *saved_language_ = current_language();
  testing::process_target_double process_;
  forking_target forking_;
};

TEST_F(forks_test, WithoutAForkReportThereIsNothingToFollow) {
  // The thread still has a pending fork, but the last event says it merely stopped, so the target
  // is not asked to follow anything.
  last_wait().status.kind = TARGET_WAITKIND_STOPPED;
  EXPECT_TRUE(follow_fork());
  EXPECT_TRUE(forking_.asked.empty());
}

TEST_F(forks_test, TheParentGoesOnByDefaultAndTheChildIsDetached) {
  EXPECT_TRUE(follow_fork());
  ASSERT_EQ(forking_.asked.size(), 1u);
  EXPECT_EQ(forking_.asked[0].follow_child, 0);
  EXPECT_EQ(forking_.asked[0].detach_fork, 1);
  EXPECT_EQ(inferior_ptid(), parent);
  thread_info *forked = find_thread_ptid(parent);
  EXPECT_FALSE(forked->pending_follow);
  EXPECT_EQ(forked->control.step_range_end, 0x40000120u);
  // The event has been used up: with its ptid reset, the next resume does not follow the same fork
  // again.
  EXPECT_EQ(last_wait().ptid, minus_one_ptid);
}

TEST_F(forks_test, AFollowedChildKeepsSteppingWhereTheParentWas) {
  run_control_settings().follow_fork_mode_string = follow_fork_mode_child;
  run_control_settings().detach_fork = false;
  EXPECT_TRUE(follow_fork());
  EXPECT_EQ(forking_.asked[0].follow_child, 1);
  EXPECT_EQ(forking_.asked[0].detach_fork, 0);
  EXPECT_EQ(inferior_ptid(), child);
  thread_info &followed = inferior_thread();
  EXPECT_EQ(followed.control.step_range_start, 0x40000100u);
  EXPECT_EQ(followed.control.step_range_end, 0x40000120u);
  EXPECT_TRUE(frame_id_eq(followed.control.step_frame_id, frame_id_build(0x40001000, 0x40000100)));
  // The stepping state is moved and not copied. The child now has the range 0x40000100 to
  // 0x40000120, and the parent's range is cleared so that it does not go on stepping as well.
  EXPECT_EQ(find_thread_ptid(parent)->control.step_range_end, 0u);
}

TEST_F(forks_test, ARefusingTargetKeepsTheProgramStoppedAndItsStepping) {
  forking_.refuse = true;
  run_control_settings().follow_fork_mode_string = follow_fork_mode_child;
  EXPECT_FALSE(follow_fork());
  thread_info *forked = find_thread_ptid(parent);
  // After a refusal the fork stays pending and the parent keeps its step range, even though
  // following the child would have moved it.
  EXPECT_TRUE(forked->pending_follow);
  EXPECT_EQ(forked->control.step_range_start, 0x40000100u);
  EXPECT_EQ(forked->control.step_range_end, 0x40000120u);
  EXPECT_EQ(inferior_ptid(), parent);
}

TEST_F(forks_test, SwitchingThreadsAfterTheReportFollowsButDoesNotResume) {
  // A second thread of the parent's process. The fork was reported by thread 1, so with this one
  // selected the user has switched since the report.
  constexpr ptid_t other{20, 2, 0};
  add_thread_silent(other);
  inferior_ptid() = other;
  run_control_settings().follow_fork_mode_string = follow_fork_mode_child;
  // The fork is still followed and the child selected, but the false result keeps the program
  // stopped. The step range is not handed over: the child's end is 0.
  EXPECT_FALSE(follow_fork());
  EXPECT_EQ(inferior_ptid(), child);
  EXPECT_EQ(inferior_thread().control.step_range_end, 0u);
  EXPECT_NE(err.release().find("warning: Not resuming: switched threads before following fork child.\n"),
            std::string::npos);
}

TEST_F(forks_test, AnEventThatIsNoForkIsAnInternalError) {
  // The thread's pending event is changed while the last reported one still says fork, so
  // following begins and then meets a kind it cannot handle.
  find_thread_ptid(parent)->pending_follow->kind = TARGET_WAITKIND_EXECD;
  ASSERT_TRUE(internal_error_of([] { follow_fork(); }));
}

TEST_F(forks_test, AVforkChildThatExecsGetsAProgramSpaceOfItsOwn) {
  inferior *parent_inf = find_inferior_pid(parent.pid), *child_inf = find_inferior_pid(child.pid);
  // The links are set in both directions, as between a vfork parent and a child still running in
  // its memory; the call must clear both.
  parent_inf->vfork_child = child_inf;
  child_inf->vfork_parent = parent_inf;
  set_current_inferior(child_inf);
  program_space *shared = child_inf->pspace;
  handle_vfork_child_exec_or_exit(true);
  program_space *own = child_inf->pspace;
  EXPECT_NE(own, shared);
  EXPECT_EQ(current_program_space(), own);
  EXPECT_TRUE(child_inf->removable);
  EXPECT_EQ(parent_inf->vfork_child, nullptr);
  EXPECT_EQ(child_inf->vfork_parent, nullptr);
  EXPECT_EQ(parent_inf->pspace, shared);
  // The child and the current program space have to point back to the shared space before the
  // child's own one is removed, or both would be left pointing at a deleted space.
  set_current_program_space(shared);
  child_inf->pspace = shared;
  remove_program_space(own);
}

TEST_F(forks_test, AVforkParentLeftByTheChildIsDetachedWithItsSpacesAndTheChildKeepsItsOwn) {
  inferior *parent_inf = find_inferior_pid(parent.pid), *child_inf = find_inferior_pid(child.pid);
  program_space *shared = child_inf->pspace;
  address_space *shared_addresses = child_inf->aspace;
  ASSERT_NE(shared_addresses, nullptr);
  // The loop selects the child through inferior_ptid, so a thread with that ptid has to exist.
  add_thread_silent(child);
  for (const bool exec : {true, false}) {
    SCOPED_TRACE(exec ? "exec" : "exit");
    forking_.detaches.clear();
    parent_inf->vfork_child = child_inf;
    child_inf->vfork_parent = parent_inf;
    // This flag marks a parent whose detach was put off until the child stopped using its memory.
    // Each round sets it and the links again, because the call clears them.
    parent_inf->pending_detach = true;
    set_current_inferior(child_inf);
    inferior_ptid() = child;
    handle_vfork_child_exec_or_exit(exec);
    ASSERT_EQ(forking_.detaches.size(), 1u);
    const auto &seen = forking_.detaches[0];
    EXPECT_EQ(seen.pid, parent.pid);
    EXPECT_EQ(seen.pspace, shared);
    EXPECT_EQ(seen.aspace, shared_addresses);
    // During the detach the child has no spaces at all, so work done on the shared ones goes to
    // the parent alone. The checks below show that the child gets them back afterwards.
    EXPECT_EQ(seen.child_pspace, nullptr);
    EXPECT_EQ(seen.child_aspace, nullptr);
    EXPECT_EQ(parent_inf->pspace, shared);
    EXPECT_EQ(parent_inf->aspace, shared_addresses);
    EXPECT_EQ(child_inf->pspace, shared);
    EXPECT_EQ(child_inf->aspace, shared_addresses);
    EXPECT_FALSE(parent_inf->pending_detach);
    EXPECT_EQ(parent_inf->vfork_child, nullptr);
    EXPECT_EQ(child_inf->vfork_parent, nullptr);
    EXPECT_EQ(current_inferior(), child_inf);
    EXPECT_EQ(inferior_ptid(), child);
  }
  // Both rounds end with the child selected, so the parent is selected again before the fixture is
  // taken down.
  set_current_inferior(parent_inf);
  inferior_ptid() = parent;
}

TEST_F(forks_test, AnExecForgetsTheSteppingAndSaysWhatRunsNow) {
  in_fresh_inferior([&] {
    // The path names no file, so reading the new program fails. The announcement and the clearing
    // of the step range come earlier in follow_exec and must happen all the same.
    auto caught = catch_exception(RETURN_MASK_ERROR, [] { follow_exec("/nowhere/new-program"); });
    EXPECT_TRUE(caught);
  });
  EXPECT_EQ(out.release(), "process 20 is executing new program: /nowhere/new-program\n");
  EXPECT_EQ(find_thread_ptid(parent)->control.step_range_end, 0u);
}

TEST_F(forks_test, AnExecIntoTheSameInferiorDropsItsTargetDescription) {
  in_fresh_inferior([] {
    // Pretends that a description was already read from the old program. The flag must be false
    // afterwards even though follow_exec ends in an error.
    current_target_desc_info().fetched = true;
    EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [] { follow_exec("/nowhere/new-program"); }));
    EXPECT_FALSE(current_target_desc_info().fetched);
  });
}

TEST_F(forks_test, AnExecReadsTheNewProgramAsTheMainOneAndNotAsTheUsers) {
  // Statics, so the library is set up and the ELF reader registered once per process, even if the
  // test is repeated.
  static orx_library library = orx_init(bare_metal_configuration);
  set_vesk_orx_library(library);
  [[maybe_unused]] static const bool registered = (_initialize_elfread(), true);
  scratch_directory dir;
  const std::string program = testing::link_program(dir, "new-program", "  .global start\nstart:\n  nop\n");
  ASSERT_FALSE(program.empty());
  in_fresh_inferior([&] { follow_exec(program); });
  // The fresh inferior is gone by now, but it borrowed the old one's program space, so the objfile
  // read during the exec is found here.
  const objfile *main = current_program_space()->symfile_object_file;
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->flags & OBJF_USER_ADDED);
  // The program space outlives the test, so its objfiles are freed here and not left for the next
  // test to find.
  free_all_objfiles();
}

} // namespace
} // namespace vesk
