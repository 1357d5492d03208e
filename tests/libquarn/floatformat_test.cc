/*
 * Converts doubles to the stored bytes of various formats and back, and checks which byte patterns
 * floatformat_is_valid accepts. Expected bytes stand in storage order, so the big and little
 * variants of a format list the same bytes reversed.
 */
#include "libquarn/floatformat.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(FloatFormat, ExactValuesGoBothWays) {
  const struct {
    const floatformat &format;
    // For 1.5 in single format the exponent is stored as 127 and only the top fraction bit is set,
    // which gives 0x3fc00000. The i387 format also stores the leading 1, so -3 has 0xc0 as its top
    // significand byte.
    double value;
    byte_vector bytes;
  } cases[] = {
      {floatformat_ieee_single_big, 1.5, {0x3f, 0xc0, 0, 0}},
      {floatformat_ieee_single_little, 1.5, {0, 0, 0xc0, 0x3f}},
      {floatformat_ieee_single_big, -INFINITY, {0xff, 0x80, 0, 0}},
      {floatformat_ieee_single_big, 0x1p-149, {0, 0, 0, 1}},
      {floatformat_ieee_single_big, 0x1p-126, {0, 0x80, 0, 0}},
      {floatformat_ieee_half_big, 65504, {0x7b, 0xff}},
      {floatformat_ieee_double_big, 0.1, {0x3f, 0xb9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9a}},
      {floatformat_i387_ext, -3, {0, 0, 0, 0, 0, 0, 0, 0xc0, 0, 0xc0}},
      {floatformat_ia64_quad_big, 1 + 0x1p-52, {0x3f, 0xff, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}},
      {floatformat_ibm_long_double_little, 2, {0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto &[format, value, bytes] : cases) {
    EXPECT_EQ(floatformat_from_double(format, value), bytes) << format.name << ' ' << value;
    EXPECT_EQ(floatformat_to_double(format, bytes), value) << format.name;
    EXPECT_TRUE(floatformat_is_valid(format, bytes));
  }
}

TEST(FloatFormat, WhatDoesNotFitIsTruncatedOrInfinite) {
  const auto single = [](double value) {
    return load_unsigned(floatformat_from_double(floatformat_ieee_single_big, value));
  };
  // The excess bits are cut off; rounding to nearest would end in cd.
  EXPECT_EQ(single(0.1), 0x3dccccccu);
  // The sign of a negative zero is dropped, while a negative overflow below keeps its own.
  EXPECT_EQ(single(-0.0), 0u);
  EXPECT_EQ(single(1e-60), 0u);
  EXPECT_EQ(single(0x1.8p128), 0x7f800000u);
  EXPECT_EQ(single(-1e300), 0xff800000u);
  EXPECT_EQ(single(NAN), 0x7f800001u);
  EXPECT_TRUE(std::isnan(floatformat_to_double(floatformat_ieee_single_big, byte_vector{0x7f, 0x80, 0, 1})));
}

TEST(FloatFormat, AStoredIntegerBitMustAgreeWithTheExponent) {
  // The first value sets the integer bit with an exponent of 0, and the second leaves it clear
  // with an exponent of 1.
  EXPECT_FALSE(floatformat_is_valid(floatformat_i387_ext, byte_vector{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0}));
  EXPECT_FALSE(floatformat_is_valid(floatformat_i387_ext, byte_vector{0, 0, 0, 0, 0, 0, 0, 0x40, 1, 0}));
}

// Half a unit above 1 is 0x1p-53, and a tie goes to the even neighbour, so 1 stays 1 and the pair
// is valid. 1 + 0x1p-52 is odd, so the same low half would round it up, and the pair is not.
TEST(FloatFormat, APairIsValidWhenItsSumRoundsToTheHighHalf) {
  const struct {
    double high, low;
    bool valid;
  } cases[] = {
      {1, 0x1p-53, true},
      {1 + 0x1p-52, 0x1p-53, false},
      {1, 0x1.8p-53, false},
      {1, -0x1p-54, true},
      {1, 0x1p-52, false},
      {NAN, 1, true},
      {INFINITY, 1, false},
      {0, 0x1p-1074, false},
      {0x1p-1000, 0x1p-1053, true},
      {0x1p-1000, 0x1.8p-1053, false},
      {0x1p-1000, 0x1p-1052, false},
  };
  for (const auto &[high, low, valid] : cases) {
    byte_vector pair = floatformat_from_double(floatformat_ieee_double_big, high);
    // The high half is stored first, so the low one is appended to it.
    std::ranges::copy(floatformat_from_double(floatformat_ieee_double_big, low), std::back_inserter(pair));
    EXPECT_EQ(floatformat_is_valid(floatformat_ibm_long_double_big, pair), valid) << high << " + " << low;
  }
}

} // namespace
