#include "../arch/arch_fixture.h"
#include "../run/run_context_scope.h"
#include "../support/console_fixture.h"
#include "../support/error_message.h"
#include "scripted_stub.h"
#include "support/scratch_directory.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_text.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/types/type.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/parse.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// A trace run on a stub: the remote target is on the stack, its connection the scripted stub.
class remote_trace_run_test : public remote_protocol_test {
protected:
  void SetUp() override {
    testing::start_architecture();
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_parse();
      _initialize_c_language();
      _initialize_breakpoint_locations();
      _initialize_trace_experiment();
      _initialize_trace_run();
      _initialize_trace_frames();
      return true;
    }();
    set_language(language_c);
    install_command_evaluator();
    if (current_inferior() == nullptr) initialize_inferiors(*current_program_space());
    remote_protocol_test::SetUp();
    init_all_packet_configs();
    get_remote_state_raw().remote_traceframe_number = -1;
    push_target(remote_);
    current_trace_status() = trace_status();
  }
  void TearDown() override {
    unpush_target(remote_);
    current_trace_status() = trace_status();
    // The frame a test selected on its stub is forgotten, as a new connection forgets it: later tests' stubs know
    // of none.
    get_remote_state_raw().remote_traceframe_number = -1;
    remote_protocol_test::TearDown();
  }
  void stub_replies(std::initializer_list<std::string_view> replies) {
    std::string all;
    for (std::string_view reply : replies) all += "+" + frame(reply);
    stub_says(all);
  }
  std::string sent(std::initializer_list<std::string_view> packets) {
    std::string all;
    for (std::string_view packet : packets) all += frame(packet) + "+";
    return all;
  }

  remote_target remote_;
};

TEST_F(remote_trace_run_test, tstatus_reports_the_stubs_run_and_a_refused_status_says_so) {
  stub_replies({"T0;tstop:6f6b:0;tframes:5;tcreated:5;tsize:3e8;tfree:fa;disconn:1"});
  EXPECT_EQ(error_of([] { execute_command("tstatus", 0); }), "");
  EXPECT_EQ(debugger_sent(), sent({"qTStatus"}));
  EXPECT_EQ(printed_.string(), "Trace stopped by a tstop command (ok).\n"
                               "Collected 5 trace frames.\n"
                               "Trace buffer has 250 bytes of 1000 bytes free (75% full).\n"
                               "Trace will continue if VESK disconnects.\n"
                               "Not looking at any trace frame.\n");
  printed_.rewind();
  // A stub that never answered the status before may not know it.
  init_all_packet_configs();
  stub_replies({""});
  EXPECT_EQ(error_of([] { execute_command("tstatus", 0); }), "");
  EXPECT_EQ(printed_.string(), "Trace can not be run on this target.\n");
  printed_.rewind();
  EXPECT_EQ(error_of([] { execute_command("tstop", 0); }), "Trace is not running.");
  EXPECT_EQ(error_of([] { execute_command("tstart", 0); }), "No tracepoints defined, not starting trace");
}

TEST_F(remote_trace_run_test, a_stop_sends_its_note_and_the_machine_interface_reads_the_reason) {
  current_trace_status().running = true;
  stub_replies({"OK", "OK"});
  stop_tracing("enough");
  EXPECT_EQ(debugger_sent(), sent({"QTStop", "QTNotes:tstop:" + trace_hex_encode("enough") + ";"}));
  EXPECT_FALSE(current_trace_status().running);

  // A stub without notes warns only when there was a note to give.
  stub_replies({"OK", ""});
  stop_tracing(nullptr);
  debugger_sent();

  string_file fields;
  cli_ui_out out(fields);
  stub_replies({"T0;terror:626164:2;tframes:1"});
  trace_status_mi(out, true);
  // The fields as the console shows them: no "supported" or "running" in a stop's report.
  EXPECT_TRUE(fields.string().starts_with("error2bad1")) << fields.string();
}

TEST_F(remote_trace_run_test, a_save_writes_the_status_definitions_and_the_raw_frames_the_stub_holds) {
  scratch_directory dir;
  const std::string frame_bytes =
      std::string("\0\x01\0\0\0\x0d", 6) + "V" + std::string("\0\0\0\x01\0\0\0\0\0\0\0\x07", 12);
  stub_replies({"T0;tnotrun:0", "1:0:0:6e", "l", "T1:40001000:E:0:0", "l", "V3:80", bin2hex(frame_bytes), "l"});
  const std::string name = dir / "run.tf";
  trace_save_tfile(name.c_str(), false);
  EXPECT_EQ(debugger_sent(),
            sent({"qTStatus", "qTfV", "qTsV", "qTfP", "qTsP", "qTP:1:40001000", "qTBuffer:0,7d0", "qTBuffer:13,7d0"}));
  const std::string file = dir.read("run.tf");
  EXPECT_NE(file.find("status 0;tnotrun:0\n"), std::string::npos);
  EXPECT_NE(
      file.find("tsv 1:0:0:6e\ntp T1:40001000:E:0:0\ntp V1:40001000:3:80\n\n" + frame_bytes + std::string(4, '\0')),
      std::string::npos);

  // The stub saves the file itself when asked: the name goes in hex.
  stub_replies({"OK"});
  trace_save_tfile("/target/run.tf", true);
  EXPECT_EQ(debugger_sent(), sent({"QTSave:" + trace_hex_encode("/target/run.tf")}));
}

