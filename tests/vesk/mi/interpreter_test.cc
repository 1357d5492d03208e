#include "vesk/mi/interpreter.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using std::chrono::microseconds;

TEST(MiInterpreter, TheProtocolVersionComesFromTheName) {
  EXPECT_EQ(mi_version_of_name("mi1"), 1);
  EXPECT_EQ(mi_version_of_name("mi"), 2);
  EXPECT_EQ(mi_version_of_name("mi2"), 2);
  EXPECT_EQ(mi_version_of_name("mi3"), 3);
  EXPECT_EQ(mi_version_of_name("console"), 0);
}

TEST(MiInterpreter, DownloadProgressIsReportedEveryHalfSecondOfTheWholeTime) {
  EXPECT_FALSE(mi_progress_due(microseconds(499'999)));
  EXPECT_TRUE(mi_progress_due(microseconds(500'000)));
  EXPECT_TRUE(mi_progress_due(microseconds(1'200'000)));
  EXPECT_TRUE(mi_progress_due(microseconds(1'600'000)));
}

} // namespace
} // namespace vesk
