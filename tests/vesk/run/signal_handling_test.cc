// The signal dispositions: their defaults, what `handle` changes, and what the target is told, also when a word of the
// command is refused.
#include "vesk/run/signals.h"

#include "../support/console_fixture.h"
#include "vesk/support/errors.h"
#include "vesk/support/queries.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// A process layer that keeps the signal lists it is handed.
class signal_list_target final : public target_ops {
public:
  std::string_view shortname() const override { return "signals"; }
  std::string_view longname() const override { return "signal lists"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  void pass_signals(std::span<const unsigned char> signals) override {
    // The span is just a view, so its contents are copied. One entry per call lets the tests count
    // how often the target was told.
    passed.emplace_back(signals.begin(), signals.end());
  }
  void program_signals(std::span<const unsigned char> signals) override {
    programmed.emplace_back(signals.begin(), signals.end());
  }
  std::vector<std::vector<unsigned char>> passed, programmed;
};

// Signal dispositions are global, so the fixture saves them before a test and puts them back
// afterwards. It also stands in for the user by answering queries.
class signal_handling_test : public testing::console_test {
protected:
  signal_handling_test() {
    for (int signo = 0; signo < VESK_SIGNAL_LAST; ++signo)
      saved_[size_t(signo)] = {signal_stop_state(signo), signal_print_state(signo), signal_pass_state(signo)};
    push_target(target_);
    // Records the question and answers with answer_, where 1 means yes and 0 means no.
    set_query_hook([this](std::string_view question, char) {
      questions_ += question;
      return answer_;
    });
  }
  ~signal_handling_test() override {
    // The hook captures this and the target is a member, so both are taken out before the fixture
    // is destroyed.
    set_query_hook({});
    pop_all_targets();
    for (int signo = 0; signo < VESK_SIGNAL_LAST; ++signo) {
      // The indices follow the order used when saving: stop, print, pass.
      signal_stop_update(signo, saved_[size_t(signo)][0]);
      signal_print_update(signo, saved_[size_t(signo)][1]);
      signal_pass_update(signo, saved_[size_t(signo)][2]);
    }
  }

  // Returns the message of a refused command, or an empty string when the command is accepted.
  std::string handle_error(const char *args) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { handle_command(args, 0); });
    return caught ? caught->message : std::string();
  }

  signal_list_target target_;
  std::array<std::array<int, 3>, VESK_SIGNAL_LAST> saved_{};
  std::string questions_;
  int answer_ = 1;
};

// The pass table is narrower than the pass flag: it holds 1 for signals that go to the program
// with no stop, print or catchpoint. SIGUSR1 has its pass flag on by default, yet its entry is 0
// because it also stops and prints.
TEST_F(signal_handling_test, DefaultsPassOnlyTheQuietSignalsSilently) {
  const std::span<const unsigned char> pass = signal_pass_table();
  EXPECT_EQ(pass[VESK_SIGNAL_ALRM], 1);
  EXPECT_EQ(pass[VESK_SIGNAL_CHLD], 1);
  EXPECT_EQ(pass[VESK_SIGNAL_CANCEL], 1);
  EXPECT_EQ(pass[VESK_SIGNAL_USR1], 0);
  EXPECT_EQ(pass[VESK_SIGNAL_SEGV], 0);
  EXPECT_EQ(signal_pass_state(VESK_SIGNAL_TRAP), 0);
  EXPECT_EQ(signal_pass_state(VESK_SIGNAL_INT), 0);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_INT), 1);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_PRIO), 0);
}

TEST_F(signal_handling_test, NostopNoprintPassesTheSignalAndTellsTheTarget) {
  handle_command("SIGUSR1 nostop noprint", 0);
  EXPECT_EQ(signal_pass_table()[VESK_SIGNAL_USR1], 1);
  // Two flags change, but the target is told once, after the whole command. The lists are indexed
  // by signal number and cover every signal.
  ASSERT_EQ(target_.passed.size(), 1u);
  ASSERT_EQ(target_.passed[0].size(), size_t(VESK_SIGNAL_LAST));
  EXPECT_EQ(target_.passed[0][VESK_SIGNAL_USR1], 1);
  ASSERT_EQ(target_.programmed.size(), 1u);
  EXPECT_EQ(target_.programmed[0][VESK_SIGNAL_USR1], 1);
  // SIGTRAP is not passed to the program by default, so it is absent from the programmed list.
  EXPECT_EQ(target_.programmed[0][VESK_SIGNAL_TRAP], 0);
}

// Words are handled from left to right, and an action reaches the signals collected so far. In the
// first command none has been named yet, so SIGUSR1 keeps its stop flag.
TEST_F(signal_handling_test, ActionsApplyOnlyToSignalsNamedBeforeThem) {
  handle_command("nostop SIGUSR1", 0);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_USR1), 1);
  handle_command("SIGUSR2 nostop SIGHUP", 0);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_USR2), 0);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_HUP), 1);
  // "stop" implies print; "noprint" implies nostop; "ignore" and "noignore" are the pass flag.
  handle_command("SIGALRM stop", 0);
  // SIGALRM is quiet by default, so this flag can only have come from the stop action.
  EXPECT_EQ(signal_print_state(VESK_SIGNAL_ALRM), 1);
  handle_command("SIGSEGV noprint ignore", 0);
  // Nothing in the command mentions stop; noprint turned it off.
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_SEGV), 0);
  EXPECT_EQ(signal_pass_state(VESK_SIGNAL_SEGV), 0);
  handle_command("SIGSEGV noignore", 0);
  EXPECT_EQ(signal_pass_state(VESK_SIGNAL_SEGV), 1);
}

