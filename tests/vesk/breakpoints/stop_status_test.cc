// What a stop means: the chain of the locations that explain it, passed through
// conditions, ignore counts, thread restrictions and dispositions; the decision
// folded from it; the report; and the command lists run afterwards.
#include "vesk/breakpoints/breakpoint.h"

#include "stopped_process_fixture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/commands/command.h"
#include "vesk/commands/command_line.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/observers.h"
#include "vesk/target/target.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The first equals the fixture's own stopped thread, so the constructor adds only the second.
constexpr ptid_t first_thread{42, 1, 0}, second_thread{42, 2, 0};

// Supplies eight words of nop, two threads with the first selected, and a SIGTRAP wait status. The
// tests plant breakpoints with make and ask through stop_at what a trap there would mean, without
// running a program.
class stop_status : public testing::stopped_frame_test {
protected:
  stop_status() : stopped_frame_test(0x20, false) {
    // The constructor runs for each test, but a static initialiser runs once per process, so the
    // registrations are not repeated.
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_parse();
      _initialize_c_language();
      return true;
    }();
    set_language(language_c);
    [[maybe_unused]] static const bool hooked = (_initialize_breakpoint_locations(), true);
    add_thread_silent(second_thread);
    switch_to_thread(first_thread);
    trap.kind = TARGET_WAITKIND_STOPPED;
    trap.sig = VESK_SIGNAL_TRAP;
  }

  // Plants a breakpoint under a chosen number and refreshes the location list, so that stop_at can
  // find it. The list owns it through a pointer, so the reference survives later calls but not a
  // clear of all_breakpoints().
  breakpoint &make(int number, bptype type = bp_breakpoint, CORE_ADDR address = code) {
    symtab_and_line sal;
    sal.pspace = current_program_space();
    sal.pc = address;
    sal.explicit_pc = true;
    breakpoint &b = *set_raw_breakpoint(target_veskarch(), sal, type,
                                        type == bp_breakpoint ? bkpt_breakpoint_ops : momentary_breakpoint_ops);
    b.number = number;
    b.disposition = disp_donttouch;
    update_global_location_list(false);
    return b;
  }
  // Builds the chain for the selected thread as if it had just trapped at the address; the result
  // is null when nothing there explains the trap.
  bpstat stop_at(CORE_ADDR address = code) {
    return bpstat_stop_status(current_program_space()->aspace, address, inferior_ptid(), trap);
  }
  static command_lines lines(std::initializer_list<const char *> texts) {
    command_lines made;
    for (const char *text : texts) made.push_back(command_line{simple_control, text, {}});
    return made;
  }

  // Hides the base fixture's constant of the same name, which is an instruction word.
  target_waitstatus trap;
};

TEST_F(stop_status, ConditionsAndIgnoreCountsDecideWhetherAHitStops) {
  const struct {
    const char *condition;
    int hits;
    std::vector<bool> stops;
    int hit_count, ignore_left;
  } cases[] = {
      // Ignored hits are counted; the third stops.
      {"1 == 1", 3, {false, false, true}, 3, 0},
      // A false condition neither stops nor counts, and leaves the ignore count
      // alone.
      {"1 == 0", 3, {false, false, false}, 0, 2},
  };
  for (const auto &c : cases) {
    breakpoint &b = make(1);
    set_breakpoint_condition(b, c.condition, 0);
    b.ignore_count = 2;
    std::vector<bool> stops;
    for (int hit = 0; hit < c.hits; ++hit) stops.push_back(bpstat_causes_stop(stop_at().get()));
    EXPECT_EQ(stops, c.stops) << c.condition;
    EXPECT_EQ(b.hit_count, c.hit_count) << c.condition;
    EXPECT_EQ(b.ignore_count, c.ignore_left) << c.condition;
    // The clear destroys b, so every check on it comes first. It also leaves the address empty for
    // the next case, which reuses number 1.
    all_breakpoints().clear();
    update_global_location_list(false);
  }
}

