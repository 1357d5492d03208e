/*
 * Drives the rules of structured output through three renderers: the base builder, which draws
 * nothing, a recorder that keeps the fields it is handed, and the console. A table goes through
 * table_begin, one table_header for each column, table_body, rows as tuples with their fields,
 * then table_end. The fixture turns a broken rule into a caught error and takes its text from the
 * quit question. The emit objects close what they opened when their scope ends, so the braces
 * decide when output is complete.
 */
#include "console_fixture.h"

#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"

namespace vesk {
namespace {

/// Answers the internal problem's quit question with no, keeping the questions, so that a broken rule ends the
/// command with "Command aborted." and its text can be read.
class structured_output : public testing::console_test {
protected:
  // Quitting is set to ask, so an internal error puts its text into a question; the hook copies it
  // and answers 0, which ends the command with an exception and leaves the process running.
  structured_output() {
    set_query_hook([&](std::string_view question, char) {
      questions.emplace_back(question);
      return 0;
    });
    internal_error_problem().should_quit = internal_problem_ask;
    internal_error_problem().should_dump_core = internal_problem_no;
  }
  ~structured_output() override {
    set_query_hook({});
    internal_error_problem() = saved;
  }
  // Member initialisers run before the constructor's body, so this copy holds the settings from
  // before the fixture changed them.
  const internal_problem saved = internal_error_problem();

  /// The internal error that `body` ran into, as the question quotes it.
  template <class Body> std::string internal_error_of(Body &&body) {
    // Questions of an earlier call must go, as the text is taken from the first one.
    questions.clear();
    auto caught = catch_exception(RETURN_MASK_ALL, body);
    // The marker text equals none of the expected messages, so a rule that was not enforced shows
    // up as a failed comparison.
    if (!caught || caught->message != "Command aborted." || questions.empty()) return "no internal error";
    const std::string &question = questions.front();
    // 16 is the length of "internal-error: ", so the text starts right after it and stops before
    // the line's end: "internal-error: misplaced.\nQuit?" gives "misplaced.".
    const size_t start = question.find("internal-error: ") + 16;
    return question.substr(start, question.find('\n') - start);
  }

