/*
 * Each test queues the stub's replies with stub_says, calls one routine of the remote protocol,
 * and compares its result and the bytes that debugger_sent gives back. The replies must be queued
 * before the call, because the routine reads them while it runs. Each debugger_sent call returns
 * only what went out since the last one, so an empty result shows that nothing was asked. The
 * protocol state, the packet support table, the thread list and the stop reply queue are shared by
 * the whole process, so tests set what they depend on and several put it back. Cases written with
 * plain TEST parse or encode text without a connection.
 */
#include "../arch/arch_fixture.h"
#include "scripted_stub.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/common_settings.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_breakpoints.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_hostio.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_misc.h"
#include "vesk/target/remote/remote_notifications.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_stop_reply.h"
#include "vesk/target/remote/remote_threads.h"
#include "vesk/target/serial/serial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vesk {
namespace {

/// A process that the debugger debugs while it lives: an exit reply may name only such a one.
class debugged_process {
public:
  explicit debugged_process(int pid) : pid_(pid) { add_inferior(pid); }
  ~debugged_process() { delete_inferior_silent(pid_); }
  // The destructor deletes the process by its number, so a copy would delete the same one twice.
  debugged_process(const debugged_process &) = delete;
  debugged_process &operator=(const debugged_process &) = delete;

private:
  int pid_;
};

TEST_F(remote_protocol_test, a_packet_is_framed_and_sent_again_until_acknowledged) {
  stub_says("+");
  EXPECT_EQ(putpkt(""), 1);
  EXPECT_EQ(debugger_sent(), "$#00");
  // The "-" asks for the packet again, the stray "x" is skipped, and the "+" ends the wait: two
  // sends in all.
  stub_says("-x+");
  EXPECT_EQ(putpkt("m0,4"), 1);
  EXPECT_EQ(debugger_sent(), frame("m0,4") + frame("m0,4"));
  // A packet where the acknowledgement should be is read past and acknowledged.
  stub_says(frame("OK") + "+");
  // The early reply costs a "+" but no second send of "g".
  EXPECT_EQ(putpkt("g"), 1);
  EXPECT_EQ(debugger_sent(), frame("g") + "+");
}

TEST_F(remote_protocol_test, four_lost_acknowledgements_give_up_without_an_error) {
  stub_says("----");
  // Each "-" uses up one send, the first and three repeats. The caller learns of the failure only
  // from the result 0, since nothing is thrown.
  EXPECT_EQ(putpkt("?"), 0);
  EXPECT_EQ(debugger_sent(), frame("?") + frame("?") + frame("?") + frame("?"));
}

TEST_F(remote_protocol_test, writes_wait_for_the_stub_as_long_as_a_reply_may_take) {
  remote_state &rs = get_remote_state_raw();
  scoped_restore restore(common().remote_timeout, 0);
  // A reply timeout of none still lets a slow stub take a second; an unlimited one bounds nothing.
  for (const auto [timeout, write_timeout] : {std::pair{0, 1}, {7, 7}, {-1, -1}}) {
    common().remote_timeout = timeout;
    stub_says("+");
    EXPECT_EQ(putpkt("g"), 1);
    EXPECT_EQ(debugger_sent(), frame("g"));
    // The limit is set on the serial line while the packet is sent, so it is read afterwards. The
    // -1 case matters: raising every timeout to at least 1 would turn an unlimited wait into one
    // second.
    EXPECT_EQ(rs.remote_desc->write_timeout, write_timeout) << "remotetimeout " << timeout;
  }
}

TEST_F(remote_protocol_test, runs_are_expanded_and_each_good_reply_acknowledged) {
  std::string &buf = get_remote_state_raw().buf;
  // Code 38 after the asterisk: nine more copies.
  stub_says(frame("0*&"));
  // The count is the character's code less 29: 38 - 29 = 9 copies, which with the zero already
  // there make a length of 10. The checksum covers the short form as it travels, not the expanded
  // text.
  EXPECT_EQ(getpkt_sane(buf, false), 10);
  EXPECT_EQ(buf, "0000000000");
  EXPECT_EQ(debugger_sent(), "+");
}

TEST_F(remote_protocol_test, damaged_replies_are_asked_for_again_three_times_then_ignored) {
  std::string &buf = get_remote_state_raw().buf;
  // The first two packets fail their checksum, as "OK" adds up to 9a. The third begins with a
  // repeat mark that has no character before it to repeat.
  stub_says("$OK#00$OK#00$*a#00");
  EXPECT_EQ(getpkt_sane(buf, false), -1);
  // The damaged data is no reply: what is left is the text of a lost one.
  EXPECT_EQ(buf, "timeout");
  // Every damaged try is answered with "-". The closing "+" comes with giving up, so that the stub
  // does not go on repeating the packet.
  EXPECT_EQ(debugger_sent(), "---+");
  EXPECT_EQ(printed_.string(), "Invalid run length encoding: \nIgnoring packet error, continuing...\n");
}

TEST_F(remote_protocol_test, without_acknowledgements_a_bad_checksum_is_taken) {
  // With acknowledgements off there is no way to ask for a repeat, so a wrong checksum cannot be
  // acted on and neither "+" nor "-" is sent.
  get_remote_state_raw().noack_mode = true;
  std::string &buf = get_remote_state_raw().buf;
  stub_says("$OK#00");
  EXPECT_EQ(getpkt_sane(buf, false), 2);
  EXPECT_EQ(buf, "OK");
  EXPECT_EQ(debugger_sent(), "");
}

TEST_F(remote_protocol_test, a_notification_is_handed_on_and_the_wait_for_the_reply_goes_on) {
  remote_state &rs = get_remote_state_raw();
  std::vector<std::string> notifications;
  rs.handle_notification = [&](std::string_view text) { notifications.emplace_back(text); };
  // A notification is framed like a packet but opens with "%" instead of "$". The checksum covers
  // only the text between the marks, so swapping the first character leaves it valid.
  stub_says("%" + frame("Stop:T05").substr(1) + frame("OK"));
  EXPECT_EQ(getpkt_sane(rs.buf, false), 2);
  EXPECT_EQ(notifications, std::vector<std::string>{"Stop:T05"});
  // A notification needs no acknowledgement; the reply does.
  EXPECT_EQ(debugger_sent(), "+");
  // The handler refers to a local vector while the state outlives the test, so it has to be
  // removed before the vector goes.
  rs.handle_notification = {};
}

TEST_F(remote_protocol_test, the_end_of_the_connection_is_an_error_of_the_closed_target) {
  remote_state &rs = get_remote_state_raw();
  ::shutdown(stub_->fd, SHUT_WR);
  // The stub's side has stopped sending, so the debugger reads an end of file rather than running
  // into a timeout. The failure inside the block catches a call that returns normally, which would
  // otherwise pass unnoticed.
  try {
    getpkt_sane(rs.buf, false);
    ADD_FAILURE() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.error, TARGET_CLOSE_ERROR);
    EXPECT_EQ(e.message, "Remote connection closed");
  }
}

