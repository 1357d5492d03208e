#include "vesk/console/listing_commands.h"

#include "vesk/support/errors.h"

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
