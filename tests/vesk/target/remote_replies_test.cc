// What the debugger makes of replies that are lost, damaged or larger than what they answer: register transfers,
// breakpoint packets, thread texts, object writes and stop replies.
#include "../arch/arch_fixture.h"
#include "../run/run_context_scope.h"
#include "../support/error_message.h"
#include "scripted_stub.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/fileio_errors.h"
#include "vesk/target/remote/remote_breakpoints.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_hostio.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/remote/remote_stop_reply.h"
#include "vesk/target/remote/remote_threads.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Tests here queue what the stub will say, call a debugger function, then compare its result and
// the bytes from debugger_sent(), which also forgets them. Connection state and packet
// configuration outlive a test, so SetUp() starts them afresh.
class remote_replies_test : public remote_protocol_test {
protected:
  void SetUp() override {
    testing::start_architecture();
    run_context_.emplace();
    if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
    remote_protocol_test::SetUp();
    arch_ = target_veskarch();
    // A copy, not a reference: tests shrink the "g" layout in the shared per-architecture state,
    // and TearDown() writes this copy back for the next test.
    saved_layout_ = get_remote_arch_state(*arch_);
    init_all_packet_configs();
    remote_state &rs = get_remote_state_raw();
    rs.multi_process_aware = false;
    rs.extended = false;
    init_thread_list();
    inferior_ptid() = null_ptid;
    // The thread is chosen already: no "Hg" goes out before the transfers.
    rs.general_thread = rs.continue_thread = null_ptid;
  }
  void TearDown() override {
    get_remote_arch_state(*arch_) = saved_layout_;
    init_all_packet_configs();
    init_thread_list();
    inferior_ptid() = null_ptid;
    run_context_.reset();
    remote_protocol_test::TearDown();
  }
  void stub_replies(std::initializer_list<std::string_view> replies) {
    std::string all;
    for (std::string_view reply : replies) all += "+" + frame(reply);
    stub_says(all);
  }
  /// Replies that never come: the stub acknowledges and then says nothing.
  void replies_are_lost() {
    // A zero timeout makes the wait for a reply give up at once. It stays in force for the rest of
    // the test, so later cases queue no more than a "+".
    common().remote_timeout = 0;
    stub_says("+");
  }

  /// The current program is process 42, with the address space that register caches need.
  void own_process() {
    inferior *inf = current_inferior();
    inf->pid = 42;
    if (inf->aspace == nullptr) inf->aspace = inf->pspace->aspace;
  }
  /// The register cache of a thread that the transfers address.
  regcache &thread_cache() {
    own_process();
    inferior_ptid() = ptid_t{42, 0, 1};
    add_thread(inferior_ptid());
    // The transfers find their thread already selected; otherwise an "Hg" could precede the
    // register packets and upset the exact comparisons of sent bytes.
    get_remote_state_raw().general_thread = inferior_ptid();
    registers_changed();
    return get_thread_arch_regcache(arch_, inferior_ptid());
  }

  std::optional<testing::run_context_scope> run_context_;
  veskarch *arch_ = nullptr;
  remote_arch_state saved_layout_;
};

TEST_F(remote_replies_test, a_short_register_block_leaves_the_rest_to_p_and_bounds_every_reply) {
  remote_arch_state &layout = get_remote_arch_state(*arch_);
  // The size is in bytes, not hex digits: 288 is room for 72 registers of 4 bytes. The block below
  // has 8 + 8 + 496 = 512 digits, or 256 bytes, so registers from 64 up fall outside it.
  ASSERT_EQ(layout.sizeof_g_packet, 288);
  regcache *cache = &thread_cache();
  remote_protocol_packet(PACKET_p).support = PACKET_ENABLE;

  // 64 registers come with "g" (the second as "x": unavailable); register 70 is then asked for with "p".
  std::string block = "00000001" + std::string(8, 'x') + std::string(62 * 8, '0');
  stub_replies({block, "00001234"});
  remote_fetch_registers(*cache, 70);
  // Register 70 is 0x46, hence "p46". The short "g" reply shrinks the layout first, and the
  // register, no longer in the block, is then asked for by itself.
  EXPECT_EQ(debugger_sent(), frame("g") + "+" + frame("p46") + "+");
  EXPECT_EQ(layout.sizeof_g_packet, 256);
  EXPECT_FALSE(layout.regs[64].in_g_packet);
  ULONGEST value = 0;
  EXPECT_EQ(regcache_raw_read_unsigned(*cache, 70, &value), REG_VALID);
  EXPECT_EQ(value, 0x1234u);
  EXPECT_EQ(regcache_register_status(*cache, 1), REG_UNAVAILABLE);

  // A "p" reply longer than its register is refused, not cut or copied past the register.
  stub_replies({"0000123400"});
  EXPECT_EQ(error_of([&] { remote_fetch_registers(*cache, 71); }), "Remote 'p' packet reply is too long: 0000123400");
  debugger_sent();

  // Replies that are not registers are read past a bounded number of times.
  std::string stale;
  // This frames 17 packets, i running from 0 through 16. The expected error quotes one of them, so
  // the fetch has to give up within these 17.
  for (int i = 0; i <= 16; ++i) stale += frame("Ostale");
  stub_says("+" + stale);
  EXPECT_EQ(error_of([&] { remote_fetch_registers(*cache, 0); }),
            "Remote 'g' packet reply is not a register block: Ostale");
  debugger_sent();

  // A reply that never comes is not waited for again as if it were a stale one.
  replies_are_lost();
  EXPECT_EQ(error_of([&] { remote_fetch_registers(*cache, 0); }), "Remote 'g' packet reply was lost");
  // The request goes out once. The three "-" ask for the reply again, and the "+" ends the
  // exchange.
  EXPECT_EQ(debugger_sent(), frame("g") + "---+");
}

