// The sorted location list over a stand-in process: one instruction planted per
// place however many breakpoints are there, the planted state handed on rather
// than lifted and planted again, reads and writes that see the program's own
// bytes, and the failures of planting.
#include "vesk/breakpoints/breakpoint.h"

#include "stopped_process_fixture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// A hardware watchpoint of the tests' own, on a target that refuses one
/// address and has no read watchpoints.
/// A watchpoint without an expression, so that nothing rebuilds the locations the test gives it.
struct test_watchpoint : watchpoint {
  // The return value picks the path the caller takes. A negative value is a plain failure, and 1
  // says this kind of watching is not available, which the tests use to drive the fallback from
  // hw_read to hw_access. The refused address is checked first, so it fails whatever the type.
  int insert_location(bp_location &location) override {
    if (location.address == refused) return -1;
    return location.watchpoint_type == hw_read ? 1 : 0;
  }
  // Lifting succeeds without touching memory. The address is noted in lifted, so a test can tell a
  // watchpoint that was taken out from one that stayed planted.
  int remove_location(bp_location &location) override {
    lifted.push_back(location.address);
    return 0;
  }
  CORE_ADDR refused = 0;
  std::vector<CORE_ADDR> lifted;
};

// Fixture for the tests of the sorted location list. It leaves the insertion mode alone, so
// nothing is planted until a test calls one of the insert functions, and process_.insertions and
// process_.removals then show exactly what that call did.
class breakpoint_locations : public testing::stopped_process_test {
protected:
  breakpoint_locations() : stopped_process_test(0x40) {}

  // A negative number gives a breakpoint of type bp_longjmp_master, and other numbers give a
  // bp_breakpoint. The list is rebuilt with false, which sorts the new location in without
  // planting it. The reference stays valid until drop, because all_breakpoints owns the object.
  breakpoint &make(CORE_ADDR address, int number, breakpoint_ops kind = bkpt_breakpoint_ops) {
    symtab_and_line sal;
    sal.pspace = current_program_space();
    sal.pc = address;
    sal.explicit_pc = true;
    breakpoint &b = *set_raw_breakpoint(target_veskarch(), sal, number < 0 ? bp_longjmp_master : bp_breakpoint, kind);
    b.number = number;
    b.disposition = disp_donttouch;
    update_global_location_list(false);
    return b;
  }
  // Takes B out of the chain but holds it in gone until the list has been rebuilt. The old
  // locations still point at their owner during update_global_location_list, so destroying B
  // before that call would leave them dangling. B must be in the chain, as the iterator found is
  // used directly.
  void drop(breakpoint &b) {
    auto &chain = all_breakpoints();
    auto owned = std::find_if(chain.begin(), chain.end(), [&](const auto &each) { return each.get() == &b; });
    std::unique_ptr<breakpoint> gone = std::move(*owned);
    chain.erase(owned);
    update_global_location_list(false);
  }
  /// What the program sees.
  uint32_t program_word(CORE_ADDR at) {
    // Memory is read through the target layer, which hides planted instructions, whereas raw_word
    // shows what the process really holds. The bytes are joined most significant first, so 0x82
    // 0x10 0x20 0x07 becomes 0x82102007.
    uint8_t bytes[4];
    EXPECT_TRUE(target_read_memory(at, bytes, 4));
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  }
};