TEST_F(remote_protocol_test, a_long_write_is_split_on_a_sixteen_byte_boundary_and_a_lost_reply_fails_it) {
  remote_state &rs = get_remote_state_raw();
  // Room for 60 bytes of data after "$X1005,3c:" and the checksum.
  rs.explicit_packet_size = 73;
  std::vector<uint8_t> data(100, 0x11);
  stub_says("+" + frame("OK"));
  // Sixty bytes would end at 0x1041. Cutting back to the boundary 0x1040 leaves 0x1040 - 0x1005 =
  // 59, or 3b in the packet. The result is the count written, not the 100 asked for, so a caller
  // must go on with the remaining 41 at 0x1040.
  EXPECT_EQ(remote_write_bytes_aux("X", 0x1005, data.data(), 100, 'X', true), 59);
  EXPECT_EQ(debugger_sent(), frame("X1005,3b:" + std::string(59, '\x11')) + "+");
  // The stub takes the packet but its reply is lost: the write is not known to have happened.
  common().remote_timeout = 0;
  stub_says("+");
  EXPECT_EQ(remote_write_bytes_aux("X", 0x1040, data.data(), 41, 'X', true), -1);
}

TEST_F(remote_protocol_test, a_finished_object_is_not_asked_for_again) {
  remote_protocol_packet(PACKET_qXfer_features).support = PACKET_ENABLE;
  uint8_t buffer[200];
  stub_says("+" + frame("l<target/>"));
  // The leading "l" marks the last part of the object, so its end at offset 9 is remembered along
  // with the data.
  EXPECT_EQ(remote_read_qxfer("features", "target.xml", buffer, 0, 200, PACKET_qXfer_features), 9);
  EXPECT_EQ(std::string_view(reinterpret_cast<char *>(buffer), 9), "<target/>");
  // No reply is queued for this read. It is answered from the remembered end, and the check below
  // finds one request for both reads.
  EXPECT_EQ(remote_read_qxfer("features", "target.xml", buffer, 9, 200, PACKET_qXfer_features), 0);
  EXPECT_EQ(debugger_sent(), frame("qXfer:features:read:target.xml:0,c8") + "+");
}

