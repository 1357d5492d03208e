/*
 * Feeds script lines from a queue to the body reader and compares the printed form of the stored
 * tree with the expected text. The helper prints at depth 1, which gives even the outermost lines
 * their two leading blanks. A body that the reader discards comes out as an empty string. The last
 * test covers argument substitution with no user command running.
 */
#include "vesk/commands/script.h"

#include "vesk/commands/captured_output.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// Reads LINES as a body and prints what was stored, as `show user` would.
std::string read_and_print(std::vector<std::string> lines, bool parse_commands = true) {
  std::deque<std::string> input(lines.begin(), lines.end());
  const command_lines body = read_command_lines_1(
      [&]() -> std::optional<std::string> {
        // No value means end of input, so a list without its closing "end" still finishes.
        if (input.empty()) return std::nullopt;
        std::string line = input.front();
        input.pop_front();
        return line;
      },
      parse_commands, nullptr);
  string_file text;
  cli_ui_out out(text);
  print_command_lines(out, body, 1);
  return text.release();
}

TEST(ScriptReading, StoresNestedBodiesAndTheirElseParts) {
  captured_output output;
  // The "end" that matches no open block closes the whole body, so "ignored" is never stored.
  // Comments and blank lines vanish and indentation is redone, while the line inside python keeps
  // its own two blanks.
  EXPECT_EQ(read_and_print({"  while $i < 3  ", "# a comment", "if $i", "echo a", "else", "  echo b", "end", "",
                            "loop_continue", "end", "python", "  print(1)", "end", "end", "ignored"}),
            "  while $i < 3\n"
            "    if $i\n"
            "      echo a\n"
            "    else\n"
            "      echo b\n"
            "    end\n"
            "    loop_continue\n"
            "  end\n"
            "  python\n"
            "  print(1)\n"
            "  end\n");
}

TEST(ScriptReading, KeywordsAreRecognisedByTheirBeginning) {
  captured_output output;
  // "whilex" is read as while with the condition "x", whereas "ends" is not taken for "end" and
  // stays an ordinary command.
  EXPECT_EQ(read_and_print({"whilex", "end", "ifconfig", "end", "commands 2", "end", "ends"}),
            "  while x\n  end\n  if config\n  end\n  commands 2\n  end\n  ends\n");
}

TEST(ScriptReading, AnElseOutsideAnIfOrASecondElseDiscardsTheBody) {
  captured_output output;
  EXPECT_EQ(read_and_print({"echo a", "else", "echo b"}), "");
  EXPECT_EQ(read_and_print({"if 1", "else", "else", "end"}), "");
  EXPECT_EQ(read_and_print({"while 1", "else", "end"}), "");
}

TEST(ScriptReading, DocumentationLinesAreKeptAsTyped) {
  captured_output output;
  EXPECT_EQ(read_and_print({"  if this is text", "# not a comment", "end"}, false),
            "    if this is text\n  # not a comment\n");
}

TEST(ScriptArguments, OutsideAUserCommandTheReferencesStay) {
  EXPECT_EQ(insert_args("echo $arg0 $argc"), "echo $arg0 $argc");
}

} // namespace
} // namespace vesk