// Two breakpoints share one address. Only the first one's location is planted and marked inserted;
// the second is a duplicate that relies on it. The raw word is the trap while a read through the
// target still gives the program's save.
TEST_F(breakpoint_locations, OnePlaceIsPlantedOnceAndHandedOnWhenItsCarrierGoes) {
  breakpoint &first = make(code, 1);
  breakpoint &second = make(code, 2);
  insert_breakpoints();
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code});
  EXPECT_TRUE(first.loc[0]->inserted);
  EXPECT_TRUE(second.loc[0]->duplicate);
  EXPECT_EQ(raw_word(code), trap);
  EXPECT_EQ(program_word(code), save);

  // Resuming again plants nothing more.
  insert_breakpoints();
  // The count is compared rather than the content, so planting the same address again would show
  // up as 2.
  EXPECT_EQ(process_.insertions.size(), 1u);

  // Deleting the carrier: the other one takes the instruction over without
  // lifting it.
  drop(first);
  // An empty removal list proves the handover was pure bookkeeping. Lifting and planting again
  // would end in the same memory, but would open a moment in which a running thread could pass the
  // place without a trap.
  EXPECT_TRUE(process_.removals.empty());
  EXPECT_TRUE(second.loc[0]->inserted);
  EXPECT_FALSE(second.loc[0]->duplicate);
  EXPECT_EQ(raw_word(code), trap);

  // With no other breakpoint left to take the place over, this rebuild has to lift the instruction
  // and put the program's word back.
  drop(second);
  EXPECT_EQ(process_.removals, std::vector<CORE_ADDR>{code});
  EXPECT_EQ(raw_word(code), save);
}

// A disabled breakpoint stays in the chain and keeps its location, unlike a dropped one, so the
// rebuild must clear its inserted flag and pass the planted instruction to the second breakpoint.
TEST_F(breakpoint_locations, DisablingTheCarrierLeavesThePlaceProtected) {
  breakpoint &first = make(code + 4, 1);
  breakpoint &second = make(code + 4, 2);
  insert_breakpoints();
  first.enable = bp_disabled;
  update_global_location_list(false);
  EXPECT_TRUE(process_.removals.empty());
  EXPECT_FALSE(first.loc[0]->inserted);
  EXPECT_TRUE(second.loc[0]->inserted);
  EXPECT_EQ(raw_word(code + 4), trap);
}

// The internal breakpoint is made last but has number -1, so the order seen in the list comes from
// sorting and not from creation. The first location at an address carries the planted instruction,
// which makes the user's one the duplicate.
TEST_F(breakpoint_locations, TheInternalBreakpointSortsFirstAndCarriesThePlace) {
  breakpoint &user = make(code + 8, 1);
  breakpoint &internal = make(code + 8, -1, internal_breakpoint_ops);
  internal.enable = bp_enabled;
  insert_breakpoints();
  const auto &locations = breakpoint_state().locations;
  ASSERT_EQ(locations.size(), 2u);
  EXPECT_EQ(locations[0]->owner, &internal);
  EXPECT_TRUE(internal.loc[0]->inserted);
  EXPECT_TRUE(user.loc[0]->duplicate);
}

TEST_F(breakpoint_locations, ReadsAndWritesKeepTheProgramsBytesUnderThePlantedInstruction) {
  make(code + 8, 1);
  insert_breakpoints();
  // Eight bytes from two before the breakpoint: all the program's.
  uint8_t bytes[8];
  // The range covers the last two bytes of the word at code + 4, the whole word at code + 8 and
  // the first two bytes at code + 12. Each is a nop, 01 00 00 00, so the expected bytes are 0 0,
  // then 1 0 0 0, then 1 0. A trap showing through would change the middle four.
  ASSERT_TRUE(target_read_memory(code + 6, bytes, 8));
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_FALSE(show_memory_breakpoints());

  // A write over it is kept for the program, and the instruction stays until it
  // is lifted.
  const uint8_t patch[4] = {0x82, 0x10, 0x20, 0x07};
  // The write lands in the saved copy of the program's bytes, not over the trap. Lifting restores
  // from that copy, so the patched word 0x82102007 reaches memory only after remove_breakpoints.
  ASSERT_TRUE(target_write_memory(code + 8, patch, 4));
  EXPECT_EQ(raw_word(code + 8), trap);
  EXPECT_EQ(program_word(code + 8), 0x82102007u);
  EXPECT_EQ(remove_breakpoints(), 0);
  EXPECT_EQ(raw_word(code + 8), 0x82102007u);
}