  std::vector<std::string> questions;
};

/// Keeps what the rules hand to the rendering.
class recording_ui_out : public ui_out {
public:
  struct field {
    int number, width;
    ui_align alignment;
    std::string name, text;
    bool operator==(const field &) const = default;
  };
  std::vector<field> fields;

protected:
  void do_field_string(int number, int width, ui_align alignment, std::string_view name,
                       std::string_view text) override {
    // Name and text are copied, because a view need not outlive the call.
    fields.push_back({number, width, alignment, std::string(name), std::string(text)});
  }
  void do_field_int(int number, int width, ui_align alignment, std::string_view name, int value) override {
    do_field_string(number, width, alignment, name, std::to_string(value));
  }
};

TEST_F(structured_output, TheDefaultBuilderKeepsTheRulesAndRendersNothing) {
  ui_out builder;
  {
    ui_out_emit_table table(builder, 1, 1, "t");
    builder.table_header(5, ui_left, "name", "Name");
    builder.table_body();
    ui_out_emit_tuple row(builder, "row");
    builder.field_string("name", "x");
    builder.text("free text");
  }
  EXPECT_FALSE(builder.redirect(&out));
  EXPECT_EQ(out.string(), "");
}

TEST_F(structured_output, RowsTakeTheirColumnsFromTheHeadersAndRestartEachRow) {
  recording_ui_out builder;
  builder.table_begin(3, 2, "t");
  builder.table_header(2, ui_right, "a", "A");
  builder.table_header(4, ui_left, "", "Bee");
  builder.table_header(6, ui_center, "c", "C");
  builder.table_body();
  for (int row = 0; row < 2; ++row) {
    ui_out_emit_tuple tuple(builder, "row");
    builder.field_int("a", row);
    builder.field_string("b", "x");
    builder.field_skip("c");
    // A field past the three declared columns is still drawn: it gets number 4, width 0 and no
    // alignment.
    if (row == 1) builder.field_string("extra", "y");
  }
  builder.table_end();
  using f = recording_ui_out::field;
  EXPECT_EQ(builder.fields, (std::vector<f>{{1, 2, ui_right, "a", "0"},
                                            {2, 4, ui_left, "b", "x"},
                                            {1, 2, ui_right, "a", "1"},
                                            {2, 4, ui_left, "b", "x"},
                                            {4, 0, ui_noalign, "extra", "y"}}));
  // The skipped fields went to a renderer that does not draw them.
  builder.table_begin(1, 1, "u");
  // A header without a name lends its heading as the column's name, so the query below finds
  // "Bee".
  builder.table_header(1, ui_left, "", "Bee");
  ASSERT_TRUE(builder.query_field(1));
  EXPECT_EQ(builder.query_field(1)->name, "Bee");
  EXPECT_FALSE(builder.query_field(2));
  builder.table_body();
  builder.table_end();
  EXPECT_FALSE(builder.query_field(1));
}

TEST_F(structured_output, BrokenRulesAreInternalErrors) {
  ui_out builder;
  const auto in_table = [&](auto &&inside) {
    return internal_error_of([&] {
      builder.table_begin(3, 1, "t");
      // Closes the table even when the body throws, so the builder is outside a table again for
      // the next case. The destructor runs during unwinding, where a second exception would end
      // the program; table_end therefore has to succeed here.
      struct end_table {
        ui_out &b;
        ~end_table() { b.table_end(); }
      } end{builder};
      inside();
    });
  };
  // Two headers are given for the three columns that in_table announces.
  EXPECT_EQ(in_table([&] {
              builder.table_header(1, ui_left, "", "A");
              builder.table_header(1, ui_left, "", "B");
              builder.table_body();
            }),
            "number of headers differ from number of table columns.");
  EXPECT_EQ(in_table([&] { builder.field_int("x", 1); }),
            "table_body missing; table fields must be specified after table_body and inside a list.");
  EXPECT_EQ(in_table([&] { builder.begin(ui_out_type_list, "l"); }),
            "table header or table_body expected; lists must be specified after table_body.");
  EXPECT_EQ(in_table([&] { builder.table_begin(1, 1, "inner"); }),
            "tables cannot be nested; table_begin found before previous table_end.");
  EXPECT_EQ(internal_error_of([&] { builder.table_body(); }),
            "table_body outside a table is not valid; it must be after a table_begin and before a table_end.");
  EXPECT_EQ(internal_error_of([&] { builder.table_header(1, ui_left, "", "A"); }),
            "table header must be specified after table_begin and before table_body.");
  EXPECT_EQ(internal_error_of([&] { builder.table_end(); }), "misplaced table_end or missing table_begin.");
  EXPECT_EQ(internal_error_of([&] { builder.end(ui_out_type_tuple); }),
            "pop_level: Assertion `uiout->level > 0' failed.");
  builder.begin(ui_out_type_tuple, "t");
  EXPECT_EQ(internal_error_of([&] { builder.end(ui_out_type_list); }),
            "pop_level: Assertion `current_level (uiout)->type == type' failed.");
  // The refused end left the tuple open, so it is closed here with its own type before the table
  // below begins.
  builder.end(ui_out_type_tuple);

  // With no columns, no headers are needed: the counts agree at 0.
  builder.table_begin(0, 1, "empty");
  builder.table_body();
  builder.table_end();
}

TEST_F(structured_output, TheConsoleAlignsFieldsInTheirColumns) {
  cli_ui_out console(out);
  // Declared after the console, so the old current output is put back before the console is
  // destroyed.
  scoped_restore current(current_uiout(), &console);
  struct expectation {
    int width;
    ui_align alignment;
    const char *text, *printed;
  };
  // An aligned field is filled to its width and followed by one space. Centring "ab" in 7 leaves 5
  // spaces to share: 3 go before and 2 after, and the separator makes the 3 seen behind it. Text
  // wider than its column is not cut, a skipped field is all blanks (4 + 1), and ui_noalign gets
  // neither fill nor separator.
  const expectation cases[] = {
      {6, ui_left, "ab", "ab     "},    {6, ui_right, "ab", "    ab "}, {6, ui_center, "ab", "  ab   "},
      {7, ui_center, "ab", "   ab   "}, {2, ui_left, "abcd", "abcd "},  {6, ui_noalign, "ab", "ab"},
      {4, ui_left, "", "     "},
  };
  for (const auto &c : cases) {
    out.rewind();
    console.table_begin(1, 1, "t");
    console.table_header(c.width, c.alignment, "", "");
    console.table_body();
    // Drops what the header printed, so that the row alone is compared.
    out.rewind();
    {
      ui_out_emit_tuple row(console, "row");
      if (*c.text)
        console.field_string("f", c.text);
      else
        console.field_skip("f");
    }
    console.table_end();
    EXPECT_EQ(out.string(), c.printed) << c.width << " " << c.text;
  }
}

TEST_F(structured_output, TheConsolePrintsHeadersAsALineAndNothingOfATableWithoutRows) {
  cli_ui_out console(out);
  scoped_restore current(current_uiout(), &console);
  const auto table = [&](int rows) {
    ui_out_emit_table t(console, 2, rows, "breakpoints");
    console.table_header(3, ui_left, "number", "Num");
    console.table_header(4, ui_right, "type", "Type");
    console.table_body();
    for (int i = 1; i <= rows; ++i) {
      ui_out_emit_tuple row(console, "bkpt");
      console.field_int("number", i);
      console.field_string("type", "bp");
      console.text("\n");
    }
  };
  table(2);
  // In the first row "1" is filled to 3, then comes a space, then "bp" right-aligned in 4, then a
  // space. The rows' line ends come from the text calls.
  EXPECT_EQ(out.string(), "Num Type \n1     bp \n2     bp \n");
  out.rewind();
  table(0);
  // Text after a table without rows must print again, so the suppression ends with the table.
  console.text("after");
  EXPECT_EQ(out.string(), "after");
}

TEST_F(structured_output, TheConsoleDoesNotFillFormattedFields) {
  cli_ui_out console(out);
  scoped_restore current(current_uiout(), &console);
  ui_out_emit_table table(console, 2, 1, "t");
  console.table_header(6, ui_left, "", "");
  console.table_header(6, ui_right, "", "");
  console.table_body();
  out.rewind();
  ui_out_emit_tuple row(console, "row");
  console.field_fmt("a", "%d", 7);
  console.field_string("b", "x");
  // The formatted 7 takes one separator and no fill to 6; the other field is still right-aligned,
  // which gives five blanks before "x".
  EXPECT_EQ(out.string(), "7      x ");
}

TEST_F(structured_output, TheConsoleShowsOnlyPlainMessagesAndFollowsItsRedirections) {
  cli_ui_out console(out);
  console.verbose_message(1, "%s", "chatty");
  console.message("%d plain", 1);
  EXPECT_EQ(out.string(), "1 plain");

  string_file first, second;
  ASSERT_TRUE(console.redirect(&first));
  console.text("one");
  ASSERT_TRUE(console.redirect(&second));
  console.text("two");
  {
    // Redirections stack: this pop returns output to first, which is why "three" lands behind
    // "one", and the next pop returns it to out.
    ui_out_redirect_pop pop(console);
  }
  console.text("three");
  {
    ui_out_redirect_pop pop(console);
  }
  console.text("four");
  EXPECT_EQ(first.string(), "onethree");
  EXPECT_EQ(second.string(), "two");
  EXPECT_EQ(out.string(), "1 plainfour");
}

TEST_F(structured_output, AStreamFieldIsSkippedWhenEmptyAndEmptiedAfterwards) {
  recording_ui_out builder;
  string_file text;
  // An empty stream reaches the renderer as no field at all, so just one is recorded below.
  builder.field_stream("empty", text);
  text.puts("abc");
  text.puts("de");
  builder.field_stream("full", text);
  EXPECT_EQ(text.string(), "");
  ASSERT_EQ(builder.fields.size(), 1u);
  EXPECT_EQ(builder.fields[0].text, "abcde");
}

TEST_F(structured_output, ATeeWritesToBothAndAnswersAsItsFirst) {
  class terminal : public string_file {
  public:
    bool isatty() override { return true; }
  };
  auto one = std::make_unique<terminal>();
  // Taken before the move, since the tee owns the terminal afterwards; the pointer is good only
  // inside the block.
  terminal *first = one.get();
  string_file second;
  {
    tee_file tee(std::move(one), second);
    tee.puts("both");
    EXPECT_TRUE(tee.isatty());
    EXPECT_EQ(first->string(), "both");
  }
  EXPECT_EQ(second.string(), "both");
}

} // namespace
} // namespace vesk
