/*
 * Checks how the remote targets drive a stub through resume, wait, interrupt, connection and run.
 * The stub's side is queued before the call that reads it; afterwards the tests compare the bytes
 * sent with exact frames and look at the thread list, the current inferior or the wait status.
 * Connection state, packet configuration and thread list are shared, so the fixture resets them
 * before a test. The tests of the interrupt key push a counting target, and the press reaches it
 * through a few turns of the event loop or through the wait itself.
 */
#include "../arch/arch_fixture.h"
#include "../support/error_message.h"
#include "../support/process_target_double.h"
#include "scripted_stub.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

class remote_target_test : public remote_protocol_test {
protected:
  void SetUp() override {
    testing::start_architecture();
    if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
    remote_protocol_test::SetUp();
    init_all_packet_configs();
    // An earlier test's list of vCont actions would otherwise decide how resume() words its
    // packet.
    get_remote_state_raw().supports_vCont = {};
    forget_connection();
    init_thread_list();
  }
  void TearDown() override {
    // What a test learnt of its stub (processes, threads) is no state of the next tests' stubs.
    forget_connection();
    init_thread_list();
    inferior_ptid() = null_ptid;
    // A run or a stop reply makes the program record a process of the stub's: it is none again for the next test.
    for (const auto &inf : inferior_list()) {
      inf->pid = 0;
      inf->fake_pid_p = false;
    }
    remote_protocol_test::TearDown();
  }
  /// The connection as a new one starts.
  static void forget_connection() {
    remote_state &rs = get_remote_state_raw();
    rs.multi_process_aware = false;
    rs.extended = false;
    rs.cached_wait_status = false;
    // A test that resumes leaves the connection waiting for the stop it never reads.
    rs.waiting_for_stop_reply = false;
    // These values say that no thread was selected yet, so the old packets must select one first:
    // the "Hc7" expected below depends on this.
    rs.general_thread = rs.continue_thread = not_sent_ptid;
    rs.last_sent_signal = VESK_SIGNAL_0;
  }
  /// The stub's acknowledgement and reply to each of REPLIES, in order.
  void stub_replies(std::initializer_list<std::string_view> replies) {
    std::string all;
    for (std::string_view reply : replies) all += "+" + frame(reply);
    stub_says(all);
  }

  remote_target remote_;
  extended_remote_target extended_;
};

TEST_F(remote_target_test, resuming_all_threads_steps_the_current_one_and_passes_pending_signals) {
  const ptid_t seven{42000, 0, 7}, eight{42000, 0, 8};
  add_thread_silent(seven);
  add_thread_silent(eight)->stop_signal = 14;
  inferior_ptid() = seven;
  stub_replies({"vCont;c;C;s;S;t"});
  // The packet that resumes gets an acknowledgement and no prompt reply, since its answer is the
  // later stop. So resume() returns without reading one and leaves waiting_for_stop_reply set.
  stub_says("+");
  remote_.resume(minus_one_ptid, 1, VESK_SIGNAL_0);
  // Thread 7 steps, thread 8 continues with its pending signal 14 (0e), and the closing "c" covers
  // the rest. The order counts, since a stub applies the first action that matches a thread.
  EXPECT_EQ(debugger_sent(), frame("vCont?") + "+" + frame("vCont;s:7;C0e:8;c"));
  // A pending signal is used up by the resume that passes it; kept, it would be delivered again
  // next time.
  EXPECT_EQ(find_thread_ptid(eight)->stop_signal, 0);
  EXPECT_TRUE(get_remote_state_raw().waiting_for_stop_reply);
  EXPECT_TRUE(get_remote_state_raw().supports_vCont.t);
}

TEST_F(remote_target_test, a_stub_whose_vcont_lacks_an_action_gets_the_old_packets) {
  const ptid_t seven{42000, 0, 7};
  add_thread_silent(seven);
  inferior_ptid() = seven;
  // This list lacks "S" and "t", which the previous test's had, so vCont is given up as a whole,
  // not used in part. The "OK" answers "Hc7".
  stub_replies({"vCont;c;C;s", "OK"});
  stub_says("+");
  remote_.resume(seven, 0, vesk_signal(14));
  EXPECT_EQ(debugger_sent(), frame("vCont?") + "+" + frame("Hc7") + "+" + frame("C0e"));
  EXPECT_EQ(packet_support_of(PACKET_vCont), PACKET_DISABLE);
}