TEST_F(remote_trace_run_test, frames_are_selected_by_the_stub_and_forgotten_with_the_connection) {
  stub_replies({"F0T1"});
  tfind_1(tfind_number, 0, 0, 0, 0);
  EXPECT_EQ(get_traceframe_number(), 0);
  EXPECT_EQ(get_tracepoint_number(), 1);
  EXPECT_EQ(debugger_sent(), sent({"QTFrame:0"}));
  EXPECT_NE(printed_.string().find("Found trace frame 0, tracepoint 1\n"), std::string::npos);
  // The stub knows no next frame: from a script the search ends with no frame selected.
  stub_replies({"F-1"});
  tfind_1(tfind_number, 1, 0, 0, 0);
  EXPECT_EQ(get_traceframe_number(), -1);
  stub_replies({"F0T1"});
  tfind_1(tfind_number, 0, 0, 0, 0);
  debugger_sent();
  remote_.close();
  EXPECT_EQ(get_traceframe_number(), -1);
  EXPECT_EQ(get_tracepoint_number(), -1);
}

TEST_F(remote_trace_run_test, the_static_trace_data_of_the_selected_frame_is_read_when_sdata_is) {
  // The run's own context, so that the connection follows the selected frame.
  testing::run_context_scope run_context;
  remote_protocol_packet(PACKET_qXfer_statictrace_read).support = PACKET_ENABLE;
  stub_replies({"F0T1"});
  tfind_1(tfind_number, 0, 0, 0, 0);
  debugger_sent();
  auto sdata = [] { return evaluate_expression(*parse_expression("$_sdata")); };
  // The stub has the thread selected already.
  get_remote_state_raw().general_thread = inferior_ptid();
  stub_replies({"labc"});
  value_ref_ptr data = sdata();
  EXPECT_NE(debugger_sent().find("$qXfer:statictrace:read::0,"), std::string::npos);
  EXPECT_EQ(check_typedef(data->type)->code(), TYPE_CODE_ARRAY);
  const std::span<const uint8_t> bytes = value_contents(*data);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  // A stub that has none for the frame leaves it void.
  stub_replies({"E01"});
  EXPECT_EQ(check_typedef(sdata()->type)->code(), TYPE_CODE_VOID);
  debugger_sent();
  trace_reset_local_state();
  remote_protocol_packet(PACKET_qXfer_statictrace_read).support = PACKET_SUPPORT_UNKNOWN;
}

TEST_F(remote_trace_run_test, a_run_downloads_each_tracepoint_sends_the_modes_and_starts) {
  uploaded_tp upload;
  upload.number = 1;
  upload.addr = 0x40001000;
  upload.at_string = "*0x40001000";
  string_file said;
  tracepoint *t = nullptr;
  {
    const scoped_restore_ui_file quiet(vesk_stdout(), &said);
    t = create_tracepoint_from_upload(upload);
  }
  ASSERT_NE(t, nullptr);
  // Download, circular buffer, buffer size, notes (not supported: nothing to warn of), start.
  stub_replies({"OK", "OK", "OK", "OK", "", "OK"});
  start_tracing(nullptr);
  EXPECT_EQ(debugger_sent(), sent({"QTinit", "QTDP:" + std::to_string(t->number) + ":0000000040001000:E:0:0",
                                   "QTBuffer:circular:0", "QTBuffer:size:-1", "QTNotes:", "QTStart"}));
  EXPECT_TRUE(current_trace_status().running);
  EXPECT_EQ(t->number_on_target, t->number);
  EXPECT_TRUE(t->loc[0]->inserted);
  // A run in progress may not be examined.
  EXPECT_EQ(error_of([] { execute_command("tfind", 0); }), "May not look at trace frames while trace is running.");

  // With tracepoints not allowed, none may go, and the run does not start.
  permissions().may_insert_tracepoints = false;
  string_file warnings;
  const scoped_restore_ui_file errors(vesk_stderr(), &warnings);
  EXPECT_EQ(error_of([] { start_tracing(nullptr); }), "No tracepoints that may be downloaded, not starting trace");
  EXPECT_NE(warnings.string().find("May not insert tracepoints, skipping tracepoint"), std::string::npos);
  permissions().may_insert_tracepoints = true;
  // Disabled, and the stub cannot enable it during the run: refused.
  t->enable = bp_disabled;
  EXPECT_EQ(error_of([] { start_tracing(nullptr); }), "No tracepoints enabled, not starting trace");
  delete_breakpoint(t);
}

