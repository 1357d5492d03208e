/*
 * Checks when queued callbacks run, in what order, and what discarding them does. Continuations
 * belong either to a thread, which is selected while they run, or to the current inferior. The
 * tests append letters or count calls, then compare the result after each run or discard.
 */
#include "vesk/run/continuations.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(Continuations, RunNewestFirstWithTheirThreadSelectedAndMayAddMore) {
  thread_list().clear();
  thread_list().push_back(std::make_unique<thread_info>());
  thread_info &thread = *thread_list().back();
  thread.ptid = ptid_t{42, 1, 0};
  inferior_ptid() = null_ptid;

  std::string order;
  add_continuation(thread, [&](bool error) {
    order += error ? "A" : "a";
    EXPECT_EQ(inferior_ptid(), (ptid_t{42, 1, 0}));
  });
  add_continuation(thread, [&](bool) {
    order += "b";
    // Added while the list is being run, c has to wait for another run: order ends as "bA", and
    // one continuation is left over.
    add_continuation(thread, [&](bool) { order += "c"; });
  });
  do_all_continuations(true);
  EXPECT_EQ(order, "bA");
  EXPECT_EQ(inferior_ptid(), null_ptid);
  ASSERT_EQ(thread.continuations.size(), 1u);

  discard_all_continuations();
  do_all_continuations_thread(thread, false);
  EXPECT_EQ(order, "bA");

  add_intermediate_continuation(thread, [&](bool) { order += "i"; });
  do_all_intermediate_continuations(false);
  EXPECT_EQ(order, "bAi");
  thread_list().clear();
}

TEST(Continuations, TheCurrentInferiorsRunWithoutASwitch) {
  inferior program;
  inferior *saved = current_inferior();
  current_inferior() = &program;
  int runs = 0;
  add_inferior_continuation([&](bool) { ++runs; });
  add_inferior_continuation([&](bool) { ++runs; });
  do_all_inferior_continuations(false);
  add_inferior_continuation([&](bool) { ++runs; });
  discard_all_inferior_continuations(program);
  // Both earlier callbacks ran once and the third was discarded, so runs stays at 2.
  do_all_inferior_continuations(false);
  EXPECT_EQ(runs, 2);
  current_inferior() = saved;
}

} // namespace
} // namespace vesk
