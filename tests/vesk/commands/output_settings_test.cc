/*
 * Runs set, show and maintenance commands through the real command tables and checks the stored
 * values and the printed sentences. The fixture registers the settings before each test, and run
 * looks up the command, then dispatches on its type. The set and show helpers cover the two main
 * lists, while settings kept in other lists go through run with their own table and prefix.
 */
#include "vesk/languages/c_language_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/commands/command.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/output_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/values/command_evaluation.h"

namespace vesk {
namespace {

class OutputSettings : public testing::console_test {
protected:
  OutputSettings() {
    install_command_evaluator();
    testing::use_c_language();
    // The flag is raised only around the two initialization calls and is false again when the test
    // body starts.
    batch_flag() = true;
    initialize_utils();
    _initialize_utils();
    batch_flag() = false;
  }
  ~OutputSettings() override {
    internal_error_problem() = saved;
    annotation_level() = 0;
  }

  /// Runs "set WORDS" or "show WORDS": the words name the element, the rest is its argument.
  void run(command_table &table, std::string_view prefix, const char *text) {
    // The lookup moves text past the command words, so for "width 40" only "40" is left. With
    // nothing left, the argument passed on is null rather than an empty string.
    cmd_list_element *element = lookup_cmd(text, table, prefix, 0, true);
    command_args args = *text ? text : nullptr;
    // As command execution does: the halves of settings parse and print the value, then call back.
    if (element->type == set_cmd)
      do_set_command(args, 0, element);
    else if (element->type == show_cmd)
      do_show_command(args, 0, element);
    else
      cmd_func(element, args, 0);
  }
  // Turns an error from the command into a test failure that names the text, so the checks after
  // it still run.
  void set(const char *text) {
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { run(tables().setlist, "set ", text); }))
      ADD_FAILURE() << text << ": " << caught->message;
  }
  std::string show(const char *text) {
    // Drops earlier output, so the returned string holds this command's sentence alone.
    out.rewind();
    run(tables().showlist, "show ", text);
    return out.string();
  }

  // Initialized before the constructor body runs, so it holds the values from before the setup;
  // the destructor puts them back. It covers the internal error settings only.
  const internal_problem saved = internal_error_problem();
};

TEST_F(OutputSettings, TheScreenSizeSettingsStoreUnlimitedForZero) {
  set("width 40");
  EXPECT_EQ(pager().chars_per_line, 40u);
  EXPECT_EQ(show("width"), "Number of characters vesk thinks are in a line is 40.\n");
  set("height 0");
  // Zero is stored as unlimited_size, not as 0, and is shown as the word "unlimited".
  EXPECT_EQ(pager().lines_per_page, unlimited_size);
  EXPECT_EQ(show("height"), "Number of lines vesk thinks are in a page is unlimited.\n");
  set("pagination off");
  EXPECT_FALSE(pager().pagination_enabled);
  EXPECT_EQ(show("pagination"), "State of pagination is off.\n");
  run(tables().setprintlist, "set print ", "sevenbit-strings on");
  EXPECT_TRUE(pager().sevenbit_strings);
  run(tables().setdebuglist, "set debug ", "timestamp on");
  EXPECT_TRUE(pager().debug_timestamp);
}

TEST_F(OutputSettings, EachInternalProblemHasItsQuitAndCorefileAnswers) {
  const char *text = "internal-error quit yes";
  run(maint_tables().maintenance_set_cmdlist, "maintenance set ", text);
  EXPECT_EQ(internal_error_problem().should_quit, internal_problem_yes);
  text = "internal-warning corefile no";
  run(maint_tables().maintenance_set_cmdlist, "maintenance set ", text);
  EXPECT_EQ(internal_warning_problem().should_dump_core, internal_problem_no);
  // "quit" is part of the command's name here, so no argument remains for the show command.
  text = "internal-error quit";
  run(maint_tables().maintenance_show_cmdlist, "maintenance show ", text);
  EXPECT_EQ(out.string(), "Whether VESK will quit when an internal-error is detected is \"yes\".\n");
  // "sometimes" is not an accepted answer, so the command has to raise an error; the mask limits
  // the catch to errors.
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
    const char *bad = "internal-error quit sometimes";
    run(maint_tables().maintenance_set_cmdlist, "maintenance set ", bad);
  });
  ASSERT_TRUE(caught);
  // The fixture does not save the warning settings, so the test sets this one back to ask by hand.
  internal_warning_problem().should_dump_core = internal_problem_ask;
}

} // namespace
} // namespace vesk
