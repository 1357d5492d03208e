/*
 * Runs commands through the top level and checks what reaches the handler, the target's log, the
 * breakpoint action hook and the captured output. A small command registered for the length of a
 * test records its argument and can fail or warn on request, which drives both the normal and the
 * error paths. The interpreter test swaps two recording interpreters and checks the order of their
 * calls. Much of the state is global, so the hooks, the breakpoint callback and the current
 * interpreter are put back before a test ends.
 */
#include "captured_output.h"
#include "vesk/commands/command.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// A command of the test's own, that records its argument and prints, warns or fails on request.
class recording_command {
public:
  explicit recording_command(const char *name) : name_(name) {
    add_com(
        name, class_obscure,
        [this](const char *args, int) {
          // The brackets tell an empty argument, "[]", from a missing one, "null". The text is
          // recorded before the command can fail, so it is there after an error too.
          seen = args != nullptr ? std::string("[") + args + "]" : "null";
          if (seen == "[fail]") error("failing as asked");
          if (seen == "[warn]") warning("warned");
          printf_filtered("ran %s\n", seen);
        },
        "A command of the tests.");
  }
  // Takes the command out of the global table, so the next test can register the same name. The
  // name is kept as a pointer and must still be valid here.
  ~recording_command() { (void)tables().cmdlist.remove(name_); }
  std::string seen;

private:
  const char *name_;
};

TEST(ExecuteCommand, TrailingBlanksOfTheArgumentGoAndABlankLineRunsNothing) {
  captured_output captured;
  recording_command command("recorded-command");
  execute_command("  recorded-command  two words \t ", 0);
  EXPECT_EQ(command.seen, "[two words]");
  execute_command("recorded-command", 0);
  EXPECT_EQ(command.seen, "null");
  // The handler never records an empty text, so if this is still empty after the blank and null
  // lines, it did not run.
  command.seen.clear();
  execute_command(" \t ", 0);
  execute_command(nullptr, 0);
  EXPECT_EQ(command.seen, "");
  captured.take();
}

