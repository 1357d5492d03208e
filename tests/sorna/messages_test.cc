#include "sorna/messages.h"

#include <gtest/gtest.h>

TEST(Messages, AValueOutOfRangeIsShownInTheRadixThatSuitsIt) {
  using sorna::value_out_of_range;
  EXPECT_EQ(value_out_of_range("x", 300, {0, 255}), "x out of range (300 is not between 0 and 255)");
  EXPECT_EQ(value_out_of_range("x", 0x10000, {-1, 0xffff}),
            "x out of range (0x0000000000010000 is not between 0xffffffffffffffff and 0x000000000000ffff)");
  EXPECT_EQ(value_out_of_range("x", 6, {0, 60}), "x out of domain (6 is not a multiple of 4)");
}
