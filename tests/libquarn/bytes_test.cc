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
  EXPECT_EQ(in.since(start).data(), &bytes[2]);
  EXPECT_EQ(in.since(start).size(), 4u);
  EXPECT_TRUE(in.ok());
  EXPECT_FALSE(byte_reader(in).sub_reader(UINT64_MAX).ok());
  EXPECT_EQ(in.c_string(), "b");
  EXPECT_FALSE(in.ok());
  EXPECT_EQ(in.since(start).size(), 5u);
  EXPECT_EQ(in.u32(), 0u);
  EXPECT_FALSE(slice(bytes, 2, UINT64_MAX));
}

TEST(Leb128, MatchesTheExamplesOfTheDwarfStandard) {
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
  EXPECT_EQ(written, (byte_vector{0xb9, 100}));
  EXPECT_EQ(byte_reader(written).uleb128(), 12857u);

  const byte_vector endless(40, 0xff);
  byte_reader in(endless);
  EXPECT_EQ(in.uleb128(), UINT64_MAX);
  EXPECT_FALSE(in.ok());
}