TEST_F(breakpoint_locations, OnlyTheProgramsOwnTrapMakesABreakpointPermanent) {
  // Ours, planted: the program's bytes under it are no trap.
  make(code + 12, 1);
  // Planting comes before the second breakpoint is made, so raw memory at code + 12 holds a trap
  // when permanence is judged. The answer must therefore rest on the program's bytes under it,
  // which are not a trap.
  insert_breakpoints();
  breakpoint &again = make(code + 12, 2);
  EXPECT_FALSE(bp_loc_is_permanent(*again.loc[0]));
  // The program's own.
  process_.write_word(code + 16, trap);
  breakpoint &own = make(code + 16, 3);
  EXPECT_TRUE(bp_loc_is_permanent(*own.loc[0]));
}

// One failing place must not stop the rest. The address 0x50000000 cannot be accessed, yet the
// error is raised only after the list has been worked through, so the breakpoint at code + 4 is
// planted although insert_breakpoints throws.
TEST_F(breakpoint_locations, APlaceThatCannotBePlantedIsReportedAfterTheOthersWerePlanted) {
  breakpoint &good = make(code + 4, 1);
  make(0x50000000, 2);
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { insert_breakpoints(); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Warning:\nCannot insert breakpoint 2.\nCannot "
                             "access memory at address 0x50000000\n");
  EXPECT_TRUE(good.loc[0]->inserted);
}

// Only the inserted flags are cleared. No removal is asked of the process, so this suits a process
// whose memory is gone or no longer ours to change; it does not restore the program's bytes.
TEST_F(breakpoint_locations, MarkingOutForgetsWithoutTouchingTheTarget) {
  breakpoint &b = make(code + 4, 1);
  insert_breakpoints();
  mark_breakpoints_out();
  EXPECT_FALSE(b.loc[0]->inserted);
  EXPECT_TRUE(process_.removals.empty());
}

TEST_F(breakpoint_locations, InNonStopModeADeletedPlantedLocationLivesOnForLateTraps) {
  // In non-stop mode other threads may already have hit the trap when its breakpoint is deleted.
  // The location is kept on the moribund list with a count of events left, so such a late trap can
  // still be recognised. Its owner is null because drop destroys the breakpoint.
  inferior_events().non_stop = true;
  breakpoint &b = make(code + 4, 1);
  insert_breakpoints();
  drop(b);
  ASSERT_EQ(breakpoint_state().moribund_locations.size(), 1u);
  const bp_location &late = *breakpoint_state().moribund_locations[0];
  EXPECT_EQ(late.events_till_retirement, 6);
  EXPECT_EQ(late.owner, nullptr);

  // The mode is global and is put back here. In all-stop mode dropping a planted breakpoint adds
  // nothing to the moribund list, and the size staying 1 also shows that the earlier entry has not
  // been retired by this.
  inferior_events().non_stop = false;
  breakpoint &c = make(code + 8, 2);
  insert_breakpoints();
  drop(c);
  EXPECT_EQ(breakpoint_state().moribund_locations.size(), 1u);
}

// The watchpoint has two locations, 0x40002000, which is accepted, and 0x40002010, which is
// refused. Watching only half of an expression would miss changes, so the failure of the second
// lifts the first again, and both end up not inserted.
TEST_F(breakpoint_locations, AWatchpointPlantedInPartIsTakenOutWhole) {
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = 0x40002000;
  // The cast holds because the factory passed to set_raw_breakpoint builds a test_watchpoint.
  auto &w = static_cast<test_watchpoint &>(
      *set_raw_breakpoint(target_veskarch(), sal, bp_hardware_watchpoint, &make_breakpoint_of_kind<test_watchpoint>));
  w.number = 3;
  w.disposition = disp_donttouch;
  sal.pc = 0x40002010;
  add_location_to_breakpoint(w, sal);
  for (const auto &location : w.loc) location->length = 4;
  w.refused = 0x40002010;
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { insert_breakpoints(); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Warning:\nCould not insert hardware watchpoint "
                             "3.\nCould not insert hardware "
                             "breakpoints:\nYou may have requested too many "
                             "hardware breakpoints/watchpoints.\n");
  EXPECT_FALSE(w.loc[0]->inserted);
  EXPECT_FALSE(w.loc[1]->inserted);
  EXPECT_EQ(w.lifted, std::vector<CORE_ADDR>{0x40002000});
}

