// Run control over the stand-in process: resuming and what it asks of the target, the program's end, signals the
// program gets, a software single step, and the state a call into the program saves.
#include "vesk/run/infrun.h"

#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "../support/process_target_double.h"
#include "../target/scripted_stub.h"
#include "stopped_program_fixture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/catchpoints.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/continuations.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/signals.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/target.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

constexpr ptid_t program{42, 1, 0};
constexpr CORE_ADDR entry = 0x40001000;
constexpr uint32_t nop = 0x01000000;
constexpr ptid_t forked_child{43, 1, 0};

class selected_program final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override {
    return is_executing(program) ? selected_thread_state::executing : selected_thread_state::stopped;
  }
  ptid_t selected_ptid() const override { return inferior_ptid(); }
  regcache *current_regcache() const override { return &get_current_regcache(); }
};

class run_control_test : public testing::stopped_program_test {
protected:
  run_control_test() : stopped_program_test(program, entry) {
    // Registers of frames are read through the frames, whatever services an earlier test left installed.
    install_frame_value_services();
    install_stack_services(&services_);
    start();
  }
  ~run_control_test() override {
    set_frame_services(saved_frame_services_);
    signal_stop_update(VESK_SIGNAL_USR1, 1);
    signal_print_update(VESK_SIGNAL_USR1, 1);
    signal_pass_update(VESK_SIGNAL_USR1, 1);
  }

  /// The program moves to PC at its next resume and stops there with SIGNAL.
  void stop_next_at(CORE_ADDR pc, vesk_signal signal) {
    process_.on_resume = [this, pc, signal](testing::process_target_double &self, const auto &) {
      set_pc(pc);
      self.report_stop(program, signal);
      self.on_resume = nullptr;
    };
  }
  void continue_program() {
    clear_proceed_status();
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
  }

  value_frame_services &saved_frame_services_ = frame_services();
  selected_program services_;
};

TEST_F(run_control_test, TheProgramsEndIsReportedWithItsCodeInOctal) {
  // The program runs in whichever inferior is current, which an earlier test may have left other than the first.
  const std::string name = "[Inferior " + std::to_string(current_inferior()->num) + " (process 42) exited ";
  for (const auto &[code, message] : std::vector<std::pair<int, std::string>>{
           {3, name + "with code 03]\n"},
           {8, name + "with code 010]\n"},
           {0, name + "normally]\n"},
       }) {
    process_.mourned = false;
    process_.on_resume = [code](testing::process_target_double &self, const auto &) {
      self.report_exit(program, code);
    };
    continue_program();
    EXPECT_EQ(out.release(), message);
    EXPECT_TRUE(process_.mourned);
    EXPECT_EQ(get_internalvar_integer(lookup_internalvar("_exitcode")), code);
    EXPECT_FALSE(get_internalvar_integer(lookup_internalvar("_exitsignal")));
    // Start the next round with the thread back in place.
    if (!find_thread_ptid(program)) add_thread_silent(program);
    switch_to_thread(program);
  }
}

TEST_F(run_control_test, ANewStartForgetsTheEndOfTheLastRun) {
  process_.on_resume = [](testing::process_target_double &self, const auto &) { self.report_exit(program, 0); };
  continue_program();
  (void)out.release();
  if (!find_thread_ptid(program)) add_thread_silent(program);
  switch_to_thread(program);
  init_wait_for_inferior();
  ptid_t last_ptid;
  target_waitstatus last;
  get_last_target_status(last_ptid, last);
  EXPECT_EQ(last_ptid, minus_one_ptid);
  EXPECT_EQ(last.kind, TARGET_WAITKIND_IGNORE);
  // A stop shown before the new run's first event, as a process taken up in the middle of a wait is, shows its
  // frame: it is not taken for the old end.
  run_state().stop_print_frame = true;
  normal_stop();
  EXPECT_EQ(out.release(), "0x40001000 in ?? ()\n");
}

TEST_F(run_control_test, ContinuingResumesAllThreadsFreelyWithThePendingSignalDropped) {
  inferior_thread().stop_signal = VESK_SIGNAL_TRAP;
  stop_next_at(entry + 8, VESK_SIGNAL_SEGV);
  continue_program();
  ASSERT_EQ(process_.resumes.size(), 1u);
  EXPECT_EQ(process_.resumes[0].ptid, minus_one_ptid);
  EXPECT_EQ(process_.resumes[0].step, 0);
  // SIGTRAP is not passed to the program.
  EXPECT_EQ(process_.resumes[0].signal, VESK_SIGNAL_0);
  EXPECT_EQ(out.release(), "\nProgram received signal SIGSEGV, Segmentation fault.\n0x40001008 in ?? ()\n");
  EXPECT_EQ(stop_pc(), entry + 8);
  EXPECT_TRUE(run_state().stopped_by_random_signal);
  EXPECT_FALSE(is_running(program));
}