TEST_F(stop_status, AConditionThatCannotBeTestedStopsAndSaysWhy) {
  breakpoint &b = make(1);
  // The expression parses, but its address lies outside the words the fixture wrote, so the
  // failure comes only when the stop evaluates it.
  set_breakpoint_condition(b, "*(int *) 0x7ffffff0 == 3", 0);
  bpstat chain = stop_at();
  EXPECT_TRUE(bpstat_causes_stop(chain.get()));
  EXPECT_EQ(b.hit_count, 1);
  EXPECT_EQ(err.release(), "Error in testing breakpoint condition:\nCannot "
                           "access memory at address 0x7ffffff0\n");
}

TEST_F(stop_status, ABreakpointOfAnotherThreadOrFrameDoesNotStopThisOne) {
  breakpoint &b = make(1);
  // The trap belongs to thread 1, so a breakpoint for thread 2 must neither stop it nor count the
  // hit.
  b.thread = 2;
  EXPECT_FALSE(bpstat_causes_stop(stop_at().get()));
  EXPECT_EQ(b.hit_count, 0);
  b.thread = 1;
  EXPECT_TRUE(bpstat_causes_stop(stop_at().get()));

  // -1 lifts the thread restriction, leaving the frame alone to decide.
  b.thread = -1;
  // This stack address matches no frame of the stopped thread, whose stack pointer is 0x40001000.
  b.frame = frame_id_build(0x12345678, code);
  EXPECT_FALSE(bpstat_causes_stop(stop_at().get()));
  b.frame = get_stack_frame_id(get_current_frame());
  EXPECT_TRUE(bpstat_causes_stop(stop_at().get()));
}

TEST_F(stop_status, AnEnableCountDisablesTheBreakpointOnceUsedUp) {
  breakpoint &b = make(1);
  b.disposition = disp_disable;
  // The first stop uses up the single enabled hit. The second finds no enabled breakpoint at the
  // address, so it yields a null chain rather than one that declines to stop.
  b.enable_count = 1;
  EXPECT_TRUE(bpstat_causes_stop(stop_at().get()));
  EXPECT_EQ(b.enable, bp_disabled);
  EXPECT_EQ(stop_at(), nullptr);
}

TEST_F(stop_status, TheStrongestEntryDecidesWhatRunControlDoes) {
  breakpoint &user = make(1);
  breakpoint &resume = make(0, bp_step_resume);
  breakpoint &dummy = make(0, bp_call_dummy);
  breakpoint &thread_event = make(-1, bp_thread_event);
  breakpoint &longjmp = make(0, bp_longjmp);
  breakpoint &exception_resume = make(0, bp_exception_resume);
  // Entries are made by hand so that bpstat_what is tested on exact flag combinations, whatever
  // stop_at would have set.
  const auto entry = [](breakpoint *b, bool stop, bool print) {
    bpstat_entry made;
    made.breakpoint_at = b;
    made.stop = stop;
    made.print = print;
    return made;
  };
  // A noisy user stop outranks a step-resume in the same chain. The call dummy stops silently
  // although its own flags are false, while a user entry with both flags false only asks for a
  // single step.
  const struct {
    std::vector<bpstat_entry> entries;
    bpstat_what_main_action action;
    stop_stack_kind call_dummy;
    bool is_longjmp;
  } cases[] = {
      {{entry(&user, true, true), entry(&resume, true, false)}, BPSTAT_WHAT_STOP_NOISY, STOP_NONE, false},
      {{entry(&thread_event, false, false), entry(&dummy, false, false)},
       BPSTAT_WHAT_STOP_SILENT,
       STOP_STACK_DUMMY,
       false},
      {{entry(&user, false, false)}, BPSTAT_WHAT_SINGLE, STOP_NONE, false},
      {{entry(&user, true, false)}, BPSTAT_WHAT_STOP_SILENT, STOP_NONE, false},
      {{entry(&longjmp, true, true)}, BPSTAT_WHAT_SET_LONGJMP_RESUME, STOP_NONE, true},
      {{entry(&exception_resume, true, true)}, BPSTAT_WHAT_CLEAR_LONGJMP_RESUME, STOP_NONE, false},
      {{entry(nullptr, false, false)}, BPSTAT_WHAT_KEEP_CHECKING, STOP_NONE, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The row index streamed into each check tells which case failed.
    bpstats chain{cases[i].entries};
    const struct bpstat_what what = bpstat_what(&chain);
    EXPECT_EQ(what.main_action, cases[i].action) << i;
    EXPECT_EQ(what.call_dummy, cases[i].call_dummy) << i;
    EXPECT_EQ(what.is_longjmp, cases[i].is_longjmp) << i;
  }
}

TEST_F(stop_status, ARetiredLocationExplainsOnlyItsTrapAndStopsNothing) {
  breakpoint &b = make(1);
  // The shared pointer keeps the location alive after its breakpoint is destroyed, and so lets it
  // be put on the moribund list by hand.
  std::shared_ptr<bp_location> late = b.loc[0];
  breakpoint_state().moribund_locations.push_back(late);
  all_breakpoints().clear();
  update_global_location_list(false);
  bpstat chain = stop_at();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->entries.size(), 1u);
  EXPECT_EQ(chain->entries[0].print_it, print_it_noop);
  EXPECT_EQ(bpstat_what(chain.get()).main_action, BPSTAT_WHAT_KEEP_CHECKING);
  EXPECT_TRUE(bpstat_explains_signal(chain.get(), VESK_SIGNAL_TRAP));
  // An interrupt that arrives at the same address must not be put down to the retired location.
  EXPECT_FALSE(bpstat_explains_signal(chain.get(), VESK_SIGNAL_INT));
  breakpoint_state().moribund_locations.clear();
}