// A range written high to low covers the same signals as 10-14. The checks on 9 and 15 make sure
// that neither end spills over.
TEST_F(signal_handling_test, NumericRangesRunEitherWay) {
  handle_command("14-10 nostop", 0);
  for (int signo = 10; signo <= 14; ++signo) EXPECT_EQ(signal_stop_state(signo), 0) << signo;
  EXPECT_EQ(signal_stop_state(9), 1);
  EXPECT_EQ(signal_stop_state(15), 1);
}

// With "all", SIGTRAP and SIGINT are skipped without a question, while the rest change, including
// the exception signals past the ordinary ones.
TEST_F(signal_handling_test, AllLeavesTheDebuggersSignalsAloneWithoutAsking) {
  handle_command("all nostop", 0);
  EXPECT_EQ(questions_, "");
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_TRAP), 1);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_INT), 1);
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_HUP), 0);
  EXPECT_EQ(signal_stop_state(VESK_EXC_BREAKPOINT), 0);
}

// Naming such a signal outright is allowed, but needs a yes. A no leaves the flag alone and sends
// nothing to the target.
TEST_F(signal_handling_test, NamingTheDebuggersSignalsAsksFirst) {
  answer_ = 0;
  handle_command("SIGINT pass", 0);
  EXPECT_EQ(questions_, "SIGINT is used by the debugger.\nAre you sure you want to change it? ");
  EXPECT_EQ(signal_pass_state(VESK_SIGNAL_INT), 0);
  EXPECT_EQ(out.release(), "Not confirmed, unchanged.\n");
  EXPECT_TRUE(target_.passed.empty());
  answer_ = 1;
  // A number counts as naming the signal too: 5 is SIGTRAP.
  handle_command("5 pass", 0);
  EXPECT_EQ(signal_pass_state(VESK_SIGNAL_TRAP), 1);
}

TEST_F(signal_handling_test, BadWordsAreRefused) {
  const std::string numeric =
      "Only signals 1-15 are valid as numeric signals.\nUse \"info signals\" for a list of symbolic signals.";
  // 16 is the first number past the valid range, tried alone and then as the end of a range.
  EXPECT_EQ(handle_error("16 stop"), numeric);
  EXPECT_EQ(handle_error("3-16 stop"), numeric);
  // Too large for 64 bits, so the parser must notice the overflow and not use a wrapped value.
  EXPECT_EQ(handle_error("99999999999999999999 stop"), numeric);
  // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1, and the range would wrongly pass as 1-1.
  EXPECT_EQ(handle_error("1-4294967297 stop"), numeric);
  EXPECT_EQ(handle_error("SIGFOO"), "Unrecognized or ambiguous flag word: \"SIGFOO\".");
  // One letter is not enough for print or pass.
  EXPECT_EQ(handle_error("SIGHUP p"), "Unrecognized or ambiguous flag word: \"p\".");
  // A null argument stands for the command typed with nothing after it.
  EXPECT_EQ(handle_error(nullptr), "Argument required (signal to handle).");
}

// The error leaves the command halfway through, after two flags have changed. The pass table and
// the target must still be brought up to date, or they would disagree with the flags.
TEST_F(signal_handling_test, ARefusedWordStillSettlesWhatEarlierWordsChanged) {
  EXPECT_NE(handle_error("SIGUSR1 nostop noprint SIGFOO"), "");
  // The flags changed before the bad word took effect everywhere: the pass table and the target agree.
  EXPECT_EQ(signal_stop_state(VESK_SIGNAL_USR1), 0);
  EXPECT_EQ(signal_pass_table()[VESK_SIGNAL_USR1], 1);
  ASSERT_EQ(target_.passed.size(), 1u);
  EXPECT_EQ(target_.passed[0][VESK_SIGNAL_USR1], 1);
  // Told exactly once, just as after a command that succeeds.
  ASSERT_EQ(target_.programmed.size(), 1u);
}

// A nonzero catch count takes SIGALRM out of the pass table though its flags stay quiet, so that
// the debugger gets to see it.
TEST_F(signal_handling_test, CatchpointsKeepTheirSignalsReported) {
  std::array<unsigned, VESK_SIGNAL_LAST> counts{};
  counts[VESK_SIGNAL_ALRM] = 2;
  signal_catch_update(counts);
  EXPECT_EQ(signal_pass_table()[VESK_SIGNAL_ALRM], 0);
  ASSERT_EQ(target_.passed.size(), 1u);
  EXPECT_EQ(target_.passed[0][VESK_SIGNAL_ALRM], 0);
  // The fixture restores just the stop, print and pass flags, so the test has to bring the catch
  // count back to zero itself.
  counts[VESK_SIGNAL_ALRM] = 0;
  signal_catch_update(counts);
  EXPECT_EQ(signal_pass_table()[VESK_SIGNAL_ALRM], 1);
}

// The old values show that SIGUSR2 starts with all three flags on. Its table entry is 1 once both
// stop and print are off, and clearing pass takes it back to 0, so the order of these calls
// matters.
TEST_F(signal_handling_test, UpdatesReturnTheOldFlag) {
  EXPECT_EQ(signal_stop_update(VESK_SIGNAL_USR2, 0), 1);
  EXPECT_EQ(signal_print_update(VESK_SIGNAL_USR2, 0), 1);
  EXPECT_EQ(signal_pass_table()[VESK_SIGNAL_USR2], 1);
  EXPECT_EQ(signal_pass_update(VESK_SIGNAL_USR2, 0), 1);
  EXPECT_EQ(signal_pass_table()[VESK_SIGNAL_USR2], 0);
}

} // namespace
} // namespace vesk