/// A target's log of command lines, as the console's hooks would hand them on.
class logging_hooks : public ground_hooks {
public:
  void log_command(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(ExecuteCommand, TheTargetSeesEveryLineAsGivenBeforeItRunsEvenWhenItFails) {
  captured_output captured;
  recording_command command("recorded-command");
  logging_hooks logged;
  ground_hooks *const before = install_hooks(&logged);
  // The blanks at both ends show up in the log, so the line is logged before it is trimmed.
  execute_command(" recorded-command one ", 0);
  (void)catch_exception(RETURN_MASK_ERROR, [] { execute_command("no-such-command-here", 0); });
  // A null line is not logged, which is why two entries are expected.
  execute_command(nullptr, 0);
  install_hooks(before);
  EXPECT_EQ(logged.lines, (std::vector<std::string>{" recorded-command one ", "no-such-command-here"}));
  captured.take();
}

TEST(ExecuteCommand, AFailingCommandDropsThePendingBreakpointActionsAndOneThatRunsKeepsThem) {
  captured_output captured;
  recording_command command("recorded-command");
  int cleared = 0;
  // The callback refers to a local counter, so it is reset before the test ends.
  top_level().clear_breakpoint_actions = [&] { ++cleared; };
  execute_command("recorded-command fine", 0);
  EXPECT_EQ(cleared, 0);
  (void)catch_exception(RETURN_MASK_ERROR, [] { execute_command("recorded-command fail", 0); });
  (void)catch_exception(RETURN_MASK_ERROR, [] { execute_command("no-such-command-here", 0); });
  top_level().clear_breakpoint_actions = nullptr;
  // One call comes from a command that failed while running, the other from a name that was not
  // found.
  EXPECT_EQ(cleared, 2);
  captured.take();
}

TEST(CommandLineInput, AnInterruptPendingBeforeTheReadIsAQuit) {
  captured_output captured;
  set_quit_flag();
  // The mask has to take in quits as well as errors, because a quit is what is expected here.
  auto caught = catch_exception(RETURN_MASK_ALL, [] { (void)command_line_input("", false, "prompt"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_QUIT);
  // Raising the quit uses up the flag, so the same interrupt does not stop a later command.
  EXPECT_FALSE(check_quit_flag());
  captured.take();
}

TEST(ExecuteCommand, ToStringCapturesOutputAndWarningsAndRestoresTheStreamsAfterAnError) {
  captured_output captured;
  recording_command command("recorded-command");
  ui_file *const out = vesk_stdout(), *const err = vesk_stderr();
  EXPECT_EQ(execute_command_to_string("recorded-command x", 0), "ran [x]\n");
  // The warning lands in the same string as the output, in the order in which they were written.
  EXPECT_EQ(execute_command_to_string("recorded-command warn", 0), "\nwarning: warned\nran [warn]\n");
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { (void)execute_command_to_string("recorded-command fail", 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "failing as asked");
  EXPECT_EQ(vesk_stdout(), out);
  EXPECT_EQ(vesk_stderr(), err);
  // Nothing reached the outer streams, neither from the successful runs nor from the one that
  // failed.
  EXPECT_EQ(captured.take(), "");
}

TEST(ExecuteCommand, AnUndefinedCommandIsAnErrorOfItsOwnCode) {
  captured_output captured;
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { execute_command("no-such-command-here", 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, UNDEFINED_COMMAND_ERROR);
  EXPECT_EQ(caught->message, "Undefined command: \"no-such-command-here\".  Try \"help\".");
}

/// An interpreter that records what is done to it.
class recording_interp : public interp {
public:
  explicit recording_interp(std::string_view name, std::vector<std::string> &log) : interp(name), log_(log) {}
  void init_proc(bool) override { log_.push_back(name() + " init"); }
  bool resume_proc() override {
    log_.push_back(name() + " resume");
    return true;
  }
  bool suspend_proc() override {
    log_.push_back(name() + " suspend");
    return true;
  }
  bool prompt_proc_p() override { return !quiet_p; }
  // Hands back the output already in use, so a switch to this interpreter brings none of its own.
  ui_out *ui_out_proc() override { return current_uiout(); }
  void command_loop_proc() override {}

private:
  std::vector<std::string> &log_;
};

TEST(Interpreters, ASwitchSuspendsTheOldOneInitialisesTheNewOneOnceAndAnnouncesItCut) {
  captured_output captured;
  std::vector<std::string> log;
  interp_add(std::make_unique<recording_interp>("first-test-interpreter", log));
  interp_add(std::make_unique<recording_interp>("second-test-interpreter-with-a-long-name", log));
  interp *first = interp_lookup("first-test-interpreter");
  interp *second = interp_lookup("second-test-interpreter-with-a-long-name");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(interp_lookup(""), nullptr);
  // Lookup wants the whole name; unlike a command, an interpreter cannot be shortened.
  EXPECT_EQ(interp_lookup("first-test"), nullptr);
  // Makes the first interpreter current without calling it or announcing it: the log begins with
  // its suspend, and its init comes at the first real switch to it.
  interp *saved = interp_set_temp("first-test-interpreter");
  EXPECT_TRUE(interp_set(second, false));
  EXPECT_TRUE(interp_set(first, false));
  EXPECT_TRUE(interp_set(second, false));
  // Each switch suspends the old one and resumes the new one, with init in between on the first
  // visit. The third switch returns to the second interpreter, so it has no init.
  EXPECT_EQ(log,
            (std::vector<std::string>{"first-test-interpreter suspend", "second-test-interpreter-with-a-long-name init",
                                      "second-test-interpreter-with-a-long-name resume",
                                      "second-test-interpreter-with-a-long-name suspend", "first-test-interpreter init",
                                      "first-test-interpreter resume", "first-test-interpreter suspend",
                                      "second-test-interpreter-with-a-long-name resume"}));
  // The announced name is cut to 24 characters, while the log has it in full.
  EXPECT_EQ(captured.take(), "Switching to interpreter \"second-test-interpreter-\".\n"
                             "Switching to interpreter \"first-test-interpreter\".\n"
                             "Switching to interpreter \"second-test-interpreter-\".\n");
  second->quiet_p = true;
  EXPECT_FALSE(current_interp_display_prompt_p());
  // The previous interpreter may be null, and then the empty name is passed, which matches no
  // interpreter.
  interp_set_temp(saved != nullptr ? saved->name() : "");
}

} // namespace
} // namespace vesk
