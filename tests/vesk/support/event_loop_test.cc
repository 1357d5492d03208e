#include "vesk/support/event_loop.h"

#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

/// A loop whose clock the test moves.
struct fake_clock_loop {
  int64_t now = 1'000'000'000'000;
  event_loop loop{[this] { return now; }};
};

TEST(EventLoop, TimersFireInExpiryOrderAndTiesInCreationOrder) {
  fake_clock_loop f;
  std::vector<std::string> fired;
  f.loop.create_timer(20, [&] { fired.push_back("late"); });
  const int first = f.loop.create_timer(10, [&] { fired.push_back("first"); });
  f.loop.create_timer(10, [&] { fired.push_back("second"); });
  const int deleted = f.loop.create_timer(10, [&] { fired.push_back("deleted"); });
  EXPECT_EQ(first, 2);
  f.loop.delete_timer(deleted);
  f.loop.delete_timer(99);
  f.now += 10'000;
  // No descriptor is watched, so the loop serves what is due and then reports that nothing is left to wait on.
  while (f.loop.vesk_do_one_event() > 0) {
  }
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
  f.now += 10'000;
  while (f.loop.vesk_do_one_event() > 0) {
  }
  EXPECT_EQ(fired.back(), "late");
}

TEST(EventLoop, TheWaitForATimerIsRoundedUpToMilliseconds) {
  fake_clock_loop f;
  f.loop.create_timer(1500, [] {});
  EXPECT_EQ(f.loop.poll_timers(), 1'500'000);
  EXPECT_EQ(f.loop.poll_timeout_milliseconds(), 1500);
  f.now += 1'499'999;
  f.loop.poll_timers();
  // A microsecond left is still a millisecond to wait, never a busy loop of zero waits.
  EXPECT_EQ(f.loop.poll_timeout_milliseconds(), 1);
  EXPECT_EQ(f.loop.queued_events(), 0u);
  f.now += 1;
  f.loop.poll_timers();
  EXPECT_EQ(f.loop.poll_timeout_milliseconds(), 0);
  EXPECT_EQ(f.loop.queued_events(), 1u);
}

TEST(EventLoop, ASignalHandlerMarkedTwiceRunsOnceAndBeforeQueuedWork) {
  event_loop loop;
  int calls = 0;
  async_signal_handler *handler = loop.create_async_signal_handler([&] { ++calls; });
  event_loop::mark_async_signal_handler(handler);
  event_loop::mark_async_signal_handler(handler);
  EXPECT_EQ(loop.vesk_do_one_event(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(loop.vesk_do_one_event(), -1);
  EXPECT_EQ(calls, 1);
  loop.delete_async_signal_handler(&handler);
  EXPECT_EQ(handler, nullptr);
}

struct pipe_ends {
  int fds[2];
  pipe_ends() { EXPECT_EQ(::pipe(fds), 0); }
  ~pipe_ends() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  void send() { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
  void take() {
    char c;
    EXPECT_EQ(::read(fds[0], &c, 1), 1);
  }
};

TEST(EventLoop, AReadableDescriptorRunsItsHandlerAndAnErrorUnwindsToTheLoop) {
  event_loop loop;
  pipe_ends p;
  int calls = 0;
  loop.add_file_handler(p.fds[0], [&](int error) {
    EXPECT_EQ(error, 0);
    p.take();
    if (++calls == 1) vesk::error("from the handler");
  });
  p.send();
  auto caught = catch_exception(RETURN_MASK_ALL, [&] {
    while (calls == 0) loop.vesk_do_one_event();
  });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "from the handler");
  p.send();
  while (calls == 1) loop.vesk_do_one_event();
  EXPECT_EQ(calls, 2);
  loop.delete_file_handler(p.fds[0]);
  EXPECT_EQ(loop.vesk_do_one_event(), -1);
}

TEST(EventLoop, DescriptorsWatchedBeforeTheSwitchToSelectStayWatched) {
  event_loop loop;
  pipe_ends p;
  int calls = 0;
  loop.add_file_handler(p.fds[0], [&](int) {
    p.take();
    ++calls;
  });
  ASSERT_TRUE(loop.use_poll());
  // A descriptor that is not open: poll reports it invalid, and the loop changes to select for good.
  const int not_open = 1000;
  loop.add_file_handler(not_open, [](int) {});
  EXPECT_FALSE(loop.use_poll());
  loop.delete_file_handler(not_open);
  p.send();
  for (int i = 0; i < 10 && calls == 0; ++i) loop.vesk_do_one_event();
  EXPECT_EQ(calls, 1);
}

/// The loop flushes the standard streams before each wait of a pass, and the second wait is the one that blocks:
/// marking then is a signal that arrives after the loop last looked at its handlers.
struct mark_before_blocking : ui_file {
  async_signal_handler *handler = nullptr;
  int flushes = 0;
  void flush() override {
    if (++flushes == 2) event_loop::mark_async_signal_handler(handler);
  }
};

volatile std::sig_atomic_t guard_fired = 0;

TEST(EventLoop, ASignalJustBeforeTheLoopBlocksEndsTheWait) {
  for (const bool with_select : {false, true}) {
    event_loop loop;
    // A descriptor that never becomes readable, so that the loop has something to block on.
    pipe_ends idle;
    loop.add_file_handler(idle.fds[0], [](int) {});
    if (with_select) {
      loop.add_file_handler(1000, [](int) {});
      loop.delete_file_handler(1000);
      ASSERT_FALSE(loop.use_poll());
    }
    int calls = 0;
    mark_before_blocking out;
    out.handler = loop.create_async_signal_handler([&] { ++calls; });
    const scoped_restore stdout_restore(vesk_stdout(), &out);
    // Should the wait not end, the alarm ends it, and says so.
    guard_fired = 0;
    struct sigaction action = {}, saved = {};
    action.sa_handler = [](int) { guard_fired = 1; };
    ::sigaction(SIGALRM, &action, &saved);
    ::alarm(10);
    EXPECT_EQ(loop.vesk_do_one_event(), 1);
    ::alarm(0);
    ::sigaction(SIGALRM, &saved, nullptr);
    EXPECT_EQ(out.flushes, 2) << with_select;
    EXPECT_EQ(calls, 1) << with_select;
    EXPECT_EQ(guard_fired, 0) << with_select;
  }
}

TEST(EventLoop, AnEventQueuedForADeletedHandlerIsDropped) {
  event_loop loop;
  pipe_ends p, first;
  int calls = 0;
  // Both descriptors become ready in one wait; the handler served first deletes the other's, whose event is queued.
  loop.add_file_handler(first.fds[0], [&](int) {
    first.take();
    loop.delete_file_handler(p.fds[0]);
  });
  loop.add_file_handler(p.fds[0], [&](int) { ++calls; });
  first.send();
  p.send();
  loop.vesk_do_one_event();
  EXPECT_EQ(loop.queued_events(), 1u);
  loop.vesk_do_one_event();
  EXPECT_EQ(loop.queued_events(), 0u);
  EXPECT_EQ(calls, 0);
}

TEST(EventLoop, TheSystemErrorTextNamesANumberWithoutOne) {
  EXPECT_EQ(safe_strerror(ENOENT), "No such file or directory");
  EXPECT_EQ(safe_strerror(12345), "(undocumented errno 12345)");
  EXPECT_EQ(vesk_usleep(1000), 0);
}

} // namespace
} // namespace vesk