TEST_F(remote_protocol_test, breakpoints_go_with_their_conditions_and_kinds_in_decimal_and_lengths_in_hex) {
  testing::start_architecture();
  veskarch &arch = *target_veskarch();
  remote_state &rs = get_remote_state_raw();
  rs.cond_breakpoints = true;
  agent_expr condition(&arch, 0);
  condition.buf = {0xaa, 0xbb, 0xcc};
  bp_target_info bp;
  bp.placed_address = 0x4000;
  // The list holds the condition's address, so the condition must live until the breakpoint has
  // been inserted.
  bp.conditions = {&condition};
  stub_says("+" + frame("OK"));
  EXPECT_EQ(remote_insert_breakpoint(current_target(), arch, bp), 0);
  // After the address and the kind, "X3" gives the length of the condition's bytecode and "aabbcc"
  // the bytes themselves.
  EXPECT_EQ(debugger_sent(), frame("Z0,4000,4;X3,aabbcc") + "+");
  // The test never sets the size; inserting the breakpoint fills it in.
  EXPECT_EQ(bp.placed_size, 4);
  // Without its reply a removal is not known to have happened.
  common().remote_timeout = 0;
  stub_says("+");
  EXPECT_EQ(remote_remove_breakpoint(current_target(), arch, bp), 1);
  rs.cond_breakpoints = false;
}

TEST(remote_breakpoints, hardware_limits) {
  EXPECT_EQ(remote_check_watch_resources(bp_hardware_breakpoint, 5, 0), 1);
  EXPECT_EQ(remote_region_ok_for_hw_watchpoint(0, 1000), 1);
  // The range is half open: four bytes from 0x1000 end with 0x1003, and 0x1004 is already outside.
  EXPECT_TRUE(remote_watchpoint_addr_within_range(0x1003, 0x1000, 4));
  EXPECT_FALSE(remote_watchpoint_addr_within_range(0x1004, 0x1000, 4));
}

TEST_F(remote_protocol_test, a_signal_list_is_sent_once_until_it_changes) {
  std::vector<unsigned char> flags(20);
  flags[2] = flags[14] = 1;
  // The last packet sent is kept for comparison. Cleared, it cannot match this list by chance and
  // suppress the first send.
  get_remote_state_raw().last_pass_packet.clear();
  stub_says("+" + frame("OK"));
  remote_pass_signals(flags);
  // The entries are the indexes of the set flags in hex: 2, and 14 as "e".
  EXPECT_EQ(debugger_sent(), frame("QPassSignals:2;e;") + "+");
  remote_pass_signals(flags);
  EXPECT_EQ(debugger_sent(), "");
}

TEST_F(remote_protocol_test, a_monitor_command_shows_the_stubs_console_and_then_its_answer) {
  string_file output, console;
  scoped_restore_ui_file target_output(vesk_stdtarg(), &console);
  // Replies that begin with "O" carry console text and do not end the command. The first one
  // without it is the answer, and the two kinds go to different streams.
  stub_says("+" + frame("O" + bin2hex(std::string_view("one "))) + frame("O" + bin2hex(std::string_view("two\n"))) +
            frame(bin2hex(std::string_view("done\n"))));
  remote_rcmd("reset", output);
  EXPECT_EQ(console.string(), "one two\n");
  EXPECT_EQ(output.string(), "done\n");
  // Eighteen characters cover "$qRcmd,", the ten hex digits of "reset" and the "#". The checksum
  // and the acknowledgements that follow are left out.
  EXPECT_EQ(debugger_sent().substr(0, 18), frame("qRcmd," + bin2hex(std::string_view("reset"))).substr(0, 18));
  stub_says("+" + frame("E12"));
  EXPECT_THROW(remote_rcmd("bad", output), vesk_exception);
}

