/*
 * Checks the tracepoint packets written to a scripted stub and how the replies to them are read.
 * Replies are queued before the call under test, because that call blocks on them in the same
 * thread; debugger_sent() then drains the pipe and the bytes are compared exactly. Packets left
 * undrained show up in the next comparison. The remote state and the packet settings are global,
 * so the fixture resets them and tests put back some of what they change.
 */
#include "../arch/arch_fixture.h"
#include "../languages/c_language_fixture.h"
#include "../run/run_context_scope.h"
#include "../support/error_message.h"
#include "scripted_stub.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/command_line.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/remote/remote_tracepoints.h"
#include "vesk/target/target.h"
#include "vesk/values/expression.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Sits on the scripted connection without pushing a target; a test that needs one, or an
// architecture, sets it up itself.
class remote_tracepoints_test : public remote_protocol_test {
protected:
  void SetUp() override {
    remote_protocol_test::SetUp();
    // Packet support is remembered between tests: an empty reply to qTStatus, for one, leaves that
    // packet disabled.
    init_all_packet_configs();
    // With -1 no frame counts as selected. A number left from an earlier test would make the next
    // search send a deselecting QTFrame first and use up a scripted reply.
    get_remote_state_raw().remote_traceframe_number = -1;
  }
  // Puts a "+" before every framed reply to acknowledge the packet it answers, so "OK" is written
  // as +$OK#9a. The list needs one entry per packet the call sends, in sending order.
  void stub_replies(std::initializer_list<std::string_view> replies) {
    std::string all;
    for (std::string_view reply : replies) all += "+" + frame(reply);
    stub_says(all);
  }
};

// A trailing "-" announces that more packets follow, and a negative number, here -3, marks a
// continuation of tracepoint 3. The "S" prefix opens the stepping actions, and the last packet has
// no dash.
TEST_F(remote_tracepoints_test, a_definition_with_actions_and_stepping_actions_goes_in_four_packets) {
  remote_tracepoint_definition tp;
  tp.number = 3;
  tp.address = 0x40001000;
  tp.step_count = 2;
  tp.pass_count = 1;
  tp.actions = {"R0f", "M40002000,4"};
  tp.stepping_actions = {"R01"};
  stub_replies({"OK", "OK", "OK", "OK"});
  remote_download_tracepoint(tp);
  const std::string address = "0000000040001000";
  EXPECT_EQ(debugger_sent(), frame("QTDP:3:" + address + ":E:2:1-") + "+" + frame("QTDP:-3:" + address + ":R0f-") +
                                 "+" + frame("QTDP:-3:" + address + ":M40002000,4-") + "+" +
                                 frame("QTDP:-3:" + address + ":SR01") + "+");
}

TEST_F(remote_tracepoints_test, the_noisy_reader_shows_output_answers_relocations_and_raises_errors) {
  string_file console, errors;
  scoped_restore_ui_file target_output(vesk_stdtarg(), &console);
  scoped_restore_ui_file error_output(vesk_stderr(), &errors);
  // No architecture relocates here: the request is answered with an error, and the wait for "OK" goes on.
  stub_says("+" + frame("O" + bin2hex(std::string_view("on\n"))) + frame("qRelocInsn:1000;2000") + "+" + frame("OK"));
  // Returns only at the final "OK"; the output packet and the relocation request before it are
  // handled inside the same wait.
  remote_trace_start();
  // After QTStart come the acknowledgements of the output packet and of the request, then the E01
  // answer, and last the acknowledgement of "OK". The bare "+" in the script acknowledges E01.
  EXPECT_EQ(debugger_sent(), frame("QTStart") + "+" + "+" + frame("E01") + "+");
  EXPECT_EQ(console.string(), "on\n");
  EXPECT_NE(errors.string().find("warning: relocating instruction: "), std::string::npos);

  // An error starting with E1 names a packet field by its hex digit: "a" gives field 10, while 0
  // gives a message without a field. Other codes are quoted as they came, and an empty reply means
  // the command is unsupported.
  const struct {
    std::string reply, message;
  } failures[] = {
      {"E10", "remote: error in outgoing packet."}, {"E1a", "remote: error in outgoing packet at field #10."},
      {"E22", "Target returns error code '22'."},   {"", "Target does not support this command."},
      {"OK?", "Bogus reply from target: OK?"},
  };
  for (const auto &failure : failures) {
    stub_replies({failure.reply});
    EXPECT_EQ(error_of([] { remote_trace_stop(); }), failure.message) << failure.reply;
    debugger_sent();
  }
  // Only one of the two addresses is given, so the request raises an error instead of being
  // answered with E01.
  stub_replies({"qRelocInsn:1000"});
  EXPECT_EQ(error_of([] { remote_trace_stop(); }), "invalid qRelocInsn packet: qRelocInsn:1000");
}