// The global list still holds the old location after b.loc is cleared. The rebuild finds the new
// record at the same address and passes the inserted state to it, so the process sees one
// insertion and no removal.
TEST_F(breakpoint_locations, ARelocatedBreakpointKeepsItsPlaceAndIsNotPlantedTwice) {
  breakpoint &b = make(code, 1);
  insert_breakpoints();
  // A re-set gives the breakpoint a new location record at the same place, which takes over what is planted.
  b.loc.clear();
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = code;
  sal.explicit_pc = true;
  add_location_to_breakpoint(b, sal);
  update_global_location_list(false);
  EXPECT_TRUE(b.loc[0]->inserted);
  // With no condition or command for the target to take, the place is not planted a second time.
  insert_breakpoints();
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code});
  EXPECT_TRUE(process_.removals.empty());
}

// Both breakpoints at the address stepped off have to stay out, since leaving either one in would
// trap on the very instruction to be executed. Everything else, including the watchpoint, remains
// active during the step.
TEST_F(breakpoint_locations, SteppingOffAPlaceLiftsOnlyItsBreakpointsAndKeepsWatchpointsPlanted) {
  breakpoint &here = make(code, 1);
  breakpoint &also_here = make(code, 2);
  breakpoint &elsewhere = make(code + 8, 3);
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = 0x40002000;
  breakpoint &w =
      *set_raw_breakpoint(target_veskarch(), sal, bp_hardware_watchpoint, &make_breakpoint_of_kind<test_watchpoint>);
  w.number = 4;
  w.disposition = disp_donttouch;
  w.loc[0]->length = 4;

  // From a stop, where nothing is planted: all but the place stepped off.
  insert_breakpoints_stepping_past(current_program_space()->aspace, code);
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code + 8});
  EXPECT_FALSE(here.loc[0]->inserted);
  EXPECT_FALSE(also_here.loc[0]->inserted);
  EXPECT_TRUE(elsewhere.loc[0]->inserted);
  EXPECT_TRUE(w.loc[0]->inserted);
  EXPECT_EQ(raw_word(code), save);

  // Once off it, the place is planted again; stepping off it anew lifts it and nothing else.
  insert_breakpoints();
  // Either of the two breakpoints may carry the place after it is planted again, so the test
  // accepts both outcomes and checks the raw trap separately.
  EXPECT_TRUE(here.loc[0]->inserted || also_here.loc[0]->inserted);
  EXPECT_EQ(raw_word(code), trap);
  // Cleared so that the next check sees only what this second step lifts: code alone, with code +
  // 8 and the watchpoint left planted.
  process_.removals.clear();
  insert_breakpoints_stepping_past(current_program_space()->aspace, code);
  EXPECT_EQ(process_.removals, std::vector<CORE_ADDR>{code});
  EXPECT_TRUE(elsewhere.loc[0]->inserted);
  EXPECT_TRUE(w.loc[0]->inserted);
  EXPECT_TRUE(static_cast<test_watchpoint &>(w).lifted.empty());
}