TEST_F(remote_protocol_test, stop_notifications_are_kept_once_and_drained_with_vstopped) {
  // A thread named without its process belongs to the current one: here there is none, whatever ran before.
  scoped_restore<ptid_t> no_process(inferior_ptid(), null_ptid);
  remote_notif_state state;
  handle_notification(state, "Stop:T05thread:1;");
  // The repeated stop adds nothing to the queue, and neither does the next line, whose name
  // belongs to no known notification.
  handle_notification(state, "Stop:T05thread:1;");
  handle_notification(state, "Other:1");
  EXPECT_EQ(state.notif_queue.size(), 1u);
  const debugged_process process(0x2a);
  stub_says("+" + frame("T05thread:2;") + "+" + frame("W00;process:2a") + "+" + frame("OK"));
  // The queue of stop replies is shared, so leftovers from elsewhere would spoil the counts below.
  discard_pending_stop_replies_in_queue();
  remote_notif_get_pending_events(state, notif_client_stop());
  // Each vStopped asks for one more stop until "OK" says there are none. Two replies bring stops
  // and the third ends the exchange; with the stop from the notification itself that makes three
  // in the queue.
  EXPECT_EQ(debugger_sent(), frame("vStopped") + "+" + frame("vStopped") + "+" + frame("vStopped") + "+");
  EXPECT_EQ(stop_reply_queue_length(), 3u);
  // The exit of process 0x2a takes only its own stop with it.
  inferior exited;
  exited.pid = 0x2a;
  discard_pending_stop_replies(&state, exited);
  EXPECT_EQ(stop_reply_queue_length(), 2u);
  EXPECT_TRUE(queued_stop_reply(minus_one_ptid).has_value());
  // The two stops of threads 1 and 2 must not reach a later test through the shared queue.
  discard_pending_stop_replies_in_queue();
}

TEST_F(remote_protocol_test, a_stop_notification_where_none_is_expected_is_reported_and_dropped) {
  string_file errors;
  scoped_restore_ui_file error_output(vesk_stderr(), &errors);
  remote_notif_state state;
  handle_notification(state, "Stop:T05thread:1;");
  // Processing empties the queue and forgets the pending stop. No vStopped goes out, so nothing is
  // acknowledged to the stub.
  remote_notif_process(state, &notif_client_stop());
  EXPECT_TRUE(state.notif_queue.empty());
  EXPECT_FALSE(state.pending_event[REMOTE_NOTIF_STOP].has_value());
  EXPECT_NE(errors.string().find("Protocol error: Stop notification received"), std::string::npos);
  EXPECT_EQ(debugger_sent(), "");
}

TEST_F(remote_protocol_test, host_file_replies_give_results_errors_and_attachments) {
  for (remote_packet p : {PACKET_vFile_open, PACKET_vFile_pread, PACKET_vFile_close})
    remote_protocol_packet(p).support = PACKET_SUPPORT_UNKNOWN;
  int remote_errno;
  // A host file reply is "F", the result, and after a comma the error number, so this one is a
  // result of -1 with error 2.
  stub_says("+" + frame("F-1,2"));
  EXPECT_EQ(remote_hostio_open("/x", 0, 0, remote_errno), -1);
  EXPECT_EQ(remote_errno, 2);
  EXPECT_EQ(debugger_sent(), frame("vFile:open:2f78,0,0") + "+");
  uint8_t buffer[32];
  stub_says("+" + frame("F3;abc"));
  EXPECT_EQ(remote_hostio_pread(5, buffer, 0, remote_errno), 3);
  EXPECT_EQ(std::string_view(reinterpret_cast<char *>(buffer), 3), "abc");
  // The count is in hex: "10" announces sixteen attached bytes, and the attachment has to be
  // exactly that long. The reply "F5;abc" below promises five and brings three, which is an error.
  stub_says("+" + frame("F10;" + std::string(16, 'z')));
  EXPECT_EQ(remote_hostio_pread(5, buffer, 3, remote_errno), 16);
  stub_says("+" + frame("F5;abc"));
  EXPECT_THROW(remote_hostio_pread(5, buffer, 0, remote_errno), vesk_exception);
  // An open expects no attachment.
  stub_says("+" + frame("F3;abc"));
  EXPECT_EQ(remote_hostio_open("/x", 0, 0, remote_errno), -1);
  EXPECT_EQ(remote_errno, 22);
  // A stub that does not know the packet is not asked again.
  stub_says("+" + frame(""));
  EXPECT_EQ(remote_hostio_close(5, remote_errno), -1);
  EXPECT_EQ(remote_errno, 88);
  // This drains the first close, so that the empty result below speaks for the second one alone.
  debugger_sent();
  EXPECT_EQ(remote_hostio_close(5, remote_errno), -1);
  EXPECT_EQ(remote_errno, 88);
  EXPECT_EQ(debugger_sent(), "");
  // The empty reply has switched the packet off in the shared table; back at unknown, it can be
  // tried again by other tests.
  remote_protocol_packet(PACKET_vFile_close).support = PACKET_SUPPORT_UNKNOWN;
}

