// Displaced stepping on an architecture that copies instructions: the scratch area is saved and put back, the pc
// moves to the copy and back, a second thread waits its turn, and the trace says each step.
#include "vesk/run/displaced_stepping.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/frames/frame_services.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/thread.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

constexpr int pid = 9;
// Both threads have pid 9, so they share one displaced-stepping state and one scratch area and
// have to take turns.
constexpr ptid_t first{pid, 1, 0}, second{pid, 2, 0};
constexpr CORE_ADDR scratch = 0x40000800, insn_a = 0x40000100, insn_b = 0x40000200;

/// Keeps the resumes that reach the target.
class resume_recorder final : public target_ops {
public:
  std::string_view shortname() const override { return "resumes"; }
  std::string_view longname() const override { return "resumes"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return thread_stratum; }
  // The request is recorded and not passed to the process layer beneath, so a resume seen here
  // runs nothing.
  void resume(ptid_t ptid, int step, vesk_signal signal) override { resumes.push_back({ptid, step, signal}); }
  struct resumed {
    ptid_t ptid;
    int step;
    vesk_signal signal;
  };
  std::vector<resumed> resumes;
};

/// The thread the frames are built for.
class stopped_thread final : public frame_stack_services {
public:
  // Frames are built for whichever thread inferior_ptid names at the time of the call, always
  // reported as stopped.
  selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
  ptid_t selected_ptid() const override { return inferior_ptid(); }
  regcache *current_regcache() const override { return &get_thread_regcache(inferior_ptid()); }
};

// The architecture's methods are plain function pointers with no access to the fixture, so the
// count lives at namespace scope and the constructor resets it.
int fixups = 0;
void count_fixup(veskarch *, displaced_step_closure *, CORE_ADDR, CORE_ADDR to, regcache *regs) {
  ++fixups;
  // The copy ran: the thread is past the original, as the architecture's own fix-up would leave it.
  regcache_write_pc(*regs, to + 4);
}
CORE_ADDR scratch_location(veskarch *) { return scratch; }

class displaced_stepping_test : public testing::arch_test {
protected:
  // Gives the shared SPARC architecture a full set of displaced-stepping methods, then builds a
  // process with two threads, the first stopped at insn_a. The methods stay on the architecture
  // until the destructor removes them.
  displaced_stepping_test() {
    [[maybe_unused]] static const bool observing = [] {
      _initialize_displaced_stepping();
      return true;
    }();
    veskarch *arch = sparc();
    // This length sets how much of the scratch area is saved: four bytes, as the "saved" line in
    // the trace shows.
    set_veskarch_max_insn_length(arch, 4);
    set_veskarch_displaced_step_copy_insn(arch, simple_displaced_step_copy_insn);
    set_veskarch_displaced_step_free_closure(arch, simple_displaced_step_free_closure);
    set_veskarch_displaced_step_fixup(arch, count_fixup);
    set_veskarch_displaced_step_location(arch, scratch_location);
    fixups = 0;
    // Three different words, so a test can tell whether the scratch area holds its old contents or
    // a copied instruction.
    process_.write_word(scratch, 0x01000000);
    process_.write_word(insn_a, 0x9de3bfa0);
    process_.write_word(insn_b, 0x90102001);
    for (int r = 0; r < SPARC32_NUM_REGS; ++r) process_.set_register(r, 0);
    push_target(process_);
    // Pushed after the process double, so that resumes reach the recorder first.
    push_target(recorder_);
    // The inferior list outlives the fixture, so only the first test that finds it empty creates
    // the initial inferior; later ones reuse it.
    if (inferior_list().empty()) initialize_inferiors(*current_program_space());
    current_inferior()->pid = pid;
    init_thread_list();
    add_thread_silent(first);
    add_thread_silent(second);
    set_pc(first, insn_a);
    inferior_ptid() = first;
  }
  ~displaced_stepping_test() override {
    // The processes' states release their copies through the methods reset below.
    displaced_step_inferior_states().clear();
    veskarch *arch = sparc();
    set_veskarch_displaced_step_copy_insn(arch, nullptr);
    set_veskarch_displaced_step_free_closure(arch, nullptr);
    set_veskarch_displaced_step_fixup(arch, nullptr);
    set_veskarch_displaced_step_location(arch, nullptr);
    set_veskarch_max_insn_length(arch, 0);
    displaced_step_inferior_states().clear();
    debug_displaced() = false;
    inferior_ptid() = null_ptid;
    init_thread_list();
    current_inferior()->pid = 0;
    // Cached registers came from this fixture's process double, which is about to go away; the
    // next test must read its own.
    registers_changed();
    pop_all_targets();
  }