TEST_F(breakpoint_locations, ASingleStepBreakpointOnAPlantedOneLeavesTheProgramsBytesWhateverComesOutFirst) {
  // Stepping off the breakpoint at code plants a step's breakpoints at code + 4, where another breakpoint stays
  // planted, and at code + 8.
  breakpoint &stepped_off = make(code, 1);
  make(code + 4, 2);
  insert_breakpoints_stepping_past(current_program_space()->aspace, code);
  // The call above has already planted code + 4 for breakpoint 2. After clearing, the list holds
  // only the step's own requests, and just code + 8 appears, because the trap at code + 4 is
  // already there to serve the step.
  process_.insertions.clear();
  insert_single_step_breakpoint(target_veskarch(), current_program_space()->aspace, code + 4);
  insert_single_step_breakpoint(target_veskarch(), current_program_space()->aspace, code + 8);
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code + 8});
  EXPECT_TRUE(single_step_breakpoint_inserted_here_p(current_program_space()->aspace, code + 4));
  EXPECT_EQ(raw_word(code + 4), trap);
  // The step ends: the other breakpoint is still planted, for the run that follows.
  remove_single_step_breakpoints();
  EXPECT_EQ(raw_word(code + 4), trap);
  EXPECT_EQ(raw_word(code + 8), nop);
  remove_breakpoints();
  // With the step and the ordinary breakpoints out, each of the three words must be the program's
  // own: save at code and nop at the other two.
  for (CORE_ADDR at : {code, code + 4, code + 8}) EXPECT_EQ(raw_word(at), at == code ? save : nop) << at;

  // A breakpoint planted over a single-step one keeps the program's bytes, not the step's instruction.
  insert_single_step_breakpoint(target_veskarch(), current_program_space()->aspace, code + 4);
  // This time the single-step trap is in memory first. If the breakpoint saved the raw bytes, it
  // would keep a trap as the program's word and later restore it. The two rounds below take the
  // breakpoint out first and then the step first, and both must end with nop.
  insert_breakpoints();
  EXPECT_EQ(program_word(code + 4), nop);
  remove_breakpoints();
  remove_single_step_breakpoints();
  EXPECT_EQ(raw_word(code + 4), nop);
  insert_single_step_breakpoint(target_veskarch(), current_program_space()->aspace, code + 4);
  insert_breakpoints();
  remove_single_step_breakpoints();
  remove_breakpoints();
  EXPECT_EQ(raw_word(code + 4), nop);
  EXPECT_EQ(raw_word(code), save);
  EXPECT_FALSE(stepped_off.loc[0]->inserted);
}

TEST_F(breakpoint_locations, AReadWatchpointFallsBackToAnAccessWatchpoint) {
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = 0x40002000;
  breakpoint &w =
      *set_raw_breakpoint(target_veskarch(), sal, bp_read_watchpoint, &make_breakpoint_of_kind<test_watchpoint>);
  w.number = 4;
  w.disposition = disp_donttouch;
  w.loc[0]->length = 4;
  // With hw_read the test target answers 1. The insertion then changes the location to hw_access
  // and tries again, which the target accepts with 0. The changed type stays on the location.
  w.loc[0]->watchpoint_type = hw_read;
  insert_breakpoints();
  EXPECT_TRUE(w.loc[0]->inserted);
  EXPECT_EQ(w.loc[0]->watchpoint_type, hw_access);
}

TEST_F(breakpoint_locations, ALiftThatFailsWithAnErrorDoesNotStopTheRebuild) {
  breakpoint &first = make(code + 4, 1);
  breakpoint &second = make(code + 8, 2);
  insert_breakpoints();
  // From here on each removal raises this error. The rebuild has to report it per breakpoint and
  // carry on, so both removals are attempted and the list still ends up empty.
  process_.removal_error = "Remote connection closed";
  // Both go: each lift fails, each is reported, and neither location is left
  // behind pointing at its owner.
  std::shared_ptr<bp_location> one = first.loc[0], two = second.loc[0];
  auto doomed = std::move(all_breakpoints());
  all_breakpoints().clear();
  update_global_location_list(false);
  EXPECT_EQ(process_.removals.size(), 2u);
  EXPECT_EQ(one->owner, nullptr);
  EXPECT_EQ(two->owner, nullptr);
  EXPECT_TRUE(breakpoint_state().locations.empty());
  EXPECT_EQ(out.release(), "warning: Error removing breakpoint 1\nwarning: "
                           "Error removing breakpoint 2\n");
  EXPECT_EQ(err.release(), "Remote connection closed\nRemote connection closed\n");
  process_.removal_error.clear();
}