TEST_F(remote_tracepoints_test, finding_frames_reads_the_frame_and_tracepoint_and_keeps_the_frame_when_none) {
  int tracepoint = 0;
  // Frame 2 is the return value, and tracepoint 5 comes back through the reference argument.
  stub_replies({"F2T5"});
  EXPECT_EQ(remote_trace_find(tfind_number, 2, 0, 0, tracepoint), 2);
  EXPECT_EQ(tracepoint, 5);
  EXPECT_EQ(get_remote_state_raw().remote_traceframe_number, 2);
  EXPECT_EQ(debugger_sent(), frame("QTFrame:2") + "+");
  // The stub has frame 2 selected and so has the debugger, which the context says is none: it selects none first.
  stub_replies({"F-1", "F-1"});
  // The first "F-1" answers the deselecting packet and the second the range search, whose bounds
  // go out in hex.
  EXPECT_EQ(remote_trace_find(tfind_range, 0, 0x1000, 0x2000, tracepoint), -1);
  EXPECT_EQ(debugger_sent(), frame("QTFrame:ffffffff") + "+" + frame("QTFrame:range:1000:2000") + "+");
  EXPECT_EQ(get_remote_state_raw().remote_traceframe_number, -1);
  // The last search left no frame selected, so no deselecting packet goes first and one reply is
  // enough.
  stub_replies({"FxT1"});
  EXPECT_EQ(error_of([&] { remote_trace_find(tfind_number, 1, 0, 0, tracepoint); }),
            "Unable to parse trace frame number");
  stub_replies({"F1Q"});
  EXPECT_EQ(error_of([&] { remote_trace_find(tfind_number, 1, 0, 0, tracepoint); }), "Bogus reply from target: F1Q");
}

TEST_F(remote_tracepoints_test, status_raw_data_and_uploads_are_bounded_by_what_was_asked) {
  stub_replies({""});
  EXPECT_EQ(remote_get_trace_status(), std::nullopt);
  EXPECT_EQ(packet_support_of(PACKET_qTStatus), PACKET_DISABLE);
  // No reply is queued for this call: the packet is now disabled, so the answer comes without
  // asking the stub.
  EXPECT_EQ(remote_get_trace_status(), std::nullopt);
  debugger_sent();

  uint8_t buffer[4] = {};
  // The stub returns eight bytes where four were asked for. Only the first four may be stored,
  // since the buffer has no room for more.
  stub_replies({"0102030405060708"});
  EXPECT_EQ(remote_get_raw_trace_data(buffer, 0, 4), 4);
  EXPECT_EQ(buffer[3], 4);
  // A lone "l" marks the end of the trace data and is reported as zero bytes, not as an error.
  stub_replies({"l"});
  EXPECT_EQ(remote_get_raw_trace_data(buffer, 4, 4), 0);
  debugger_sent();

  stub_replies({"T1:1000:E:0:0", "T2:2000:D:0:0", "l"});
  // qTfP asks for the first definition and qTsP for the following ones until "l" arrives, so two
  // definitions take three requests.
  EXPECT_EQ(remote_upload_tracepoints(), (std::vector<std::string>{"T1:1000:E:0:0", "T2:2000:D:0:0"}));
  EXPECT_EQ(debugger_sent(), frame("qTfP") + "+" + frame("qTsP") + "+" + frame("qTsP") + "+");

  stub_replies({"E02"});
  EXPECT_EQ(error_of([] { remote_static_tracepoint_markers(); }), "Remote failure reply: E02");
  stub_replies({""});
  // A stub that does not know the packet gives false rather than an error. The null note is left
  // out of the packet altogether, and "me" travels as 6d65.
  EXPECT_FALSE(remote_set_trace_notes("me", nullptr, "done"));
  // The marker request is here too, because nothing drained the pipe after its E02 failure.
  EXPECT_EQ(debugger_sent(),
            frame("qTfSTM") + "+" + frame("QTNotes:user:6d65;tstop:" + bin2hex(std::string_view("done")) + ";") + "+");
}