  void set_pc(ptid_t ptid, CORE_ADDR pc) { regcache_write_pc(get_thread_regcache(ptid), pc); }
  CORE_ADDR pc(ptid_t ptid) { return regcache_read_pc(get_thread_regcache(ptid)); }
  // Reads through the target stack in big-endian order, so the bytes 9d e3 bf a0 come back as
  // 0x9de3bfa0.
  uint32_t word(CORE_ADDR address) {
    uint8_t bytes[4];
    EXPECT_TRUE(target_read_memory(address, bytes, 4));
    return uint32_t(extract_unsigned_integer(bytes, 4, ORX_ENDIAN_BIG));
  }

  string_file log_;
  // Declared after log_ and so destroyed before it: the log stream is put back while the string it
  // pointed to still exists.
  scoped_restore_ui_file restore_log_{vesk_stdlog(), &log_};
  testing::process_target_double process_;
  resume_recorder recorder_;
};

TEST_F(displaced_stepping_test, TheCopyRunsInTheScratchAreaWhichIsPutBackAfterwards) {
  debug_displaced() = true;
  // A result of 1 means the thread now stands at the copy; 0 means that another thread of the
  // process holds the scratch area and this one was queued.
  ASSERT_EQ(displaced_step_prepare(first), 1);
  EXPECT_EQ(pc(first), scratch);
  EXPECT_EQ(word(scratch), 0x9de3bfa0u);
  EXPECT_NE(get_displaced_step_closure_by_addr(scratch), nullptr);
  // A trap means the copy was executed, so the architecture's fix-up runs. The saved word
  // 0x01000000 returns to the scratch area and the closure can no longer be found by address.
  displaced_step_fixup(first, VESK_SIGNAL_TRAP);
  EXPECT_EQ(fixups, 1);
  EXPECT_EQ(word(scratch), 0x01000000u);
  EXPECT_EQ(get_displaced_step_closure_by_addr(scratch), nullptr);
  const std::string log = log_.release();
  EXPECT_NE(log.find("displaced: stepping process 9 now\n"), std::string::npos) << log;
  EXPECT_NE(log.find("displaced: saved 0x40000800: 01 00 00 00 \n"), std::string::npos) << log;
  EXPECT_NE(log.find("displaced: copy 0x40000100->0x40000800: 9d e3 bf a0 \n"), std::string::npos) << log;
  EXPECT_NE(log.find("displaced: displaced pc to 0x40000800\n"), std::string::npos) << log;
}

TEST_F(displaced_stepping_test, ASignalBeforeTheCopyRanMovesThePcBack) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  // Any other signal means the copy did not execute. The architecture's fix-up is skipped and the
  // pc is carried back by the distance between copy and original, from 0x40000800 to 0x40000100.
  displaced_step_fixup(first, VESK_SIGNAL_INT);
  EXPECT_EQ(fixups, 0);
  EXPECT_EQ(pc(first), insn_a);
}

TEST_F(displaced_stepping_test, ASecondThreadWaitsAndGoesOnWhenItsBreakpointIsGone) {
  set_pc(second, insn_b);
  ASSERT_EQ(displaced_step_prepare(first), 1);
  EXPECT_EQ(displaced_step_prepare(second), 0);
  ASSERT_EQ(get_displaced_stepping_state(pid)->step_request_queue.size(), 1u);
  // Finishing the first step also starts the next queued request, which is why the second thread
  // is resumed without a further call from the test.
  displaced_step_fixup(first, VESK_SIGNAL_TRAP);
  // No breakpoint is planted at the second thread's pc any more: it resumes with no signal, without a copy.
  ASSERT_EQ(recorder_.resumes.size(), 1u);
  EXPECT_EQ(recorder_.resumes[0].ptid, second);
  EXPECT_EQ(recorder_.resumes[0].signal, VESK_SIGNAL_0);
  EXPECT_EQ(pc(second), insn_b);
  EXPECT_TRUE(get_displaced_stepping_state(pid)->step_request_queue.empty());
}

