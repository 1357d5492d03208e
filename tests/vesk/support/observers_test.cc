/*
 * Checks the rules of observer lists: the order of calls, what a token can detach, and what
 * happens when an observer attaches, detaches or throws during a notification. Most tests use an
 * observable of their own; those on the shared set from observers() must detach what they
 * attached, since their callbacks refer to local variables. Tests that expect a warning run on the
 * console fixture, whose error stream they read.
 */
#include "vesk/support/observers.h"

#include "console_fixture.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(Observers, TellTheObserverAttachedLastFirst) {
  observable<int> changed("changed");
  std::string told;
  changed.attach([&](int n) { told += "A" + std::to_string(n); });
  changed.attach([&](int n) { told += "B" + std::to_string(n); });
  changed.attach([&](int n) { told += "C" + std::to_string(n); });
  changed.notify(1);
  EXPECT_EQ(told, "C1B1A1");
}

TEST(Observers, DetachingTheHeadAMiddleOrTheLastNodeKeepsTheOthersInOrder) {
  for (int victim = 0; victim < 3; ++victim) {
    observable<> event("event");
    std::string told;
    std::vector<observable<>::token> tokens;
    // The name is captured by value because the loop variable is gone when the callback runs.
    for (char name : {'A', 'B', 'C'}) tokens.push_back(event.attach([&told, name] { told += name; }));
    EXPECT_TRUE(event.detach(tokens[victim]));
    event.notify();
    // Indexed by the observer taken out: without A the rest must read CB, without B CA, without C
    // BA.
    const std::string expected[] = {"CB", "CA", "BA"};
    EXPECT_EQ(told, expected[victim]) << "detaching observer " << victim;
  }
}

TEST(Observers, TheSameCallbackTwiceIsToldTwiceAndOneDetachLeavesTheOther) {
  observable<int> event("event");
  int calls = 0;
  auto callback = [&](int) { ++calls; };
  // The token stands for this one attachment and not for the callback, so the detach below leaves
  // the second copy: 2 calls, then 1 more.
  auto first = event.attach(callback);
  event.attach(callback);
  event.notify(0);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(event.detach(first));
  event.notify(0);
  EXPECT_EQ(calls, 3);
}

// Gives the tests below the console whose err stream receives the warning.
class observer_warnings : public testing::console_test {};

TEST_F(observer_warnings, DetachingATokenOfAnotherKindWarnsAndChangesNothing) {
  int told = 0;
  auto token = observers().new_objfile.attach([&](objfile *) { ++told; });
  EXPECT_FALSE(observers().free_objfile.detach(token));
  // Reading with release also empties the stream, so the same comparison further down sees just
  // the second warning.
  EXPECT_EQ(err.release(), "\nwarning: Failed to detach observer\n");
  // Shows that the refused detach left the observer in place.
  observers().new_objfile.notify(nullptr);
  EXPECT_EQ(told, 1);
  // Must succeed before the test ends: the callback holds a reference to the local counter, and
  // the list lives on.
  EXPECT_TRUE(observers().new_objfile.detach(token));
  EXPECT_FALSE(observers().new_objfile.detach(token));
  EXPECT_EQ(err.release(), "\nwarning: Failed to detach observer\n");
}

TEST_F(observer_warnings, ATokenNamesItsOwnObserverWhateverTheOtherKindsHave) {
  // Two kinds of one signature, each with as many observers: the token of one is no token of the other.
  observable<int> first("first"), second("second");
  int first_calls = 0, second_calls = 0;
  auto token = first.attach([&](int) { ++first_calls; });
  second.attach([&](int) { ++second_calls; });
  // Both lists hold one observer at this point, so a token that was a mere position or count would
  // wrongly match here.
  EXPECT_FALSE(second.detach(token));
  EXPECT_EQ(err.release(), "\nwarning: Failed to detach observer\n");
  second.notify(0);
  EXPECT_EQ(second_calls, 1);
  EXPECT_TRUE(first.detach(token));
  first.notify(0);
  EXPECT_EQ(first_calls, 0);
}

TEST(Observers, OneAttachedWhileTheKindIsToldWaitsForTheNextNotification) {
  observable<> event("event");
  int late_calls = 0;
  bool attached = false;
  event.attach([&] {
    // The flag keeps the second notification from attaching another one, so the late observer is
    // told exactly once.
    if (!attached) event.attach([&] { ++late_calls; });
    attached = true;
  });
  event.notify();
  EXPECT_EQ(late_calls, 0);
  event.notify();
  EXPECT_EQ(late_calls, 1);
}

TEST(Observers, AnObserverMayDetachItselfWhileItIsTold) {
  observable<> event("event");
  int calls = 0;
  observable<>::token self;
  event.attach([&] { ++calls; });
  self = event.attach([&] {
    ++calls;
    EXPECT_TRUE(event.detach(self));
  });
  event.notify();
  event.notify();
  EXPECT_EQ(calls, 3);
}

TEST(Observers, AThrowingObserverEndsTheNotification) {
  observable<> event("event");
  int later = 0;
  event.attach([&] { ++later; });
  // Attached second, yet expected to keep the first from being called, which holds only if the
  // latest observer is told first.
  event.attach([] { throw 1; });
  EXPECT_THROW(event.notify(), int);
  EXPECT_EQ(later, 0);
}

TEST(Observers, DebuggingWritesOneLineForEachNotificationEvenWithoutObservers) {
  string_file log;
  // The log pointer is put back by hand before the local file it points to goes out of scope.
  ui_file *saved = vesk_stdlog();
  vesk_stdlog() = &log;
  // An event of the test's own, which nothing else watches.
  observable<> unwatched("unwatched");
  observer_debug() = 2;
  observers().test_notification.notify(1);
  unwatched.notify();
  observer_debug() = 0;
  // With debugging back at zero this call must add no third line to the log.
  observers().test_notification.notify(2);
  vesk_stdlog() = saved;
  EXPECT_EQ(log.string(), "observer_notify_test_notification() called\nobserver_notify_unwatched() called\n");
}

} // namespace
} // namespace vesk