TEST_F(remote_trace_run_test, the_static_markers_come_in_lists_and_may_be_chosen_by_identifier) {
  stub_replies({"m4000:6964:6578,4010:6f74686572:", "l"});
  std::vector<static_tracepoint_marker> markers;
  target_static_tracepoint_markers_by_strid("id", markers);
  EXPECT_EQ(debugger_sent(), sent({"qTfSTM", "qTsSTM"}));
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].address, 0x4000u);
  EXPECT_EQ(markers[0].extra, "ex");
  // The listing: the markers whatever their identifier, none probed by a static tracepoint.
  stub_replies({"m4000:6964:6578,4010:6f74686572:", "l"});
  const char *name = "static-tracepoint-markers";
  cmd_list_element *listing = lookup_cmd(name, tables().infolist, "info ", 0, true);
  cli_ui_out table(printed_);
  ui_out *const saved = std::exchange(current_uiout(), &table);
  cmd_func(listing, nullptr, 0);
  current_uiout() = saved;
  debugger_sent();
  // No architecture here gives the addresses a width: they are shown in full.
  EXPECT_EQ(printed_.string(), "Cnt     ID                                       Enb Address    What\n"
                               "1       id                                       n   0x0000000000004000 \n"
                               "         Data: \"ex\"\n"
                               "2       other                                    n   0x0000000000004010 \n"
                               "         Data: \"\"\n");
  stub_replies({"m4000:6964", "l"});
  EXPECT_EQ(error_of([&] { target_static_tracepoint_markers_by_strid(nullptr, markers); }),
            "bad marker definition: 4000:6964");
  debugger_sent();
}

TEST_F(remote_trace_run_test, letting_go_of_a_tracing_stub_asks_first_at_a_terminal) {
  testing::test_hooks terminal;
  ground_hooks *const saved = install_hooks(&terminal);
  std::string questions;
  set_query_hook([&](std::string_view question, char) {
    questions += question;
    return 0;
  });
  // From a script nothing is asked, and the stub is not asked for its status.
  query_if_trace_running(0);
  EXPECT_EQ(debugger_sent(), "");
  stub_replies({"T1;tframes:0"});
  EXPECT_EQ(error_of([] { query_if_trace_running(1); }), "Not confirmed.");
  EXPECT_EQ(questions, "Trace is running but will stop on detach; detach anyway? ");
  trace_settings().disconnected_tracing = true;
  stub_replies({"T1;tframes:0"});
  questions.clear();
  EXPECT_EQ(error_of([] { query_if_trace_running(1); }), "Not confirmed.");
  EXPECT_EQ(questions, "Trace is running and will continue after detach; detach anyway? ");
  trace_settings().disconnected_tracing = false;
  // A stub whose run is over lets go without a question.
  stub_replies({"T0;tstop::0"});
  questions.clear();
  query_if_trace_running(1);
  EXPECT_EQ(questions, "");
  set_query_hook({});
  install_hooks(saved);
  debugger_sent();
}

TEST_F(remote_trace_run_test, an_uploaded_tracepoint_is_matched_to_one_at_its_address_or_made) {
  uploaded_tp upload;
  upload.number = 3;
  upload.addr = 0x40001000;
  upload.at_string = "*0x40001000";
  tracepoint *existing = nullptr;
  {
    string_file said;
    const scoped_restore_ui_file quiet(vesk_stdout(), &said);
    existing = create_tracepoint_from_upload(upload);
  }
  ASSERT_NE(existing, nullptr);
  // The stub's tracepoint 7 is the same kind at the same address: it is taken as the existing one.
  uploaded_tp_list list;
  parse_tracepoint_definition("T7:40001000:E:0:0", list);
  parse_tracepoint_definition("T8:40001000:E:0:5", list);
  merge_uploaded_tracepoints(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(existing->number_on_target, 7);
  EXPECT_TRUE(existing->loc[0]->inserted);
  const std::string said = printed_.string();
  EXPECT_NE(
      said.find(::format("Assuming tracepoint %d is same as target's tracepoint 7 at 0x40001000.\n", existing->number)),
      std::string::npos)
      << said;
  // Its pass count differs: the other one is made anew.
  tracepoint *made = get_tracepoint_by_number_on_target(8);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, existing);
  EXPECT_EQ(made->pass_count, 5);
  EXPECT_NE(said.find(::format("Created tracepoint %d for target's tracepoint 8 at 0x40001000.\n", made->number)),
            std::string::npos)
      << said;
  delete_breakpoint(made);
  delete_breakpoint(existing);
}

} // namespace
} // namespace vesk