TEST_F(stop_status, TheReportNamesTheBreakpointUnlessItsCommandsAreSilent) {
  cli_ui_out report(out);
  // report is a local object, so the previous stream is kept here and put back at the end;
  // otherwise current_uiout() would be left pointing at a dead one.
  ui_out *const saved = std::exchange(current_uiout(), &report);
  breakpoint &noisy = make(1);
  bpstat chain = stop_at();
  EXPECT_EQ(bpstat_print(chain.get(), TARGET_WAITKIND_STOPPED), PRINT_SRC_AND_LOC);
  EXPECT_EQ(out.release(), "\nBreakpoint 1, ");

  // The disposition alone changes the wording. The chain is built afresh after each change so that
  // it reflects the breakpoint as it now stands.
  noisy.disposition = disp_del;
  chain = stop_at();
  EXPECT_EQ(bpstat_print(chain.get(), TARGET_WAITKIND_STOPPED), PRINT_SRC_AND_LOC);
  EXPECT_EQ(out.release(), "\nTemporary breakpoint 1, ");

  // With "silent" as the first command the program still stops, but nothing is printed and the
  // report returns PRINT_UNKNOWN.
  breakpoint_set_commands(noisy, lines({"silent", "print 1"}));
  chain = stop_at();
  EXPECT_TRUE(bpstat_causes_stop(chain.get()));
  EXPECT_EQ(bpstat_what(chain.get()).main_action, BPSTAT_WHAT_STOP_SILENT);
  EXPECT_EQ(bpstat_print(chain.get(), TARGET_WAITKIND_STOPPED), PRINT_UNKNOWN);
  EXPECT_EQ(out.release(), "");
  current_uiout() = saved;
}