TEST_F(remote_tracepoints_test, names_too_long_for_their_packet_are_refused_before_sending) {
  // Names travel in hex, so 300 characters need 600, more than the packet size of 400 that the
  // scripted stub sets.
  const std::string long_name(300, 'n');
  EXPECT_EQ(error_of([&] { remote_download_trace_state_variable(1, 0, false, long_name); }),
            "Trace state variable name too long for tsv definition packet");
  EXPECT_EQ(error_of([&] { remote_save_trace_data(long_name); }), "Remote file name too long for trace save packet");
  EXPECT_EQ(debugger_sent(), "");
}

TEST_F(remote_tracepoints_test, a_tracepoint_location_goes_with_its_condition_actions_and_stepping_actions) {
  testing::start_architecture();
  // The action keywords are commands.
  [[maybe_unused]] static const bool registered = (_initialize_trace_actions(), true);
  const language_defn *saved = testing::use_c_language();
  trace_state_variable &counter = create_trace_state_variable("hits");
  tracepoint t;
  t.type = bp_tracepoint;
  t.number = 2;
  t.pass_count = 3;
  auto location = std::make_shared<bp_location>();
  // The location points back to its tracepoint, from which the download takes the number, the
  // counts and the actions.
  location->owner = &t;
  location->arch = target_veskarch();
  location->address = 0x40001000;
  location->cond = parse_expression("1 == 1");
  t.loc.push_back(location);
  // The count is parsed as hex: 0x10 becomes a step_count of 16 and goes out as "10" in the
  // definition.
  command_line stepping{.control_type = while_stepping_control, .line = "while-stepping 0x10", .body_list = {}};
  stepping.body_list.push_back({{.control_type = simple_control, .line = "collect {int} 0x40002000", .body_list = {}}});
  breakpoint_set_commands(t, {{.control_type = simple_control, .line = "collect $regs", .body_list = {}},
                              {.control_type = simple_control, .line = "teval $hits = $hits + 1", .body_list = {}},
                              stepping});
  EXPECT_EQ(t.step_count, 16);

  // Lets the condition travel in the definition packet, as the X6 field with its six bytes of
  // bytecode.
  get_remote_state_raw().cond_tracepoints = true;
  stub_replies({"OK", "OK", "OK", "OK"});
  remote_target remote;
  const auto failure = catch_exception(RETURN_MASK_ALL, [&] { remote.download_tracepoint(*location); });
  EXPECT_FALSE(failure) << failure->message;
  const std::string address = "0000000040001000";
  // Every raw register of the architecture; the variable read, one added, and set again.
  const std::string n = format("%04x", counter.number);
  // The prefix 0000000C is the bytecode length: 12 bytes, counting the two-byte variable number
  // twice.
  const std::string teval = "X0000000C,2c" + n + "22010216402d" + n + "27";
  EXPECT_EQ(debugger_sent(), frame("QTDP:2:" + address + ":E:10:3:X6,220122011327-") + "+" +
                                 frame("QTDP:-2:" + address + ":R" + std::string(18, 'F') + "-") + "+" +
                                 frame("QTDP:-2:" + address + ":" + teval + "-") + "+" +
                                 frame("QTDP:-2:" + address + ":SM-1,0000000040002000,4") + "+");

  stub_replies({"OK"});
  // The value is sent as 64-bit two's complement, so -2 becomes fffffffffffffffe.
  counter.initial_value = -2;
  remote.download_trace_state_variable(counter);
  EXPECT_EQ(debugger_sent(), frame(format("QTDV:%x:fffffffffffffffe:0:", counter.number) + bin2hex("hits")) + "+");
  delete_trace_state_variable(counter);
  set_language(saved->la_language);
}