TEST_F(remote_protocol_test, putting_an_empty_file_opens_and_closes_it) {
  remote_protocol_packet(PACKET_vFile_open).support = PACKET_SUPPORT_UNKNOWN;
  char name[] = "/tmp/empty-XXXXXX";
  int fd = ::mkstemp(name);
  ::close(fd);
  // Two replies are enough, because an empty file needs no write between the open and the close.
  // The handle 7 from the first reply must come back in the close request.
  stub_says("+" + frame("F7") + "+" + frame("F0"));
  remote_file_put(name, "/r", false);
  // The path, flags and mode are all hex: 2f72 is "/r", and 1c0 is 0700 in octal.
  EXPECT_EQ(debugger_sent(), frame("vFile:open:2f72,601,1c0") + "+" + frame("vFile:close:7") + "+");
  ::unlink(name);
}

/// Thread lists asked for with the thread-info query of a stub that knows processes.
class remote_thread_list_test : public remote_protocol_test {
protected:
  void SetUp() override {
    remote_protocol_test::SetUp();
    testing::start_architecture();
    // The debugger always has a program record for a new process to take over, also when a test runs alone.
    if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
    rs_.use_threadinfo_query = true;
    rs_.multi_process_aware = true;
    // With the object of threads switched off, the list has to come through the qfThreadInfo and
    // qsThreadInfo queries.
    remote_protocol_packet(PACKET_qXfer_threads).support = PACKET_DISABLE;
    init_thread_list();
  }
  // The current process, the selected thread and the thread list outlive the test, so each is
  // returned to naming nothing before the base class takes its own state down.
  void TearDown() override {
    current_inferior()->pid = 0;
    inferior_ptid() = null_ptid;
    rs_.multi_process_aware = false;
    init_thread_list();
    remote_protocol_packet(PACKET_qXfer_threads).support = PACKET_SUPPORT_UNKNOWN;
    remote_protocol_test::TearDown();
  }

  remote_state &rs_ = get_remote_state_raw();
};

TEST_F(remote_thread_list_test, thread_lists_come_in_batches_until_the_last) {
  // The process is known: a process not seen before is taken up by run control (its own test shows that).
  current_inferior()->pid = 1;
  inferior_ptid() = null_ptid;
  // An "m" reply means that more may follow, so it is answered with another qsThreadInfo; the "l"
  // ends the list.
  stub_says("+" + frame("mp1.1,p1.2") + "+" + frame("mp1.3") + "+" + frame("l"));
  remote_threads_info();
  EXPECT_EQ(debugger_sent(), frame("qfThreadInfo") + "+" + frame("qsThreadInfo") + "+" + frame("qsThreadInfo") + "+");
  for (long tid : {1, 2, 3}) EXPECT_TRUE(in_thread_list(ptid_t{1, 0, tid})) << tid;
  current_inferior()->pid = 0;
  EXPECT_EQ(remote_pid_to_str(magic_null_ptid), "Thread <main>");
  rs_.multi_process_aware = false;
  EXPECT_EQ(remote_pid_to_str(ptid_t{1, 0, 0}), "Remote target");
  EXPECT_EQ(remote_pid_to_str(ptid_t{1, 0, 7}), "Thread 7");
}

TEST_F(remote_thread_list_test, a_thread_list_entry_of_no_process_is_passed_over) {
  current_inferior()->pid = 1;
  inferior_ptid() = null_ptid;
  // The count taken here shows at the end that no program record was made for process 0. The entry
  // after the refused one must still be added.
  const size_t programs = inferior_list().size();
  // Process 0 names no process.
  stub_says("+" + frame("mp0.5,p1.7") + "+" + frame("l"));
  remote_threads_info();
  debugger_sent();
  EXPECT_TRUE(in_thread_list(ptid_t{1, 0, 7}));
  EXPECT_FALSE(in_thread_list(ptid_t{0, 0, 5}));
  EXPECT_EQ(inferior_list().size(), programs);
}

