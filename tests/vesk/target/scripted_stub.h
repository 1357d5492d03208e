// The scripted stub: the connection's far end is the test. What the debugger sends is read back and compared byte for
// byte; what the stub answers is written before the debugger reads it.
#pragma once

#include "vesk/commands/common_settings.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/serial/serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace vesk {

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
    // The sizes come from the stub, not from whichever architecture other tests made current.
    rs.explicit_packet_size = 400;
  }

  void TearDown() override {
    remote_state &rs = get_remote_state_raw();
    common().remote_timeout = 2;
    rs.explicit_packet_size = 0;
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

} // namespace vesk
