/*
 * Checks the wording of out-of-range messages, and that reporting one prints its source position
 * and raises only the counter of its own kind.
 */
#include "sorna/messages.h"

#include "sorna/assembled.h"

TEST(Messages, AValueOutOfRangeIsShownInTheRadixThatSuitsIt) {
  using sorna::value_out_of_range;
  // The third value lies inside its range, so the complaint is about the multiple instead. In
  // hexadecimal a negative bound appears in two's complement, so -1 becomes sixteen f digits.
  EXPECT_EQ(value_out_of_range("x", 300, {0, 255}), "x out of range (300 is not between 0 and 255)");
  EXPECT_EQ(value_out_of_range("x", 0x10000, {-1, 0xffff}),
            "x out of range (0x0000000000010000 is not between 0xffffffffffffffff and 0x000000000000ffff)");
  EXPECT_EQ(value_out_of_range("x", 6, {0, 60}), "x out of domain (6 is not a multiple of 4)");
}

TEST(Messages, ComplaintsAboutAValueAreCountedAsTheirKind) {
  sorna::assembly as(bare_metal_configuration, {"as"});
  // The capture must begin before the first message, as the heading is printed along with it and
  // only once.
  captured_output errors(standard_error());
  sorna::as_warn_value_out_of_range(as, "shift", 40, {0, 31}, {"t.s", 3});
  sorna::as_bad_value_out_of_range(as, "shift", -2, {0, 31}, {"t.s", 4});
  EXPECT_EQ(errors.take(), "Assembler messages:\n"
                           "t.s:3: Warning: shift out of range (40 is not between 0 and 31)\n"
                           "t.s:4: Error: shift out of range (-2 is not between 0 and 31)\n");
  EXPECT_EQ(as.messages.had_warnings(), 1);
  EXPECT_EQ(as.messages.had_errors(), 1);
}
