// A stopped stand-in program under run control, with the recording modules registered, for the tests of recording
// and replay. The architecture's recording hook is the test's own: each instruction changes %g1, the pc pair and
// the word at `data`, and the stand-in process carries the instruction out when it steps.
#pragma once

#include "../../arch/arch_fixture.h"
#include "../../languages/c_language_fixture.h"
#include "../../run/stopped_program_fixture.h"
#include "../../support/process_target_double.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/reverse.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/signals.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/record/record.h"
#include "vesk/target/record/record_btrace.h"
#include "vesk/target/record/record_full.h"
#include "vesk/target/record/record_full_state.h"
#include "vesk/target/target.h"
#include "vesk/values/command_evaluation.h"

#include <gtest/gtest.h>

namespace vesk::testing {

inline constexpr ptid_t recorded_program{77, 1, 0};
inline constexpr CORE_ADDR recorded_entry = 0x40001000;
inline constexpr CORE_ADDR recorded_data = 0x40100000;
inline constexpr uint32_t recorded_nop = stopped_program_nop;

/// What the test's recording hook logs for each instruction; it may also log memory at address 0.
struct recording_hook_state {
  bool log_address_zero = false;
  int calls = 0;
};
inline recording_hook_state &recording_hook() {
  static recording_hook_state state;
  return state;
}

inline int test_process_record(veskarch *, regcache *cache, CORE_ADDR) {
  ++recording_hook().calls;
  if (record_full_arch_list_add_reg(*cache, SPARC_G1_REGNUM) != 0) return -1;
  if (record_full_arch_list_add_reg(*cache, SPARC32_PC_REGNUM) != 0) return -1;
  if (record_full_arch_list_add_reg(*cache, SPARC32_NPC_REGNUM) != 0) return -1;
  if (record_full_arch_list_add_mem(recorded_data, 4) != 0) return -1;
  if (recording_hook().log_address_zero && record_full_arch_list_add_mem(0, 4) != 0) return -1;
  return record_full_arch_list_add_end();
}

class recorded_frames final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override {
    thread_info *thread = inferior_ptid() == null_ptid ? nullptr : find_thread_ptid(inferior_ptid());
    if (thread == nullptr) return selected_thread_state::none;
    return thread->executing ? selected_thread_state::executing : selected_thread_state::stopped;
  }
  ptid_t selected_ptid() const override { return inferior_ptid(); }
  regcache *current_regcache() const override { return &get_current_regcache(); }
};

class record_test : public stopped_program_test {
protected:
  record_test() : stopped_program_test(recorded_program, recorded_entry) {
    [[maybe_unused]] static const bool registered = [] {
      _initialize_record();
      _initialize_record_full();
      _initialize_record_btrace();
      _initialize_reverse();
      install_command_evaluator();
      return true;
    }();
    // "record goto" evaluates its argument.
    use_c_language();
    install_stack_services(&services_);
    process_.write_word(recorded_data, 0);
    // Each step carries out one instruction of the test's own: %g1 grows by one and is stored at `data`.
    process_.on_resume = [this](process_target_double &self, const auto &) {
      const uint32_t g1 = self.register_value(SPARC_G1_REGNUM) + 1;
      self.set_register(SPARC_G1_REGNUM, g1);
      self.write_word(recorded_data, g1);
      set_pc(self.register_value(SPARC32_PC_REGNUM) + 4);
      self.report_stop(recorded_program, next_signal_);
      next_signal_ = VESK_SIGNAL_TRAP;
    };
    recording_hook() = {};
    set_query_hook([this](std::string_view question, char) {
      asked_ += question;
      return answer_;
    });
    set_veskarch_process_record(sparc(), test_process_record);
    start();
    // The current regcache is the current thread's, as the console's start-up makes it.
    saved_inferior_ptid_ = arch_hooks().inferior_ptid;
    arch_hooks().inferior_ptid = []() -> ptid_t & { return inferior_ptid(); };
  }
  ~record_test() override {
    if (target_ops *layer = find_record_target()) (void)unpush_target(*layer);
    run_control_settings().execution_direction = EXEC_FORWARD;
    record_full_options() = {};
    record_state().debug = 0;
    bookmarks() = {};
    set_veskarch_process_record(sparc(), nullptr);
    arch_hooks().inferior_ptid = saved_inferior_ptid_;
  }

  void open_recording() { record_full_state().full.open(nullptr, 0); }
  /// One step of the program in the current direction through the stack, as run control makes it.
  target_waitstatus step_once(vesk_signal signal = VESK_SIGNAL_0) {
    target_resume(recorded_program, 1, signal);
    target_waitstatus status;
    (void)target_wait(recorded_program, status, 0);
    set_executing(recorded_program, false);
    set_running(recorded_program, false);
    registers_changed();
    reinit_frame_cache();
    return status;
  }
  void record_steps(int count) {
    for (int i = 0; i < count; ++i) step_once();
  }
  target_waitstatus step_backward() {
    run_control_settings().execution_direction = EXEC_REVERSE;
    target_waitstatus status = step_once();
    run_control_settings().execution_direction = EXEC_FORWARD;
    return status;
  }
  uint32_t g1() const { return process_.register_value(SPARC_G1_REGNUM); }
  uint32_t pc() const { return process_.register_value(SPARC32_PC_REGNUM); }
  uint32_t data_word() const { return process_.read_word(recorded_data); }
  /// Runs a subcommand of a prefix that the console registers ("info", "delete", "set record"); a failure is
  /// the test's.
  void run_in(command_table &table, const char *line) {
    auto caught = catch_exception(RETURN_MASK_ALL, [&] {
      const char *text = line;
      cmd_list_element *c = lookup_cmd(text, table, "", 0, true);
      if (c->var_type == var_uinteger && c->type == set_cmd)
        do_set_command(text, 0, c);
      else
        cmd_func(c, *text != '\0' ? text : nullptr, 0);
    });
    if (caught) ADD_FAILURE() << line << ": " << caught->message;
  }
  void set_record(const char *name, const char *value) {
    run_in(set_record_cmdlist(), (std::string(name) + " " + value).c_str());
  }
  void info_record() { run_in(tables().infolist, "record"); }
  /// Runs a command that must not fail.
  void run(const char *command) {
    if (std::string message = error_of(command); !message.empty()) ADD_FAILURE() << command << ": " << message;
  }
  /// The error that running the command raises, or "" when none.
  std::string error_of(const char *command) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { execute_command(command, 0); });
    return caught ? caught->message : std::string();
  }

  /// The questions asked, and the answer each gets.
  std::string asked_;
  int answer_ = 0;
  vesk_signal next_signal_ = VESK_SIGNAL_TRAP;
  recorded_frames services_;
  decltype(arch_services::inferior_ptid) saved_inferior_ptid_;
};

} // namespace vesk::testing