TEST_F(stop_status, CommandsRunOnceAndTheNextStopsRunInTheSameCall) {
  // Both commands below capture locals by reference, so they are removed before the test returns.
  std::vector<std::string> ran;
  breakpoint &b = make(1);
  breakpoint &next = make(2, bp_breakpoint, code + 8);
  add_com(
      "zz-record", class_obscure, [&](const char *args, int) { ran.emplace_back(args ? args : ""); },
      "Records its argument.");
  // Stands for "continue" on a synchronous target: the program runs and stops
  // at the next breakpoint.
  add_com(
      "zz-resume", class_obscure,
      [&](const char *, int) {
        breakpoint_about_to_proceed();
        // This replaces the chain whose commands are being run, which is the case
        // bpstat_do_actions has to notice.
        inferior_thread().control.stop_bpstat = stop_at(code + 8);
      },
      "Resumes to the next breakpoint.");
  // The line after zz-resume belongs to a stop that is over, so "never" must not be recorded. The
  // same call goes on with the new chain and records "two".
  breakpoint_set_commands(b, lines({"silent", "zz-record one", "zz-resume", "zz-record never"}));
  breakpoint_set_commands(next, lines({"zz-record two"}));
  inferior_thread().control.stop_bpstat = stop_at();
  bpstat_do_actions();
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
  // Taken: they run once.
  bpstat_do_actions();
  EXPECT_EQ(ran.size(), 2u);
  (void)tables().cmdlist.remove("zz-record");
  (void)tables().cmdlist.remove("zz-resume");
}

TEST_F(stop_status, AnErrorInACommandDropsTheRestOfTheStopsCommands) {
  breakpoint &b = make(1);
  breakpoint_set_commands(b, lines({"zz-no-such-command"}));
  // Both breakpoints share an address, so one stop carries both command lists, and the error in
  // the first must discard the second as well.
  breakpoint &other = make(2);
  breakpoint_set_commands(other, lines({"print 2"}));
  inferior_thread().control.stop_bpstat = stop_at();
  EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [] { bpstat_do_actions(); }));
  for (const bpstat_entry &entry : inferior_thread().control.stop_bpstat->entries) EXPECT_EQ(entry.commands, nullptr);
}

TEST_F(stop_status, ALocationIsNamedByItsBreakpointsNumberAndItsPlaceInTheList) {
  breakpoint &b = make(3);
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = code + 8;
  // Places count from 1, so this second location is "3.2" and is found at loc[1].
  add_location_to_breakpoint(b, sal);
  EXPECT_EQ(&find_location_by_number("3.2"), b.loc[1].get());
  // Place 0 lies below the range, 5 lies beyond the two locations, and 9 names no breakpoint; each
  // message quotes the part that was refused.
  const struct {
    const char *text, *message;
  } refused[] = {
      {"3.0", "Bad breakpoint location number '0'"},
      {"3.5", "Bad breakpoint location number '5'"},
      {"9.1", "Bad breakpoint number '9'"},
  };
  for (const auto &c : refused) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { (void)find_location_by_number(c.text); });
    ASSERT_TRUE(caught) << c.text;
    EXPECT_EQ(caught->message, c.message);
  }
}

TEST_F(stop_status, ChangesAreAnnouncedOnlyWhenSomethingChanged) {
  breakpoint &b = make(1);
  int announced = 0;
  auto token = observers().breakpoint_modified.attach([&](breakpoint *) { ++announced; });
  // A new breakpoint is already not silent and bound to no thread, so these two calls change
  // nothing and must stay unannounced.
  breakpoint_set_silent(b, false);
  breakpoint_set_thread(b, -1);
  EXPECT_EQ(announced, 0);
  breakpoint_set_silent(b, true);
  breakpoint_set_task(b, 2);
  EXPECT_EQ(announced, 2);
  // The observer writes to a local counter, so it is detached before that counter goes out of
  // scope.
  observers().breakpoint_modified.detach(token);
}

TEST_F(stop_status, AConditionCanBeRemoved) {
  breakpoint &b = make(1);
  set_breakpoint_condition(b, "1 == 0", 0);
  EXPECT_FALSE(bpstat_causes_stop(stop_at().get()));
  set_breakpoint_condition(b, "", 1);
  EXPECT_EQ(out.release(), "Breakpoint 1 now unconditional.\n");
  // The parsed condition sits on the location, apart from the breakpoint's text, so removal has to
  // reach it too.
  EXPECT_EQ(b.loc[0]->cond, nullptr);
  EXPECT_TRUE(bpstat_causes_stop(stop_at().get()));
}