TEST_F(run_control_test, ASignalThatDoesNotStopIsPrintedAndPassedOrDropped) {
  for (const bool pass : {true, false}) {
    signal_stop_update(VESK_SIGNAL_USR1, 0);
    signal_pass_update(VESK_SIGNAL_USR1, pass ? 1 : 0);
    process_.resumes.clear();
    // The program gets SIGUSR1 first, and after it stops with SIGSEGV.
    process_.on_resume = [this](testing::process_target_double &self, const auto &) {
      set_pc(entry + 4 * self.resumes.size());
      self.report_stop(program, self.resumes.size() == 1 ? VESK_SIGNAL_USR1 : VESK_SIGNAL_SEGV);
    };
    continue_program();
    ASSERT_EQ(process_.resumes.size(), 2u) << pass;
    EXPECT_EQ(process_.resumes[1].signal, pass ? VESK_SIGNAL_USR1 : VESK_SIGNAL_0) << pass;
    EXPECT_EQ(out.release(), "\nProgram received signal SIGUSR1, User defined signal 1.\n"
                             "\nProgram received signal SIGSEGV, Segmentation fault.\n0x40001008 in ?? ()\n")
        << pass;
  }
}

TEST_F(run_control_test, AForkIsFollowedInTheParentAndTheProgramGoesOn) {
  process_.on_resume = [](testing::process_target_double &self, const auto &) {
    if (self.resumes.size() == 1)
      self.report_fork(program, forked_child);
    else
      self.report_stop(program, VESK_SIGNAL_SEGV);
  };
  continue_program();
  ASSERT_EQ(process_.follows.size(), 1u);
  // The parent is followed, and the child detached, as the settings say by default.
  EXPECT_EQ(process_.follows[0], std::make_pair(0, 1));
  EXPECT_EQ(process_.resumes.size(), 2u);
  EXPECT_EQ(inferior_ptid(), program);
  EXPECT_FALSE(inferior_thread().pending_follow);
  EXPECT_TRUE(out.release().starts_with("\nProgram received signal SIGSEGV"));
}

TEST_F(run_control_test, ASystemCallStopsTheProgramOnlyWhereACatchpointCatchesIt) {
  process_.on_resume = [](testing::process_target_double &self, const auto &) {
    target_waitstatus entered;
    entered.kind = TARGET_WAITKIND_SYSCALL_ENTRY;
    entered.syscall_number = self.resumes.size() == 1 ? 4 : 5;
    self.events.emplace_back(program, entered);
  };
  set_breakpoint_count(0);
  auto caught = std::make_unique<syscall_catchpoint>();
  init_catchpoint(*caught, target_veskarch(), false, nullptr);
  caught->syscalls_to_be_caught = std::vector<int>{5};
  install_breakpoint(false, std::move(caught), true);
  EXPECT_EQ(out.release(), "Catchpoint 1 (syscall 5)\n");

  continue_program();
  // Asked for while the program runs, and no longer once it stopped.
  ASSERT_FALSE(process_.syscall_requests.empty());
  // The table is by number; slots past the caught call may be left from catchpoints of earlier calls, at zero.
  std::vector<int> asked = process_.syscall_requests.front();
  while (asked.size() > 6 && asked.back() == 0) asked.pop_back();
  EXPECT_EQ(asked, (std::vector<int>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(process_.syscall_requests.back(), std::vector<int>{});
  // The call the catchpoint does not name lets the program go on.
  EXPECT_EQ(process_.resumes.size(), 2u);
  EXPECT_TRUE(out.release().starts_with("\nCatchpoint 1 (call to syscall 5), ")) << out.string();
  delete_breakpoint(get_breakpoint(1));
  EXPECT_FALSE(catch_syscall_enabled());
}

TEST_F(run_control_test, StepiPlantsTheSingleStepBreakpointsAndLiftsThemAtTheStop) {
  // A software single step plants a breakpoint at the next instruction and lets the program run to it.
  process_.on_resume = [this](testing::process_target_double &self, const auto &request) {
    EXPECT_EQ(request.step, 0);
    EXPECT_NE(self.read_word(entry + 4), nop) << "no breakpoint at the next instruction";
    set_pc(entry + 4);
    self.report_stop(program, VESK_SIGNAL_TRAP);
  };
  clear_proceed_status();
  thread_info &tp = inferior_thread();
  set_step_info(get_current_frame(), symtab_and_line{});
  tp.control.step_range_start = tp.control.step_range_end = 1;
  tp.control.step_over_calls = STEP_OVER_NONE;
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] { proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1); }))
    FAIL() << caught->message;
  EXPECT_EQ(process_.read_word(entry + 4), nop);
  EXPECT_TRUE(inferior_thread().control.stop_step);
  EXPECT_FALSE(run_state().singlestep_breakpoints_inserted_p);
  EXPECT_EQ(stop_pc(), entry + 4);
  EXPECT_EQ(out.release(), "0x40001004 in ?? ()\n");
}

