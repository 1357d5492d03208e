// The debugger's own breakpoints over a stand-in process: how they are numbered and announced, the two raw slots of
// software single-stepping, and what program events do to breakpoints.
#include "vesk/breakpoints/breakpoint.h"

#include "../languages/c_language_fixture.h"
#include "stopped_process_fixture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/breakpoints/breakpoint_events.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The exit test registers this id as its second thread, and the message expected there names it
// thread 2.
constexpr ptid_t other{42, 2, 0};

// Records what the creation and deletion observers report, so that a test can also show that
// nothing was reported.
class momentary_breakpoints : public testing::stopped_process_test {
protected:
  momentary_breakpoints() : stopped_process_test(0x20, false) {
    // Both observers write to one list. Creating breakpoint 7 would add 7 and deleting it -1007,
    // so the order of the two kinds stays visible.
    created_ = observers().breakpoint_created.attach([this](breakpoint *b) { announced_.push_back(b->number); });
    deleted_ =
        observers().breakpoint_deleted.attach([this](breakpoint *b) { announced_.push_back(-1000 - b->number); });
  }
  // The observers hold lambdas that capture this, so they are detached before the members go and
  // before the base destructor runs. The single-step slots are not members of the fixture: a test
  // that leaves early at an ASSERT could hand filled slots to the next one without the cancel.
  ~momentary_breakpoints() override {
    observers().breakpoint_created.detach(created_);
    observers().breakpoint_deleted.detach(deleted_);
    cancel_single_step_breakpoints();
  }

  // Compares addresses and does not read through b, so a pointer to a deleted breakpoint may be
  // passed. Ask before creating further breakpoints, since a new one could be given the freed
  // address.
  bool alive(const breakpoint *b) {
    return std::any_of(all_breakpoints().begin(), all_breakpoints().end(),
                       [&](const auto &each) { return each.get() == b; });
  }

  std::vector<int> announced_;
  observable<breakpoint *>::token created_, deleted_;
};

TEST_F(momentary_breakpoints, InternalOnesCountDownAndMomentaryOnesHaveNoNumberAndNoAnnouncement) {
  breakpoint *first = create_internal_breakpoint(sparc(), code + 4, bp_shlib_event, internal_breakpoint_ops);
  breakpoint *second = create_internal_breakpoint(sparc(), code + 8, bp_shlib_event, internal_breakpoint_ops);
  // Just the sign and the step of -1 are checked, so the test does not depend on where the count
  // starts.
  EXPECT_LT(first->number, 0);
  EXPECT_EQ(second->number, first->number - 1);
  breakpoint *until = set_momentary_breakpoint_at_pc(sparc(), code + 12, bp_until);
  EXPECT_EQ(until->number, 0);
  // Bound to the thread that made it.
  EXPECT_EQ(until->thread, pid_to_thread_id(stopped));
  delete_breakpoint(until);
  EXPECT_FALSE(alive(until));
  // Three creations and one deletion have passed by now. An announced deletion of number 0 would
  // have left -1000 here.
  EXPECT_TRUE(announced_.empty());
  EXPECT_EQ(out.string(), "");
}

TEST_F(momentary_breakpoints, TwoSingleStepSlotsPlantAndLiftRawBreakpoints) {
  insert_single_step_breakpoint(sparc(), current_program_space()->aspace, code + 4);
  insert_single_step_breakpoint(sparc(), current_program_space()->aspace, code + 8);
  EXPECT_TRUE(single_step_breakpoints_inserted());
  EXPECT_TRUE(single_step_breakpoint_inserted_here_p(current_program_space()->aspace, code + 8));
  EXPECT_FALSE(single_step_breakpoint_inserted_here_p(current_program_space()->aspace, code + 12));
  // Both slots have reached the memory of the process, not just the debugger's own records.
  EXPECT_EQ(raw_word(code + 4), trap);
  EXPECT_EQ(raw_word(code + 8), trap);
  // With both slots taken, a third insertion is an internal error. The text looked for below is
  // the failed check on the second slot.
  const auto third =
      internal_error_of([&] { insert_single_step_breakpoint(sparc(), current_program_space()->aspace, code + 12); });
  ASSERT_TRUE(third);
  EXPECT_NE(third->find("single_step_breakpoints[1] == NULL"), std::string::npos) << *third;
  // One call lifts both breakpoints, puts the original instructions back and empties the slots.
  remove_single_step_breakpoints();
  EXPECT_FALSE(single_step_breakpoints_inserted());
  EXPECT_EQ(raw_word(code + 4), nop);
  EXPECT_EQ(raw_word(code + 8), nop);
  // Removing needs at least the first slot filled, so a second removal in a row fails its check.
  const auto none = internal_error_of([] { remove_single_step_breakpoints(); });
  ASSERT_TRUE(none);
  EXPECT_NE(none->find("single_step_breakpoints[0] != NULL"), std::string::npos) << *none;
}

TEST_F(momentary_breakpoints, ANewRunDeletesTheBreakpointsWhoseAddressesMeantOnlyTheLastOne) {
  breakpoint *step = set_momentary_breakpoint_at_pc(sparc(), code + 4, bp_step_resume);
  breakpoint *finish = set_momentary_breakpoint_at_pc(sparc(), code + 8, bp_finish);
  breakpoint *event = create_solib_event_breakpoint(sparc(), code + 12);
  // Deletes the step-resume and shared library event breakpoints but keeps the one for finish.
  breakpoint_init_inferior(inf_starting);
  EXPECT_FALSE(alive(step));
  EXPECT_FALSE(alive(event));
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_TRUE(alive(finish));
  EXPECT_FALSE(finish->loc.front()->inserted);
}

