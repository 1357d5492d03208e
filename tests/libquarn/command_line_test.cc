/*
 * Follows a command line from text to decoded options: buildargv splits text into arguments,
 * expandargv replaces @-files by the arguments in them, and option_parser turns the result into
 * options and operands. The decode helper joins the first and last step and writes the outcome as
 * one short string, so a row shows the order of options as well as their arguments.
 */
#include "libquarn/option_parser.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "libquarn/response_file.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

namespace {

TEST(ResponseFiles, TextIsSplitWithQuotesAndBackslashes) {
  const std::pair<const char *, argument_vector> cases[] = {
      {" \n", {""}},
      {" a 'b c'\t\"d'\" ", {"a", "b c", "d'"}},
      {R"(a\ b 'it\'s' x""y '')", {"a b", "it's", "xy", ""}},
      {"a \"open end ", {"a", "open end "}},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(buildargv(text), expected);
}

TEST(ResponseFiles, WhatIsWrittenIsReadBack) {
  const argument_vector arguments = {"", "a b", "", "'\"\\\n", ""};
  EXPECT_EQ(buildargv(writeargv(arguments)), arguments);
}

TEST(ResponseFiles, NestAndUnreadableOnesStay) {
  const scratch_directory scratch;
  const std::string inner = "@" + scratch.write("inner", "c 'd e'");
  const std::string outer = "@" + scratch.write("outer", inner + " b\n");
  // The first argument stands for the program and is not expanded, even though it starts with @. A
  // blank file vanishes without leaving an empty argument, whereas names that cannot be read as a
  // file stay as they are.
  argument_vector arguments = {
      inner, "a", outer, "@" + scratch.write("blank", " \n"), "@" + scratch / "missing", "@" + scratch / "."};
  expandargv(arguments);
  EXPECT_EQ(arguments, (argument_vector{inner, "a", "c", "d e", "b", "@" + scratch / "missing", "@" + scratch / "."}));
}

TEST(ResponseFiles, OneThatNamesItselfEndsTheRun) {
  const scratch_directory scratch;
  // The file holds its own @-name, so expansion would never finish by itself; a limit ends the run
  // with status 1, and the message starts with the first argument.
  argument_vector arguments = {"tool", "@" + scratch.write("loop", "@" + scratch / "loop")};
  captured_output errors(standard_error());
  EXPECT_EQ(run_to_exit([&] { return expandargv(arguments), 0; }), 1);
  EXPECT_EQ(errors.take(), "tool: error: too many @-files encountered\n");
}

// Two rows share the id v, so the prefix --verb is accepted although it fits both, while --ver
// also fits version and is invalid.
constexpr option_row<char> table[] = {
    {'v', 'v', "verbose"},
    {'v', no_letter, "verbosely"},
    {'V', no_letter, "version"},
    {'o', 'o', "output", option_argument::required},
    {'g', 'g', "debug", option_argument::optional},
};

/// Each option by its id, "?" for an invalid one, then "|" and the operands.
std::string decode(std::string_view command_line, option_syntax syntax = {}) {
  const argument_vector arguments = buildargv(command_line);
  syntax.report_errors = false;
  option_parser parser(arguments, table, syntax);
  std::string log;
  while (const auto option = parser.next()) {
    if (option->kind != option_kind::operand) log += option->kind == option_kind::invalid ? '?' : option->id;
    if (option->argument) log += format("(%s)", option->text());
  }
  log += '|';
  for (const std::string_view operand : parser.operands()) log += operand;
  return log;
}

TEST(Options, AreDecodedInEveryOrder) {
  // An optional argument must be attached: -g leaves c as an operand, while --debug= has an
  // argument that is empty.
  EXPECT_EQ(decode("p a -vox b -g c --debug= --out y -- -v"), "vo(x)gg()o(y)|abc-v");
  EXPECT_EQ(decode("p a -v b -- -v", {.order = operand_order::in_order}), "(a)v(b)|-v");
  EXPECT_EQ(decode("p -v a -v", {.order = operand_order::stop}), "v|a-v");
  EXPECT_EQ(decode("p -version -output=x -ox", {.long_only = true}), "Vo(x)o(x)|");
  EXPECT_EQ(decode("p --verb --ver --version=1 -x -o"), "v????|");
}

TEST(Options, AParserCanGoBackAfterAnotherHasRun) {
  const argument_vector arguments = {"p", "-v", "-vofile", "a"};
  option_parser parser(arguments, table, {.order = operand_order::in_order});
  EXPECT_EQ(parser.next()->id, 'v');
  // The index counts whole arguments, so going back to it starts -vofile again at its first
  // letter.
  const size_t cluster = parser.index();
  EXPECT_EQ(parser.next()->id, 'v');
  decode("q -g3");
  parser.seek(cluster);
  EXPECT_EQ(parser.next()->id, 'v');
  EXPECT_EQ(parser.next()->text(), "file");
  EXPECT_EQ(parser.index(), 3u);
  EXPECT_EQ(parser.next()->kind, option_kind::operand);
}

} // namespace