TEST_F(remote_replies_test, a_register_write_whose_reply_is_lost_fails) {
  regcache *cache = &thread_cache();
  std::vector<uint8_t> zero(4);
  for (int regnum = 0; regnum < veskarch_num_regs(arch_); ++regnum) regcache_raw_supply(*cache, regnum, zero);

  // With "P" ruled out, the store of all registers (-1) has to go out as one block.
  remote_protocol_packet(PACKET_P).support = PACKET_DISABLE;
  replies_are_lost();
  EXPECT_EQ(error_of([&] { remote_store_registers(*cache, -1); }),
            "Could not write registers; remote failure reply 'timeout'");
  debugger_sent();

  remote_protocol_packet(PACKET_P).support = PACKET_SUPPORT_UNKNOWN;
  replies_are_lost();
  // The 25 characters end with the space after "register". The block error has an "s" there, so
  // the prefix shows that the single-register path failed.
  EXPECT_EQ(error_of([&] { remote_store_registers(*cache, 1); }).substr(0, 25), "Could not write register ");
  // Nothing was learnt of "P" from the silence.
  EXPECT_EQ(remote_protocol_packet(PACKET_P).support, PACKET_SUPPORT_UNKNOWN);
}

TEST_F(remote_replies_test, breakpoint_packets_whose_replies_are_lost_fail_and_teach_nothing) {
  bp_target_info bp;
  bp.placed_address = 0x4000;
  replies_are_lost();
  EXPECT_EQ(remote_insert_breakpoint(current_target(), *arch_, bp), -1);
  // Silence differs from an empty reply, which would mean that the stub does not know "Z0".
  // Support stays unknown, so a later insertion can try the packet again.
  EXPECT_EQ(remote_protocol_packet(PACKET_Z0).support, PACKET_SUPPORT_UNKNOWN);
  debugger_sent();
  stub_says("+");
  EXPECT_EQ(remote_insert_hw_breakpoint(*arch_, bp), -1);
  stub_says("+");
  EXPECT_EQ(remote_insert_watchpoint(0x4000, 4, 0), -1);
  EXPECT_EQ(remote_protocol_packet(PACKET_Z2).support, PACKET_SUPPORT_UNKNOWN);
  remote_protocol_packet(PACKET_Z1).support = PACKET_ENABLE;
  remote_protocol_packet(PACKET_Z2).support = PACKET_ENABLE;
  stub_says("+");
  EXPECT_EQ(remote_remove_hw_breakpoint(*arch_, bp), -1);
  stub_says("+");
  EXPECT_EQ(remote_remove_watchpoint(0x4000, 4, 0), -1);
  // Capitals insert and small letters remove; 1 is the hardware breakpoint, 2 the write watchpoint
  // that type 0 selects. Each lost reply leaves its own "---+".
  EXPECT_EQ(debugger_sent(), frame("Z1,4000,4") + "---+" + frame("Z2,4000,4") + "---+" + frame("z1,4000,4") + "---+" +
                                 frame("z2,4000,4") + "---+");
}

TEST_F(remote_replies_test, bytecode_that_would_overflow_the_packet_is_not_sent) {
  remote_state &rs = get_remote_state_raw();
  // Lets the insertion attach conditions to its packet. SetUp() does not touch this flag, hence
  // the reset at the end of the test.
  rs.cond_breakpoints = true;
  agent_expr condition(arch_, 0);
  // As hex digits the 200 bytes take 400 characters, on top of the address and length. The size is
  // checked before sending, so the stub sees nothing.
  condition.buf.assign(200, 0x11);
  bp_target_info bp;
  bp.placed_address = 0x4000;
  bp.conditions = {&condition};
  EXPECT_EQ(error_of([&] { remote_insert_breakpoint(current_target(), *arch_, bp); }), "Packet too long for target.");
  EXPECT_EQ(debugger_sent(), "");
  rs.cond_breakpoints = false;
}

TEST_F(remote_replies_test, an_object_write_cannot_report_more_than_it_sent) {
  remote_protocol_packet(PACKET_qXfer_siginfo_write).support = PACKET_ENABLE;
  const uint8_t data[4] = {1, 2, 3, 4};
  stub_replies({"4"});
  EXPECT_EQ(remote_write_qxfer("siginfo", nullptr, data, 0, 4, PACKET_qXfer_siginfo_write), 4);
  // The count is hex: "400" is 1024, though 4 bytes were offered. A caller that advanced by it
  // would run past its buffer, so the result is -1.
  stub_replies({"400"});
  EXPECT_EQ(remote_write_qxfer("siginfo", nullptr, data, 0, 4, PACKET_qXfer_siginfo_write), -1);
}

