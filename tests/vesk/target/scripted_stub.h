// The scripted stub: the connection's far end is the test. What the debugger sends is read back and compared byte for
// byte; what the stub answers is written before the debugger reads it.
#pragma once

#include "vesk/commands/common_settings.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/serial/serial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace vesk {

/// The far end of the remote connection, played by a test: what the debugger sends is read back, what the stub
/// answers is written before the debugger reads it. Made, it is the open connection; ended, the connection is closed.
class scripted_stub {
public:
  scripted_stub() {
    [[maybe_unused]] static const bool registered = (_initialize_ser_pipe(), true);
    serial *pair[2];
    if (serial_pipe(pair) != 0) throw std::runtime_error("no socket pair");
    end_ = pair[1];
    ::fcntl(end_->fd, F_SETFL, O_NONBLOCK);
    remote_state &rs = get_remote_state_raw();
    rs.remote_desc = pair[0];
    rs.noack_mode = false;
    common().remote_timeout = 1;
    // The sizes come from the stub, not from whichever architecture other tests made current.
    rs.explicit_packet_size = 400;
  }
  ~scripted_stub() {
    remote_state &rs = get_remote_state_raw();
    common().remote_timeout = 2;
    rs.explicit_packet_size = 0;
    if (rs.remote_desc != nullptr) serial_close(*rs.remote_desc);
    rs.remote_desc = nullptr;
    serial_close(*end_);
  }
  scripted_stub(const scripted_stub &) = delete;
  scripted_stub &operator=(const scripted_stub &) = delete;

  void says(std::string_view bytes) { ASSERT_EQ(::write(end_->fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  /// The stub's acknowledgement and reply to each of REPLIES, in order.
  void replies(std::initializer_list<std::string_view> replies) {
    std::string all;
    for (std::string_view reply : replies) all += "+" + frame(reply);
    says(all);
  }
  std::string debugger_sent() {
    std::string text;
    char chunk[512];
    for (ssize_t got; (got = ::read(end_->fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(got));
    return text;
  }
  static std::string frame(std::string_view data) {
    unsigned sum = 0;
    for (unsigned char c : data) sum += c;
    return "$" + std::string(data) + "#" + hexnumnstr(sum & 0xFF, 2);
  }

  // Stubs that misbehave: each mode is what such a stub writes.

  /// A stub whose line damages every packet: the reply with a checksum that never matches it.
  static std::string damaged_frame(std::string_view data) {
    std::string framed = frame(data);
    framed.back() = framed.back() == '0' ? '1' : '0';
    return framed;
  }
  /// A stub that starts a packet and never ends it: `count` bytes of data and no checksum.
  void sends_unending_packet(size_t count) { says("$" + std::string(count, 'a')); }
  /// A stub that sends one frame a byte at a time, each well within the reply timeout, and never ends it: it goes on
  /// until `until`.
  void trickles_frame(std::chrono::steady_clock::time_point until) {
    for (std::string_view start = "$O"; std::chrono::steady_clock::now() < until;) {
      const std::string_view byte = start.empty() ? std::string_view("4") : start.substr(0, 1);
      if (!start.empty()) start.remove_prefix(1);
      (void)::write(end_->fd, byte.data(), 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  serial *end() const { return end_; }

private:
  serial *end_ = nullptr;
};

/// Tests whose connection's far end is a scripted stub.
class remote_protocol_test : public ::testing::Test {
protected:
  void SetUp() override {
    script_.emplace();
    stub_ = script_->end();
  }
  void TearDown() override { script_.reset(); }

  void stub_says(std::string_view bytes) { script_->says(bytes); }
  std::string debugger_sent() { return script_->debugger_sent(); }
  static std::string frame(std::string_view data) { return scripted_stub::frame(data); }

  std::optional<scripted_stub> script_;
  serial *stub_ = nullptr;
  string_file printed_;
  scoped_restore_ui_file stdout_{vesk_stdout(), &printed_};
};

} // namespace vesk
