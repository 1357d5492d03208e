#include "vesk/support/answers_by_address.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(answers_by_address, AnAnswerCountsOnlyForItsAddressAndKeyUntilTwoOthersTakeItsSetOrAllAreForgotten) {
  // One set: every address falls in it.
  answers_by_address<int, std::string, 1> kept;
  EXPECT_EQ(kept.find(0x40001000, 1), nullptr);
  kept.keep(0x40001000, 1, "first");
  ASSERT_NE(kept.find(0x40001000, 1), nullptr);
  EXPECT_EQ(*kept.find(0x40001000, 1), "first");
  // Another key (a later generation of the symbols) or another address finds nothing.
  EXPECT_EQ(kept.find(0x40001000, 2), nullptr);
  EXPECT_EQ(kept.find(0x40001004, 1), nullptr);
  // The same address with another key is kept beside the first answer, and a new answer for either replaces it.
  kept.keep(0x40001000, 2, "second");
  kept.keep(0x40001000, 2, "second again");
  ASSERT_NE(kept.find(0x40001000, 1), nullptr);
  EXPECT_EQ(*kept.find(0x40001000, 1), "first");
  ASSERT_NE(kept.find(0x40001000, 2), nullptr);
  EXPECT_EQ(*kept.find(0x40001000, 2), "second again");
  // A third takes the slot filled longer ago.
  kept.keep(0x40001004, 1, "third");
  EXPECT_EQ(kept.find(0x40001000, 1), nullptr);
  ASSERT_NE(kept.find(0x40001000, 2), nullptr);
  ASSERT_NE(kept.find(0x40001004, 1), nullptr);
  EXPECT_EQ(*kept.find(0x40001004, 1), "third");
  kept.clear();
  EXPECT_EQ(kept.find(0x40001004, 1), nullptr);
  EXPECT_EQ(kept.find(0x40001000, 2), nullptr);
}

} // namespace
} // namespace vesk