TEST_F(run_control_test, AnInterruptWhileAStepPlantsItsBreakpointsLeavesNoneBehind) {
  // bne,a .+16: the step plants at the delay slot and past it.
  constexpr uint8_t bne_a[] = {0x32, 0x80, 0x00, 0x04};
  ASSERT_TRUE(target_write_memory(entry, bne_a, sizeof bne_a));
  const auto plant = arch_hooks().insert_single_step_breakpoint;
  struct restored {
    decltype(plant) &hook;
    ~restored() { arch_hooks().insert_single_step_breakpoint = hook; }
  } restore{plant};
  const auto stepi = [] {
    clear_proceed_status();
    thread_info &tp = inferior_thread();
    set_step_info(get_current_frame(), symtab_and_line{});
    tp.control.step_range_start = tp.control.step_range_end = 1;
    tp.control.step_over_calls = STEP_OVER_NONE;
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);
  };
  const struct {
    bool after_the_second;
  } cases[] = {
      // With the first place planted, on the way to the second.
      {false},
      // With both planted, before the program is resumed.
      {true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.after_the_second ? "after the second place" : "before the second place");
    int planted = 0;
    arch_hooks().insert_single_step_breakpoint = [&](veskarch *arch, address_space *aspace, CORE_ADDR pc) {
      // Taken where the memory that a breakpoint goes through looks for one.
      const auto interrupt = [] {
        set_quit_flag();
        quit_if_interrupted();
      };
      if (++planted == 2 && !c.after_the_second) interrupt();
      plant(arch, aspace, pc);
      if (planted == 2 && c.after_the_second) interrupt();
    };
    process_.resumes.clear();
    process_.on_resume = nullptr;
    const auto caught = catch_exception(RETURN_MASK_ALL, stepi);
    clear_quit_flag();
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->reason, RETURN_QUIT);
    EXPECT_TRUE(process_.resumes.empty());
    EXPECT_EQ(process_.read_word(entry + 4), nop);
    EXPECT_EQ(process_.read_word(entry + 8), nop);
    EXPECT_FALSE(single_step_breakpoints_inserted());
    EXPECT_FALSE(run_state().singlestep_breakpoints_inserted_p);
    out.release();

    // The step given again plants both places afresh and stops past them.
    process_.on_resume = [this](testing::process_target_double &self, const auto &) {
      EXPECT_NE(self.read_word(entry + 4), nop);
      EXPECT_NE(self.read_word(entry + 8), nop);
      set_pc(entry + 8);
      self.report_stop(program, VESK_SIGNAL_TRAP);
    };
    arch_hooks().insert_single_step_breakpoint = plant;
    if (auto again = catch_exception(RETURN_MASK_ALL, stepi)) FAIL() << again->message;
    EXPECT_EQ(stop_pc(), entry + 8);
    EXPECT_EQ(process_.read_word(entry + 4), nop);
    EXPECT_EQ(process_.read_word(entry + 8), nop);
    EXPECT_FALSE(single_step_breakpoints_inserted());
    out.release();
    set_pc(entry);
    registers_changed();
  }
}

TEST_F(run_control_test, TheResumeSetFollowsSchedulerLocking) {
  run_settings &settings = run_control_settings();
  const char *saved = settings.scheduler_mode;
  for (const auto &[mode, step, expected] : std::vector<std::tuple<const char *, int, ptid_t>>{
           {schedlock_off, 1, minus_one_ptid},
           {schedlock_step, 0, minus_one_ptid},
           {schedlock_step, 1, program},
           {schedlock_on, 0, program},
       }) {
    settings.scheduler_mode = mode;
    EXPECT_EQ(user_visible_resume_ptid(step), expected) << mode << step;
  }
  settings.scheduler_mode = saved;
  EXPECT_TRUE(ptid_match(program, minus_one_ptid));
  EXPECT_TRUE(ptid_match(program, ptid_t{42, 0, 0}));
  EXPECT_FALSE(ptid_match(program, ptid_t{42, 2, 0}));
  EXPECT_FALSE(ptid_match(program, ptid_t{43, 0, 0}));
}

