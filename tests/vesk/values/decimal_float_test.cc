/*
 * Checks reading, printing, arithmetic, comparison and conversion of decimal floating-point
 * numbers held as raw bytes. A number is passed as its bytes, a length that selects the format and
 * a byte order, and all three must agree with how it was written.
 */
#include "vesk/values/decimal_float.h"

#include "vesk/support/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vesk {
namespace {

// Gives the message of the error the body raises, or an empty string when it raises none.
std::string error_of(const std::function<void()> &body) {
  auto caught = catch_exception(RETURN_MASK_ERROR, body);
  return caught ? caught->message : "";
}

TEST(decimal_float, NumbersAreHeldInTheDenselyPackedEncoding) {
  // 1.5 is the coefficient 15 with the exponent -1 (biased 100); the digits 0, 1, 5 make the declet 0x015.
  uint8_t big[4], little[4];
  decimal_from_string(big, 4, ORX_ENDIAN_BIG, "1.5");
  // The biased exponent 100 is 01100100 in binary. Its top bits 01 join the leading digit 0 as
  // 01000; the other six, 100100, follow. After the sign bit 0 this gives 0x22 and 0x40.
  EXPECT_EQ(big[0], 0x22);
  EXPECT_EQ(big[1], 0x40);
  EXPECT_EQ(big[2], 0x00);
  EXPECT_EQ(big[3], 0x15);
  decimal_from_string(little, 4, ORX_ENDIAN_LITTLE, "1.5");
  EXPECT_EQ(little[0], 0x15);
  EXPECT_EQ(little[3], 0x22);
  EXPECT_EQ(decimal_to_string(big, 4, ORX_ENDIAN_BIG), "1.5");
  EXPECT_EQ(decimal_to_string(little, 4, ORX_ENDIAN_LITTLE), "1.5");
}

TEST(decimal_float, OnlyInvalidOperationsAreErrors) {
  uint8_t one[8], zero[8], negative_zero[8], nan[8], result[8];
  decimal_from_string(one, 8, ORX_ENDIAN_BIG, "1");
  decimal_from_string(zero, 8, ORX_ENDIAN_BIG, "0");
  decimal_from_string(negative_zero, 8, ORX_ENDIAN_BIG, "-0");
  decimal_from_string(nan, 8, ORX_ENDIAN_BIG, "NaN");
  const decimal_operand x{one, 8, ORX_ENDIAN_BIG}, z{zero, 8, ORX_ENDIAN_BIG}, n{nan, 8, ORX_ENDIAN_BIG};
  // Dividing a finite number by zero gives an infinity without an error; zero by zero is invalid
  // and raises one.
  decimal_binop(BINOP_DIV, x, z, result, 8, ORX_ENDIAN_BIG);
  EXPECT_EQ(decimal_to_string(result, 8, ORX_ENDIAN_BIG), "Infinity");
  EXPECT_NE(
      error_of([&] { decimal_binop(BINOP_DIV, z, z, result, 8, ORX_ENDIAN_BIG); }).find("Cannot perform operation: "),
      std::string::npos);
  EXPECT_NE(error_of([&] { decimal_from_string(result, 8, ORX_ENDIAN_BIG, "one"); }).find("Cannot perform operation: "),
            std::string::npos);
  EXPECT_EQ(error_of([&] { decimal_compare(n, x); }), "Comparison with an invalid number (NaN).");
  EXPECT_EQ(decimal_compare(z, x), -1);
  EXPECT_TRUE(decimal_is_zero(negative_zero, 8, ORX_ENDIAN_BIG));
  // The length alone picks the format, and 12 bytes match none.
  EXPECT_EQ(error_of([&] { decimal_to_string(one, 12, ORX_ENDIAN_BIG); }), "Unknown decimal floating point type.");
  // Converting to a shorter format rounds as the library does.
  uint8_t third[16], shorter[4];
  decimal_from_string(third, 16, ORX_ENDIAN_BIG, "0.3333333333333333333333333333333333");
  // The 4-byte format holds seven digits, so 34 threes become seven.
  decimal_convert({third, 16, ORX_ENDIAN_BIG}, shorter, 4, ORX_ENDIAN_BIG);
  EXPECT_EQ(decimal_to_string(shorter, 4, ORX_ENDIAN_BIG), "0.3333333");
}

} // namespace
} // namespace vesk
