#include "vesk/console/listing_commands.h"

#include "support/scoped_environment.h"
#include "support/scratch_directory.h"
#include "vesk/frames/last_displayed.h"
#include "vesk/support/errors.h"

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
  for (const row &r : rows) EXPECT_EQ(edit_shell_command("vi", 12, r.name), r.command);
  // The editor is the user's own text, and the shell reads it as such.
  EXPECT_EQ(edit_shell_command("emacs -nw", 1, "x.c"), "emacs -nw +1 'x.c'");
}

TEST(ListingCommands, DisassemblyModifiersAreLettersAfterASlash) {
  const auto flags_of = [](const char *text) {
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

TEST(ListingCommands, EditRunsTheEditorOnTheFileWithoutTheShellReadingItsName) {
  scratch_directory dir;
  const std::string name = dir / "it's $(touch pwned) `touch pwned2`.c";
  displayed_location shown;
  shown.fullname = name;
  shown.line = 7;
  set_last_displayed_location(shown);
  // "ln -s +12 NAME" makes a link with exactly that name, wherever the shell would have seen something else.
  scoped_environment editor("EDITOR", "ln -s");
  edit_command(nullptr, 0);
  set_last_displayed_location(std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(name));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

} // namespace
} // namespace vesk