TEST_F(remote_target_test, the_wait_shows_console_output_and_warns_of_bad_replies_until_a_stop_comes) {
  const ptid_t seven{42000, 0, 7};
  add_thread_silent(seven);
  inferior_ptid() = seven;
  string_file console, errors;
  scoped_restore_ui_file target_output(vesk_stdtarg(), &console);
  scoped_restore_ui_file error_output(vesk_stderr(), &errors);
  // No "+" comes before these frames because the wait sends no packet of its own. The three "+"
  // expected below are its acknowledgements, one for each frame.
  stub_says(frame("O" + bin2hex(std::string_view("hi\n"))) + frame("Q?") + frame("T05thread:7;"));
  target_waitstatus status;
  EXPECT_EQ(remote_.wait(minus_one_ptid, status, 0), seven);
  EXPECT_EQ(status.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(status.sig, VESK_SIGNAL_TRAP);
  EXPECT_EQ(console.string(), "hi\n");
  EXPECT_NE(errors.string().find("Invalid remote reply: Q?"), std::string::npos);
  EXPECT_EQ(debugger_sent(), "+++");
  EXPECT_EQ(get_remote_state_raw().general_thread, seven);
}

TEST_F(remote_target_test, an_empty_reply_to_a_signal_resumes_without_it) {
  remote_state &rs = get_remote_state_raw();
  rs.last_sent_signal = vesk_signal(14);
  rs.last_sent_step = false;
  // An empty reply means that the stub does not know the packet. The "+" after it acknowledges the
  // "c" that the wait then sends, a continue because last_sent_step is false, and "W07" ends the
  // wait with exit code 7.
  stub_says(frame("") + "+" + frame("W07"));
  target_waitstatus status;
  remote_.wait(minus_one_ptid, status, 0);
  EXPECT_EQ(status.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ(status.integer, 7);
  EXPECT_EQ(printed_.string(), "Can't send signals to this remote system.  SIGALRM not sent.\n");
  EXPECT_EQ(debugger_sent(), "+" + frame("c") + "+");
  EXPECT_EQ(rs.general_thread, minus_one_ptid);
}

TEST_F(remote_target_test, an_interrupt_with_a_stop_already_read_sends_nothing) {
  remote_state &rs = get_remote_state_raw();
  // A stop already read means that the stub has halted, so an interrupt byte would have no running
  // program to reach. The request is just noted in ctrlc_pending_p.
  rs.cached_wait_status = true;
  remote_.stop(minus_one_ptid);
  EXPECT_EQ(debugger_sent(), "");
  EXPECT_TRUE(rs.ctrlc_pending_p);
  rs.cached_wait_status = false;
  remote_.stop(minus_one_ptid);
  EXPECT_EQ(debugger_sent(), "\x03");
  rs.ctrlc_pending_p = false;
}

/// The process layer beneath, counting the stops that the interrupt key asks for.
struct stop_counting_target : testing::process_target_double {
  int stops = 0;
  void stop(ptid_t) override { ++stops; }
};

TEST_F(remote_target_test, a_key_pressed_before_an_asynchronous_run_took_the_terminal_stops_the_program) {
  [[maybe_unused]] static const bool initialized = (_initialize_remote_execution(), true);
  stop_counting_target process;
  // The stack refers to this local object, as the count read from it below shows, so it has to be
  // unpushed before the scope ends.
  push_target(process);
  const bool permitted = std::exchange(target_async_permitted(), true);
  for (const bool pressed : {true, false}) {
    SCOPED_TRACE(pressed ? "pressed" : "not pressed");
    if (pressed) set_quit_flag();
    remote_.terminal_inferior();
    EXPECT_FALSE(quit_flag_pending());
    // Takes at most five turns, fewer once vesk_do_one_event() returns 0 or less, so a loop that
    // keeps finding events cannot hang the test.
    for (int i = 0; i < 5 && vesk_do_one_event() > 0;) ++i;
    EXPECT_EQ(process.stops, pressed ? 1 : 0);
    remote_.terminal_ours();
    process.stops = 0;
  }
  target_async_permitted() = permitted;
  (void)unpush_target(process);
}

TEST_F(remote_target_test, while_the_program_runs_asynchronously_a_press_not_yet_acted_on_ends_each_acknowledgement) {
  // The stub sends console output and takes nothing more: the line to it is full. The press is counted by the
  // handler of a program running in the background and waits for the loop to act on it; meanwhile each of the
  // packets that came is acknowledged without waiting for room, and the connection stays.
  [[maybe_unused]] static const bool initialized = (_initialize_remote_execution(), true);
  stop_counting_target process;
  push_target(process);
  const bool permitted = std::exchange(target_async_permitted(), true);
  common().remote_timeout = 5;
  const int line = get_remote_state_raw().remote_desc->fd;
  const int flags = ::fcntl(line, F_GETFL);
  ::fcntl(line, F_SETFL, flags | O_NONBLOCK);
  const std::string block(1 << 16, 'x');
  while (::write(line, block.data(), block.size()) > 0) {
  }
  ::fcntl(line, F_SETFL, flags);
  stub_says(frame("O4142") + frame("O4142"));
  remote_.terminal_inferior();
  ::kill(::getpid(), SIGINT);
  // A single-threaded process receives a signal it sends itself before kill() returns, unless it
  // is blocked, so the press is already counted when the reads begin.
  std::string reply;
  EXPECT_EQ(error_of([&] {
              // 5 is the length of "O4142": the packet is returned whole although its
              // acknowledgement found no room.
              EXPECT_EQ(getpkt_sane(reply, false), 5);
              EXPECT_EQ(getpkt_sane(reply, false), 5);
            }),
            "");
  EXPECT_NE(get_remote_state_raw().remote_desc, nullptr);
  // The press was seen by two reads but not acted on; the loop now turns it into a single stop.
  for (int i = 0; i < 5 && vesk_do_one_event() > 0;) ++i;
  EXPECT_EQ(process.stops, 1);
  remote_.terminal_ours();
  target_async_permitted() = permitted;
  (void)unpush_target(process);
  set_counted_interrupts(0);
}

TEST_F(remote_target_test, a_key_pressed_before_a_synchronous_wait_began_stops_the_program) {
  stop_counting_target process;
  push_target(process);
  // With asynchronous running ruled out, the wait itself has to act on the press. The empty error
  // text below shows that the press becomes a stop request and does not abort the wait.
  const bool permitted = std::exchange(target_async_permitted(), false);
  const ptid_t seven{42000, 0, 7};
  add_thread_silent(seven);
  inferior_ptid() = seven;
  stub_says(frame("T02thread:7;"));
  set_quit_flag();
  target_waitstatus status;
  EXPECT_EQ(error_of([&] { remote_.wait(minus_one_ptid, status, 0); }), "");
  EXPECT_EQ(process.stops, 1);
  EXPECT_FALSE(quit_flag_pending());
  EXPECT_EQ(status.sig, VESK_SIGNAL_INT);
  target_async_permitted() = permitted;
  (void)unpush_target(process);
}

TEST_F(remote_target_test, the_current_thread_comes_from_the_stop_reply_or_else_from_qc) {
  remote_state &rs = get_remote_state_raw();
  rs.multi_process_aware = true;
  // The "1" answers "qAttached" and means that the stub attached to a process that already ran;
  // "0" would mean that it started one.
  stub_replies({"1"});
  add_current_inferior_and_thread("T05thread:p2a.3;");
  EXPECT_EQ(debugger_sent(), frame("qAttached:2a") + "+");
  EXPECT_EQ(inferior_ptid(), (ptid_t{0x2a, 0, 3}));
  EXPECT_TRUE(current_inferior()->attach_flag);
  EXPECT_FALSE(current_inferior()->fake_pid_p);
  EXPECT_NE(find_thread_ptid(inferior_ptid()), nullptr);

  init_thread_list();
  rs.multi_process_aware = false;
  init_all_packet_configs();
  // The stub knows neither query. "S05" names no thread, so "qC" is tried first; with that
  // unanswered too, the thread becomes magic_null_ptid and its process number is marked as fake.
  stub_replies({"", ""});
  add_current_inferior_and_thread("S05");
  EXPECT_EQ(debugger_sent(), frame("qC") + "+" + frame("qAttached") + "+");
  EXPECT_EQ(inferior_ptid(), magic_null_ptid);
  EXPECT_TRUE(current_inferior()->fake_pid_p);
  EXPECT_FALSE(current_inferior()->attach_flag);
}

TEST_F(remote_target_test, a_stop_of_no_process_is_refused_and_the_thread_asked_for_instead) {
  remote_state &rs = get_remote_state_raw();
  rs.multi_process_aware = true;
  // Process 0 can own no thread. The wait reports this as an error, while
  // add_current_inferior_and_thread() below falls back to asking "qC".
  stub_says(frame("T05thread:p0.1;"));
  target_waitstatus status;
  EXPECT_EQ(error_of([&] { remote_.wait(minus_one_ptid, status, 0); }), "invalid remote ptid: p0.1");
  debugger_sent();
  stub_replies({"QCp0.1", "0"});
  add_current_inferior_and_thread("T05thread:p0.1;");
  // 0xa410 is 42000, the process number of magic_null_ptid, which is used because the "QCp0.1"
  // reply is refused as well.
  EXPECT_EQ(debugger_sent(), frame("qC") + "+" + frame("qAttached:a410") + "+");
  EXPECT_EQ(inferior_ptid(), magic_null_ptid);
}

TEST_F(remote_target_test, an_unknown_symbol_is_answered_with_the_name_as_asked) {
  testing::process_target_double process;
  push_target(process);
  inferior_ptid() = ptid_t{42000, 0, 1};
  add_thread_silent(inferior_ptid());
  const std::string name = bin2hex(std::string_view("no_such_symbol_anywhere"));
  // Names travel in hex. The answer leaves the value between its two colons empty, which says that
  // the symbol is unknown, and "OK" ends the questions.
  stub_replies({"qSymbol:" + name, "OK"});
  remote_check_symbols();
  EXPECT_EQ(debugger_sent(), frame("qSymbol::") + "+" + frame("qSymbol::" + name) + "+");
  // A name whose answer would not fit a packet ends the service with an error, not an overrun.
  const std::string long_name(392, 'a');
  // The request has 8 + 392 = 400 characters. Its answer starts with "qSymbol::", one colon more,
  // and would need 401.
  stub_replies({"qSymbol:" + long_name});
  EXPECT_EQ(error_of([] { remote_check_symbols(); }), "Symbol name too long for qSymbol reply packet");
  unpush_target(process);
}

TEST_F(remote_target_test, extended_runs_say_what_the_stub_cannot_do) {
  remote_state &rs = get_remote_state_raw();
  rs.extended = true;
  remote_protocol_packet(PACKET_vRun).support = PACKET_DISABLE;
  EXPECT_EQ(error_of([&] { extended_.create_inferior(nullptr, "one two", {}, 0); }),
            "Remote target does not support \"set args\" or run <ARGS>");
  EXPECT_EQ(debugger_sent(), "");

  remote_protocol_packet(PACKET_vRun).support = PACKET_ENABLE;
  stub_replies({"E01"});
  EXPECT_EQ(error_of([&] { extended_.create_inferior(nullptr, "", {}, 0); }),
            "Running the default executable on the remote target failed; try \"set remote exec-file\"?");
  EXPECT_EQ(debugger_sent(), frame("vRun;") + "+");

  // The restart packet: no reply awaited; then the thread is asked for.
  remote_protocol_packet(PACKET_vRun).support = PACKET_DISABLE;
  // "R0" gets an acknowledgement and nothing else, so no "+" of the debugger's follows it in the
  // expected bytes.
  stub_says("+");
  stub_replies({"QC5", "0"});
  extended_.create_inferior(nullptr, "", {}, 0);
  EXPECT_EQ(debugger_sent(), frame("R0") + frame("qC") + "+" + frame("qAttached") + "+");

  // A stub of several processes without vKill cannot be told which one to end.
  rs.multi_process_aware = true;
  remote_protocol_packet(PACKET_vKill).support = PACKET_DISABLE;
  EXPECT_EQ(error_of([&] { extended_.kill(); }), "Can't kill process");
  EXPECT_EQ(debugger_sent(), "");
}

TEST_F(remote_target_test, the_stop_that_answers_a_run_names_the_thread_and_is_not_reported_again) {
  get_remote_state_raw().extended = true;
  remote_protocol_packet(PACKET_vRun).support = PACKET_ENABLE;
  // The "0" answers "qAttached". No "qC" is sent, since the stop reply already names thread 5.
  stub_replies({"T05thread:5;", "0"});
  extended_.create_inferior(nullptr, "", {}, 0);
  EXPECT_EQ(debugger_sent(), frame("vRun;") + "+" + frame("qAttached") + "+");
  EXPECT_EQ(inferior_ptid().tid, 5);
  // Run control resumes the program; the wait reads the stop that the resume brings.
  stub_says(frame("W07"));
  target_waitstatus status;
  // If the stop that answered the run were reported again, this would return it and leave "W07"
  // unread.
  remote_.wait(minus_one_ptid, status, 0);
  EXPECT_EQ(status.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ(status.integer, 7);
}

TEST_F(remote_target_test, registers_before_the_thread_field_go_to_the_thread_it_names) {
  // The thread's register cache belongs to its program's address space.
  struct program_context final : target_context {
    address_space *inferior_address_space(int) override { return &space; }
    address_space *current_address_space() override { return &space; }
    address_space &space = *new_address_space();
  } context;
  target_context *saved = install_target_context(&context);
  const ptid_t seven{42000, 0, 7};
  add_thread_silent(seven);
  inferior_ptid() = seven;
  // %g1 (register 1) comes first; the thread it belongs to only after it.
  stub_says(frame("T0501:0000002a;thread:7;"));
  target_waitstatus status;
  EXPECT_EQ(remote_.wait(minus_one_ptid, status, 0), seven);
  EXPECT_EQ(status.sig, VESK_SIGNAL_TRAP);
  regcache &cache = get_thread_arch_regcache(target_veskarch(), seven);
  ULONGEST g1 = 0;
  // REG_VALID in this cache shows that the value reached thread 7; 0x2a is 42. The register has to
  // be held until the thread field is parsed.
  EXPECT_EQ(regcache_raw_read_unsigned(cache, 1, &g1), REG_VALID);
  EXPECT_EQ(g1, 42u);
  // Drops the cache, which belongs to this test's address space, while the context that supplied
  // the space is still installed.
  registers_changed();
  install_target_context(saved);
}

TEST_F(remote_target_test, the_range_stepping_item_carries_the_threads_range) {
  remote_state &rs = get_remote_state_raw();
  const ptid_t seven{42000, 0, 7};
  thread_info *thread = add_thread_silent(seven);
  thread->control.may_range_step = true;
  thread->control.step_range_start = 0x40001000;
  thread->control.step_range_end = 0x40001010;
  inferior_ptid() = seven;
  // With vCont and its "r" action marked by hand, no "vCont?" goes out and the one queued "+" is
  // enough.
  remote_protocol_packet(PACKET_vCont).support = PACKET_ENABLE;
  rs.supports_vCont.r = true;
  stub_says("+");
  remote_.resume(seven, 1, VESK_SIGNAL_0);
  // The range is sent as start,end with the end excluded, here 16 bytes. No closing "c" follows,
  // because the resume was for thread 7 and not for all threads.
  EXPECT_EQ(debugger_sent(), frame("vCont;r40001000,40001010:7"));
}

} // namespace
} // namespace vesk