TEST_F(momentary_breakpoints, ABreakpointOfAThreadThatExitsGoesAtTheNextStopWithoutAnnouncement) {
  thread_info *leaving = add_thread_silent(other);
  breakpoint *b = set_momentary_breakpoint_at_pc(sparc(), code + 4, bp_until);
  // A user breakpoint of thread 2.
  b->number = 7;
  // Moves the breakpoint from the stopped thread, which it was bound to when made, to the one
  // about to leave.
  b->thread = pid_to_thread_id(other);
  // Dropped silently, as detaching and the end of the session drop threads, the thread has not exited.
  remove_threaded_breakpoints(leaving, 1);
  EXPECT_EQ(out.string(), "");
  EXPECT_EQ(b->number, 7);
  EXPECT_EQ(b->disposition, disp_donttouch);
  // With 0 as the second argument the thread counts as exited. The breakpoint is only marked here,
  // not freed, which is why b can still be read below.
  remove_threaded_breakpoints(leaving, 0);
  EXPECT_EQ(out.string(), "Thread-specific breakpoint 7 deleted - thread 2 no longer in the thread list.\n");
  // The message was printed with 7 before the number was cleared to 0, the value momentary
  // breakpoints have.
  EXPECT_EQ(b->number, 0);
  EXPECT_EQ(b->disposition, disp_del_at_next_stop);
}

TEST_F(momentary_breakpoints, TheClausesAfterALocationAreSplitOffByAbbreviatedKeywords) {
  const language_defn *saved = testing::use_c_language();
  // A row with a refusal expects that error and nothing else; in the other rows refusal is empty
  // and the remaining fields are the expected results.
  const struct {
    const char *text;
    const char *condition;
    int thread;
    const char *rest, *refusal;
  } cases[] = {
      {"if 1 > 3 thread 1", "1 > 3", 1, "", ""},
      {"th 1", "", 1, "", ""},
      // "t" is the start of "thread" before it is the start of "task".
      {"t 1 i 2 == 2", "2 == 2", 1, "", ""},
      {"thread 1 junk", "", 1, "junk", ""},
      {", \"%d\", x", "", -1, ", \"%d\", x", ""},
      {"thread ", "", -1, "", "Junk after thread keyword."},
      {"thread 9", "", -1, "", "Unknown thread 9."},
      {"task 1", "", -1, "", "Unknown task 1."},
  };
  for (const auto &c : cases) {
    std::string condition, rest;
    // Neither starting value is an expected result (thread is 1 or -1, task is 0), so a call that
    // left them unwritten would fail.
    int thread = 0, task = 5;
    const auto caught =
        catch_exception(RETURN_MASK_ALL, [&] { find_condition_and_thread(c.text, {}, condition, thread, task, rest); });
    EXPECT_EQ(caught ? caught->message : std::string(), c.refusal) << c.text;
    // After an error the output arguments are not examined.
    if (caught) continue;
    EXPECT_EQ(condition, c.condition) << c.text;
    EXPECT_EQ(thread, c.thread) << c.text;
    EXPECT_EQ(task, 0) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  // The checks in the loop are EXPECTs, so a mismatch still gets here and the earlier language is
  // restored.
  set_language(saved->la_language);
}

TEST_F(momentary_breakpoints, ADynamicPrintfsTextIsCheckedBeforeItIsCompiled) {
  const language_defn *saved = testing::use_c_language();
  // Each text fails at a later point than the one before: no opening quote, no closing quote, then
  // no comma between the format and its argument.
  const struct {
    const char *command, *refusal;
  } cases[] = {
      {"x", "No format string following the location"},
      {", \"%d", "Bad format string, non-terminated '\"'."},
      {"\"%d\" 1", "Invalid argument syntax"},
  };
  for (const auto &c : cases) {
    // Fresh for each case. A throw skips the assignment, so the pointer has to be null afterwards.
    std::unique_ptr<agent_expr> compiled;
    const auto caught = catch_exception(RETURN_MASK_ALL, [&] { compiled = parse_cmd_to_aexpr(code, c.command); });
    EXPECT_EQ(caught ? caught->message : std::string(), c.refusal) << c.command;
    EXPECT_EQ(compiled, nullptr);
  }
  // Well formed: the arguments last to first, channel and function 0, the printf with its count and format.
  const std::unique_ptr<agent_expr> compiled = parse_cmd_to_aexpr(code, ", \"%d %d\", 1, 2 + 3");
  ASSERT_NE(compiled, nullptr);
  // The 2 and 3 of the last argument come ahead of the 1. The format counts as 6 bytes because its
  // five characters are stored with their ending 0.
  EXPECT_EQ(compiled->buf, (std::vector<uint8_t>{0x22, 2,    0x22, 3, 0x02, 0x16, 32,  0x22, 1,   0x22, 0, 0x22,
                                                 0,    0x34, 2,    0, 6,    '%',  'd', ' ',  '%', 'd',  0, 0x27}));
  // Empty text is not an error; it just gives no expression.
  EXPECT_EQ(parse_cmd_to_aexpr(code, ""), nullptr);
  set_language(saved->la_language);
}

} // namespace
} // namespace vesk
