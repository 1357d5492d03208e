#include "../support/error_message.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(TraceStatusText, ReadsEachItemAndSkipsUnknownKeys) {
  trace_status ts;
  ts.stop_desc = "stale";
  parse_trace_status("1;tframes:5;foo:1;tfree:10", ts);
  EXPECT_TRUE(ts.running_known);
  EXPECT_TRUE(ts.running);
  EXPECT_EQ(ts.traceframe_count, 5);
  EXPECT_EQ(ts.buffer_free, 0x10);
  EXPECT_EQ(ts.buffer_size, -1);
  EXPECT_EQ(ts.traceframes_created, -1);
  EXPECT_FALSE(ts.stop_desc);

  parse_trace_status("0;tstop:6f6f70:3;tsize:3e8;disconn:1;circular:1;starttime:f4240;stoptime:1e8480;"
                     "username:6d65;notes:6869",
                     ts);
  EXPECT_FALSE(ts.running);
  EXPECT_EQ(ts.stop_reason, tstop_command);
  EXPECT_EQ(ts.stop_desc, "oop");
  EXPECT_EQ(ts.stopping_tracepoint, 3);
  EXPECT_EQ(ts.buffer_size, 1000);
  EXPECT_TRUE(ts.disconnected_tracing);
  EXPECT_TRUE(ts.circular_buffer);
  EXPECT_EQ(ts.start_time, 1000000);
  EXPECT_EQ(ts.stop_time, 2000000);
  EXPECT_EQ(ts.user_name, "me");
  EXPECT_EQ(ts.notes, "hi");
}

TEST(TraceStatusText, StopReasonsAndTheirForms) {
  const struct {
    const char *text;
    trace_stop_reason reason;
    int tracepoint;
    std::optional<std::string> desc;
  } cases[] = {
      {"0;tstop::0", tstop_command, 0, ""},
      // The older form has no description.
      {"0;tstop:2", tstop_command, 2, std::nullopt},
      {"0;terror:626164:4", tracepoint_error, 4, "bad"},
      {"0;terror::0", tracepoint_error, 0, ""},
      {"0;tpasscount:7", tracepoint_passcount, 7, std::nullopt},
      {"0;tfull:0", trace_buffer_full, 0, std::nullopt},
      {"0;tnotrun:0", trace_never_run, 0, std::nullopt},
      {"0;tdisconnected:0", trace_disconnected, 0, std::nullopt},
      // A key is matched over its own length, so a leading part selects the first name it begins.
      {"0;tp:9", tracepoint_passcount, 9, std::nullopt},
  };
  for (const auto &c : cases) {
    trace_status ts;
    parse_trace_status(c.text, ts);
    EXPECT_EQ(ts.stop_reason, c.reason) << c.text;
    EXPECT_EQ(ts.stopping_tracepoint, c.tracepoint) << c.text;
    EXPECT_EQ(ts.stop_desc, c.desc) << c.text;
  }
}

TEST(TraceStatusText, DamagedTextIsRefusedWithoutReadingPastIt) {
  const char *cases[] = {
      "0;tframes",                 // no ':'
      "0;tframes:",                // no number
      "0;tframes:5x",              // trailing junk
      "0;terror:626164",           // no ':' before the tracepoint number
      "0;notes:6",                 // half a byte
      "0;username:zz",             // not hexadecimal
      "0x;tframes:1",              // no ';' before the first item
      "0;tsize:11111111111111111", // more than 64 bits
  };
  for (const char *text : cases) {
    trace_status ts;
    const std::string message = error_of([&] { parse_trace_status(text, ts); });
    EXPECT_TRUE(message.starts_with("Malformed trace status, at ")) << text << ": " << message;
    EXPECT_NE(message.find(std::string("Status line: '") + text + "'"), std::string::npos) << message;
  }
}

TEST(TracepointStatusText, HitCountsAddAndWrapAsTheTargetsCountersDo) {
  uploaded_tp utp;
  parse_tracepoint_status("40001001:10", nullptr, &utp);
  parse_tracepoint_status("40001001:20", nullptr, &utp);
  EXPECT_EQ(utp.hit_count, int(0x80002002u));
  EXPECT_EQ(utp.traceframe_usage, 0x30u);
}

TEST(TracepointDefinitionText, ReadsEveryPieceIntoOneRecord) {
  uploaded_tp_list list;
  parse_tracepoint_definition("T1:10074:E:0:0:F5:X3,220102", list);
  parse_tracepoint_definition("A1:10074:R0200", list);
  parse_tracepoint_definition("S1:10074:M1,2,3", list);
  parse_tracepoint_definition("Z1:10074:at:0:4:6d61696e", list);
  parse_tracepoint_definition("Z1:10074:cond:0:3:783e31", list);
  parse_tracepoint_definition("Z1:10074:cmd:0:3:656e64", list);
  parse_tracepoint_definition("V1:10074:3:20", list);
  ASSERT_EQ(list.size(), 1u);
  const uploaded_tp &utp = *list[0];
  EXPECT_EQ(utp.number, 1);
  EXPECT_EQ(utp.addr, 0x10074u);
  EXPECT_TRUE(utp.enabled);
  EXPECT_EQ(utp.type, bp_fast_tracepoint);
  EXPECT_EQ(utp.orig_size, 5);
  EXPECT_EQ(utp.cond, "220102");
  EXPECT_EQ(utp.actions, std::vector<std::string>{"R0200"});
  EXPECT_EQ(utp.step_actions, std::vector<std::string>{"M1,2,3"});
  EXPECT_EQ(utp.at_string, "main");
  EXPECT_EQ(utp.cond_string, "x>1");
  EXPECT_EQ(utp.cmd_strings, std::vector<std::string>{"end"});
  EXPECT_EQ(utp.hit_count, 3);
  EXPECT_EQ(utp.traceframe_usage, 0x20u);

  // A second tracepoint goes in front; a disabled static one has no mark of its own but 'S'.
  parse_tracepoint_definition("T2:20000:D:1:2:S", list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->number, 2);
  EXPECT_FALSE(list[0]->enabled);
  EXPECT_EQ(list[0]->type, bp_static_tracepoint);
  EXPECT_EQ(list[0]->step, 1);
  EXPECT_EQ(list[0]->pass, 2);
}

