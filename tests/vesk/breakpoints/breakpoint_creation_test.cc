// Breakpoints made over a stand-in process whose breakpoints stay planted: a new breakpoint where one is planted
// already is an ordinary one, and only the program's own trap instruction makes a breakpoint permanent.
#include "vesk/breakpoints/breakpoint.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/default_methods.h"
#include "vesk/commands/command.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/symbols/linespec.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

constexpr CORE_ADDR code = 0x40000000;
constexpr uint32_t save = 0x9de3bf98, nop = 0x01000000, trap = 0x91d02001;
constexpr ptid_t stopped{42, 1, 0};

class breakpoint_creation : public testing::arch_test {
protected:
  breakpoint_creation() {
    install_run_target_context();
    install_memory_breakpoints();
    made_inferiors_ = inferior_list().empty();
    if (made_inferiors_) initialize_inferiors(*current_program_space());
    current_inferior()->pid = 42;
    init_thread_list();
    add_thread_silent(stopped);
    switch_to_thread(stopped);
    for (CORE_ADDR at = code; at < code + 0x20; at += 4) process_.write_word(at, at == code ? save : nop);
    push_target(process_);
    breakpoint_state().always_inserted_mode = AUTO_BOOLEAN_TRUE;
  }
  ~breakpoint_creation() override {
    // Lifted while their owners still exist.
    auto doomed = std::move(all_breakpoints());
    all_breakpoints().clear();
    update_global_location_list(false);
    breakpoint_state().always_inserted_mode = AUTO_BOOLEAN_AUTO;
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

  /// A user breakpoint at exactly ADDRESS, made as the break commands make one from a decoded location.
  breakpoint &make(CORE_ADDR address) {
    linespec_result canonical;
    canonical.addr_string = format("*0x%x", address);
    linespec_sals set;
    symtab_and_line sal;
    sal.pspace = current_program_space();
    sal.pc = address;
    sal.explicit_pc = true;
    set.sals.push_back(sal);
    canonical.sals.push_back(std::move(set));
    create_breakpoints_sal(sparc(), canonical, "", "", bp_breakpoint, disp_donttouch, -1, 0, 0, bkpt_breakpoint_ops, 0,
                           1, 0, 0);
    update_global_location_list(true);
    return *all_breakpoints().back();
  }
  uint32_t raw_word(CORE_ADDR at) {
    uint8_t bytes[4];
    EXPECT_TRUE(target_read_raw_memory(at, bytes, 4));
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  }

  testing::process_target_double process_;
  bool made_inferiors_ = false;
  const arch_services saved_hooks_ = arch_hooks();
};

TEST_F(breakpoint_creation, ASecondBreakpointOnAPlantedOneIsNotPermanentAndLeavesNoTrap) {
  breakpoint &first = make(code + 8);
  EXPECT_EQ(raw_word(code + 8), trap);
  breakpoint &second = make(code + 8);
  EXPECT_EQ(second.enable, bp_enabled);
  EXPECT_EQ(out.string(), "Breakpoint 1 at 0x40000008\nBreakpoint 2 at 0x40000008\n");
  delete_breakpoint(&first);
  EXPECT_EQ(raw_word(code + 8), trap);
  delete_breakpoint(&second);
  // The program's own instruction is back.
  EXPECT_EQ(raw_word(code + 8), nop);
}

TEST_F(breakpoint_creation, TheProgramsOwnTrapMakesABreakpointPermanent) {
  process_.write_word(code + 12, trap);
  breakpoint &b = make(code + 12);
  EXPECT_EQ(b.enable, bp_permanent);
  EXPECT_TRUE(b.loc.front()->inserted);
  delete_breakpoint(&b);
  EXPECT_EQ(raw_word(code + 12), trap);
}

} // namespace
} // namespace vesk
