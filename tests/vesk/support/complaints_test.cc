#include "vesk/support/complaints.h"

#include "libquarn/output_stream.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

/// Points the error stream at a string and sets the limit for one test.
class complaints_fixture : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = vesk_stderr();
    vesk_stderr() = &err_;
  }
  void TearDown() override {
    vesk_stderr() = saved_;
    stop_whining() = 0;
    complaints_verbose() = nullptr;
  }
  string_file err_;
  ui_file *saved_ = nullptr;
};

constexpr explanation test_explanations[] = {
    {"During symbol reading, ", "."},
    {"During symbol reading...", "..."},
    {"", "..."},
    {"", "..."},
};

void bad_form(complaints &c, int form) { complaint(c, "bad form %d", form); }
void other_bad_form(complaints &c, int form) { complaint(c, "bad form  %d", form); }

TEST_F(complaints_fixture, TheDefaultLimitCountsWithoutPrinting) {
  complaints c(test_explanations);
  bad_form(c, 1);
  bad_form(c, 2);
  EXPECT_EQ(err_.string(), "");
  EXPECT_EQ(c.count("bad form %d"), 0) << "a literal of another place is another kind";
}

TEST_F(complaints_fixture, EachKindPrintsUpToTheLimitBetweenClearings) {
  complaints c(test_explanations);
  stop_whining() = 2;
  for (int i = 0; i < 5; ++i) bad_form(c, i);
  EXPECT_EQ(err_.release(), "During symbol reading, bad form 0.\nDuring symbol reading, bad form 1.\n");
  // Another format is another kind, even with the same arguments.
  other_bad_form(c, 9);
  EXPECT_EQ(err_.release(), "During symbol reading, bad form  9.\n");
  c.clear(false, false);
  bad_form(c, 7);
  EXPECT_EQ(err_.release(), "During symbol reading, bad form 7.\n");
}

TEST_F(complaints_fixture, ASeriesRunsOnOneLineAndClearingEndsIt) {
  complaints c(test_explanations);
  stop_whining() = 10;
  c.clear(true, false);
  EXPECT_EQ(c.series(), FIRST_MESSAGE);
  bad_form(c, 1);
  bad_form(c, 2);
  EXPECT_EQ(c.series(), SUBSEQUENT_MESSAGE);
  c.clear(false, false);
  EXPECT_EQ(c.series(), ISOLATED_MESSAGE);
  EXPECT_EQ(err_.release(), "During symbol reading...bad form 1...bad form 2...\n");

  c.clear(true, true);
  EXPECT_EQ(c.series(), SHORT_FIRST_MESSAGE);
  bad_form(c, 3);
  c.clear(false, false);
  EXPECT_EQ(err_.release(), "bad form 3...\n");
}

TEST_F(complaints_fixture, VerboseOutputPrintsEveryComplaintAsASubsequentOne) {
  complaints c(test_explanations);
  bool verbose = true;
  complaints_verbose() = &verbose;
  stop_whining() = 10;
  bad_form(c, 1);
  EXPECT_EQ(err_.release(), "bad form 1...");
  EXPECT_EQ(c.series(), ISOLATED_MESSAGE);
}

TEST_F(complaints_fixture, ACollectionWithoutExplanationsWarns) {
  captured_output standard(standard_error());
  complaints c;
  stop_whining() = 1;
  bad_form(c, 4);
  EXPECT_EQ(standard.take() + err_.release(), "warning: bad form 4\n");
}

TEST_F(complaints_fixture, TheSymbolFileCollectionExplainsItsComplaints) {
  stop_whining() = 1;
  symfile_complaints().clear(false, false);
  complaint(symfile_complaints(), "stray %s", "entry");
  symfile_complaints().clear(false, false);
  EXPECT_EQ(err_.release(), "During symbol reading, stray entry.\n");
}

} // namespace
} // namespace vesk
