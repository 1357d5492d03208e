/*
 * Reads one expression at a time as the right side of an assignment in a small script, then
 * compares the printed tree that is left, or the errors. Constants must have become a single
 * number, what depends on the link must stay a tree, and faults must end the run with the right
 * line in the message.
 */
#include "ld/idle_linker.h"

namespace ld {
namespace {

/// The tree that is left of an expression once it has been read, or the complaint about it.
std::string read(const std::string &expression) {
  idle_linker link;
  const std::string errors = link.read_script("MEMORY { ram : o = 16, l = 2K }\nx = " + expression + ";");
  if (!errors.empty()) return errors;
  return exp_print_tree(*link.tree.statements.back().as<assignment_statement>()->exp->as<etree_assign>()->src);
}

std::string repeat(const std::string &text, int count) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

TEST(ScriptExpression, ConstantsAreComputedWhileReading) {
  // Division and remainder are signed, so -7 % 2 is -1, but > and MAX are unsigned: MAX(-1, 1) is
  // -1, and adding MIN(3, 2) gives 1. A shift count wraps at 64. The LOG2CEIL terms are 0, 0, 2
  // and 3, which makes 2 * 16 + 3 * 256 = 0x320.
  const std::pair<const char *, const char *> cases[] = {
      {"1 + 2 * 3 << 1", "0xe"},
      {"8 - 2 - 1", "0x5"},
      {"1 | 2 & 6 == 6", "0x1"},
      {"0 || 1 && !0", "0x1"},
      {"0 ? 1 : 0 ? 2 : 3", "0x3"},
      {"-1 / 2", "0x0"},
      {"-7 % 2", "0xffffffffffffffff"},
      {"(0 - 1) > 1", "0x1"},
      {"1 << 65", "0x2"},
      {"(1 << 63) / -1", "0x8000000000000000"},
      {"(1 << 63) % -1", "0x0"},
      {"LOG2CEIL(0) + LOG2CEIL(1) + LOG2CEIL(4) * 16 + LOG2CEIL(5) * 256", "0x320"},
      {"ALIGN(10, 6) + ALIGN(1, 0)", "0xd"},
      {"MAX(-1, 1) + MIN(3, 2)", "0x1"},
      {"LENGTH(ram)", "0x800"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(read(text), expected) << text;
}

TEST(ScriptExpression, WhatDependsOnTheLinkStaysATree) {
  const std::pair<const char *, const char *> cases[] = {
      {"y + 2 * 3", "(y + 0x6)"},
      {"BLOCK(4)", "ALIGN (0x4)"},
      {"DEFINED(y) ? - y : ORIGIN(ram)", "DEFINED (y)?- (y):ORIGIN (ram)"},
      {"DATA_SEGMENT_RELRO_END(24, .)", "DATA_SEGMENT_RELRO_END (., 0x18)"},
      {"SEGMENT_START(\"text\", .)", "SEGMENT_START (\"text\", .)"},
      {"ASSERT(0, \"never\") + 1", "(ASSERT (0x0, never) + 0x1)"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(read(text), expected) << text;
}

TEST(ScriptExpression, FaultsEndTheLink) {
  // The last two rows reach different limits: open parentheses run the parser out of room, a long
  // sum fails on the depth of the expression.
  const std::pair<std::string, const char *> cases[] = {
      {"7 / 0", "t:2 / by zero\n[exit]"},
      {"7 %\n0", "t:3 % by zero\n[exit]"},
      {"LENGTH(rom)", "t:2: undefined MEMORY region `rom' referenced in expression\n[exit]"},
      {"CONSTANT(PI)", "t:2: unknown constant `PI' referenced in expression\n[exit]"},
      {"1 +", "ld:t:2: syntax error\n[exit]"},
      {repeat("(", 100000), "ld:t:2: memory exhausted\n[exit]"},
      {repeat("y + ", 100000) + "1", "t:2: expression nested too deeply\n[exit]"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(read(text), expected) << text.substr(0, 20);
}

} // namespace
} // namespace ld
