/*
 * Checks console output: paging, wrapping, column counting, debug logs and yes-or-no questions. A
 * test sets the screen size, queues answers in the fixture's hooks or input, prints, and then
 * compares the captured text and the pager's counters. The counters carry over from one call to
 * the next, so tests that print several times in one body reset them in between or rely on their
 * running values. Questions share the output stream with the pager, which is why an answer also
 * has to settle the current line.
 */
#include "console_fixture.h"

#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"

#include <regex>
#include <unistd.h>

namespace vesk {
namespace {

using testing::console_test;

size_t count_lines(std::string_view text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

class Pager : public console_test {};

TEST_F(Pager, PromptsBeforeTheLineThatWouldFillTheScreen) {
  screen(80, 24);
  std::vector<std::string> before_prompt;
  // One empty answer, as from a bare return key: printing goes on after the prompt.
  hooks.lines = {""};
  // Runs while the prompt waits for its answer, and so records what was on the screen at that
  // moment.
  hooks.on_read = [&] { before_prompt.push_back(out.string()); };
  for (int i = 1; i <= 30; ++i) printf_filtered("line %d\n", i);
  ASSERT_EQ(hooks.prompts.size(), 1u);
  EXPECT_EQ(hooks.prompts[0], "---Type <return> to continue, or q <return> to quit---");
  // The prompt came before the 24th line's first character, after 23 whole lines.
  ASSERT_EQ(before_prompt.size(), 1u);
  EXPECT_EQ(count_lines(before_prompt[0]), 23u);
  EXPECT_TRUE(before_prompt[0].ends_with("line 23\n"));
  EXPECT_EQ(count_lines(out.string()), 30u);
  // The count starts again at the prompt: 30 - 23 = 7.
  EXPECT_EQ(pager().lines_printed, 7u);
  EXPECT_EQ(hooks.dont_repeats, 1);
}

TEST_F(Pager, AnAnswerBeginningWithQQuitsAndTheEndOfInputGoesOn) {
  screen(80, 3);
  // Blanks and tabs before the q are skipped, and what follows it is ignored.
  hooks.lines = {" \tq please"};
  auto caught = catch_exception(RETURN_MASK_QUIT, [] {
    for (int i = 0; i < 5; ++i) puts_filtered("x\n");
  });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Quit");
  EXPECT_EQ(out.string(), "x\nx\n");

  // The one queued answer is used up, so the next prompt meets the end of input, which counts as
  // going on. The counters are reset first so that the lines of the first half do not count.
  out.rewind();
  reinitialize_more_filter();
  for (int i = 0; i < 5; ++i) puts_filtered("y\n");
  EXPECT_EQ(out.string(), "y\ny\ny\ny\ny\n");
}

TEST_F(Pager, ALongLineWithoutAWrapPointCountsAsLinesButIsNotBroken) {
  screen(10, unlimited_size);
  puts_filtered(std::string(25, 'a'));
  EXPECT_EQ(out.string(), std::string(25, 'a'));
  // 25 characters on a width of 10 fill two lines and leave 5 on the third, though no newline is
  // written.
  EXPECT_EQ(pager().lines_printed, 2u);
  EXPECT_EQ(pager().chars_printed, 5u);
}

TEST_F(Pager, BreaksALineAtItsWrapPointAndIndentsTheRest) {
  screen(10, unlimited_size);
  puts_filtered("abcdef");
  wrap_here("  ");
  // Six characters and four more reach the width of 10, so the line is broken at the wrap point.
  // The new line then holds the two blanks of the indent and these four characters, 6 in all.
  puts_filtered("ghij");
  EXPECT_EQ(out.string(), "abcdef\n  ghij");
  EXPECT_EQ(pager().chars_printed, 6u);
  puts_filtered("kl\n");
  EXPECT_EQ(out.string(), "abcdef\n  ghijkl\n");
}

TEST_F(Pager, TextBehindAWrapPointComesOutAtTheNextNewlineOrWrapPoint) {
  screen(40, unlimited_size);
  puts_filtered("ab");
  wrap_here("    ");
  // Held back, since it is not yet known whether the line must be broken before it. The next wrap
  // point or newline settles that and lets it out.
  puts_filtered("cd");
  EXPECT_EQ(out.string(), "ab");
  wrap_here("");
  EXPECT_EQ(out.string(), "abcd");
  puts_filtered("ef\n");
  EXPECT_EQ(out.string(), "abcdef\n");
}

TEST_F(Pager, AWrapPointOnAFullLineBreaksAtOnce) {
  screen(10, unlimited_size);
  // Set by hand to a column past the width, so the wrap point has no room left to wait for text.
  // It breaks and indents at once and leaves no wrap point pending, which a wrap column of 0
  // means.
  pager().chars_printed = 12;
  wrap_here("    ");
  EXPECT_EQ(out.string(), "\n    ");
  EXPECT_EQ(pager().wrap_column, 0u);
}

TEST_F(Pager, TabsReachTheNextMultipleOfEight) {
  screen(80, unlimited_size);
  puts_filtered("abc\t");
  EXPECT_EQ(pager().chars_printed, 8u);
  // A tab at a column that is already a multiple of eight moves a full eight on, from 8 to 16.
  puts_filtered("\t");
  EXPECT_EQ(pager().chars_printed, 16u);
}

TEST_F(Pager, PagesOnlyTheStandardOutputOfAPagedConsole) {
  screen(10, 2);
  // Forty characters are four lines on this width, well over the height of 2, so any paged output
  // would prompt.
  const std::string text(40, 'z');
  const auto check = [&](auto &&print) {
    out.rewind();
    err.rewind();
    reinitialize_more_filter();
    print();
    EXPECT_TRUE(hooks.prompts.empty());
  };
  check([&] { fputs_filtered(text + "\n" + text, *vesk_stderr()); });
  // From here each case switches off one condition for paging and the first two put it back, so
  // that a single cause is under test at a time.
  pager().pagination_enabled = false;
  check([&] { puts_filtered(text + "\n" + text); });
  pager().pagination_enabled = true;
  batch_flag() = true;
  check([&] { puts_filtered(text + "\n" + text); });
  batch_flag() = false;
  hooks.paged = false;
  check([&] { puts_filtered(text + "\n" + text); });
  EXPECT_EQ(out.string(), text + "\n" + text);
}

TEST_F(Pager, GridCellsLineUpInColumns) {
  screen(25, unlimited_size);
  // The flag puts the text at the right of its cell: c comes after nine blanks. Padding behind a
  // cell is written when the next one follows on the same line, so bb has no blanks after it.
  puts_filtered_tabular("a", 10, false);
  puts_filtered_tabular("bb", 10, false);
  puts_filtered_tabular("c", 10, true);
  // At column 12 a third cell would end at 30, beyond the width of 25: a new line first.
  EXPECT_EQ(out.string(), "a         bb\n         c");
}

TEST_F(Pager, TimestampsTheLogWhenAskedTo) {
  scoped_restore_ui_file log(vesk_stdlog(), &err);
  pager().debug_timestamp = true;
  fprintf_unfiltered(*vesk_stdlog(), "hello");
  // An empty text still gets its stamp, and a newline is added just to text that lacks one and is
  // not empty, as the pattern below shows.
  fprintf_unfiltered(*vesk_stdlog(), "%s", "");
  EXPECT_TRUE(std::regex_match(err.string(), std::regex("[0-9]+:[0-9]+ hello\n[0-9]+:[0-9]+ ")));
  fprintf_unfiltered(out, "plain");
  EXPECT_EQ(out.string(), "plain");
}

TEST_F(Pager, DebugTextIsEscapedAndFramedByLine) {
  // A line left open by an earlier call is ended first, away from the log under test; this test's own is ended
  // likewise at the end.
  string_file scratch;
  const auto end_open_line = [&] {
    scoped_restore_ui_file aside(vesk_stdlog(), &scratch);
    puts_debug("", "\n", "");
  };
  end_open_line();
  {
    scoped_restore_ui_file log(vesk_stdlog(), &err);
    // A text that ends in a newline gets its suffix and a line end at once. The next one does not,
    // so its line stays open until the call with another prefix writes the pending > and a line
    // end. The last line is still open when the text is compared, so its ] is absent.
    puts_debug("<", "a\tb\n", ">");
    puts_debug("<", "c\x01", ">");
    puts_debug("[", "d", "]");
  }
  end_open_line();
  EXPECT_EQ(err.string(), "<a\\tb\\n>\n<c\\x01>\n[d");
}

TEST_F(Pager, BlanksComeFromOneGrowingBuffer) {
  // The longer run is asked for first, so the second call needs no bigger buffer. Both views end
  // at the same place, and five blanks start five bytes into the ten.
  const std::string_view ten = n_spaces(10);
  const std::string_view five = n_spaces(5);
  EXPECT_EQ(five, "     ");
  EXPECT_EQ(five.data(), ten.data() + 5);
}

TEST_F(Pager, CapturedOutputIsNeitherPagedNorWrapped) {
  screen(10, 3);
  {
    // Holds for this block alone: its destructor puts back the batch flag and the screen size
    // checked below.
    scoped_batch_flag_and_page_info captured;
    EXPECT_TRUE(batch_flag());
    EXPECT_EQ(pager().chars_per_line, unlimited_size);
    EXPECT_EQ(pager().lines_per_page, unlimited_size);
  }
  EXPECT_FALSE(batch_flag());
  EXPECT_EQ(pager().chars_per_line, 10u);
  EXPECT_EQ(pager().lines_per_page, 3u);
}

class Queries : public console_test {};

TEST_F(Queries, TakeTheirDefaultWhenNoOneCanAnswer) {
  // Without confirmation nothing is printed, and a question with no default counts as answered
  // yes.
  confirm() = false;
  EXPECT_EQ(query("Quit? "), 1);
  EXPECT_EQ(nquery("Quit? "), 0);
  EXPECT_EQ(out.string(), "");

  confirm() = true;
  hooks.terminal = false;
  struct expectation {
    // Lambdas that capture nothing convert to this plain pointer, so the three ways of asking fit
    // one table.
    int (*ask)();
    const char *printed;
    int answer;
  };
  const expectation cases[] = {
      {[] { return query("Delete all? "); }, "Delete all? (y or n) [answered Y; input not from terminal]\n", 1},
      {[] { return nquery("Delete all? "); }, "Delete all? (y or [n]) [answered N; input not from terminal]\n", 0},
      {[] { return yquery("Delete all? "); }, "Delete all? ([y] or n) [answered Y; input not from terminal]\n", 1},
  };
  for (const auto &c : cases) {
    out.rewind();
    EXPECT_EQ(c.ask(), c.answer);
    EXPECT_EQ(out.string(), c.printed);
  }
}

TEST_F(Queries, ReadTheFirstCharacterOfALineAtATerminal) {
  struct expectation {
    char default_answer;
    const char *input, *printed;
    int answer;
    const char *left;
  };
  // The first letter decides in either case, and the rest of its line is thrown away: "next" is
  // what remains. An empty line takes the default or, where there is none, asks again like any
  // other answer. The end of input counts as yes when there is no default.
  const expectation cases[] = {
      {'\0', "yes please\nnext", "Go? (y or n) ", 1, "next"},
      {'\0', "N\n", "Go? (y or n) ", 0, ""},
      {'\0', "\nx\nn\n", "Go? (y or n) Please answer y or n.\nGo? (y or n) Please answer y or n.\nGo? (y or n) ", 0,
       ""},
      {'\0', "", "Go? (y or n) EOF [assumed Y]\n", 1, ""},
      {'n', "\n", "Go? (y or [n]) ", 0, ""},
      {'n', "y\n", "Go? (y or [n]) ", 1, ""},
      {'y', "\n", "Go? ([y] or n) ", 1, ""},
  };
  for (const auto &c : cases) {
    out.rewind();
    in.text = c.input;
    EXPECT_EQ(defaulted_query("Go? ", c.default_answer), c.answer) << c.input;
    EXPECT_EQ(out.string(), c.printed) << c.input;
    EXPECT_EQ(in.text, c.left) << c.input;
  }
}

TEST_F(Queries, AnAnswerEndsTheQuestionsLineForThePager) {
  // The terminal echoed "y" and a newline: what follows starts a line of its own, and is not broken where the
  // question's wrap point stood.
  screen(80, 24);
  in.text = "y\n";
  EXPECT_EQ(nquery("Ignore file pending future shared library load? "), 1);
  // Takes the question out of the stream, so that the later comparison sees just what follows the
  // answer.
  const std::string asked = out.release();
  // The question fills 59 columns and this text 42, so it would pass the width of 80 if the column
  // were not reset by the answer.
  printf_filtered("File util.c will be skipped when stepping.\n");
  EXPECT_EQ(asked, "Ignore file pending future shared library load? (y or [n]) ");
  EXPECT_EQ(out.string(), "File util.c will be skipped when stepping.\n");
  EXPECT_EQ(pager().lines_printed, 2u);
}

TEST_F(Queries, AnInterruptBeforeTheAnswerIsWaitedForIsAQuit) {
  // The interrupt came while the question was being written, before the read began: the answer already typed is
  // not taken, and the wait does not block until another interrupt.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The answer is in the pipe beforehand, so a query that did read would return instead of hanging
  // the test.
  ASSERT_EQ(::write(ends[1], "y\n", 2), 2);
  stdio_file terminal(nullptr, ends[0]);
  scoped_restore_ui_file input{vesk_stdin(), &terminal};
  set_quit_flag();
  // Catches every reason, so the pipe is closed whatever is thrown and before an assertion can
  // leave the test.
  const auto caught = catch_exception(RETURN_MASK_ALL, [] { query("Delete all? "); });
  ::close(ends[0]);
  ::close(ends[1]);
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_QUIT);
  // Raising the quit must also use up the flag, or the next check for an interrupt would quit
  // again.
  EXPECT_FALSE(quit_flag_pending());
}

} // namespace
} // namespace vesk