TEST_F(run_control_test, ACallsSavedStateComesBackWhole) {
  thread_info &tp = inferior_thread();
  tp.control.step_range_start = 0x10;
  tp.control.step_range_end = 0x20;
  tp.control.step_over_calls = STEP_OVER_ALL;
  tp.stop_signal = VESK_SIGNAL_USR1;
  run_state().stopped_by_random_signal = true;

  infcall_control_state_up control = save_infcall_control_state();
  infcall_suspend_state_up suspend = save_infcall_suspend_state();
  // The call must not deliver the pending signal.
  EXPECT_EQ(tp.stop_signal, VESK_SIGNAL_0);
  clear_proceed_status_thread(tp);
  run_state().stopped_by_random_signal = false;
  set_pc(entry + 32);
  registers_changed();
  regcache_write_pc(get_current_regcache(), entry + 32);

  restore_infcall_suspend_state(std::move(suspend));
  restore_infcall_control_state(std::move(control));
  EXPECT_EQ(tp.control.step_range_start, 0x10u);
  EXPECT_EQ(tp.control.step_range_end, 0x20u);
  EXPECT_EQ(tp.control.step_over_calls, STEP_OVER_ALL);
  EXPECT_EQ(tp.stop_signal, VESK_SIGNAL_USR1);
  EXPECT_TRUE(run_state().stopped_by_random_signal);
  EXPECT_EQ(process_.register_value(SPARC32_PC_REGNUM), entry);
}

TEST_F(run_control_test, AnAbandonedCallsStepResumeBreakpointGoesAtTheNextStop) {
  thread_info &tp = inferior_thread();
  breakpoint *step_resume = set_momentary_breakpoint_at_pc(sparc(), entry + 8, bp_step_resume);
  tp.control.step_resume_breakpoint = step_resume;
  infcall_control_state_up control = save_infcall_control_state();
  // The call runs without it; the saved state holds it.
  EXPECT_EQ(tp.control.step_resume_breakpoint, nullptr);
  discard_infcall_control_state(std::move(control));
  EXPECT_EQ(step_resume->disposition, disp_del_at_next_stop);
  delete_breakpoint(step_resume);
}

