/*
 * Checks attaching and detaching observers, the order in which a registry saves and frees its
 * values, and which thrown reasons a catcher lets through. Each test records what its callbacks
 * did in a list or counter and compares that at the end.
 */
#include "vesk/support/errors.h"
#include "vesk/support/observable.h"
#include "vesk/support/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(Observable, TellsObserversInTheOrderTheyAttachedAndDetachesByToken) {
  observable<int> changed("changed");
  std::vector<std::string> told;
  auto first = changed.attach([&](int n) { told.push_back("first " + std::to_string(n)); });
  changed.attach([&](int n) { told.push_back("second " + std::to_string(n)); });
  changed.notify(1);
  EXPECT_TRUE(changed.detach(first));
  // A token is good for one detach; used again it finds nothing and gives false.
  EXPECT_FALSE(changed.detach(first));
  changed.notify(2);
  EXPECT_EQ(told, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
}

TEST(Observable, AnObserverMayDetachItselfWhileItIsTold) {
  observable<> event("event");
  int calls = 0;
  // Declared before the attach so that the callback can capture it by reference. It is read during
  // notify, when the assignment is long done.
  observable<>::token self;
  self = event.attach([&] {
    ++calls;
    EXPECT_TRUE(event.detach(self));
  });
  event.attach([&] { ++calls; });
  event.notify();
  event.notify();
  // Both are called the first time and one the second, 2 + 1 = 3.
  EXPECT_EQ(calls, 3);
}

struct owner {
  registry_fields<owner> registry;
};

TEST(Registry, ClearingRunsEverySaveBeforeAnyFree) {
  // The callbacks capture nothing, so the list they write to must be static. It outlives a run of
  // the test, hence the clear.
  static std::vector<std::string> calls;
  calls.clear();
  // The constructor takes the free callback first and the save callback second, the reverse of the
  // order they run in.
  static registry_key<owner, int> first([](owner &, int &v) { calls.push_back("free " + std::to_string(v)); },
                                        [](owner &, int &v) { calls.push_back("save " + std::to_string(v)); });
  static registry_key<owner, int> second([](owner &, int &v) { calls.push_back("free " + std::to_string(v)); },
                                         [](owner &, int &v) { calls.push_back("save " + std::to_string(v)); });
  owner o;
  EXPECT_EQ(o.registry.get(first), nullptr);
  o.registry.set(first, 1);
  o.registry.set(second, 2);
  // The owner is passed in because the callbacks receive it along with their value.
  o.registry.clear(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"save 1", "save 2", "free 1", "free 2"}));
  EXPECT_EQ(o.registry.get(second), nullptr);
}

TEST(Exceptions, ACatcherTakesOnlyTheReasonsInItsMask) {
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { throw_error(NOT_FOUND_ERROR, "No symbol \"%s\".", "x"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_ERROR);
  EXPECT_EQ(caught->error, NOT_FOUND_ERROR);
  EXPECT_EQ(caught->message, "No symbol \"x\".");

  // The inner mask holds errors alone, so the quit passes through it to the outer catcher and
  // skips the failure line.
  auto outer = catch_exception(RETURN_MASK_QUIT, [] {
    (void)catch_exception(RETURN_MASK_ERROR, [] { fatal("Quit"); });
    ADD_FAILURE() << "the inner catcher took a quit";
  });
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->reason, RETURN_QUIT);
}

} // namespace
} // namespace vesk
