/*
 * Checks the commands that show source and start an editor: how the editor's command line is
 * quoted, how disassembly modifiers are parsed, and which lines each form of list prints. The
 * first two are tested as plain functions, the rest through a fixture with a source file of 40
 * lines. The list steps share one session, so their order matters.
 */
#include "vesk/console/listing_commands.h"

#include "../symbols/source_fixture.h"
#include "support/scoped_environment.h"
#include "support/scratch_directory.h"
#include "vesk/support/errors.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ListingCommands, TheEditorsFileNameReachesTheShellLiterally) {
  struct row {
    const char *name, *command;
  };
  const row rows[] = {
      {"/src/main.c", "vi +12 '/src/main.c'"},
      {"/src/$(rm -rf ~).c", "vi +12 '/src/$(rm -rf ~).c'"},
      {"/src/a\"b`c`.c", "vi +12 '/src/a\"b`c`.c'"},
      {"/src/it's.c", "vi +12 '/src/it'\\''s.c'"},
  };
  // Single quotes keep the shell from expanding anything inside them. A single quote in the name
  // closes the quoting, adds an escaped quote and opens it again.
  for (const row &r : rows) EXPECT_EQ(edit_shell_command("vi", 12, r.name), r.command);
  // The editor is the user's own text, and the shell reads it as such.
  EXPECT_EQ(edit_shell_command("emacs -nw", 1, "x.c"), "emacs -nw +1 'x.c'");
}

TEST(ListingCommands, DisassemblyModifiersAreLettersAfterASlash) {
  const auto flags_of = [](const char *text) {
    // The parser moves the text past the modifiers and the blanks after them, so the result shows
    // the flags and what is left. Here m counts 1 and r counts 2, so "/mr" gives 3.
    int flags = -1;
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { flags = parse_disassemble_modifiers(text); });
    return caught ? caught->message : std::to_string(flags) + " " + text;
  };
  EXPECT_EQ(flags_of("/mr main"), "3 main");
  EXPECT_EQ(flags_of("/r  0x10,0x20"), "2 0x10,0x20");
  EXPECT_EQ(flags_of("main"), "0 main");
  EXPECT_EQ(flags_of("/"), "Missing modifier.");
  EXPECT_EQ(flags_of("/x main"), "Invalid disassembly modifier.");
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

class listing : public testing::source_test {
protected:
  // The fixture is built anew for each test, but the static makes the registration run once per
  // process.
  listing() { [[maybe_unused]] static const bool registered = (_initialize_listing_commands(), true); }

  /// The line numbers that a command printed, as "FIRST-LAST", or its message.
  std::string lines_of(const std::string &command) {
    const std::string text = run(command);
    // Messages and address headers are returned whole. The cast is needed because isdigit is
    // undefined for negative characters.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) || text.starts_with("0x")) return text;
    const int first = std::atoi(text.c_str());
    // The search starts before the final newline, so it finds the one that ends the line before
    // the last. For "10\ta\n11\tb\n" it finds index 4, and the number read at 5 is 11. With a
    // single line nothing is found, and adding 1 to npos gives 0, the start of the text.
    const int last = std::atoi(text.c_str() + text.rfind('\n', text.size() - 2) + 1);
    return ::format("%d-%d", first, last);
  }
};

TEST_F(listing, ListInEveryForm) {
  // A single line is centred: 20 starts at 20 - 5 = 15 and runs for ten lines. In the same way 99
  // starts at 94, which is the number in the error.
  const struct {
    const char *command, *expected;
  } steps[] = {
      // main's body is in view first, then each list goes on, and "-" goes back before the first listing.
      {"list", "1-10"},
      {"list", "11-20"},
      {"list -", "1-10"},
      {"list 20", "15-24"},
      {"list 10,12", "10-12"},
      {"list main.c:30,", "30-39"},
      {"list ,20", "11-20"},
      {"list helper", "15-24"},
      {"list main.c:helper", "15-24"},
      {"list counter", "1-10"},
      {"list *0x1044", "0x1044 is in helper (main.c:20).\n15\tline 15"},
      {"list 10,main.c:12", "10-12"},
      {"list nosuch", "Function \"nosuch\" not defined."},
      {"list 10 20", "malformed linespec error: unexpected number, \"20\""},
      {"list ,", "Two empty args do not say what lines to list."},
      {"list 99", "Line number 94 out of range; main.c has 40 lines."},
  };
  for (const auto &step : steps) {
    const std::string got = lines_of(step.command);
    // Compares as much as the expected text holds, since listing an address prints more lines
    // after the first.
    EXPECT_EQ(got.substr(0, std::string_view(step.expected).size()), step.expected) << step.command;
  }
}

TEST_F(listing, EditRunsTheEditorOnTheFileWithoutTheShellReadingItsName) {
  const std::string name = dir_ / "it's $(touch pwned) `touch pwned2`.c";
  source_of(*unit_).fullname = name;
  select_source_symtab(unit_);
  // "ln -s +6 NAME" makes a link with exactly that name, wherever the shell would have seen something else.
  scoped_environment editor("EDITOR", "ln -s");
  edit_command(nullptr, 0);
  // The link points at "+6", which need not exist, as is_symlink looks at the link itself.
  EXPECT_TRUE(std::filesystem::is_symlink(name));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned2"));
  // A command run by the shell would create its file in the current directory, so that is checked
  // as well.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

} // namespace
} // namespace vesk
