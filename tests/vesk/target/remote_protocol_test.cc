#include "vesk/commands/common_settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_stop_reply.h"
#include "vesk/target/serial/serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vesk {
namespace {

/// The connection's far end is the test: what the debugger sends is read back, what the stub answers is written
/// before the debugger reads it.
class remote_protocol_test : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    _initialize_ser_pipe();
  }

  void SetUp() override {
    serial *pair[2];
    ASSERT_EQ(serial_pipe(pair), 0);
    stub_ = pair[1];
    ::fcntl(stub_->fd, F_SETFL, O_NONBLOCK);
    remote_state &rs = get_remote_state_raw();
    rs.remote_desc = pair[0];
    rs.noack_mode = false;
    common().remote_timeout = 1;
  }

  void TearDown() override {
    remote_state &rs = get_remote_state_raw();
    serial_close(*rs.remote_desc);
    rs.remote_desc = nullptr;
    serial_close(*stub_);
  }

  void stub_says(std::string_view bytes) {
    ASSERT_EQ(::write(stub_->fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  std::string debugger_sent() {
    std::string text;
    char chunk[512];
    for (ssize_t got; (got = ::read(stub_->fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(got));
    return text;
  }

  static std::string frame(std::string_view data) {
    unsigned sum = 0;
    for (unsigned char c : data) sum += c;
    return "$" + std::string(data) + "#" + hexnumnstr(sum & 0xFF, 2);
  }

  serial *stub_ = nullptr;
  string_file printed_;
  scoped_restore_ui_file stdout_{vesk_stdout(), &printed_};
};

TEST_F(remote_protocol_test, a_packet_is_framed_and_sent_again_until_acknowledged) {
  stub_says("+");
  EXPECT_EQ(putpkt(""), 1);
  EXPECT_EQ(debugger_sent(), "$#00");
  stub_says("-x+");
  EXPECT_EQ(putpkt("m0,4"), 1);
  EXPECT_EQ(debugger_sent(), frame("m0,4") + frame("m0,4"));
  // A packet where the acknowledgement should be is read past and acknowledged.
  stub_says(frame("OK") + "+");
  EXPECT_EQ(putpkt("g"), 1);
  EXPECT_EQ(debugger_sent(), frame("g") + "+");
}

TEST_F(remote_protocol_test, four_lost_acknowledgements_give_up_without_an_error) {
  stub_says("----");
  EXPECT_EQ(putpkt("?"), 0);
  EXPECT_EQ(debugger_sent(), frame("?") + frame("?") + frame("?") + frame("?"));
}

TEST_F(remote_protocol_test, runs_are_expanded_and_each_good_reply_acknowledged) {
  std::string &buf = get_remote_state_raw().buf;
  // Code 38 after the asterisk: nine more copies.
  stub_says(frame("0*&"));
  EXPECT_EQ(getpkt_sane(buf, false), 10);
  EXPECT_EQ(buf, "0000000000");
  EXPECT_EQ(debugger_sent(), "+");
}

TEST_F(remote_protocol_test, damaged_replies_are_asked_for_again_three_times_then_ignored) {
  std::string &buf = get_remote_state_raw().buf;
  stub_says("$OK#00$OK#00$*a#00");
  EXPECT_EQ(getpkt_sane(buf, false), -1);
  EXPECT_EQ(debugger_sent(), "---+");
  EXPECT_EQ(printed_.string(), "Invalid run length encoding: \nIgnoring packet error, continuing...\n");
}

TEST_F(remote_protocol_test, without_acknowledgements_a_bad_checksum_is_taken) {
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
  stub_says("%" + frame("Stop:T05").substr(1) + frame("OK"));
  EXPECT_EQ(getpkt_sane(rs.buf, false), 2);
  EXPECT_EQ(notifications, std::vector<std::string>{"Stop:T05"});
  // A notification needs no acknowledgement; the reply does.
  EXPECT_EQ(debugger_sent(), "+");
  rs.handle_notification = {};
}

TEST_F(remote_protocol_test, the_end_of_the_connection_is_an_error_of_the_closed_target) {
  remote_state &rs = get_remote_state_raw();
  ::shutdown(stub_->fd, SHUT_WR);
  try {
    getpkt_sane(rs.buf, false);
    ADD_FAILURE() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.error, TARGET_CLOSE_ERROR);
    EXPECT_EQ(e.message, "Remote connection closed");
  }
}

TEST(remote_encoding, escaping_hex_and_thread_identifiers) {
  const uint8_t special[] = {0x23, 0x24, 0x7d, 0x41};
  size_t consumed;
  EXPECT_EQ(remote_escape_output(special, 100, consumed), "}\x03}\x04}]A");
  EXPECT_EQ(consumed, 4u);
  EXPECT_EQ(remote_escape_output(special, 3, consumed), "}\x03");
  EXPECT_EQ(consumed, 1u);
  EXPECT_EQ(remote_unescape_input("}\x03}\x04}]A", 100), std::vector<uint8_t>(special, special + 4));
  EXPECT_THROW(remote_unescape_input("A}", 100), vesk_exception);

  EXPECT_EQ(hexnumstr(0), "0");
  EXPECT_EQ(hexnumstr(0x40001000), "40001000");
  EXPECT_EQ(hexnumnstr(0x12345, 4), "2345");
  EXPECT_EQ(bin2hex(std::string_view("hi")), "6869");
  std::string_view rest = "1aFz";
  EXPECT_EQ(unpack_varlen_hex(rest), 0x1afu);
  EXPECT_EQ(rest, "z");
  EXPECT_THROW(fromhex('g'), vesk_exception);

  remote_state &rs = get_remote_state_raw();
  rs.multi_process_aware = true;
  EXPECT_EQ(write_ptid(ptid_t{0x2a, 0, 7}), "p2a.7");
  EXPECT_EQ(write_ptid(ptid_t{0x2a, 0, -1}), "p2a.-1");
  rs.multi_process_aware = false;
  EXPECT_EQ(write_ptid(ptid_t{0x2a, 0, 7}), "7");
  std::string_view text = "p1.2;";
  EXPECT_EQ(read_ptid(text), (ptid_t{1, 0, 2}));
  EXPECT_EQ(text, ";");
  std::string_view bad = "p1";
  EXPECT_THROW(read_ptid(bad), vesk_exception);
}

TEST(remote_features, replies_are_classified_and_teach_what_the_stub_knows) {
  EXPECT_EQ(packet_check_result(""), PACKET_UNKNOWN);
  EXPECT_EQ(packet_check_result("E01"), PACKET_ERROR);
  EXPECT_EQ(packet_check_result("E.no memory"), PACKET_ERROR);
  EXPECT_EQ(packet_check_result("E1"), PACKET_OK);
  EXPECT_EQ(packet_check_result("OK"), PACKET_OK);

  packet_config config{"X", "binary-download"};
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
  stop_reply w = remote_parse_stop_reply("W2a;process:1f");
  EXPECT_EQ(w.ws.kind, TARGET_WAITKIND_EXITED);
  EXPECT_EQ(w.ws.integer, 42);
  EXPECT_EQ(w.ptid, (ptid_t{0x1f, 0, 0}));
  stop_reply x = remote_parse_stop_reply("X0b");
  EXPECT_EQ(x.ws.kind, TARGET_WAITKIND_SIGNALLED);
  EXPECT_EQ(x.ws.sig, 11);
  EXPECT_THROW(remote_parse_stop_reply("W0;pid:3"), vesk_exception);
  EXPECT_THROW(remote_parse_stop_reply("Q"), vesk_exception);
}

TEST(remote_stop_replies, named_fields_of_a_T_reply) {
  get_remote_state_raw().multi_process_aware = false;
  stop_reply t = remote_parse_stop_reply("T05thread:p2a.3;core:1;watch:40001000;");
  EXPECT_EQ(t.ws.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(t.ws.sig, 5);
  EXPECT_EQ(t.ptid, (ptid_t{0x2a, 0, 3}));
  EXPECT_EQ(t.core, 1);
  EXPECT_TRUE(t.stopped_by_watchpoint_p);
  EXPECT_EQ(t.watch_data_address, 0x40001000u);
  EXPECT_EQ(remote_parse_stop_reply("T05library:;").ws.kind, TARGET_WAITKIND_LOADED);
  EXPECT_EQ(remote_parse_stop_reply("T05replaylog:;").ws.kind, TARGET_WAITKIND_NO_HISTORY);
  // Every field ends in a semicolon; a name needs its colon.
  EXPECT_THROW(remote_parse_stop_reply("T05thread:1"), vesk_exception);
  EXPECT_THROW(remote_parse_stop_reply("T05thread;"), vesk_exception);
}

} // namespace
} // namespace vesk