TEST_F(remote_thread_list_test, a_thread_list_that_never_ends_is_cut_off) {
  const ptid_t known{1, 0, 1};
  // The thread is known beforehand, so the endless replies name nothing new.
  add_thread_silent(known);
  inferior_ptid() = known;
  std::string replies;
  // One reply answers the first query and a thousand the follow-ups, 1001 in all. With 1002
  // queued, the debugger stops at its own limit and not for want of a reply.
  for (int i = 0; i < 1002; ++i) replies += "+" + frame("mp1.1");
  stub_says(replies);
  // The requests are read as they come: unread, they would fill the connection and stop the debugger.
  std::atomic<bool> done{false};
  std::string sent;
  std::thread reader([&] {
    while (!done) {
      pollfd fd{stub_->fd, POLLIN, 0};
      // The ten millisecond limit lets the loop look at the flag again even when nothing arrives.
      if (::poll(&fd, 1, 10) > 0) sent += debugger_sent();
    }
  });
  string_file errors;
  {
    scoped_restore_ui_file error_output(vesk_stderr(), &errors);
    remote_threads_info();
  }
  done = true;
  // The reader appends to the string without a lock, so it may be touched here only after the
  // join. The read after it picks up what came in after the last poll.
  reader.join();
  sent += debugger_sent();
  size_t asked = 0;
  for (size_t at = 0; (at = sent.find("$qsThreadInfo#", at)) != std::string::npos; ++at) ++asked;
  EXPECT_EQ(asked, 1000u);
  EXPECT_EQ(sent.find("$qfThreadInfo#"), 0u);
  EXPECT_NE(errors.string().find("warning: Remote fetch threadlist -infinite loop-.\n"), std::string::npos);
}

