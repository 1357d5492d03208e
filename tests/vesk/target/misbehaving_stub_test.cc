// Stubs that lie, flood or fall silent: each must end in an error the user can read, or in a wait that an interrupt
// or a termination request ends, never in a wait for ever or in memory without bound.
#include "../arch/arch_fixture.h"
#include "../support/console_fixture.h"
#include "scripted_stub.h"
#include "vesk/commands/common_settings.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_stop_reply.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/remote/remote_tracepoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <unistd.h>

namespace vesk {
namespace {

/// The error that BODY raises; none when it raises none.
template <class Body> std::optional<vesk_exception> exception_of(Body &&body) {
  try {
    body();
  } catch (const vesk_exception &e) {
    return e;
  }
  return std::nullopt;
}

class misbehaving_stub_test : public remote_protocol_test {
protected:
  void SetUp() override {
    testing::start_architecture();
    if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
    remote_protocol_test::SetUp();
    init_all_packet_configs();
    init_thread_list();
  }
  void TearDown() override {
    init_thread_list();
    inferior_ptid() = null_ptid;
    clear_termination_flag();
    clear_quit_flag();
    remote_protocol_test::TearDown();
  }

  remote_target remote_;
};

TEST_F(misbehaving_stub_test, a_packet_that_never_ends_drops_the_connection_at_the_packet_size) {
  for (const bool by_runs : {false, true}) {
    SCOPED_TRACE(by_runs ? "by runs" : "byte by byte");
    script_.emplace();
    if (by_runs) {
      // Each run adds 94 more copies of the byte before it.
      std::string runs = "$a";
      for (int i = 0; i < 200; ++i) runs += "*~";
      stub_says(runs);
    } else {
      script_->sends_unending_packet(size_t(max_remote_packet_size) + 100);
    }
    const std::optional<vesk_exception> e = exception_of([] { getpkt_sane(get_remote_state_raw().buf, false); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->error, TARGET_CLOSE_ERROR);
    EXPECT_EQ(e->message, "Remote reply is longer than 16384 bytes: " + std::string(peer_text_shown, 'a') +
                              "...\nTarget disconnected.");
    EXPECT_LE(get_remote_state_raw().buf_size, max_remote_packet_size);
  }
}

TEST_F(misbehaving_stub_test, noise_that_never_forms_a_packet_ends_each_attempt_at_the_packet_size) {
  // Five packets' worth of each kind of noise: more than every attempt together may read past, so that a debugger
  // that waited for a packet in it would be waiting still.
  const auto noise = [](std::string_view unit) {
    std::string bytes;
    while (bytes.size() < 5 * size_t(max_remote_packet_size + 1)) bytes += unit;
    return bytes;
  };
  const struct {
    const char *what;
    std::string bytes;
    // An acknowledgement is what a sending waits for, and ends it; a reply that never ends drops the connection.
    bool while_receiving, while_sending;
  } cases[] = {
      {"bytes that are no frame", noise("x"), true, true},
      {"acknowledgements alone", noise("+"), true, false},
      {"a frame that never ends", "$" + noise("x"), false, true},
      {"notifications with bad checksums", noise("%Stop:T05#00"), true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.while_receiving) {
      // Waiting for a reply: three attempts, each refused, and the packet error is let go.
      script_.emplace();
      stub_says(c.bytes);
      printed_.rewind();
      EXPECT_EQ(getpkt_sane(get_remote_state_raw().buf, false), -1);
      EXPECT_EQ(printed_.string(), "Ignoring packet error, continuing...\n");
      EXPECT_EQ(debugger_sent(), "---+");
      // The noise goes on, and what was not read of it is still there: the wait did not go on until it stopped.
      EXPECT_NE(serial_readchar(*get_remote_state_raw().remote_desc, 0), SERIAL_TIMEOUT);
    }
    if (!c.while_sending) continue;
    // Waiting for an acknowledgement: four sendings, then the packet is given up without an error.
    script_.emplace();
    stub_says(c.bytes);
    EXPECT_EQ(putpkt("?"), 0);
    std::string sent = debugger_sent();
    std::erase(sent, '+');
    EXPECT_EQ(sent, frame("?") + frame("?") + frame("?") + frame("?"));
    EXPECT_NE(serial_readchar(*get_remote_state_raw().remote_desc, 0), SERIAL_TIMEOUT);
  }
}

TEST_F(misbehaving_stub_test, a_peers_text_is_quoted_to_its_first_two_hundred_bytes) {
  EXPECT_EQ(peer_text("short"), "short");
  EXPECT_EQ(peer_text(std::string(200, 'x')), std::string(200, 'x'));
  EXPECT_EQ(peer_text(std::string(201, 'x')), std::string(200, 'x') + "...");
  // A stop reply of many short registers warns once, and quotes it cut.
  std::string reply = "T05";
  for (int i = 0; i < 500; ++i) reply += "01:12;";
  string_file errors;
  scoped_restore_ui_file error_output(vesk_stderr(), &errors);
  remote_parse_stop_reply(reply);
  // One line, wherever the output stood.
  EXPECT_EQ(errors.string(), "\nwarning: Remote reply is too short: " + reply.substr(0, 200) + "...\n");
  const std::optional<vesk_exception> e = exception_of([&] { remote_parse_stop_reply("Q" + reply); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message, "unknown stop reply packet: Q" + reply.substr(0, 199) + "...");
  // A thread that is no thread, however long.
  const std::optional<vesk_exception> thread =
      exception_of([] { remote_parse_stop_reply("T05thread:p" + std::string(1000, '1') + ";"); });
  ASSERT_TRUE(thread.has_value());
  EXPECT_EQ(thread->message, "invalid remote ptid: p" + std::string(199, '1') + "...");
}

TEST_F(misbehaving_stub_test, a_connection_whose_first_reply_never_comes_whole_is_refused) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "bad checksums" : "silent");
    script_.emplace();
    // The connection's own timeout is the stub's business; a test need not wait for it.
    scoped_restore<int> quick(common().remote_timeout, 0);
    if (damaged) {
      const std::string bad = scripted_stub::damaged_frame("PacketSize=400");
      stub_says("+" + bad + bad + bad);
    } else {
      stub_says("+");
    }
    const std::optional<vesk_exception> e = exception_of([] { remote_query_supported(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->error, TARGET_CLOSE_ERROR);
    EXPECT_EQ(e->message, "Remote connection failed: no valid reply to \"qSupported\".");
    // A stub that falls silent, or starts damaging every packet, after its first answer fails the connection at the
    // trace status, the first request whose reply the dialogue looks at.
    script_.emplace();
    scoped_restore<int> quicker(common().remote_timeout, 0);
    scoped_restore<bool> connecting(get_remote_state_raw().starting_up, true);
    if (damaged) {
      const std::string bad = scripted_stub::damaged_frame("T0;tnotrun:0");
      stub_says("+" + bad + bad + bad);
    } else {
      stub_says("+");
    }
    const std::optional<vesk_exception> status = exception_of([] { remote_get_trace_status(); });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->error, TARGET_CLOSE_ERROR);
    EXPECT_EQ(status->message, "Remote connection failed: no valid reply to \"qTStatus\".");
  }
}

/// Runs BODY while, after a moment, another thread does what a user or a system does from outside.
template <class Outside, class Body> std::optional<vesk_exception> interrupted(Outside &&outside, Body &&body) {
  std::thread from_outside([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    outside();
  });
  std::optional<vesk_exception> e = exception_of(body);
  from_outside.join();
  return e;
}

TEST_F(misbehaving_stub_test, a_termination_request_ends_a_wait_on_a_silent_stub_in_every_mode) {
  for (const int forever : {0, 1}) {
    SCOPED_TRACE(forever ? "waiting for ever" : "connecting");
    script_.emplace();
    scoped_restore<int> mode(wait_forever_enabled_p(), forever);
    target_waitstatus status;
    const std::optional<vesk_exception> e =
        interrupted([] { set_termination_flag(); }, [&] { remote_.wait(minus_one_ptid, status, 0); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->reason, RETURN_QUIT);
    clear_termination_flag();
    clear_quit_flag();
  }
}

TEST_F(misbehaving_stub_test, the_termination_signal_in_a_read_or_write_of_a_packet_quits_and_keeps_the_line) {
  // The signal comes while the debugger is blocked on the line, as the termination signal does: a handler that
  // raises the flag and interrupts the call. It is a request to end, not a failure of the connection.
  struct sigaction action{}, saved{};
  action.sa_handler = [](int) { set_termination_flag(); };
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, &saved);
  const pthread_t blocked = pthread_self();
  const std::string too_long_to_be_taken(1 << 20, 'x');
  const struct {
    const char *name;
    std::function<void()> body;
  } cases[] = {
      {"waiting for a reply", [] { getpkt_sane(get_remote_state_raw().buf, false); }},
      {"sending to a stub that reads nothing", [&] { putpkt(too_long_to_be_taken); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    script_.emplace();
    const std::optional<vesk_exception> e = interrupted([&] { pthread_kill(blocked, SIGUSR1); }, c.body);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->reason, RETURN_QUIT) << e->message;
    EXPECT_NE(get_remote_state_raw().remote_desc, nullptr);
    clear_termination_flag();
    clear_quit_flag();
  }
  sigaction(SIGUSR1, &saved, nullptr);
}

TEST_F(misbehaving_stub_test, a_request_to_end_ends_the_acknowledgements_to_a_stub_that_floods_in_place_of_one) {
  // The stub answers a packet with console output, without end and without acknowledging it, and reads nothing: each
  // of its frames is acknowledged in turn until the line takes no more. A press of the interrupt key, counted as the
  // handler of a running program counts it, or a termination request ends the wait for room at once.
  struct sigaction action{}, saved{};
  sigemptyset(&action.sa_mask);
  const struct {
    const char *name;
    void (*handler)(int);
    std::optional<return_reason> ends_in;
  } cases[] = {
      {"a press that a wait acts on", [](int) { count_interrupt(); }, std::nullopt},
      {"the termination signal", [](int) { set_termination_flag(); }, RETURN_QUIT},
  };
  const pthread_t blocked = pthread_self();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    script_.emplace();
    scoped_restore<int> patient(common().remote_timeout, 5);
    action.sa_handler = c.handler;
    sigaction(SIGUSR1, &action, &saved);
    set_counted_interrupts(0);
    std::atomic<bool> ended = false, too_late = false;
    const int stub = script_->end()->fd;
    std::thread flood([&] {
      const std::string output = frame("O4142");
      const auto started = std::chrono::steady_clock::now();
      bool signalled = false;
      while (!ended) {
        if (::write(stub, output.data(), output.size()) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto waited = std::chrono::steady_clock::now() - started;
        if (!signalled && waited > std::chrono::milliseconds(500)) {
          signalled = true;
          pthread_kill(blocked, SIGUSR1);
        }
        if (waited > std::chrono::seconds(3)) too_late = true;
      }
    });
    const std::optional<vesk_exception> e = exception_of([] { putpkt("m50000000,4"); });
    ended = true;
    flood.join();
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_FALSE(too_late);
    if (c.ends_in) {
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->reason, *c.ends_in);
    } else {
      EXPECT_FALSE(e.has_value()) << e->message;
    }
    EXPECT_NE(get_remote_state_raw().remote_desc, nullptr);
    clear_termination_flag();
    clear_quit_flag();
    set_counted_interrupts(0);
  }
}

TEST_F(misbehaving_stub_test, two_interrupts_while_connecting_give_up_the_target) {
  // While the connection is made a reply that never comes only times out, and is no stop reply.
  scoped_restore<int> mode(wait_forever_enabled_p(), 0);
  target_waitstatus status;
  const std::optional<vesk_exception> e = interrupted(
      [] {
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGINT);
      },
      [&] { remote_.wait(minus_one_ptid, status, 0); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->reason, RETURN_QUIT);
  // The second interrupt asked whether to give up, and the answer was yes.
  EXPECT_NE(printed_.string().find("Interrupted while waiting for the program.\nGive up (and stop debugging it)? "),
            std::string::npos);
}

TEST_F(misbehaving_stub_test, interrupts_are_counted_across_replies_that_are_no_stop) {
  // A stub that keeps sending what is no stop reply while the user presses the interrupt key twice: the second press
  // asks whether to give up, however many replies came between the two.
  scoped_restore<int> mode(wait_forever_enabled_p(), 1);
  string_file warnings;
  scoped_restore_ui_file error_output(vesk_stderr(), &warnings);
  std::atomic<bool> done = false;
  std::thread stub([&] {
    const std::string invalid = frame("N");
    // Long enough for both presses; then the stub falls silent, so that a wait that missed them still ends.
    for (int sent = 0; !done && sent < 500; ++sent) {
      (void)::write(stub_->fd, invalid.data(), invalid.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  target_waitstatus status;
  const std::optional<vesk_exception> e = interrupted(
      [] {
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGINT);
        // A wait that missed the presses ends here, for the test to say so.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        set_termination_flag();
      },
      [&] { remote_.wait(minus_one_ptid, status, 0); });
  done = true;
  stub.join();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->reason, RETURN_QUIT);
  EXPECT_NE(printed_.string().find("Give up (and stop debugging it)? "), std::string::npos);
}

TEST_F(misbehaving_stub_test, a_press_after_declining_to_give_up_interrupts_the_program_again) {
  // Declining to give up goes on waiting as before the first press: the next press sends the interrupt again (the
  // first may have been lost on the line), and only the one after it asks again.
  testing::test_hooks terminal;
  ground_hooks *const saved = install_hooks(&terminal);
  int asked = 0;
  set_query_hook([&](std::string_view question, char) {
    EXPECT_EQ(question, "Interrupted while waiting for the program.\nGive up (and stop debugging it)? ");
    return ++asked == 1 ? 0 : 1;
  });
  scoped_restore<int> mode(wait_forever_enabled_p(), 1);
  // A press that comes after the wait meets the debugger's own handler, not the end of the test.
  struct sigaction outside{}, saved_action{};
  outside.sa_handler = [](int) { set_quit_flag(); };
  sigaction(SIGINT, &outside, &saved_action);
  target_waitstatus status;
  push_target(remote_);
  const std::optional<vesk_exception> e = interrupted(
      [] {
        for (int press = 0; press < 4; ++press) {
          if (press > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
          ::kill(::getpid(), SIGINT);
        }
      },
      [&] { remote_.wait(minus_one_ptid, status, 0); });
  (void)unpush_target(remote_);
  sigaction(SIGINT, &saved_action, nullptr);
  set_query_hook({});
  install_hooks(saved);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->reason, RETURN_QUIT);
  EXPECT_EQ(asked, 2);
  const std::string sent = debugger_sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\x03'), 2);
}

TEST_F(misbehaving_stub_test, killing_a_running_program_whose_stub_is_silent_waits_only_the_reply_timeout) {
  // Quitting kills the program that ran when its wait was given up; a stub that never answers the interrupt sent
  // first must not hold the quit for ever. This one answers long after: a kill that waited for ever would take it.
  extended_remote_target extended;
  for (target_ops *remote : std::initializer_list<target_ops *>{&remote_, &extended}) {
    SCOPED_TRACE(remote->shortname());
    script_.emplace();
    scoped_restore<int> quick(common().remote_timeout, 0);
    get_remote_state_raw().waiting_for_stop_reply = true;
    std::atomic<bool> answered = false;
    const int stub = script_->end()->fd;
    std::thread late([&] {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      answered = true;
      const std::string stop = "+" + frame("S05");
      (void)::write(stub, stop.data(), stop.size());
    });
    push_target(*remote);
    const std::optional<vesk_exception> e = exception_of([&] { remote->kill(); });
    (void)unpush_target(*remote);
    const bool waited = answered;
    late.join();
    EXPECT_FALSE(e.has_value()) << e->message;
    EXPECT_FALSE(waited);
    // The interrupt, then nothing that the silent stub could not hear.
    EXPECT_EQ(debugger_sent().substr(0, 1), "\x03");
    EXPECT_FALSE(get_remote_state_raw().waiting_for_stop_reply);
  }
}

TEST_F(misbehaving_stub_test, a_stub_that_trickles_a_frame_holds_a_kill_no_longer_than_the_reply_timeout) {
  // Each byte comes well within the reply timeout, so that only a bound on the whole wait ends it.
  scoped_restore<int> quick(common().remote_timeout, 1);
  get_remote_state_raw().waiting_for_stop_reply = true;
  std::atomic<bool> ended = false;
  std::thread trickle([&] {
    script_->trickles_frame(std::chrono::steady_clock::now() + std::chrono::seconds(8));
    ended = true;
  });
  push_target(remote_);
  const std::optional<vesk_exception> e = exception_of([&] { remote_.kill(); });
  (void)unpush_target(remote_);
  const bool waited = ended;
  trickle.join();
  EXPECT_FALSE(e.has_value()) << e->message;
  EXPECT_FALSE(waited);
  EXPECT_FALSE(get_remote_state_raw().waiting_for_stop_reply);
  EXPECT_FALSE(get_remote_state_raw().read_deadline.has_value());
}

} // namespace
} // namespace vesk
