// Breakpoints made over a stand-in process whose breakpoints stay planted: a new breakpoint where one is planted
// already is an ordinary one, and only the program's own trap instruction makes a breakpoint permanent.
#include "vesk/breakpoints/breakpoint.h"

#include "stopped_process_fixture.h"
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

class breakpoint_creation : public testing::stopped_process_test {
protected:
  breakpoint_creation() : stopped_process_test(0x20) { breakpoint_state().always_inserted_mode = AUTO_BOOLEAN_TRUE; }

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
};

TEST_F(breakpoint_creation, ASecondBreakpointOnAPlantedOneIsNotPermanentAndLeavesNoTrap) {
  set_breakpoint_count(0);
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