TEST_F(stop_status, AConditionThatDoesNotParseLeavesTheOldOne) {
  breakpoint &b = make(1);
  set_breakpoint_condition(b, "1 == 0", 0);
  // The three fail differently: an operand is missing, a name is unknown, and text is left over
  // after a complete expression.
  for (const char *bad : {"1 ==", "nosuch > 2", "1 == 1 )"})
    EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [&] { set_breakpoint_condition(b, bad, 0); })) << bad;
  // Both the text and the parsed form must survive, and the old false condition must still hold
  // back the stop.
  EXPECT_EQ(b.cond_string, "1 == 0");
  ASSERT_NE(b.loc[0]->cond, nullptr);
  EXPECT_FALSE(bpstat_causes_stop(stop_at().get()));
}

TEST_F(stop_status, AStopKeepsTheCommandsItCopiedWhenTheBreakpointGetsNewOnes) {
  breakpoint &b = make(1);
  breakpoint_set_commands(b, lines({"print 1"}));
  bpstat chain = stop_at();
  // Holding the old list allows a check that the entry still refers to that very list after the
  // breakpoint has been given another.
  const counted_command_line old = b.commands;
  breakpoint_set_commands(b, lines({"print 2"}));
  ASSERT_EQ(chain->entries.size(), 1u);
  EXPECT_EQ(chain->entries[0].commands, old);
  EXPECT_EQ(chain->entries[0].commands->front().line, "print 1");
  bpstat copy = bpstat_copy(chain);
  // Clearing resets the caller's chain to null; the copy taken before it keeps its own entries and
  // their commands.
  bpstat_clear(chain);
  EXPECT_EQ(chain, nullptr);
  EXPECT_EQ(copy->entries[0].commands, old);
}

TEST_F(stop_status, TheNumbersOfAStopNameADeletedBreakpointApart) {
  make(1);
  make(2);
  bpstat chain = stop_at();
  ASSERT_EQ(chain->entries.size(), 2u);
  // A null pointer is how an entry shows that its breakpoint has been deleted.
  chain->entries[1].breakpoint_at = nullptr;
  std::vector<int> found;
  // cursor carries the position from one bpstat_num call to the next. The result is positive for a
  // live breakpoint, negative for a deleted one and 0 at the end of the chain.
  size_t cursor = 0;
  int number = 0;
  while (const int kind = bpstat_num(chain.get(), cursor, number)) found.push_back(kind > 0 ? number : -1);
  EXPECT_EQ(found, (std::vector<int>{1, -1}));
  EXPECT_EQ(bpstat_find_breakpoint(chain.get(), all_breakpoints()[0].get()), &chain->entries[0]);
}

TEST_F(stop_status, TheHeadingNamesABreakpointOfTheFunctionShown) {
  // The symbols stay empty because they serve only as distinct identities to match against.
  symbol outer, middle, leaf;
  make(1).loc[0]->named_function = &outer;
  make(2).loc[0]->named_function = &middle;
  make(3).loc[0]->named_function = &leaf;
  // The matching entry moves to the front and the others keep their order, so showing leaf turns
  // 1, 2, 3 into 3, 1, 2; a null function moves nothing.
  const struct {
    const symbol *shown;
    std::vector<int> numbers;
  } cases[] = {
      {&outer, {1, 2, 3}},
      {&middle, {2, 1, 3}},
      {&leaf, {3, 1, 2}},
      {nullptr, {1, 2, 3}},
  };
  for (const auto &c : cases) {
    bpstat chain = stop_at();
    put_shown_function_first(chain.get(), c.shown);
    std::vector<int> numbers;
    for (const bpstat_entry &entry : chain->entries) numbers.push_back(entry.breakpoint_at->number);
    EXPECT_EQ(numbers, c.numbers);
  }
  // Only a breakpoint that stops the program is named.
  bpstat chain = stop_at();
  // The entry for leaf matches but no longer stops, so breakpoint 1 stays in front.
  chain->entries[2].stop = false;
  put_shown_function_first(chain.get(), &leaf);
  EXPECT_EQ(chain->entries[0].breakpoint_at->number, 1);
}

} // namespace
} // namespace vesk