TEST_F(remote_replies_test, a_host_file_write_cannot_report_more_than_it_sent) {
  const uint8_t data[4] = {1, 2, 3, 4};
  int remote_errno = 0;
  // "F400" claims 1024 bytes and "F-2" a negative count. Both become -1 with FILEIO_EINVAL, so a
  // caller sees an ordinary failed write.
  for (const char *reply : {"F400", "F-2"}) {
    stub_replies({reply});
    EXPECT_EQ(remote_hostio_pwrite(3, data, 0, remote_errno), -1) << reply;
    EXPECT_EQ(remote_errno, FILEIO_EINVAL) << reply;
  }
  stub_replies({"F4"});
  EXPECT_EQ(remote_hostio_pwrite(3, data, 0, remote_errno), 4);
}

TEST_F(remote_replies_test, a_threads_extra_text_is_bounded) {
  remote_state &rs = get_remote_state_raw();
  ptid_t ptid{42, 0, 3};
  thread_info *thread = add_thread(ptid);
  rs.use_threadextra_query = true;
  stub_replies({bin2hex(std::string(300, 'a'))});
  std::optional<std::string> text = remote_threads_extra_info(*thread);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, std::string(100, 'a'));
}

TEST_F(remote_replies_test, a_stop_sets_registers_outside_a_short_block_and_the_threads_core) {
  remote_arch_state &layout = get_remote_arch_state(*arch_);
  // A stub whose "g" block ends before the program counter.
  layout.sizeof_g_packet = 256;
  // Sets by hand what a 256-byte "g" reply would leave behind. Register 0x44 is 68 and would lie
  // at 68 * 4 = 272, outside the block.
  for (packet_reg &reg : layout.regs) reg.in_g_packet = reg.pnum >= 0 && reg.offset < 256;
  own_process();
  inferior_ptid() = ptid_t{42, 0, 0};
  add_thread(inferior_ptid());
  stop_reply reply = remote_parse_stop_reply("T0544:00004000;thread:3;core:2;");
  ASSERT_EQ(reply.regcache.size(), 1u);
  EXPECT_EQ(reply.regcache[0].num, 0x44);
  target_waitstatus status;
  ptid_t ptid = process_stop_reply(std::move(reply), status);
  // The field "thread:3" names no process, so 42 comes from the current inferior.
  EXPECT_EQ(ptid, (ptid_t{42, 0, 3}));
  EXPECT_EQ(remote_core_of_thread(ptid), 2);
}

TEST_F(remote_replies_test, a_stops_register_fields_are_read_as_their_digits_say) {
  own_process();
  inferior_ptid() = ptid_t{42, 0, 0};
  struct field_case {
    const char *reply;
    std::array<uint8_t, 4> bytes;
    // Empty when the reply must parse; otherwise the whole expected message, and the loop skips
    // the checks of number and bytes.
    const char *error;
  };
  for (const field_case &c : {
           field_case{"T0544:0000400a;", {0x00, 0x00, 0x40, 0x0a}, ""},
           field_case{"T05044:DEADbeef;", {0xde, 0xad, 0xbe, 0xef}, ""},
           // A short value gives the bytes that it has; the rest stay zero.
           field_case{"T0544:1234;", {0x12, 0x34, 0x00, 0x00}, ""},
           field_case{"T0544:12zz5678;", {}, "Reply contains invalid hex digit 122"},
           field_case{"T0544;", {}, "Malformed packet(b) (missing colon): 44;\nPacket: 'T0544;'\n"},
           field_case{
               "T0544=00000000;", {}, "Malformed packet(b) (missing colon): 44=00000000;\nPacket: 'T0544=00000000;'\n"},
           field_case{"T05fff:00000000;",
                      {},
                      "Remote sent bad register number fff: fff:00000000;\nPacket: 'T05fff:00000000;'\n"},
       }) {
    SCOPED_TRACE(c.reply);
    stop_reply reply;
    EXPECT_EQ(error_of([&] { reply = remote_parse_stop_reply(c.reply); }), c.error);
    if (*c.error != '\0') continue;
    ASSERT_EQ(reply.regcache.size(), 1u);
    EXPECT_EQ(reply.regcache[0].num, 0x44);
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), reply.regcache[0].data.begin()));
  }
  // Fields whose names begin with hex digits are no registers.
  stop_reply named = remote_parse_stop_reply("T05awatch:40001000;core:2;");
  // Taking the leading "a" of "awatch" or "c" of "core" for a register number would leave an entry
  // here.
  EXPECT_TRUE(named.regcache.empty());
  EXPECT_TRUE(named.stopped_by_watchpoint_p);
  EXPECT_EQ(named.watch_data_address, 0x40001000u);
  EXPECT_EQ(named.core, 2);
}

} // namespace
} // namespace vesk