TEST_F(remote_tracepoints_test, a_fast_tracepoint_goes_as_a_regular_one_to_a_stub_without_them) {
  testing::start_architecture();
  tracepoint t;
  t.type = bp_fast_tracepoint;
  t.number = 4;
  auto location = std::make_shared<bp_location>();
  location->owner = &t;
  location->arch = target_veskarch();
  location->address = 0x40001000;
  t.loc.push_back(location);
  remote_target remote;
  string_file errors;
  scoped_restore_ui_file error_output(vesk_stderr(), &errors);

  get_remote_state_raw().fast_tracepoints = false;
  stub_replies({"OK"});
  remote.download_tracepoint(*location);
  // The definition has no F field, and no memory read comes before it: the instruction length is
  // not needed for a regular tracepoint.
  EXPECT_EQ(debugger_sent(), frame("QTDP:4:0000000040001000:E:0:0") + "+");
  EXPECT_NE(
      errors.string().find("warning: Target does not support fast tracepoints, downloading 4 as regular tracepoint\n"),
      std::string::npos);

  get_remote_state_raw().fast_tracepoints = false;
}

TEST_F(remote_tracepoints_test, a_fast_tracepoint_tells_a_stub_that_places_them_the_length_of_its_instruction) {
  testing::start_architecture();
  tracepoint t;
  t.type = bp_fast_tracepoint;
  t.number = 6;
  auto location = std::make_shared<bp_location>();
  location->owner = &t;
  location->arch = target_veskarch();
  location->address = 0x40001000;
  t.loc.push_back(location);
  // A thread to read the memory for, as a live connection has.
  if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
  testing::run_context_scope run_context;
  remote_state &rs = get_remote_state_raw();
  rs.extended = rs.multi_process_aware = false;
  const ptid_t thread{42000, 0, 1};
  add_thread_silent(thread);
  inferior_ptid() = thread;
  // Marks the thread as already selected on the stub, so that no selection packet comes before the
  // memory read.
  rs.general_thread = thread;
  // Keeps the memory read from first asking for a memory map, which would consume the scripted
  // replies.
  remote_protocol_packet(PACKET_qXfer_memory_map).support = PACKET_DISABLE;
  remote_target remote;
  push_target(remote);

  // The architecture takes every address, so the instruction there is read for its length.
  get_remote_state_raw().fast_tracepoints = true;
  // The first reply holds the four instruction bytes, the second accepts the definition.
  stub_replies({"01000000", "OK"});
  // The error text is kept and checked only after the clean-up, so that a failure still leaves the
  // target stack and thread list restored.
  const std::string failure = error_of([&] { remote.download_tracepoint(*location); });
  get_remote_state_raw().fast_tracepoints = false;
  unpush_target(remote);
  inferior_ptid() = null_ptid;
  init_thread_list();
  remote_protocol_packet(PACKET_qXfer_memory_map).support = PACKET_SUPPORT_UNKNOWN;
  EXPECT_EQ(failure, "");
  // F4 carries the instruction length, four bytes.
  EXPECT_EQ(debugger_sent(), frame("m40001000,4") + "+" + frame("QTDP:6:0000000040001000:E:0:0:F4") + "+");
}

TEST_F(remote_tracepoints_test, locals_and_arguments_without_symbols_are_warned_of_and_the_registers_still_go) {
  testing::start_architecture();
  [[maybe_unused]] static const bool registered = (_initialize_trace_actions(), true);
  tracepoint t;
  t.type = bp_tracepoint;
  t.number = 5;
  auto location = std::make_shared<bp_location>();
  location->owner = &t;
  location->arch = target_veskarch();
  location->address = 0x40001000;
  t.loc.push_back(location);
  // $regs stands between the two items that cannot be resolved, so its packet shows that
  // collection goes on after the first warning.
  breakpoint_set_commands(t,
                          {{.control_type = simple_control, .line = "collect $locals, $regs, $args", .body_list = {}}});
  string_file errors;
  scoped_restore_ui_file error_output(vesk_stderr(), &errors);
  stub_replies({"OK", "OK"});
  remote_target remote;
  remote.download_tracepoint(*location);
  // The registers are the only action left, so their packet is the last and has no trailing dash.
  EXPECT_EQ(debugger_sent(), frame("QTDP:5:0000000040001000:E:0:0-") + "+" +
                                 frame("QTDP:-5:0000000040001000:R" + std::string(18, 'F')) + "+");
  EXPECT_NE(errors.string().find("warning: Can't collect locals; no symbol table info available.\n"),
            std::string::npos);
  EXPECT_NE(errors.string().find("warning: Can't collect args; no symbol table info available."), std::string::npos);
}

} // namespace
} // namespace vesk
