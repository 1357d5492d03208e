/*
 * Checks reading and writing of numbers, strings and LEB128 values in byte sequences. Expected
 * values are spelt out or computed byte by byte in the test, and the cases at the end of the data
 * show that a reader fails for good there instead of going past it.
 */
#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsBothOrdersAndNeverLeavesItsBytes) {
  const byte_vector bytes = {0x12, 0x34, 0xff, 0xfe, 'a', 0, 'b'};
  EXPECT_EQ(byte_reader(bytes, byte_order::little).u32(), 0xfeff3412u);

  byte_reader in(bytes);
  EXPECT_EQ(in.u16(), 0x1234);
  const byte_reader start = in;
  EXPECT_EQ(in.signed_of(2), -2);
  EXPECT_EQ(in.c_string(), "a");
  // The copy marks a position: since covers what was read after it, here two bytes of number plus
  // "a" and its terminator, four in all.
  EXPECT_EQ(in.since(start).data(), &bytes[2]);
  EXPECT_EQ(in.since(start).size(), 4u);
  EXPECT_TRUE(in.ok());
  // The failure stays in the temporary copy, so the next read through the original still works.
  EXPECT_FALSE(byte_reader(in).sub_reader(UINT64_MAX).ok());
  EXPECT_EQ(in.c_string(), "b");
  // The last string has no terminator. Its text is still returned, but the reader has failed from
  // here on and further numbers read as 0.
  EXPECT_FALSE(in.ok());
  EXPECT_EQ(in.since(start).size(), 5u);
  EXPECT_EQ(in.u32(), 0u);
  // Offset plus length would wrap round to a small end, and must be refused all the same.
  EXPECT_FALSE(slice(bytes, 2, UINT64_MAX));
}

// Fields of two, four and eight bytes take a path of their own at run time; every width must read and write as the
// byte-at-a-time definition does, at an unaligned place, in both orders, and in constant expressions too.
TEST(Bytes, NumbersOfEveryWidthAgreeWithTheirBytes) {
  const byte_vector bytes = {0x00, 0x81, 0x02, 0x83, 0x04, 0x85, 0x06, 0x87, 0x08, 0x89};
  for (size_t width = 1; width <= 8; ++width) {
    const byte_view field = byte_view(bytes).subspan(1, width);
    uint64_t big = 0, little = 0;
    for (size_t i = 0; i < width; ++i) {
      big = big << 8 | field[i];
      little |= uint64_t{field[i]} << 8 * i;
    }
    EXPECT_EQ(load_unsigned(field, byte_order::big), big) << width;
    EXPECT_EQ(load_unsigned(field, byte_order::little), little) << width;

    for (const auto [order, value] : {std::pair{byte_order::big, big}, std::pair{byte_order::little, little}}) {
      byte_vector written(bytes.size(), 0xee);
      // The bits above the field are dropped.
      const uint64_t above = width < 8 ? ~uint64_t{0} << 8 * width : 0;
      // For eight bytes the extra bits are 0, because a shift by 64 would be undefined. The 0xee
      // on either side reveals a store that spills over.
      store_unsigned(byte_span(written).subspan(1, width), value | above, order);
      EXPECT_TRUE(std::equal(field.begin(), field.end(), written.begin() + 1)) << width;
      EXPECT_EQ(written[0], 0xee);
      EXPECT_EQ(written[1 + width], 0xee) << width;
    }
  }
  static_assert([] {
    const uint8_t word[] = {1, 2, 3, 4};
    uint8_t copy[4] = {};
    store_unsigned(copy, load_unsigned(word, byte_order::little), byte_order::little);
    return load_unsigned(word) == 0x01020304 && copy[3] == 4;
  }());
}

TEST(Leb128, MatchesTheExamplesOfTheDwarfStandard) {
  // Bit 6 of the last byte is the sign, so 127 needs a second byte of 0 and cannot end in 0x7f.
  const std::pair<int64_t, byte_vector> signed_cases[] = {
      {2, {2}}, {-2, {0x7e}}, {127, {0xff, 0}}, {-127, {0x81, 0x7f}}, {128, {0x80, 1}}, {-129, {0xff, 0x7e}}};
  for (const auto &[value, bytes] : signed_cases) {
    byte_vector written;
    byte_writer(written).sleb128(value);
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(byte_reader(bytes).sleb128(), value);
  }
  byte_vector written;
  byte_writer(written).uleb128(12857);
  // 12857 is 100 * 128 + 57. The low seven bits come first with the continuation bit set: 57 + 128
  // = 0xb9.
  EXPECT_EQ(written, (byte_vector{0xb9, 100}));
  EXPECT_EQ(byte_reader(written).uleb128(), 12857u);

  const byte_vector endless(40, 0xff);
  byte_reader in(endless);
  EXPECT_EQ(in.uleb128(), UINT64_MAX);
  EXPECT_FALSE(in.ok());
}