TEST(remote_encoding, escaping_hex_and_thread_identifiers) {
  const uint8_t special[] = {0x23, 0x24, 0x7d, 0x41};
  size_t consumed;
  // The characters "#", "$" and "}" are sent as "}" and the character with bit 0x20 flipped: 0x23
  // becomes 0x03, 0x7d becomes "]". Plain "A" passes unchanged.
  EXPECT_EQ(remote_escape_output(special, 100, consumed), "}\x03}\x04}]A");
  EXPECT_EQ(consumed, 4u);
  // The limit counts output characters. The first byte takes two, and the second would need four
  // in all, so only one is consumed and no escape pair is split.
  EXPECT_EQ(remote_escape_output(special, 3, consumed), "}\x03");
  EXPECT_EQ(consumed, 1u);
  EXPECT_EQ(remote_unescape_input("}\x03}\x04}]A", 100), std::vector<uint8_t>(special, special + 4));
  EXPECT_THROW(remote_unescape_input("A}", 100), vesk_exception);

  EXPECT_EQ(hexnumstr(0), "0");
  EXPECT_EQ(hexnumstr(0x40001000), "40001000");
  EXPECT_EQ(hexnumnstr(0x12345, 4), "2345");
  EXPECT_EQ(bin2hex(std::string_view("hi")), "6869");
  // Long runs of digits of either case, a NUL that ends them early, and a character that is no digit, at each place.
  std::vector<uint8_t> all(256);
  // As 37 is odd, the 256 steps hit every byte value exactly once.
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint8_t(i * 37 + 11);
  std::string digits = bin2hex(all);
  std::vector<uint8_t> decoded(all.size());
  EXPECT_EQ(hex2bin(digits, decoded), all.size());
  EXPECT_EQ(decoded, all);
  for (char &c : digits) c = char(std::toupper(static_cast<unsigned char>(c)));
  // Without this the second decoding could pass on the first one's bytes.
  std::fill(decoded.begin(), decoded.end(), 0);
  EXPECT_EQ(hex2bin(digits, decoded), all.size());
  EXPECT_EQ(decoded, all);
  // Decoding stops at the shorter side: five bytes of room here, and below 21 digits give ten
  // bytes, with the odd digit dropped.
  EXPECT_EQ(hex2bin(digits, std::span(decoded).first(5)), 5u);
  EXPECT_EQ(hex2bin(std::string_view(digits).substr(0, 21), decoded), 10u);
  for (size_t at = 0; at < 40; ++at) {
    std::string cut = digits;
    cut[at] = '\0';
    // Only pairs completed before the NUL count: at digit 7 that is three bytes.
    EXPECT_EQ(hex2bin(cut, decoded), at / 2) << at;
    // Most of these sit right beside a range of digits: "/" and ":" around 0 to 9, "@" and "G"
    // around A to F, the backquote and "g" around a to f. The last has its top bit set and is
    // negative where char is signed.
    for (const char wrong : {'g', 'G', '/', ':', '@', '`', '\xe0'}) {
      std::string bad = digits;
      bad[at] = wrong;
      EXPECT_THROW(hex2bin(bad, decoded), vesk_exception) << at << wrong;
    }
  }
  // A register's few bytes, as a stop reply carries them, likewise: a NUL ends them early, a character that is no digit
  // is an error.
  std::array<uint8_t, 4> word{};
  EXPECT_EQ(hex2bin("0aFf7e01", word), 4u);
  EXPECT_EQ(word, (std::array<uint8_t, 4>{0x0a, 0xff, 0x7e, 0x01}));
  for (size_t at = 0; at < 8; ++at) {
    std::string cut = "0aFf7e01";
    cut[at] = '\0';
    EXPECT_EQ(hex2bin(cut, word), at / 2) << at;
    cut[at] = 'g';
    EXPECT_THROW(hex2bin(cut, word), vesk_exception) << at;
  }
  std::string_view rest = "1aFz";
  EXPECT_EQ(unpack_varlen_hex(rest), 0x1afu);
  EXPECT_EQ(rest, "z");
  EXPECT_THROW(fromhex('g'), vesk_exception);

  remote_state &rs = get_remote_state_raw();
  rs.multi_process_aware = true;
  EXPECT_EQ(write_ptid(ptid_t{0x2a, 0, 7}), "p2a.7");
  // A thread of -1 is written with a minus sign, not as a long run of hex f digits.
  EXPECT_EQ(write_ptid(ptid_t{0x2a, 0, -1}), "p2a.-1");
  rs.multi_process_aware = false;
  EXPECT_EQ(write_ptid(ptid_t{0x2a, 0, 7}), "7");
  std::string_view text = "p1.2;";
  // The "p" form is read even with process awareness off. The text moves forward to the ";", which
  // is left for the caller.
  EXPECT_EQ(read_ptid(text), (ptid_t{1, 0, 2}));
  EXPECT_EQ(text, ";");
  std::string_view bad = "p1";
  EXPECT_THROW(read_ptid(bad), vesk_exception);

  // The widest numbers that the process and the thread fields hold are read whole, leading zeros aside. Any wider,
  // they would be cut to another thread or process, or turn negative and name all or none of them: refused.
  std::string_view widest = "p007fffffff.7fffffffffffffff;";
  EXPECT_EQ(read_ptid(widest), (ptid_t{0x7fffffff, 0, 0x7fffffffffffffff}));
  EXPECT_EQ(widest, ";");
  for (std::string_view wide :
       {"pffffffff.1", "p80000000.1", "p10000000000000001.2", "p1.ffffffffffffffff", "p1.8000000000000000",
        "p1.10000000000000000", "ffffffffffffffff", "10000000000000000"}) {
    // Reading moves the view forward, so a copy is passed and the original stays whole for the
    // expected message.
    std::string_view text = wide;
    try {
      read_ptid(text);
      ADD_FAILURE() << wide << " was taken";
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, "invalid remote ptid: " + std::string(wide));
    }
  }
  const std::string ones(300, '1');
  std::string_view long_thread = ones;
  try {
    read_ptid(long_thread);
    ADD_FAILURE() << "a thread of 300 digits was taken";
  } catch (const vesk_exception &e) {
    EXPECT_TRUE(e.message.starts_with("invalid remote ptid: 111")) << e.message;
  }
}