TEST_F(run_control_test, AStopOfAProcessNotSeenBeforeIsTakenUpAsAnAttachedOneInTheMiddleOfTheWait) {
  // The stub speaks of processes; its stop names one the debugger does not know. Registers and memory are the
  // stand-in process's, as the remote layer is not on the stack.
  [[maybe_unused]] static const bool languages = [] {
    _initialize_language();
    _initialize_c_language();
    return true;
  }();
  // Taking the process up re-sets the breakpoints, each in its language.
  set_language(language_c);
  scripted_stub stub;
  remote_state &rs = get_remote_state_raw();
  rs.multi_process_aware = true;
  rs.general_thread = rs.continue_thread = not_sent_ptid;
  int created = 0;
  const auto token = observers().inferior_created.attach([&](target_ops *, int) { ++created; });
  const ptid_t newcomer{0x2b, 0, 1};
  const int had = current_inferior()->pid;
  stub.says(scripted_stub::frame("T05thread:p2b.1;"));
  stub.replies({"1"});
  remote_target remote;
  // As the program's last stop left it: shown with its frame.
  run_state().stop_print_frame = true;
  target_waitstatus status;
  ptid_t stopped;
  if (auto problem = internal_error_of([&] { stopped = remote.wait(minus_one_ptid, status, 0); }))
    ADD_FAILURE() << *problem;
  EXPECT_EQ(stopped, newcomer);
  observers().inferior_created.detach(token);
  EXPECT_EQ(status.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(status.sig, VESK_SIGNAL_TRAP);
  EXPECT_EQ(stub.debugger_sent(), "+" + scripted_stub::frame("qAttached:2b") + "+");
  // The new process has a program record of its own, attached as the stub says, and its stop was shown as an
  // attach's; the record of the process the debugger had keeps it, and its threads.
  inferior *taken = find_inferior_pid(newcomer.pid);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->attach_flag);
  EXPECT_NE(find_thread_ptid(newcomer), nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(taken->stop_soon, NO_STOP_QUIETLY);
  if (had != 0) EXPECT_NE(find_inferior_pid(had), nullptr);
  EXPECT_EQ(out.release(), "[New process 43]\n[Switching to process 43]\n0x40001000 in ?? ()\n");
  rs.multi_process_aware = false;
  taken->attach_flag = false;
  exit_inferior_silent(newcomer.pid);
  if (taken != current_inferior()) delete_inferior_1(*taken, true);
}

TEST_F(run_control_test, TheBackgroundMarkerIsCutOnlyAtTheEnd) {
  for (const auto &[given, remaining, marked] : std::vector<std::tuple<std::string, std::string, bool>>{
           {"5 &", "5", true},
           {"&", "", true},
           {"a & b", "a & b", false},
           {"5\t  &", "5", true},
           {"5", "5", false},
       }) {
    std::string text = given;
    EXPECT_EQ(strip_bg_char(text), marked) << given;
    EXPECT_EQ(text, remaining) << given;
  }
}

/// A program of two functions, linked by the project's tools: main calls inner, and the program stops inside
/// inner.
class finish_test : public run_control_test {
protected:
  static void SetUpTestSuite() {
    testing::start_architecture();
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    [[maybe_unused]] static const bool registered = (initialize_progspace(), _initialize_elfread(), true);
  }
  finish_test() {
    const std::string program = testing::link_program(dir_, "calls",
                                                      "        .global start\n"
                                                      "start:\n"
                                                      "main:   save    %sp, -96, %sp\n"
                                                      "        call    inner\n"
                                                      "         nop\n"
                                                      "        ret\n"
                                                      "         restore\n"
                                                      "inner:  save    %sp, -96, %sp\n"
                                                      "        nop\n"
                                                      "        ret\n"
                                                      "         restore\n",
                                                      "0x40001000");
    EXPECT_FALSE(program.empty());
    objfile *record = symbol_file_add(program, 0, nullptr, 0);
    EXPECT_NE(record, nullptr);
    current_program_space()->symfile_object_file = record;
    inner_ = lookup_minimal_symbol("inner").address();
    // Stopped past inner's save; main's window is on the stack, and main was entered from address 0.
    constexpr CORE_ADDR main_sp = 0x40200000 - 0x200;
    set_pc(inner_ + 4);
    process_.set_register(SPARC_SP_REGNUM, uint32_t(main_sp - 104));
    process_.set_register(SPARC_FP_REGNUM, uint32_t(main_sp));
    process_.set_register(SPARC_I7_REGNUM, uint32_t(entry + 4));
    process_.set_register(SPARC_O7_REGNUM, uint32_t(entry + 4));
    for (CORE_ADDR at = main_sp; at < main_sp + 64; at += 4) process_.write_word(at, 0);
    registers_changed();
    reinit_frame_cache();
  }
  ~finish_test() override {
    reinit_frame_cache();
    // A followed exec makes its program the executable, whose layer would stay under later tests' processes.
    exec_close();
    free_all_objfiles();
  }
  scratch_directory dir_;
  CORE_ADDR inner_ = 0;
};

TEST_F(finish_test, AFinishWhoseResumeFailsLeavesNoBreakpointBehind) {
  process_.on_resume = [](testing::process_target_double &, const auto &) { error("Remote connection closed"); };
  auto caught = catch_exception(RETURN_MASK_ALL, [] { execute_command("finish", false); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Remote connection closed");
  for (const auto &b : all_breakpoints()) EXPECT_NE(b->type, bp_finish);
  // Whatever runs the thread's continuations later finds nothing more to do.
  do_all_continuations_thread(inferior_thread(), true);
  EXPECT_TRUE(inferior_thread().continuations.empty());
}

TEST_F(finish_test, AnExecCatchpointNamesTheProgramNowRunning) {
  // Following the exec reads the new program's symbols, in the current language.
  [[maybe_unused]] static const bool languages = [] {
    _initialize_language();
    _initialize_c_language();
    return true;
  }();
  const language_defn *const saved_language = current_language();
  set_language(language_c);
  const std::string path = testing::link_program(dir_, "new-program", "  .global start\nstart:\n  nop\n");
  ASSERT_FALSE(path.empty());
  process_.on_resume = [&](testing::process_target_double &self, const auto &) {
    target_waitstatus execd;
    execd.kind = TARGET_WAITKIND_EXECD;
    execd.execd_pathname = path;
    self.events.emplace_back(program, execd);
    self.on_resume = nullptr;
  };
  set_breakpoint_count(0);
  auto caught = std::make_unique<exec_catchpoint>();
  init_catchpoint(*caught, target_veskarch(), false, nullptr);
  install_breakpoint(false, std::move(caught), true);
  (void)out.release();
  continue_program();
  const std::string text = out.release();
  EXPECT_NE(text.find("\nCatchpoint 1 (exec'd " + path + "), "), std::string::npos) << text;
  delete_breakpoint(get_breakpoint(1));
  current_language() = saved_language;
}

} // namespace
} // namespace vesk