TEST_F(displaced_stepping_test, AQueuedThreadAskedToStopLeavesTheQueue) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  ASSERT_EQ(displaced_step_prepare(second), 0);
  // A stop request reaches the queue through the observer, not through a direct call, so a waiting
  // thread cannot be started later by mistake.
  observers().thread_stop_requested.notify(second);
  EXPECT_TRUE(get_displaced_stepping_state(pid)->step_request_queue.empty());
}

TEST_F(displaced_stepping_test, OnlyAskedForInNonStopModeAtAuto) {
  run_settings &s = run_control_settings();
  // At auto the answer follows non-stop mode. An explicit off wins even with non-stop on, and an
  // explicit on wins even with it off.
  EXPECT_FALSE(use_displaced_stepping(sparc()));
  s.non_stop = true;
  EXPECT_TRUE(use_displaced_stepping(sparc()));
  s.can_use_displaced_stepping = AUTO_BOOLEAN_FALSE;
  EXPECT_FALSE(use_displaced_stepping(sparc()));
  s.non_stop = false;
  s.can_use_displaced_stepping = AUTO_BOOLEAN_TRUE;
  EXPECT_TRUE(use_displaced_stepping(sparc()));
  s.can_use_displaced_stepping = AUTO_BOOLEAN_AUTO;
  // Without a method to copy instructions the answer is no, even at auto in non-stop mode.
  set_veskarch_displaced_step_copy_insn(sparc(), nullptr);
  s.non_stop = true;
  EXPECT_FALSE(use_displaced_stepping(sparc()));
  // The destructor does not touch these settings, so the test itself has to end with auto and
  // non-stop off.
  s.non_stop = false;
}

TEST_F(displaced_stepping_test, ADetachLetsTheStepFinishFirst) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  // The stop is made ready beforehand, since prepare_for_detach waits for events until the step in
  // progress is over.
  process_.report_stop(first, VESK_SIGNAL_TRAP);
  const stopped_thread stack;
  install_stack_services(&stack);
  prepare_for_detach();
  // The services object is a local of this test, so the global pointer to it must be cleared
  // before the test returns.
  install_stack_services(nullptr);
  // No step is in progress, the fix-up ran once and the scratch word is back, so detaching leaves
  // no copied instruction behind in the program.
  EXPECT_EQ(get_displaced_stepping_state(pid)->step_ptid, null_ptid);
  EXPECT_EQ(fixups, 1);
  EXPECT_EQ(word(scratch), 0x01000000u);
  EXPECT_FALSE(current_inferior()->detaching);
}

TEST_F(displaced_stepping_test, AnExitBeforeTheStepFinishedEndsTheDetach) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  // The exit is reported for the process as a whole, with a zero lwp, while the first thread still
  // owns the scratch area.
  process_.report_exit(ptid_t{pid, 0, 0}, 3);
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { prepare_for_detach(); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Program exited while detaching");
}

TEST_F(displaced_stepping_test, AnUnreadableScratchAreaIsAMemoryError) {
  // Nothing is mapped at 0x10, so saving the old contents fails before anything is written. The
  // lambda captures nothing and so converts to the plain function pointer the method needs.
  set_veskarch_displaced_step_location(sparc(), [](veskarch *) -> CORE_ADDR { return 0x10; });
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { displaced_step_prepare(first); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, MEMORY_ERROR);
  EXPECT_EQ(caught->message,
            "Error accessing memory address 0x10 (Input/output error) for displaced-stepping scratch space.");
  // A failed preparation must not leave the thread recorded as stepping, or every later request in
  // the process would be queued behind it.
  EXPECT_EQ(get_displaced_stepping_state(pid)->step_ptid, null_ptid);
}

} // namespace
} // namespace vesk
