/*
 * Checks how a command line is completed up to a cursor, which word break characters that choice
 * leaves in force, and where a quoted word ends. The line tests share the program's global command
 * tables: whichever completion_tables is constructed first registers the sample commands, and the
 * later ones rely on that registration. The complete helper turns a plain line into the word, line
 * and cursor offset that complete_line takes.
 */
#include "vesk/commands/completion.h"

#include "vesk/commands/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vesk {
namespace {

void nothing(command_args, int) {}

/// Completes the whole line with the cursor at its end, as TAB would at the word after the last blank.
std::vector<std::string> complete(const char *line) {
  // Without a blank the word is the whole line; with a trailing blank, as in "qqstep ", it is the
  // empty string at the terminator.
  const char *text = std::strrchr(line, ' ');
  text = text != nullptr ? text + 1 : line;
  return complete_line(text, line, int(std::strlen(line)));
}

// Must live in static storage: the registered commands are given sub by reference and the address
// of mode, and they stay in the global tables after a test ends. Only the instance that registers
// has its members used.
struct completion_tables {
  command_table sub;
  const char *mode = "quiet";
  completion_tables() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    add_com("qqstep", class_run, nothing, "Step.");
    add_com("qqstepi", class_run, nothing, "Step one instruction.");
    add_prefix_cmd("qqinfo", class_info, nothing, "Things.", sub, "qqinfo ", 0, tables().cmdlist);
    add_cmd("frame", no_class, nothing, "The frame.", sub);
    add_cmd("functions", no_class, nothing, "The functions.", sub);
    // The null entry ends the list; the array is static because the command outlives this
    // constructor.
    static const char *const words[] = {"quiet", "quick", "loud", nullptr};
    static command_table set, show;
    // The set half goes into the top-level list, so "qqmode qu" completes without a leading "set";
    // the show half goes to a separate table.
    add_setshow_enum_cmd("qqmode", no_class, words, &mode, "Set the mode.", "Show the mode.", "", nullptr, nullptr,
                         tables().cmdlist, show);
    cmd_list_element *signals = add_com("qqsignal", class_run, nothing, "Signals.");
    set_cmd_completer(signals, signal_completer);
  }
};

TEST(LineCompletion, FollowsTheCommandWordsAndThenTheArgumentsCompleter) {
  static completion_tables t;
  // "qqstep" still offers both commands because the cursor touches the word, while the blank in
  // "qqstep " ends it and leaves an argument. "qqinfo f x" offers nothing since "f" could be frame
  // or functions, and "sigint" shows that signal names match whatever their case.
  const std::vector<std::pair<const char *, std::vector<std::string>>> cases{
      {"qqst", {"qqstep", "qqstepi"}},
      {"qqstep", {"qqstep", "qqstepi"}},
      {"qqstep ", {}},
      {"qqinfo f", {"frame", "functions"}},
      {"qqinfo fr", {"frame"}},
      {"qqinfo f x", {}},
      {"qqinfo ", {"frame", "functions"}},
      {"qqmode qu", {"quiet", "quick"}},
      {"qqsignal sigint", {"SIGINT"}},
      {"nosuchcommand x", {}},
  };
  for (const auto &[line, expected] : cases) EXPECT_EQ(complete(line), expected) << line;
  // Help's argument completes on command names, help classes included.
  add_com("qqclass", class_run, nullptr, "A class.");
  // A command registered with a null function is offered as an argument to help, but not as a
  // command to run.
  const char *argument = "qqc";
  EXPECT_EQ(command_completer(nullptr, argument, argument), std::vector<std::string>{"qqclass"});
  EXPECT_EQ(complete("qqc"), std::vector<std::string>{});
}

TEST(LineCompletion, AnEmptyLineOffersEveryTopLevelCommand) {
  static completion_tables t;
  const auto all = complete_line("", "", 0);
  EXPECT_NE(std::find(all.begin(), all.end(), "qqinfo"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "qqstepi"), all.end());
}

TEST(LineCompletion, ChoosesTheWordBreakCharactersOfWhatIsCompleted) {
  static completion_tables t;
  // The handle_brkchars pass is called for its effect on the current break characters, so its
  // result is dropped. The cursor offsets 8 and 10 are the lengths of the two lines.
  complete_line_internal("qqinfo f", "qqinfo f", 8, handle_brkchars);
  EXPECT_STREQ(current_word_break_characters(), command_word_break_characters);
  complete_line_internal("qqsignal S", "qqsignal S", 10, handle_brkchars);
  EXPECT_STREQ(current_word_break_characters(), default_word_break_characters);
}

TEST(QuotedWords, EndAtABreakOutsideQuotesOrAfterTheClosingQuote) {
  const char *plain = "word rest";
  EXPECT_EQ(skip_quoted(plain), plain + 4);
  // The closing quote is at offset 4, so the word ends at offset 5 even though "c" follows without
  // a blank. An unclosed quote instead runs to the terminator.
  const char *quoted = "'a b'c d";
  EXPECT_EQ(skip_quoted(quoted), quoted + 5);
  const char *open = "'a b";
  EXPECT_EQ(skip_quoted(open), open + 4);
}

} // namespace
} // namespace vesk
