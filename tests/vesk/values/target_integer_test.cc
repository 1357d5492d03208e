/*
 * Checks how integers of a given length are read from and written to target bytes in either byte
 * order. Reads widen up to eight bytes into 64 bits; the long unsigned read takes more, but gives
 * a number only when the extra high bytes are zero. Stores fill the length they are given, by
 * extending the number or by dropping its high bytes.
 */
#include "vesk/values/target_integer.h"

#include "vesk/commands/captured_output.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vesk {
namespace {

TEST(TargetIntegers, ExtractInEitherByteOrder) {
  // Nine bytes, so that the reads of length 9 below are refused for their length while still lying
  // inside the array.
  const uint8_t bytes[] = {0xff, 0xfe, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  struct row {
    size_t length;
    orx_endian order;
    int64_t is_signed;
    uint64_t is_unsigned;
  };
  // Three big-endian bytes ff fe 01 make 0xfffe01, which as a signed 24-bit number is 0xfffe01 -
  // 0x1000000 = -0x1ff. An unknown order reads as little-endian, and a length of 0 gives 0.
  for (const auto &[length, order, is_signed, is_unsigned] : {
           row{2, ORX_ENDIAN_BIG, -2, 0xfffe},
           row{2, ORX_ENDIAN_LITTLE, -257, 0xfeff},
           row{2, ORX_ENDIAN_UNKNOWN, -257, 0xfeff},
           row{0, ORX_ENDIAN_BIG, 0, 0},
           row{3, ORX_ENDIAN_BIG, -0x1ff, 0xfffe01},
           row{8, ORX_ENDIAN_BIG, int64_t(0xfffe010203040506), 0xfffe010203040506},
       }) {
    EXPECT_EQ(extract_signed_integer(bytes, length, order), is_signed) << length << " " << order;
    EXPECT_EQ(extract_unsigned_integer(bytes, length, order), is_unsigned) << length << " " << order;
  }
  EXPECT_EQ(error_of([&] { (void)extract_signed_integer(bytes, 9, ORX_ENDIAN_BIG); }),
            "That operation is not available on integers of more than 8 bytes.");
  EXPECT_EQ(error_of([&] { (void)extract_unsigned_integer(bytes, 9, ORX_ENDIAN_LITTLE); }),
            "That operation is not available on integers of more than 8 bytes.");
}

TEST(TargetIntegers, LongUnsignedIntegersFitWhenTheirHighBytesAreZero) {
  std::array<uint8_t, 16> little{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(extract_long_unsigned_integer(little.data(), 16, ORX_ENDIAN_LITTLE), 0x0807060504030201u);
  // Byte 12 lies above the low eight in little-endian order, so the number no longer fits 64 bits.
  little[12] = 1;
  EXPECT_EQ(extract_long_unsigned_integer(little.data(), 16, ORX_ENDIAN_LITTLE), std::nullopt);
  std::array<uint8_t, 12> big{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(extract_long_unsigned_integer(big.data(), 12, ORX_ENDIAN_BIG), 0x0102030405060708u);
}

TEST(TargetIntegers, StoresBeyondEightBytesExtendTheSignOrZero) {
  std::vector<uint8_t> buffer(12);
  store_signed_integer(buffer.data(), 12, ORX_ENDIAN_BIG, -1);
  EXPECT_EQ(buffer, std::vector<uint8_t>(12, 0xff));
  // The same 64 bits as -1, but the unsigned store pads with zeros: the four extra bytes come
  // first in big-endian order and last in little-endian.
  store_unsigned_integer(buffer.data(), 12, ORX_ENDIAN_BIG, ~uint64_t(0));
  EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));
  store_unsigned_integer(buffer.data(), 12, ORX_ENDIAN_LITTLE, ~uint64_t(0));
  EXPECT_EQ(buffer, (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}));
  // Only the low bytes are kept in a shorter integer.
  std::array<uint8_t, 2> two{};
  store_signed_integer(two.data(), 2, ORX_ENDIAN_BIG, 0x12345678);
  EXPECT_EQ(two, (std::array<uint8_t, 2>{0x56, 0x78}));
  store_signed_integer(two.data(), 2, ORX_ENDIAN_LITTLE, 0x12345678);
  EXPECT_EQ(two, (std::array<uint8_t, 2>{0x78, 0x56}));
}

} // namespace
} // namespace vesk
