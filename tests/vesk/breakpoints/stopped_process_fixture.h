// A stopped thread of a stand-in process with a few words of code at `stopped_process_test::code`, on which the
// breakpoint tests plant, lift and decide; each test leaves no breakpoint, thread or program record behind. With
// `stopped_frame_test` the thread also has registers and frames, for the tests that evaluate and report stops.
#pragma once

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/default_methods.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/target/target.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vesk::testing {

class stopped_process_test : public arch_test {
protected:
  static constexpr CORE_ADDR code = 0x40000000;
  static constexpr uint32_t save = 0x9de3bf98, nop = 0x01000000, trap = 0x91d02001;
  static constexpr ptid_t stopped{42, 1, 0};

  /// The code is BYTES long: a `save` first when asked, then `nop`s.
  explicit stopped_process_test(CORE_ADDR bytes, bool save_first = true) {
    install_run_target_context();
    install_memory_breakpoints();
    // The program record is made here and ended again, so that later tests start without one.
    made_inferiors_ = inferior_list().empty();
    if (made_inferiors_) initialize_inferiors(*current_program_space());
    current_inferior()->pid = 42;
    init_thread_list();
    add_thread_silent(stopped);
    switch_to_thread(stopped);
    for (CORE_ADDR at = code; at < code + bytes; at += 4)
      process_.write_word(at, save_first && at == code ? save : nop);
    push_target(process_);
  }
  ~stopped_process_test() override {
    // A stop's chain names breakpoints: it goes first.
    for (const auto &thread : thread_list()) thread->control.stop_bpstat = nullptr;
    // Lifted while their owners still exist.
    auto doomed = std::move(all_breakpoints());
    all_breakpoints().clear();
    update_global_location_list(false);
    breakpoint_state().moribund_locations.clear();
    breakpoint_state().always_inserted_mode = AUTO_BOOLEAN_AUTO;
    inferior_events().non_stop = false;
    pop_all_targets();
    switch_to_thread(null_ptid);
    init_thread_list();
    current_inferior()->pid = 0;
    if (made_inferiors_) {
      current_inferior() = nullptr;
      init_inferior_list();
    }
    install_target_context(nullptr);
    arch_hooks() = saved_hooks_;
  }

  /// What memory holds, breakpoint instructions and all.
  uint32_t raw_word(CORE_ADDR at) {
    uint8_t bytes[4];
    EXPECT_TRUE(target_read_raw_memory(at, bytes, 4));
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  }

  process_target_double process_;
  bool made_inferiors_ = false;
  const arch_services saved_hooks_ = arch_hooks();
};

/// The stopped thread with its registers at zero but for a stack at STACK and the pc at `code`, and the frame
/// machinery reading them, so that expressions and stop reports see its frame.
class stopped_frame_test : public stopped_process_test {
protected:
  explicit stopped_frame_test(CORE_ADDR bytes, bool save_first = true, CORE_ADDR stack = 0x40001000)
      : stopped_process_test(bytes, save_first) {
    for (int r = 0; r < 32; ++r) process_.set_register(r, 0);
    process_.set_register(SPARC_SP_REGNUM, uint32_t(stack));
    process_.set_register(SPARC32_PC_REGNUM, uint32_t(code));
    process_.set_register(SPARC32_NPC_REGNUM, uint32_t(code + 4));
    saved_frame_services_ = &frame_services();
    install_frame_value_services();
    install_stack_services(&services_);
    registers_changed();
    reinit_frame_cache();
  }
  ~stopped_frame_test() override {
    reinit_frame_cache();
    registers_changed();
    install_stack_services(nullptr);
    set_frame_services(*saved_frame_services_);
  }

private:
  class stopped_thread final : public frame_stack_services {
  public:
    selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
    ptid_t selected_ptid() const override { return inferior_ptid(); }
    regcache *current_regcache() const override {
      return &get_thread_arch_regcache(target_veskarch(), inferior_ptid());
    }
  };
  stopped_thread services_;
  value_frame_services *saved_frame_services_ = nullptr;
};

} // namespace vesk::testing
