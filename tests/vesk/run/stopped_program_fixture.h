// A stand-in process stopped under run control, as the console leaves a program that has just stopped: its program
// record and thread are current, the run-control modules are registered and the target context is run control's.
// The registers are zero but for a stack near the top of the board's memory, and the code at the entry is `nop`s.
// Each test leaves no thread, program record or target layer behind.
#pragma once

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/signals.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk::testing {

/// The instruction that fills the code at the entry.
inline constexpr uint32_t stopped_program_nop = 0x01000000;

class stopped_program_test : public arch_test {
protected:
  /// PROGRAM's process is pushed with 64 bytes of code at ENTRY; `start` then makes it the stopped program. The
  /// frame services are the caller's, installed before `start`.
  stopped_program_test(ptid_t program, CORE_ADDR entry) : program_(program), entry_(entry) {
    [[maybe_unused]] static const bool registered = [] {
      _initialize_signal_handling();
      _initialize_run_settings();
      _initialize_infrun_events();
      _initialize_infcmd();
      return true;
    }();
    // Breakpoints go into the process's memory, whatever hooks an earlier test left behind.
    install_memory_breakpoints();
    hooks.address_width = 32;
    for (int r = 0; r < 32; ++r) process_.set_register(r, 0);
    process_.set_register(SPARC_SP_REGNUM, 0x40200000 - 0x100);
    set_pc(entry);
    for (CORE_ADDR at = entry; at < entry + 64; at += 4) process_.write_word(at, stopped_program_nop);
    push_target(process_);
  }
  ~stopped_program_test() override {
    current_uiout() = saved_uiout_;
    install_target_context(saved_context_);
    arch_hooks().thread_architecture = saved_thread_architecture_;
    arch_hooks().thread_address_space = saved_thread_address_space_;
    reinit_frame_cache();
    registers_changed();
    // No thread stays selected that the next test does not have.
    switch_to_thread(null_ptid);
    init_thread_list();
    exit_inferior_silent(program_.pid);
    (void)unpush_target(process_);
    install_stack_services(nullptr);
  }

  /// The program appears, its thread becomes current and run control starts afresh, stopped at the entry; the
  /// command output goes to `out`. A failure is the test's.
  void start() {
    if (auto problem = internal_error_of([&] { start_1(); })) ADD_FAILURE() << *problem;
  }

  void set_pc(CORE_ADDR pc) {
    process_.set_register(SPARC32_PC_REGNUM, uint32_t(pc));
    process_.set_register(SPARC32_NPC_REGNUM, uint32_t(pc + 4));
  }

  process_target_double process_;
  cli_ui_out uiout_{out};

private:
  void start_1() {
    if (inferior_list().empty()) initialize_inferiors(*current_program_space());
    inferior_appeared(*current_inferior(), program_.pid);
    if (current_inferior()->arch == nullptr) current_inferior()->arch = target_veskarch();
    // Breakpoints match the program's address space, as a program that was started gets it.
    if (current_inferior()->aspace == nullptr) current_inferior()->aspace = current_program_space()->aspace;
    add_thread_silent(program_);
    switch_to_thread(program_);
    registers_changed();
    reinit_frame_cache();
    init_wait_for_inferior();
    stop_pc() = entry_;
    saved_context_ = &target_ctx();
    saved_thread_architecture_ = arch_hooks().thread_architecture;
    saved_thread_address_space_ = arch_hooks().thread_address_space;
    install_run_target_context();
    saved_uiout_ = current_uiout();
    current_uiout() = &uiout_;
  }

  ptid_t program_;
  CORE_ADDR entry_;
  ui_out *saved_uiout_ = nullptr;
  target_context *saved_context_ = nullptr;
  decltype(arch_services::thread_architecture) saved_thread_architecture_;
  decltype(arch_services::thread_address_space) saved_thread_address_space_;
};

} // namespace vesk::testing
