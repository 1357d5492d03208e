/*
 * Drives complaint() and compares the exact text that reaches the fixture's captured error stream.
 * A complaint is counted by its format against the process-wide limit in stop_whining(), then
 * worded according to the series state of its collection. clear() starts the counts afresh and
 * sets that state, so the tests call it between phases. release() empties the captured stream, so
 * each check sees only the text since the last one.
 */
#include "vesk/support/complaints.h"

#include "console_fixture.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

/// Collects the error stream and restores the limit.
class complaints_fixture : public testing::console_test {
protected:
  // Both settings are process-wide, and the verbose pointer may still aim at a local of the
  // finished test body.
  ~complaints_fixture() override {
    stop_whining() = 0;
    complaints_verbose() = nullptr;
  }
};

// Prefix and suffix put round a message. An isolated complaint takes the first row and the opener
// of a series the second; the rows without a prefix serve complaints that carry on a line or open
// one briefly.
constexpr explanation test_explanations[] = {
    {"During symbol reading, ", "."},
    {"During symbol reading...", "..."},
    {"", "..."},
    {"", "..."},
};

void bad_form(complaints &c, int form) { complaint(c, "bad form %d", form); }
// The two spaces matter: with one, this would share its count with bad_form.
void other_bad_form(complaints &c, int form) { complaint(c, "bad form  %d", form); }

TEST_F(complaints_fixture, TheDefaultLimitCountsWithoutPrinting) {
  complaints c(test_explanations);
  bad_form(c, 1);
  bad_form(c, 2);
  EXPECT_EQ(err.string(), "");
  // The two silent ones were counted: the third is within a limit of 3, the fourth is not.
  stop_whining() = 3;
  bad_form(c, 3);
  bad_form(c, 4);
  EXPECT_EQ(err.release(), "During symbol reading, bad form 3.\n");
}

TEST_F(complaints_fixture, EachKindPrintsUpToTheLimitBetweenClearings) {
  complaints c(test_explanations);
  stop_whining() = 2;
  for (int i = 0; i < 5; ++i) bad_form(c, i);
  EXPECT_EQ(err.release(), "During symbol reading, bad form 0.\nDuring symbol reading, bad form 1.\n");
  // Another format is another kind, even with the same arguments.
  other_bad_form(c, 9);
  EXPECT_EQ(err.release(), "During symbol reading, bad form  9.\n");
  // bad_form has been counted five times against a limit of 2, so only this reset lets form 7
  // print.
  c.clear(false, false);
  bad_form(c, 7);
  EXPECT_EQ(err.release(), "During symbol reading, bad form 7.\n");
}

TEST_F(complaints_fixture, ASeriesRunsOnOneLineAndClearingEndsIt) {
  complaints c(test_explanations);
  stop_whining() = 10;
  c.clear(true, false);
  EXPECT_EQ(c.series(), FIRST_MESSAGE);
  bad_form(c, 1);
  bad_form(c, 2);
  EXPECT_EQ(c.series(), SUBSEQUENT_MESSAGE);
  // The newline that closes the series line comes from this call, not from the complaints.
  c.clear(false, false);
  EXPECT_EQ(c.series(), ISOLATED_MESSAGE);
  EXPECT_EQ(err.release(), "During symbol reading...bad form 1...bad form 2...\n");

  c.clear(true, true);
  EXPECT_EQ(c.series(), SHORT_FIRST_MESSAGE);
  bad_form(c, 3);
  c.clear(false, false);
  EXPECT_EQ(err.release(), "bad form 3...\n");
}

TEST_F(complaints_fixture, AComplaintStartsOnALineOfItsOwnWhetherOrNotTheOutputIsPaged) {
  for (const bool paged : {false, true}) {
    SCOPED_TRACE(paged ? "paged" : "straight through");
    if (paged) screen(80, 24);
    complaints c(test_explanations);
    stop_whining() = 10;
    printf_filtered("Symbol big is ");
    bad_form(c, 1);
    EXPECT_EQ(out.release(), "Symbol big is \n");
    EXPECT_EQ(err.release(), "During symbol reading, bad form 1.\n");
    // At the start of a line nothing is added.
    puts_filtered("Scope for f:\n");
    bad_form(c, 2);
    EXPECT_EQ(out.release(), "Scope for f:\n");
    EXPECT_EQ(err.release(), "During symbol reading, bad form 2.\n");
    // A series begins on a line of its own and then goes on on it.
    c.clear(true, false);
    puts_filtered("Reading symbols from prog...");
    bad_form(c, 3);
    bad_form(c, 4);
    c.clear(false, false);
    EXPECT_EQ(out.release(), "Reading symbols from prog...\n");
    EXPECT_EQ(err.release(), "During symbol reading...bad form 3...bad form 4...\n");
  }
}

TEST_F(complaints_fixture, VerboseOutputPrintsEveryComplaintAsASubsequentOne) {
  complaints c(test_explanations);
  bool verbose = true;
  complaints_verbose() = &verbose;
  stop_whining() = 10;
  // Verbose wording overrides the isolated state without changing it: no prefix, and no newline
  // after the dots.
  bad_form(c, 1);
  EXPECT_EQ(err.release(), "bad form 1...");
  EXPECT_EQ(c.series(), ISOLATED_MESSAGE);
}

TEST_F(complaints_fixture, ACollectionWithoutExplanationsWarns) {
  complaints c;
  stop_whining() = 1;
  bad_form(c, 4);
  EXPECT_EQ(err.release(), "\nwarning: bad form 4\n");
}

TEST_F(complaints_fixture, TheSymbolFileCollectionExplainsItsComplaints) {
  stop_whining() = 1;
  // This collection is shared by the whole process, so earlier counts must not use up the limit of
  // 1.
  symfile_complaints().clear(false, false);
  complaint(symfile_complaints(), "stray %s", "entry");
  symfile_complaints().clear(false, false);
  EXPECT_EQ(err.release(), "During symbol reading, stray entry.\n");
}

} // namespace
} // namespace vesk
