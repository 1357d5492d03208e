// Branch tracing through a stub: the remote layer's tracing operations switch tracing on and off with the
// "Qbtrace" packets and read the trace as the "btrace" object.
#include "../arch/arch_fixture.h"
#include "scripted_stub.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/btrace_data.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_misc.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class remote_btrace_test : public remote_protocol_test {
protected:
  void SetUp() override {
    testing::start_architecture();
    remote_protocol_test::SetUp();
    init_all_packet_configs();
    // The thread is current and already the stub's general thread: no "Hg" goes before the tracing packets.
    get_remote_state_raw().general_thread = traced;
    saved_ptid_ = std::exchange(inferior_ptid(), traced);
  }
  void TearDown() override {
    inferior_ptid() = saved_ptid_;
    remote_protocol_test::TearDown();
  }
  static void offer_tracing(packet_support support) {
    for (remote_packet p : {PACKET_Qbtrace_off, PACKET_Qbtrace_bts, PACKET_qXfer_btrace})
      remote_protocol_packet(p).support = support;
  }

  static constexpr ptid_t traced{42000, 0, 7};
  remote_target remote_;
  ptid_t saved_ptid_;
};

TEST_F(remote_btrace_test, the_layer_traces_a_thread_and_reads_its_blocks_newest_first) {
  offer_tracing(PACKET_DISABLE);
  EXPECT_EQ(remote_.supports_btrace(), 0);
  EXPECT_THROW(remote_.enable_btrace(traced), vesk_exception);
  offer_tracing(PACKET_ENABLE);
  ASSERT_EQ(remote_.supports_btrace(), 1);

  stub_says("+" + frame("OK"));
  btrace_target_info *info = remote_.enable_btrace(traced);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(debugger_sent(), frame("Qbtrace:bts") + "+");

  stub_says("+" + frame("l<btrace version=\"1.0\"><block begin=\"0x1010\" end=\"0x1018\"/>"
                        "<block begin=\"0x1000\" end=\"0x1004\"/></btrace>"));
  std::vector<btrace_block> blocks;
  EXPECT_EQ(remote_.read_btrace(blocks, info, btrace_read_new), 0);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].begin, 0x1010u);
  EXPECT_EQ(blocks[0].end, 0x1018u);
  EXPECT_EQ(blocks[1].begin, 0x1000u);
  EXPECT_EQ(blocks[1].end, 0x1004u);
  EXPECT_EQ(debugger_sent().substr(0, 25), "$qXfer:btrace:read:new:0,");

  // All of the trace is asked for by its own annex; a document that does not parse is no trace.
  string_file warnings;
  scoped_restore_ui_file errors(vesk_stderr(), &warnings);
  stub_says("+" + frame("l<btrace version=\"2.0\"/>"));
  blocks.clear();
  EXPECT_EQ(remote_.read_btrace(blocks, info, btrace_read_all), -1);
  EXPECT_TRUE(blocks.empty());
  EXPECT_EQ(debugger_sent().substr(0, 25), "$qXfer:btrace:read:all:0,");
  EXPECT_NE(warnings.string().find("Unsupported btrace version: \"2.0\""), std::string::npos);

  stub_says("+" + frame("OK"));
  remote_.disable_btrace(info);
  EXPECT_EQ(debugger_sent(), frame("Qbtrace:off") + "+");

  // A thread that goes away takes its tracing with it without a word to the stub.
  stub_says("+" + frame("OK"));
  remote_.teardown_btrace(remote_.enable_btrace(traced));
  EXPECT_EQ(debugger_sent(), frame("Qbtrace:bts") + "+");

  // Without the object the trace cannot be read.
  remote_protocol_packet(PACKET_qXfer_btrace).support = PACKET_DISABLE;
  stub_says("+" + frame("OK"));
  info = remote_.enable_btrace(traced);
  debugger_sent();
  EXPECT_THROW(remote_.read_btrace(blocks, info, btrace_read_new), vesk_exception);
  remote_.teardown_btrace(info);
}

TEST_F(remote_btrace_test, a_refused_enable_names_the_thread_and_the_stubs_reason) {
  offer_tracing(PACKET_ENABLE);
  stub_says("+" + frame("E.no tracing here"));
  try {
    remote_.enable_btrace(traced);
    ADD_FAILURE() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message.substr(0, 36), "Could not enable branch tracing for ");
    EXPECT_NE(e.message.find(": no tracing here"), std::string::npos) << e.message;
  }
}

} // namespace
} // namespace vesk
