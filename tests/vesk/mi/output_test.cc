#include "vesk/mi/output.h"
#include "vesk/mi/stream_file.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(MiOutput, CommasSeparateResultsButNotTheFirstItemOfATupleOrList) {
  mi_ui_out out(2);
  {
    const ui_out_emit_tuple first(out, "frame");
    out.field_string("func", "main");
    out.field_int("line", -1);
  }
  {
    const ui_out_emit_tuple second(out, "");
    const ui_out_emit_list list(out, "args");
    out.field_string("", "a");
    out.field_string("", "b");
  }
  EXPECT_EQ(out.contents(), ",frame={func=\"main\",line=\"-1\"},{args=[\"a\",\"b\"]}");
}

TEST(MiOutput, StringsAreEscapedAndFormattedFieldsAreNot) {
  mi_ui_out out(2);
  out.field_string("s", std::string_view("\"\\\t\x01", 4));
  out.field_string("empty", "");
  out.field_fmt("f", "%s", "a\"b");
  EXPECT_EQ(out.contents(), ",s=\"\\\"\\\\\\t\\001\",empty=\"\",f=\"a\"b\"");
}

TEST(MiOutput, FreeTextAndSpacingNeverReachTheResults) {
  mi_ui_out out(2);
  out.text("Breakpoint ");
  out.spaces(4);
  out.message("%s", "noise");
  out.field_int("number", 1);
  EXPECT_EQ(out.contents(), ",number=\"1\"");
}

TEST(MiOutput, ATableIsATupleOfCountsHeadersAndRows) {
  mi_ui_out out(2);
  {
    const ui_out_emit_table table(out, 2, 1, "BreakpointTable");
    out.table_header(7, ui_left, "number", "Num");
    out.table_header(3, ui_right, "type", "Type");
    out.table_body();
    const ui_out_emit_tuple row(out, "bkpt");
    out.field_int("number", 1);
    out.field_string("type", "breakpoint");
  }
  EXPECT_EQ(out.contents(), ",BreakpointTable={nr_rows=\"1\",nr_cols=\"2\",hdr=[{width=\"7\",alignment=\"-1\","
                            "col_name=\"number\",colhdr=\"Num\"},{width=\"3\",alignment=\"1\",col_name=\"type\","
                            "colhdr=\"Type\"}],body=[bkpt={number=\"1\",type=\"breakpoint\"}]}");
}

TEST(MiOutput, PutCopiesTheBufferAndEmptiesIt) {
  mi_ui_out out(3);
  EXPECT_EQ(out.version(), 3);
  EXPECT_EQ(mi_version(out), 3);
  out.field_int("a", 1);
  string_file stream;
  out.put(stream);
  EXPECT_EQ(stream.string(), ",a=\"1\"");
  EXPECT_EQ(out.contents(), "");
  out.field_int("b", 2);
  out.rewind();
  EXPECT_EQ(out.contents(), "");
}

TEST(MiOutput, ARedirectedOutputBeginsItsOwnLineAndTheInterruptedOneGoesOn) {
  mi_ui_out out(2);
  string_file channel;
  out.begin(ui_out_type_tuple, "frame");
  ASSERT_TRUE(out.redirect(&channel));
  {
    const ui_out_emit_tuple bkpt(out, "bkpt");
    out.field_int("number", 2);
  }
  ASSERT_TRUE(out.redirect(nullptr));
  out.field_string("func", "main");
  out.end(ui_out_type_tuple);
  EXPECT_EQ(channel.string(), ",bkpt={number=\"2\"}");
  EXPECT_EQ(out.contents(), ",frame={func=\"main\"}");
}

TEST(MiStreamFile, TextBecomesOneQuotedRecordPerWriteThatEndsALine) {
  string_file raw;
  mi_console_file console(&raw, "~", '"');
  console.write("x=");
  console.write("1");
  EXPECT_EQ(raw.string(), "");
  console.write("\n");
  EXPECT_EQ(raw.string(), "~\"x=1\\n\"\n");
  raw.rewind();
  console.write("a\nb\n");
  EXPECT_EQ(raw.string(), "~\"a\\nb\\n\"\n");
  raw.rewind();
  console.flush();
  EXPECT_EQ(raw.string(), "");
  console.write("say \"hi\"");
  console.flush();
  EXPECT_EQ(raw.string(), "~\"say \\\"hi\\\"\"\n");
}

TEST(MiStreamFile, TheNotificationChannelWritesItsRecordAsItStands) {
  string_file raw, other;
  mi_console_file channel(&raw, "=", 0);
  channel.write("breakpoint-created,bkpt={cond=\"s == \\\"a\\\"\"}");
  channel.flush();
  EXPECT_EQ(raw.string(), "=breakpoint-created,bkpt={cond=\"s == \\\"a\\\"\"}\n");
  mi_console_set_raw(channel, &other);
  channel.write("thread-group-added,id=\"i1\"");
  channel.flush();
  EXPECT_EQ(other.string(), "=thread-group-added,id=\"i1\"\n");
}

TEST(MiStreamFile, EightBitBytesAreEscapedWhenSevenBitStringsAreOn) {
  string_file raw;
  mi_console_file log(&raw, "&", '"');
  const bool saved = pager().sevenbit_strings;
  pager().sevenbit_strings = true;
  log.write("\xe9\x7f\n");
  pager().sevenbit_strings = saved;
  EXPECT_EQ(raw.string(), "&\"\\351\\177\\n\"\n");
}

} // namespace
} // namespace vesk