TEST(TracepointDefinitionText, DamagedPiecesAreRefused) {
  const char *cases[] = {
      "T1",                     // no address
      "T1:10074",               // no ':' after the address
      "T1:10074:E:0",           // no pass count
      "T1:10074:E:0:0:X9,2201", // a condition longer than the text
      "T1:10074:E:0:0:X2,zz01", // a condition that is not hexadecimal
      "Z1:10074:at",            // no ':' after the source type
      "Z1:10074:at:0:4:6d6",    // half a byte of source
      // Line breaks in a source line, which a saved command file would run as commands of their own, and in an
      // action, which would be two lines of a saved trace file.
      "Z1:10074:cmd:0:12:636f6c6c65637420780a7368656c6c206c73", // "collect x\nshell ls"
      "Z1:10074:at:0:6:6d61696e0d78",                           // "main\rx"
      "A1:10074:R03\ntp Z1:10074:cmd:0:4:6c697374",             // an action and a second line
      "V1:10074:3",                                             // no frame usage
      "",                                                       // nothing at all
  };
  for (const char *text : cases) {
    uploaded_tp_list list;
    const std::string message = error_of([&] { parse_tracepoint_definition(text, list); });
    EXPECT_FALSE(message.empty()) << text;
  }
}

TEST(TraceStateVariableText, ReadsNumberValueFlagAndName) {
  uploaded_tsv_list list;
  parse_tsv_definition("3:ffffffffffffffff:1:636f756e74", list);
  parse_tsv_definition("4:0:0:", list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->number, 3);
  EXPECT_EQ(list[1]->initial_value, -1);
  EXPECT_TRUE(list[1]->builtin);
  EXPECT_EQ(list[1]->name, "count");
  // An empty name is no name: the variable is named when it is merged.
  EXPECT_FALSE(list[0]->name.has_value());
  EXPECT_FALSE(error_of([&] { parse_tsv_definition("3:1:0", list); }).empty());
  EXPECT_FALSE(error_of([&] { parse_tsv_definition("3:1:0:6", list); }).empty());
  // A name that no trace state variable could have ("a b", "x\nshell ls", "12") is refused, not made a command's.
  for (const char *bad : {"3:1:0:612062", "3:1:0:780a7368656c6c206c73", "3:1:0:3132"})
    EXPECT_NE(error_of([&] { parse_tsv_definition(bad, list); }).find("Malformed trace state variable definition"),
              std::string::npos)
        << bad;
}

TEST(TraceSourceEncoding, FitsTheBufferOrSaysWhy) {
  EXPECT_EQ(encode_source_string(1, 0x10074, "at", "main", 2000), "1:10074:at:0:4:6d61696e");
  EXPECT_EQ(error_of([] { encode_source_string(1, 0, "cmd", "x", 82); }), "Buffer too small for source encoding");
  EXPECT_EQ(error_of([] { encode_source_string(1, 0, "at", std::string(50, 'a'), 100); }),
            "Source string too long for buffer");
}

TEST(StaticMarkerText, ReadsAddressIdentifierAndExtraText) {
  static_tracepoint_marker marker;
  std::string_view rest;
  parse_static_tracepoint_marker_definition("4000:6964:6578,1000:61:", rest, marker);
  EXPECT_EQ(marker.address, 0x4000u);
  EXPECT_EQ(marker.str_id, "id");
  EXPECT_EQ(marker.extra, "ex");
  EXPECT_EQ(rest, ",1000:61:");
  EXPECT_EQ(error_of([&] { parse_static_tracepoint_marker_definition("4000:6964", rest, marker); }),
            "bad marker definition: 4000:6964");
}

TEST(TraceframeInfoDocument, ReadsMemoryAndVariablesAndRefusesWhatItCannotHold) {
  const std::shared_ptr<traceframe_info> info =
      parse_traceframe_info("<traceframe-info><memory start=\"0x40001000\" length=\"8\"/><tvar id=\"3\"/>"
                            "<memory start=\"0x2000\" length=\"2\"/></traceframe-info>");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->memory.size(), 2u);
  EXPECT_EQ(info->memory[0].start, 0x40001000u);
  EXPECT_EQ(info->memory[0].length, 8);
  EXPECT_EQ(info->memory[1].start, 0x2000u);
  EXPECT_EQ(info->tvars, std::vector<int>{3});
  EXPECT_NE(parse_traceframe_info("<traceframe-info/>"), nullptr);
  // Elements the document does not define are passed over.
  EXPECT_NE(parse_traceframe_info("<traceframe-info><register/></traceframe-info>"), nullptr);
  const char *refused[] = {
      "<traceframe-info><memory start=\"1\"/></traceframe-info>",
      "<traceframe-info><memory start=\"1\" length=\"0x80000000\"/></traceframe-info>",
      "<traceframe-info><tvar id=\"0x100000000\"/></traceframe-info>",
      "<traceframe-info>",
  };
  string_file warnings;
  const scoped_restore_ui_file quiet(vesk_stderr(), &warnings);
  for (const char *text : refused) EXPECT_EQ(parse_traceframe_info(text), nullptr) << text;
}

} // namespace
} // namespace vesk