TEST_F(breakpoint_locations, ABreakpointInReadOnlyMemoryUsesTheHardwareAndSaysSoOnce) {
  // The map splits at code + 0x20: read-only below, ordinary memory from there on. The breakpoints
  // at code + 4 and code + 8 fall in the first region and code + 0x24 in the second, so two become
  // hardware breakpoints and one stays in software.
  mem_region rom, ram;
  rom.lo = code;
  rom.hi = code + 0x20;
  rom.attrib.mode = MEM_RO;
  ram.lo = code + 0x20;
  ram.hi = code + 0x1000;
  process_.memory_map_regions = {rom, ram};
  process_.hardware_breakpoints = true;
  // The regions are cached, so the cache has to be dropped after the map changes, both here and
  // once the map is cleared at the end.
  invalidate_target_mem_regions();
  // The note is given once for as long as this flag is set, so it is reset in case an earlier test
  // has set it. Two breakpoints are converted below and the note still appears once.
  breakpoint_state().said_using_hardware_breakpoints = false;
  breakpoint &first = make(code + 4, 1);
  breakpoint &second = make(code + 8, 2);
  breakpoint &in_ram = make(code + 0x24, 3);
  insert_breakpoints();
  EXPECT_EQ(first.loc[0]->loc_type, bp_loc_hardware_breakpoint);
  EXPECT_EQ(second.loc[0]->loc_type, bp_loc_hardware_breakpoint);
  EXPECT_EQ(in_ram.loc[0]->loc_type, bp_loc_software_breakpoint);
  EXPECT_EQ(process_.hardware_insertions, (std::vector<CORE_ADDR>{code + 4, code + 8}));
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code + 0x24});
  EXPECT_EQ(out.release(), "Note: automatically using hardware breakpoints for read-only addresses.\n");
  remove_breakpoints();
  process_.memory_map_regions.clear();
  invalidate_target_mem_regions();
}

TEST_F(breakpoint_locations, TheProgramsOwnTrapComesFirstAndIsNeverLifted) {
  process_.write_word(code + 16, trap);
  breakpoint &own = make(code + 16, 2);
  // make does not detect permanence, so the test sets what the break commands would have set:
  // permanent, and counted as inserted because the trap is already in the program.
  own.enable = bp_permanent;
  own.loc[0]->inserted = true;
  breakpoint &user = make(code + 16, 1);
  insert_breakpoints();
  // The permanent location leads although its breakpoint has number 2 and the other has number 1,
  // so permanence outranks the number when sorting.
  EXPECT_EQ(breakpoint_state().locations[0]->owner, &own);
  // The user's is planted over it, and lifting it puts the program's trap back.
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code + 16});
  EXPECT_EQ(remove_breakpoints(), 0);
  EXPECT_EQ(process_.removals, std::vector<CORE_ADDR>{code + 16});
  EXPECT_FALSE(user.loc[0]->inserted);
  EXPECT_TRUE(own.loc[0]->inserted);
  EXPECT_EQ(raw_word(code + 16), trap);
}

TEST_F(breakpoint_locations, DetachingFromAProcessLeavesItsDynamicPrintfsPlanted) {
  make(code + 4, 1);
  breakpoint &printing = make(code + 8, 2);
  printing.type = bp_dprintf;
  insert_breakpoints();
  // Process 42 is the one the fixture stands on. The ordinary breakpoint is lifted before
  // detaching, while the bp_dprintf location is passed over and keeps its inserted flag.
  EXPECT_EQ(remove_breakpoints_pid(42), 0);
  EXPECT_EQ(process_.removals, std::vector<CORE_ADDR>{code + 4});
  EXPECT_TRUE(printing.loc[0]->inserted);
}