TEST(remote_features, replies_are_classified_and_teach_what_the_stub_knows) {
  EXPECT_EQ(packet_check_result(""), PACKET_UNKNOWN);
  EXPECT_EQ(packet_check_result("E01"), PACKET_ERROR);
  EXPECT_EQ(packet_check_result("E.no memory"), PACKET_ERROR);
  // An error needs two digits after the "E", or a dot and a text. "E1" is neither, so it counts as
  // an ordinary answer.
  EXPECT_EQ(packet_check_result("E1"), PACKET_OK);
  EXPECT_EQ(packet_check_result("OK"), PACKET_OK);

  packet_config config{"X", "binary-download"};
  // Even an error proves that the stub knows the packet, so support is switched on. An empty reply
  // after that contradicts what was learned and throws, while for the still unknown packet below
  // it merely switches support off.
  EXPECT_EQ(packet_ok("E01", config), PACKET_ERROR);
  EXPECT_EQ(config.support, PACKET_ENABLE);
  EXPECT_THROW(packet_ok("", config), vesk_exception);
  packet_config unknown{"p", "fetch-register"};
  EXPECT_EQ(packet_ok("", unknown), PACKET_UNKNOWN);
  EXPECT_EQ(unknown.support, PACKET_DISABLE);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST(remote_stop_replies, signals_exits_and_their_processes) {
  stop_reply s = remote_parse_stop_reply("S96");
  EXPECT_EQ(s.ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(s.ws.sig, 150);
  EXPECT_EQ(remote_parse_stop_reply("S97").ws.sig, VESK_SIGNAL_UNKNOWN);
  {
    // The process lives only in this block, so the same "W2a" reply is refused in the loop further
    // down.
    const debugged_process process(0x1f);
    stop_reply w = remote_parse_stop_reply("W2a;process:1f");
    EXPECT_EQ(w.ws.kind, TARGET_WAITKIND_EXITED);
    // Both the exit status and the process are hex: 2a is 42.
    EXPECT_EQ(w.ws.integer, 42);
    EXPECT_EQ(w.ptid, (ptid_t{0x1f, 0, 0}));
  }
  // The end of a process that is not debugged, or of none, is no reply the debugger can take.
  for (const char *reply : {"W2a;process:1f", "X09;process:1f", "W00;process:0", "W00;process:ffffffffff"})
    EXPECT_THROW(remote_parse_stop_reply(reply), vesk_exception) << reply;
  stop_reply x = remote_parse_stop_reply("X0b");
  EXPECT_EQ(x.ws.kind, TARGET_WAITKIND_SIGNALLED);
  EXPECT_EQ(x.ws.sig, 11);
  EXPECT_THROW(remote_parse_stop_reply("W0;pid:3"), vesk_exception);
  EXPECT_THROW(remote_parse_stop_reply("Q"), vesk_exception);
  // A thread of no process would be a thread no program record holds.
  for (const char *reply : {"T05thread:p0.1;", "T05thread:p-1.1;"}) {
    try {
      remote_parse_stop_reply(reply);
      ADD_FAILURE() << reply;
    } catch (const vesk_exception &e) {
      // Twenty characters are exactly the fixed start of the message; the rest depends on the
      // reply.
      EXPECT_EQ(e.message.substr(0, 20), "invalid remote ptid:") << reply;
    }
  }
}

TEST(remote_stop_replies, named_fields_of_a_T_reply) {
  get_remote_state_raw().multi_process_aware = false;
  // After the two signal digits come pairs of a name and a value in any number. "watch" sets both
  // the watchpoint flag and the data address.
  stop_reply t = remote_parse_stop_reply("T05thread:p2a.3;core:1;watch:40001000;");
  EXPECT_EQ(t.ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(t.ws.sig, 5);
  EXPECT_EQ(t.ptid, (ptid_t{0x2a, 0, 3}));
  EXPECT_EQ(t.core, 1);
  EXPECT_TRUE(t.stopped_by_watchpoint_p);
  EXPECT_EQ(t.watch_data_address, 0x40001000u);
  // An empty value is allowed. These names replace the stopped kind with one of their own,
  // although the reply still carries signal 5.
  EXPECT_EQ(remote_parse_stop_reply("T05library:;").ws.kind, TARGET_WAITKIND_LOADED);
  EXPECT_EQ(remote_parse_stop_reply("T05replaylog:;").ws.kind, TARGET_WAITKIND_NO_HISTORY);
  // Every field ends in a semicolon; a name needs its colon.
  EXPECT_THROW(remote_parse_stop_reply("T05thread:1"), vesk_exception);
  EXPECT_THROW(remote_parse_stop_reply("T05thread;"), vesk_exception);
}

} // namespace
} // namespace vesk
