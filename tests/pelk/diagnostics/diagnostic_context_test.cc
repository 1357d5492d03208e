/*
 * Drives the diagnostics as the compiler would and compares the exact text and exit status. Most
 * tests run their calls inside a captured_run, since a fatal error or a reached limit ends the run
 * and later calls are then not made. Locations come from line maps built by hand, entered in the
 * order in which a preprocessor would meet the files. The remaining tests check the helpers alone:
 * texts, terminal width, classification by location, backtraces and macro locations.
 */
#include "pelk/diagnostics/diagnostic_context.h"

#include "libquarn/temporary_file.h"
#include "pelk/captured_run.h"
#include "pelk/diagnostics/backtrace_printer.h"
#include "pelk/diagnostics/input_locations.h"
#include "pelk/options/option_processor.h"
#include "preproc/line_maps.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

captured_run report(const std::function<void(diagnostic_context &)> &body) {
  // N_OPTS makes room for real options such as OPT_Wshadow. Tests that pass option 0 do without
  // it.
  diagnostic_context diagnostics("prog", N_OPTS);
  return captured_run([&] { body(diagnostics); });
}

TEST(diagnostic_context, changes_the_kind_of_messages_as_asked) {
  const captured_run run = report([](diagnostic_context &dc) {
    // Needed for the "[-Werror=shadow]" at the end of a message; option 0 shows as "[enabled by
    // default]".
    dc.option_name = option_name;
    dc.show_option_requested = true;
    dc.pedwarn(0, 0, "a");
    dc.permerror(0, "b");
    dc.classification.diagnostic_classify_diagnostic(OPT_Wshadow, DK_ERROR, unknown_location);
    dc.classification.diagnostic_classify_diagnostic(OPT_Wswitch, DK_IGNORED, unknown_location);
    dc.warning(OPT_Wshadow, "c");
    // An ignored kind yields false, which tells a caller that nothing was shown and that a note to
    // follow it should be left out.
    EXPECT_FALSE(dc.warning(OPT_Wswitch, "d"));
    dc.inform_n(0, 0, "%d thing", "%d things", 0);
    // Affects what comes after it: "e" is missing from the output, while the fatal error still
    // appears and ends the run.
    dc.dc_inhibit_warnings = true;
    dc.warning(0, "e");
    dc.fatal_error("f");
  });
  EXPECT_EQ(run.messages, "prog: warning: a [enabled by default]\nprog: error: b\nprog: error: c [-Werror=shadow]\n"
                          "prog: note: 0 things\nprog: fatal error: f\n"
                          "prog: some warnings being treated as errors\ncompilation terminated.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(diagnostic_context, stops_at_the_limit_of_errors) {
  const captured_run run = report([](diagnostic_context &dc) {
    dc.max_errors = 2;
    // "b" becomes an error and, with "a", reaches the limit of 2. The run ends there, so "c" is
    // not shown.
    dc.warning_as_error_requested = true;
    dc.sorry("a");
    dc.warning(0, "b");
    dc.error("c");
  });
  EXPECT_EQ(run.messages,
            "prog: sorry, unimplemented: a\nprog: error: b\ncompilation terminated due to -fmax-errors=2.\n"
            "prog: all warnings being treated as errors\n");
}

TEST(diagnostic_context, ends_with_status_4_on_its_own_faults) {
  // The call to require() must stay on the very next line, as the message names the line it was
  // called from.
  const int line = __LINE__ + 1;
  const captured_run failed = report([](diagnostic_context &dc) { dc.require(false); });
  EXPECT_EQ(failed.first_message(), format("prog: internal compiler error: in operator(), at "
                                           "tests/pelk/diagnostics/diagnostic_context_test.cc:%d",
                                           line));
  const captured_run reentered = report([](diagnostic_context &dc) {
    // Reports an error from within the reporting of a warning, which the context must notice
    // instead of recursing.
    dc.end_diagnostic = [](diagnostic_context &inner, const diagnostic_info &) { inner.error("again"); };
    dc.warning(0, "a");
  });
  EXPECT_TRUE(reentered.messages.starts_with(
      "prog: warning: a\nInternal compiler error: Error reporting routines re-entered.\n"));
  EXPECT_EQ(std::pair(failed.status, reentered.status), std::pair(4, 4));
}

TEST(diagnostic_context, shows_where_in_the_source_a_message_belongs) {
  const temporary_file header(make_temp_file(".h"));
  output_stream::create(header.path())->write("first\nint\tlong_name = 1 + 2 + 3 + 4 + 5;");
  line_maps maps;
  for (const std::string_view includer : {"main.c", "outer.h"}) {
    maps.linemap_add(LC_ENTER, 0, includer, 1);
    maps.linemap_line_start(3, 80);
    maps.linemap_position_for_column(7);
  }
  maps.linemap_add(LC_ENTER, 0, header.path(), 1);
  maps.linemap_line_start(2, 80);
  // Column 5 is the "l" of long_name, since the tab counts as one column; column 21 is the digit
  // 2.
  const source_location name = maps.linemap_position_for_column(5), digit = maps.linemap_position_for_column(21);
  maps.linemap_add(LC_ENTER, 1, "system.h", 1);

  const captured_run run = report([&](diagnostic_context &dc) {
    dc.line_table = &maps;
    dc.show_caret = dc.show_column = true;
    dc.error_at(name, "a");
    // A line is printed after one blank, so 16 characters remain. They are columns 16 to 31, which
    // puts column 21 in sixth place, under the caret.
    dc.diagnostic_set_caret_max_width(17);
    dc.error_at(digit, "b");
    // The last map entered is marked as a system header, and a warning there is dropped.
    EXPECT_FALSE(dc.warning_at(maps.highest_location(), 0, "c"));
    dc.inform(builtin_location, "d");
  });
  // The chain of includers appears once, since the second error lies in the same file as the
  // first.
  EXPECT_EQ(run.messages, format("In file included from outer.h:3:7,\n                 from main.c:3:\n"
                                 "%s:2:5: error: a\n int long_name = 1 + 2 + 3 + 4 + 5;\n     ^\n"
                                 "%s:2:21: error: b\n  1 + 2 + 3 + 4 +\n      ^\n<built-in>:0:0: note: d\n",
                                 header.path(), header.path()));
  EXPECT_EQ(location_get_source_line({.file = header.path(), .line = 10}), std::nullopt);
  EXPECT_NE(captured_run([&] {
              dump_line_table_statistics(maps);
            }).messages.find("\nNumber of ordinary maps used:            4 \n"),
            std::string::npos);
}

TEST(diagnostic_context, error_n_takes_the_singular_text_only_for_one) {
  const std::pair<uint64_t, std::string_view> cases[] = {{0, "prog: error: 0 stages failed\n"},
                                                         {1, "prog: error: 1 stage failed\n"},
                                                         {2, "prog: error: 2 stages failed\n"}};
  for (const auto &[n, expected] : cases) {
    diagnostic_context dc("prog");
    // `n` is passed twice: first to choose between the texts, then to fill in the %d.
    const captured_run run([&] { EXPECT_TRUE(dc.error_n(0, n, "%d stage failed", "%d stages failed", n)); });
    EXPECT_EQ(run.messages, expected);
    EXPECT_EQ(dc.diagnostic_count(DK_ERROR), 1u) << n;
  }
}

TEST(diagnostic_context, counts_each_message_shown_under_its_final_kind) {
  diagnostic_context dc("prog");
  captured_run([&] {
    dc.warning(0, "a");
    dc.pedwarn(0, 0, "b");
    dc.inform(0, "c");
    dc.sorry("d");
    dc.permerror(0, "e");
    dc.inhibit_notes_p = true;
    dc.inform(0, "dropped");
    dc.warning_as_error_requested = true;
    dc.warning(0, "f");
  });
  // The pedantic warning "b" is counted as a warning, and both the permissive error "e" and the
  // warning "f" as errors, so the kinds they were raised with stay at 0. The suppressed note is
  // not counted.
  const std::pair<diagnostic_t, unsigned> expected[] = {{DK_WARNING, 2}, {DK_PEDWARN, 0},   {DK_NOTE, 1}, {DK_SORRY, 1},
                                                        {DK_ERROR, 2},   {DK_PERMERROR, 0}, {DK_FATAL, 0}};
  for (const auto &[kind, count] : expected) EXPECT_EQ(dc.diagnostic_count(kind), count) << kind;
}

TEST(diagnostic_context, appends_a_note_to_the_message_being_built) {
  const temporary_file source(make_temp_file(".c"));
  output_stream::create(source.path())->write("int x;\nint y;\n");
  line_maps maps;
  maps.linemap_add(LC_ENTER, 0, source.path(), 1);
  maps.linemap_line_start(2, 80);
  const source_location y = maps.linemap_position_for_column(5);

  const std::tuple<source_location, bool, std::string> cases[] = {
      {unknown_location, false, "prog: error: a\nprog: note: b 1\n"},
      {unknown_location, true, "prog: error: a\n"},
      {y, false, format("prog: error: a\n%s:2:5: note: b 1\n int y;\n     ^\n", source.path())},
  };
  for (const auto &[where, inhibited, expected] : cases) {
    diagnostic_context dc("prog");
    dc.line_table = &maps;
    dc.show_caret = dc.show_column = true;
    dc.inhibit_notes_p = inhibited;
    dc.end_diagnostic = [&](diagnostic_context &context, const diagnostic_info &) {
      // Runs while "a" is still being reported. An ordinary report from here would count as
      // re-entering the context, so the note has its own way in.
      context.diagnostic_append_note(where, "b %d", 1);
    };
    EXPECT_EQ(captured_run([&] { dc.error("a"); }).messages, expected);
  }
}

TEST(message_texts, are_built_to_measure) {
  const std::pair<std::string_view, std::string_view> prefixes[] = {{"a.c", "a.c: "}, {"", ": "}, {"d/x y", "d/x y: "}};
  for (const auto &[name, prefix] : prefixes) EXPECT_EQ(file_name_as_prefix(name), prefix);
  // A blank for each character: a tab gives one, so "a\tb" gives three.
  const std::pair<std::string_view, std::string_view> spaces[] = {{"", ""}, {"-o", "  "}, {"a\tb", "   "}};
  for (const auto &[text, blank] : spaces) EXPECT_EQ(get_spaces(text), blank) << text;
}

TEST(columns_from_environment, takes_only_a_positive_width) {
  // An unset variable, zero, a negative number and a word all mean that no width is known. A
  // number too large for an int is cut to INT_MAX rather than refused.
  const std::pair<std::optional<std::string>, std::optional<int>> cases[] = {
      {std::nullopt, std::nullopt}, {"0", std::nullopt}, {"-3", std::nullopt},
      {"wide", std::nullopt},       {"72", 72},          {"9999999999", INT_MAX}};
  for (const auto &[value, width] : cases) {
    const scoped_environment columns("COLUMNS", value);
    EXPECT_EQ(columns_from_environment(), width) << value.value_or("(unset)");
  }
}

TEST(diagnostic_classification, follows_pushes_and_pops_through_the_source) {
  diagnostic_classification kinds(2);
  kinds.diagnostic_classify_diagnostic(1, DK_WARNING, 10);
  kinds.diagnostic_push_diagnostics();
  // Returns the kind in force until now, here the warning set at 10.
  EXPECT_EQ(kinds.diagnostic_classify_diagnostic(1, DK_IGNORED, 20), DK_WARNING);
  kinds.diagnostic_pop_diagnostics(30);
  // Has no push left to match, so it goes back to the unclassified state. Location 35 therefore
  // gives the warning again, and 45 gives DK_UNSPECIFIED.
  kinds.diagnostic_pop_diagnostics(40);
  const std::pair<source_location, diagnostic_t> expected[] = {
      {5, DK_UNSPECIFIED}, {10, DK_WARNING}, {25, DK_IGNORED}, {35, DK_WARNING}, {45, DK_UNSPECIFIED}};
  for (const auto &[location, kind] : expected) EXPECT_EQ(kinds.kind_at(1, location, nullptr), kind) << location;
}

TEST(backtrace_printer, shows_the_frames_between_the_diagnostics_and_main) {
  backtrace_printer printer;
  const captured_run run([&] {
    // Frames of the diagnostics themselves at the top, and one about which nothing is known, are
    // accepted but not printed. The result says whether to go on, and `main` ends the walk.
    EXPECT_TRUE(printer.print_frame(1, "src/pelk/diagnostics/diagnostic_context.cc", 1, "report"));
    EXPECT_TRUE(printer.print_frame(2, "", 0, ""));
    EXPECT_TRUE(printer.print_frame(0x30, "a.cc", 7, "_Z1fi"));
    EXPECT_TRUE(printer.print_frame(0x40, "", 0, "g"));
    EXPECT_FALSE(printer.print_frame(5, "main.cc", 1, "main"));
  });
  EXPECT_EQ(run.messages, "0x30 f(int)\n\ta.cc:7\n0x40 g\n\t???:0\n");
  // The loop ends because the printer refuses further frames once it has counted 20.
  captured_run([&] {
    while (printer.print_frame(1, "a.cc", 1, "again")) continue;
  });
  EXPECT_EQ(printer.count(), 20);
}

TEST(expansion_point_location_if_in_system_header, moves_only_what_a_system_header_spells) {
  // sys.h:2 defines SYS as "1"; main.c:5 uses SYS at column 3 and a macro of its own at column 9.
  line_maps maps;
  maps.linemap_add(LC_ENTER, 0, "main.c", 1);
  maps.linemap_add(LC_ENTER, 1, "sys.h", 1);
  maps.linemap_line_start(2, 80);
  // Column 13 is where the "1" stands in "#define SYS 1".
  const source_location one = maps.linemap_position_for_column(13);
  // Goes back to main.c; neither a name nor a line is given, as the map of the includer supplies
  // them.
  maps.linemap_add(LC_LEAVE, 0, std::nullopt, 0);
  maps.linemap_line_start(5, 80);
  const source_location use = maps.linemap_position_for_column(3), own_use = maps.linemap_position_for_column(9);
  const source_location own_body = maps.linemap_position_for_column(20);
  const source_location system_token =
      maps.linemap_enter_macro(nullptr, "SYS", use, 1)->linemap_add_macro_token(0, {one, one});
  const source_location own_token =
      maps.linemap_enter_macro(nullptr, "OWN", own_use, 1)->linemap_add_macro_token(0, {own_body, own_body});

  // The token of SYS is spelled in the system header and moves to its use. `one` lies in that
  // header too but comes from no expansion, so it stays, as does the token that main.c spells
  // itself.
  const std::pair<source_location, source_location> cases[] = {
      {use, use}, {one, one}, {system_token, use}, {own_token, own_token}};
  for (const auto &[location, expected] : cases)
    EXPECT_EQ(expansion_point_location_if_in_system_header(maps, location), expected) << location;
}

} // namespace
} // namespace pelk