TEST_F(breakpoint_locations, RunControlAsksWhatIsPlantedWhere) {
  breakpoint &planted = make(code + 4, 1);
  breakpoint &disabled = make(code + 8, 2);
  disabled.enable = bp_disabled;
  process_.write_word(code + 12, trap);
  breakpoint &own = make(code + 12, 3);
  own.enable = bp_permanent;
  own.loc[0]->inserted = true;
  // This becomes thread 2, beside the fixture's stopped thread. The breakpoint bound to it is
  // planted for the whole process, but does not match the stopped thread, hence the false in the
  // last column for code + 16.
  add_thread_silent(ptid_t{42, 2, 0});
  breakpoint &threaded = make(code + 16, 4);
  threaded.thread = 2;
  insert_breakpoints();
  EXPECT_TRUE(planted.loc[0]->inserted);
  address_space *space = current_program_space()->aspace;
  const struct {
    CORE_ADDR pc;
    breakpoint_here here;
    bool inserted, software, this_thread;
  } cases[] = {
      {code + 4, ordinary_breakpoint_here, true, true, true},
      {code + 8, no_breakpoint_here, false, false, false},
      {code + 12, permanent_breakpoint_here, true, false, true},
      {code + 16, ordinary_breakpoint_here, true, true, false},
      {code + 20, no_breakpoint_here, false, false, false},
  };
  // The permanent row has software set to false, yet the program's own trap does count as a
  // software breakpoint inserted there; the address test in the third check allows for that row.
  for (const auto &c : cases) {
    EXPECT_EQ(breakpoint_here_p(space, c.pc), c.here) << c.pc;
    EXPECT_EQ(breakpoint_inserted_here_p(space, c.pc), c.inserted) << c.pc;
    EXPECT_EQ(software_breakpoint_inserted_here_p(space, c.pc), c.software || c.pc == code + 12) << c.pc;
    EXPECT_EQ(breakpoint_thread_match(space, c.pc, stopped), c.this_thread) << c.pc;
  }
}

TEST_F(breakpoint_locations, ABreakpointOfAMissingThreadDoesNotHideAnotherAtItsPlace) {
  breakpoint &bound = make(code + 4, 1);
  // No thread 9 exists, so this breakpoint cannot be planted. It has the lower number and would
  // otherwise carry the place; the carrier must instead be the plain one, or the address would be
  // left without a trap.
  bound.thread = 9;
  breakpoint &plain = make(code + 4, 2);
  insert_breakpoints();
  EXPECT_EQ(process_.insertions, std::vector<CORE_ADDR>{code + 4});
  EXPECT_TRUE(plain.loc[0]->inserted);
  EXPECT_FALSE(bound.loc[0]->inserted);
  EXPECT_TRUE(bound.loc[0]->duplicate);
  EXPECT_EQ(raw_word(code + 4), trap);
  EXPECT_TRUE(breakpoint_thread_match(current_program_space()->aspace, code + 4, stopped));
}

TEST_F(breakpoint_locations, LocationsOfABreakpointStayInAddressOrder) {
  breakpoint &b = make(code + 0x30, 1);
  // Added out of order after code + 0x30, with code + 0x10 given twice. Each is put at its sorted
  // position, and equal addresses are kept side by side rather than merged.
  for (CORE_ADDR at : {code + 0x10, code + 0x20, code + 0x10}) {
    symtab_and_line sal;
    sal.pspace = current_program_space();
    sal.pc = at;
    add_location_to_breakpoint(b, sal);
  }
  std::vector<CORE_ADDR> order;
  for (const auto &location : b.loc) order.push_back(location->address);
  EXPECT_EQ(order, (std::vector<CORE_ADDR>{code + 0x10, code + 0x10, code + 0x20, code + 0x30}));
}

} // namespace
} // namespace vesk
