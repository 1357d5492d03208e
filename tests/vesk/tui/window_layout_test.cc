// The text windows' arithmetic, worked out by hand: where each layout puts its windows, which window a name or
// "next" chooses, how a source line and its marks look, and where the register lines break.
#include "vesk/tui/layouts.h"
#include "vesk/tui/register_window.h"
#include "vesk/tui/source_windows.h"
#include "vesk/tui/status_line.h"
#include "vesk/tui/terminal_io.h"
#include "vesk/tui/window_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vesk {
namespace {

TEST(TuiLayouts, TheFirstSourceLayoutOn24LinesLeavesEightForCommands) {
  // The last argument is the command window's height, 24 / 3 = 8. The rows add up as 15 for the
  // source, 1 for the locator and 8 for commands. The source starts at column 3 and is 80 - 3 = 77
  // wide, which leaves room for the three execution marks on its left.
  const tui_layout_geometry g = tui_layout_geometry_of(SRC_COMMAND, 24, 80, 24 / 3);
  EXPECT_EQ(g.source.height, 15);
  EXPECT_EQ(g.source.y, 0);
  EXPECT_EQ(g.source.x, 3);
  EXPECT_EQ(g.source.width, 77);
  EXPECT_EQ(g.locator.y, 15);
  EXPECT_EQ(g.command.y, 16);
  EXPECT_EQ(g.command.height, 8);
}

TEST(TuiLayouts, TheSplitLayoutSharesTheBorderLine) {
  const tui_layout_geometry g = tui_layout_geometry_of(SRC_DISASSEM_COMMAND, 24, 80, 8);
  // Two windows of 8 rows fit in 15 because they overlap in one: the source covers rows 0 to 7 and
  // the disassembly rows 7 to 14, so the locator stays at row 15.
  EXPECT_EQ(g.source.height, 8);
  EXPECT_EQ(g.disassembly.height, 8);
  EXPECT_EQ(g.disassembly.y, 7);
  EXPECT_EQ(g.locator.y, 15);
}

TEST(TuiLayouts, TheRegisterWindowTakesTheUpperHalf) {
  const tui_layout_geometry g = tui_layout_geometry_of(DISASSEM_DATA_COMMAND, 24, 80, 8);
  EXPECT_EQ(g.data.height, 8);
  // Unlike the source window, the register window gives up no columns for execution marks.
  EXPECT_EQ(g.data.width, 80);
  EXPECT_EQ(g.disassembly.y, 7);
  EXPECT_EQ(g.disassembly.height, 8);
  EXPECT_EQ(g.locator.y, 15);
}

// The current layout matters as well as the name: register names add registers to the source
// layout but turn the split layout into disassembly with registers, and "next" and "prev" wrap
// round at the ends. From an undefined layout "next" starts at the source layout.
TEST(TuiLayouts, NamesChooseLayoutsByTheirLeadingPart) {
  struct row {
    const char *name;
    tui_layout_type current, layout;
    tui_register_display_type regs;
  };
  const row rows[] = {
      {"src", DISASSEM_COMMAND, SRC_COMMAND, TUI_UNDEFINED_REGS},
      {"sp", SRC_COMMAND, SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS},
      {"a", SRC_COMMAND, DISASSEM_COMMAND, TUI_UNDEFINED_REGS},
      {"$f", SRC_COMMAND, SRC_DATA_COMMAND, TUI_SFLOAT_REGS},
      {"$g", SRC_DISASSEM_COMMAND, DISASSEM_DATA_COMMAND, TUI_GENERAL_REGS},
      {"$REGS", SRC_COMMAND, SRC_DATA_COMMAND, TUI_GENERAL_AND_SPECIAL_REGS},
      {"regs", SRC_COMMAND, SRC_DATA_COMMAND, TUI_UNDEFINED_REGS},
      {"next", DISASSEM_DATA_COMMAND, SRC_COMMAND, TUI_UNDEFINED_REGS},
      {"next", UNDEFINED_LAYOUT, SRC_COMMAND, TUI_UNDEFINED_REGS},
      {"prev", SRC_COMMAND, DISASSEM_DATA_COMMAND, TUI_UNDEFINED_REGS},
  };
  for (const row &r : rows) {
    // Starts as the opposite of what is expected, so a parser that leaves the flag unset fails the
    // check below.
    bool ambiguous = true;
    const auto choice = tui_parse_layout_name(r.name, r.current, nullptr, ambiguous);
    ASSERT_TRUE(choice) << r.name;
    EXPECT_FALSE(ambiguous);
    EXPECT_EQ(choice->layout, r.layout) << r.name;
    EXPECT_EQ(choice->regs, r.regs) << r.name;
  }
  for (const char *refused : {"S", "$", "", "sources", "x"}) {
    bool ambiguous = false;
    EXPECT_FALSE(tui_parse_layout_name(refused, SRC_COMMAND, nullptr, ambiguous)) << refused;
    // A refusal has two causes. "S" could begin both the source and the split layout, so it is
    // ambiguous; "sources" runs past the name it resembles and simply matches nothing.
    EXPECT_EQ(ambiguous, std::string(refused) == "S" || std::string(refused) == "$") << refused;
  }
}

TEST(TuiLayouts, RegsKeepsTheKindTheRegisterWindowShows) {
  std::unique_ptr<tui_win_info> data = tui_alloc_win_info(DATA_WIN);
  bool ambiguous = false;
  EXPECT_EQ(tui_parse_layout_name("regs", SRC_COMMAND, data.get(), ambiguous)->regs, TUI_GENERAL_REGS);
  data->data().regs_display_type = TUI_DFLOAT_REGS;
  EXPECT_EQ(tui_parse_layout_name("regs", SRC_COMMAND, data.get(), ambiguous)->regs, TUI_DFLOAT_REGS);
  // The same request without a register window gives single floats, as the "$f" row above shows;
  // here the doubles already on display are kept.
  EXPECT_EQ(tui_parse_layout_name("$fregs", SRC_COMMAND, data.get(), ambiguous)->regs, TUI_DFLOAT_REGS);
}

/// Puts major windows of the given kinds into the registry, visible or not, and takes them away again.
class TuiRegistry : public ::testing::Test {
protected:
  // The registry owns the window, and making a kind twice replaces the first one. Pointers taken
  // from the registry are valid until TearDown empties the slots, which also keeps windows from
  // leaking into the next test.
  void make(tui_win_type type, bool visible) {
    tui_windows().windows[type] = tui_alloc_win_info(type);
    tui_windows().windows[type]->generic.is_visible = visible;
  }
  void TearDown() override {
    for (auto &slot : tui_windows().windows) slot.reset();
  }
};

TEST_F(TuiRegistry, NextAndPreviousWrapThroughTheVisibleWindows) {
  make(SRC_WIN, true);
  make(DISASSEM_WIN, false);
  make(CMD_WIN, true);
  // The disassembly window sits between these two in kind order but is hidden, so it is passed
  // over.
  EXPECT_EQ(tui_next_win(TUI_SRC_WIN()), TUI_CMD_WIN());
  EXPECT_EQ(tui_next_win(TUI_CMD_WIN()), TUI_SRC_WIN());
  EXPECT_EQ(tui_prev_win(TUI_SRC_WIN()), TUI_CMD_WIN());
  // Made last, yet it is found between the source and the command window: the order comes from the
  // kind and not from when a window was made.
  make(DATA_WIN, true);
  EXPECT_EQ(tui_next_win(TUI_SRC_WIN()), TUI_DATA_WIN());
  EXPECT_EQ(tui_prev_win(TUI_CMD_WIN()), TUI_DATA_WIN());
}

TEST_F(TuiRegistry, NoOtherWindowIsNoNextWindow) {
  make(CMD_WIN, true);
  // With a single visible window the search would wrap back to its start; it reports null instead
  // of the same window, so callers must be ready for that.
  EXPECT_EQ(tui_next_win(TUI_CMD_WIN()), nullptr);
  EXPECT_EQ(tui_prev_win(nullptr), nullptr);
}

TEST_F(TuiRegistry, PartialNamesChooseWindowsInKindOrder) {
  make(SRC_WIN, true);
  make(DISASSEM_WIN, true);
  make(DATA_WIN, true);
  make(CMD_WIN, true);
  EXPECT_EQ(tui_partial_win_by_name("A"), TUI_DISASM_WIN());
  // The register window goes by the name REGS, not DATA, so "R" is what finds it.
  EXPECT_EQ(tui_partial_win_by_name("R"), TUI_DATA_WIN());
  EXPECT_EQ(tui_partial_win_by_name("CM"), TUI_CMD_WIN());
  EXPECT_EQ(tui_partial_win_by_name(""), TUI_SRC_WIN());
  EXPECT_EQ(tui_partial_win_by_name("src"), nullptr) << "names are given in upper case";
  EXPECT_EQ(tui_partial_win_by_name("SRCS"), nullptr);
  EXPECT_EQ(tui_partial_win_by_name(nullptr), nullptr);
  EXPECT_EQ(tui_win_name(TUI_DATA_WIN()->generic), "REGS");
}

TEST_F(TuiRegistry, TheSourceWindowListHoldsTwo) {
  make(SRC_WIN, true);
  make(DISASSEM_WIN, true);
  tui_clear_source_windows();
  tui_add_to_source_windows(TUI_SRC_WIN());
  tui_add_to_source_windows(TUI_DISASM_WIN());
  // Adding a window that is already listed leaves the count at two.
  tui_add_to_source_windows(TUI_SRC_WIN());
  EXPECT_EQ(tui_source_windows().count(), 2);
  // The list is separate from the registry, and TearDown does not touch it, so it is cleared here
  // before the windows are freed.
  tui_clear_source_windows();
}

TEST(TuiSourceLines, LineNumbersReachTheFirstTabStop) {
  EXPECT_EQ(tui_format_source_line("x = 1;\n", 7, 8, 80, 0), "7       x = 1;");
  // Tab stops are counted from the start of the whole line, number included. The text begins at
  // column 8, so its tab runs to column 16, which puts 15 spaces after the 7.
  EXPECT_EQ(tui_format_source_line("\ty;\n", 7, 8, 80, 0), std::string("7") + std::string(15, ' ') + "y;");
  // A number that ends on a tab stop is followed by a whole tab.
  EXPECT_EQ(tui_format_source_line("z\n", 12, 6, 80, 0), "12    " + std::string(6, ' ') + "z");
  EXPECT_EQ(tui_format_source_line("", 30, 8, 80, 0), "30      ");
}

TEST(TuiSourceLines, ControlCharactersAreShownWithACaret) {
  // A control character is shown as a caret and its code with bit 64 flipped: 1 becomes 65, "A",
  // and 127 becomes 63, "?". The text after the newline belongs to the next line and is left out.
  EXPECT_EQ(tui_format_source_line("a\x01z\x7f\r\nnext", 1, 8, 80, 0), "1       a^Az^?");
  // The length is passed explicitly because a plain literal would end at the null; the formatter
  // itself stops there.
  EXPECT_EQ(tui_format_source_line(std::string("a\0b", 3), 1, 8, 80, 0), "1       a");
}

TEST(TuiSourceLines, TheWindowWidthAndOffsetCutTheLine) {
  // Width 20 keeps 18 characters after the offset.
  EXPECT_EQ(tui_format_source_line("abcdefghijklmnopqrstuvwxyz", 1, 8, 20, 0), "1       abcdefghij");
  // The offset cuts the finished line, number column included: 4 of the 8 leading columns go, the
  // other 4 stay as blanks, and 14 letters fill the 18 columns.
  EXPECT_EQ(tui_format_source_line("abcdefghijklmnopqrstuvwxyz", 1, 8, 20, 4), "    abcdefghijklmn");
  EXPECT_EQ(tui_format_source_line("ab", 1, 8, 20, 30), "");
}

TEST(TuiSourceLines, TabStopsAndOffsetsAsLargeAsAnIntKeepOnlyTheWindowsPart) {
  // Each would be a line of two thousand million columns if the columns outside the window were made.
  EXPECT_EQ(tui_format_source_line("\tx", 1, INT_MAX, 20, 0), "1" + std::string(17, ' '));
  EXPECT_EQ(tui_format_source_line("abc", 1, 8, 20, INT_MAX), "");
  // The "x" stands at column INT_MAX, three columns into the window. The window's right edge,
  // INT_MAX - 3 + 18, does not fit in an int, so this also guards against overflow in that sum.
  EXPECT_EQ(tui_format_source_line("x", 1, INT_MAX, 20, INT_MAX - 3), std::string(3, ' ') + "x");
}

TEST(TuiSourceLines, TheExecutionColumnShowsBreakpointsAndThePosition) {
  // The first mark is "b" or "h" for a hardware breakpoint, in upper case once hit; the second is
  // "+" for enabled or "-" for disabled; the third is the current position. When enabled and
  // disabled breakpoints share a line, enabled wins.
  EXPECT_STREQ(tui_exec_info_marks(TUI_BP_ENABLED | TUI_BP_HIT, true).data(), "B+>");
  EXPECT_STREQ(tui_exec_info_marks(TUI_BP_DISABLED | TUI_BP_HARDWARE, false).data(), "h- ");
  EXPECT_STREQ(tui_exec_info_marks(TUI_BP_ENABLED | TUI_BP_DISABLED, false).data(), "b+ ");
  EXPECT_STREQ(tui_exec_info_marks(TUI_BP_HIT | TUI_BP_HARDWARE | TUI_BP_DISABLED, false).data(), "H- ");
  EXPECT_STREQ(tui_exec_info_marks(0, true).data(), "  >");
  EXPECT_STREQ(tui_exec_info_marks(0, false).data(), "   ");
}

TEST(TuiSourceLines, InstructionsStartAtTheTabStopAfterTheLongestAddress) {
  EXPECT_EQ(tui_instruction_column(10, 8), 16);
  // An address that ends exactly on a tab stop moves on a whole tab, otherwise the instruction
  // would touch it.
  EXPECT_EQ(tui_instruction_column(16, 8), 24);
  EXPECT_EQ(tui_instruction_column(7, 8), 8);
}

TEST(TuiStatusLine, FieldsArePaddedToTheTerminalWidth) {
  tui_status_fields fields{"remote", "No process", "main", "12", "0x40002298", false};
  const std::string line = tui_make_status_line(fields, 80);
  ASSERT_EQ(line.size(), 80u);
  // 80 - 7 - 11 - 5 - 11 - 15 = 31 columns for the function.
  EXPECT_EQ(line, "remote No process In: main" + std::string(28, ' ') + "Line: 12   PC: 0x40002298" +
                      std::string(80 - 79, ' '));
}

TEST(TuiStatusLine, ALongFunctionNameEndsInAStar) {
  tui_status_fields fields{"remote", "Thread 1", std::string(40, 'f'), "3", "0x4000227c", false};
  const std::string line = tui_make_status_line(fields, 80);
  // "Thread 1" is two characters shorter than "No process", so the function gets 33 columns: 32
  // letters and the star.
  EXPECT_NE(line.find("In: " + std::string(32, 'f') + "* Line: 3    PC"), std::string::npos) << line;
}

TEST(TuiStatusLine, SingleKeyModeIsShownAfterTheProcess) {
  tui_status_fields fields{"remote", "Thread 1", "main", "3", "0x4000227c", true};
  const std::string line = tui_make_status_line(fields, 80);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(line.rfind("remote Thread 1 (SingleKey) In: main ", 0), 0u) << line;
}

TEST(TuiStatusLine, NarrowTerminalsDropFieldsInTurn) {
  tui_status_fields fields{"remote", "Thread 1", "main", "3", "0x4000227c", false};
  // 40 columns leave no room for the target and the process.
  EXPECT_EQ(tui_make_status_line(fields, 40).rfind("In: main", 0), 0u);
  // 20 columns leave no room for the program counter either.
  const std::string narrow = tui_make_status_line(fields, 20);
  EXPECT_EQ(narrow.size(), 20u);
  EXPECT_EQ(narrow.find("PC"), std::string::npos) << narrow;
}

// Neither the first nor the last opening parenthesis marks the parameter list. Cutting at the
// first would turn "Functor::operator()(int)" into "Functor::operator" and break
// "Grid<(3>2)>::cell(int)" inside its template argument; cutting at the last would leave
// "apply(void (*)".
TEST(TuiStatusLine, TheFunctionNameLosesOnlyItsParameterList) {
  const struct {
    const char *symbol, *shown;
  } cases[] = {
      {"main", "main"},
      {"sum(int)", "sum"},
      {"outer_namespace_name::Holder<int>::compute_something_long_enough(int)",
       "outer_namespace_name::Holder<int>::compute_something_long_enough"},
      {"Holder<std::pair<int, int> >::size() const", "Holder<std::pair<int, int> >::size"},
      {"Functor::operator()(int)", "Functor::operator()"},
      {"operator+(Point, Point)", "operator+"},
      {"apply(void (*)(int), int)", "apply"},
      {"Grid<(3>2)>::cell(int)", "Grid<(3>2)>::cell"},
  };
  for (const auto &c : cases) EXPECT_EQ(tui_function_name(c.symbol), c.shown) << c.symbol;
  // Long names are also cut, to 255 characters.
  EXPECT_EQ(tui_function_name(std::string(300, 'f') + "(int)"), std::string(255, 'f'));
}

TEST(TuiSourceLines, TheNoSourceMessageIsCentredInsideTheBorder) {
  // A window of 77 columns and 15 lines: 75 columns and 13 lines inside its border.
  const tui_message_place place = tui_no_content_place(77, 15, "[ No Source Available ]");
  EXPECT_EQ(place.line, 6);
  // The message has 23 characters, so (75 - 23) / 2 = 26.
  EXPECT_EQ(place.column, 26);
  const tui_message_place narrow = tui_no_content_place(12, 4, "[ No Source Available ]");
  EXPECT_EQ(narrow.line, 1);
  // Only 10 columns lie inside this border, fewer than the message needs, so the column stops at 0
  // instead of going negative.
  EXPECT_EQ(narrow.column, 0);
}

TEST(TuiRegisterLines, TwentyRegistersInThreeColumnsTakeSevenLines) {
  EXPECT_EQ(tui_last_regs_line_no(20, 3), 7);
  EXPECT_EQ(tui_line_from_reg_element_no(19, 3, 20), 6);
  EXPECT_EQ(tui_line_from_reg_element_no(20, 3, 20), -1);
  EXPECT_EQ(tui_first_reg_element_no_inline(6, 3, 20), 18);
  EXPECT_EQ(tui_first_reg_element_no_inline(7, 3, 20), -1);
  // The tab counts up to the next stop: "g1" reaches column 8, and "0x1" adds 3.
  EXPECT_EQ(tui_register_text_width("g1\t0x1"), 11);
}

TEST(TuiFiles, AStringFileCollectsWhatIsWritten) {
  std::unique_ptr<tui_file> file = tui_sfileopen(0);
  EXPECT_EQ(file->strbuf(), "");
  file->write("one ");
  file->puts("two");
  // Adjusting the buffer must not disturb the text already collected.
  file->adjust_strbuf(100);
  EXPECT_EQ(file->strbuf(), "one two");
  EXPECT_FALSE(file->isatty());
  std::string handed;
  file->put([&](std::string_view text) { handed += text; });
  EXPECT_EQ(handed, "one two");
  file->rewind();
  EXPECT_EQ(file->strbuf(), "");
}

} // namespace
} // namespace vesk
