#include "vesk/console/dump_commands.h"

#include "orx/targets/targets.h"
#include "support/scratch_directory.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

class dump_formats : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
  }
  /// The lines of the file.
  std::vector<std::string> lines(const std::string &name) const {
    std::vector<std::string> found;
    std::string text = dir_.read(name), line;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        found.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) found.push_back(line);
    return found;
  }

  scratch_directory dir_;
  const std::vector<uint8_t> bytes{0xde, 0xad, 0xbe, 0xef};
};

TEST_F(dump_formats, RawBinaryIsTheBytesAndAppendingConcatenates) {
  const std::string file = dir_ / "raw";
  dump_binary_file(file, "wb", bytes);
  dump_binary_file(file, "ab", bytes);
  EXPECT_EQ(dir_.read("raw"), "\xde\xad\xbe\xef\xde\xad\xbe\xef");
  dump_binary_file(file, "wb", std::vector<uint8_t>{1});
  EXPECT_EQ(dir_.read("raw"), "\x01");
}

// Worked out from the formats' rules. S1: the count of address, data and checksum bytes (2 + 4 + 1), the address,
// the data, and the ones' complement of the low byte of their sum: 07 + 10 + 00 + de + ad + be + ef = 0x34f, so b0.
TEST_F(dump_formats, SRecordsCarryTheBytesAtTheirAddress) {
  dump_orx_file(dir_ / "out.srec", "wb", "srec", 0x1000, bytes);
  const auto found = lines("out.srec");
  ASSERT_GE(found.size(), 2u);
  EXPECT_TRUE(found.front().starts_with("S0"));
  EXPECT_NE(std::ranges::find(found, "S1071000DEADBEEFB0"), found.end()) << dir_.read("out.srec");
  EXPECT_TRUE(found.back().starts_with("S9")) << found.back();
}

// A data record: the count, the address, type 00, the data, and the two's complement of the low byte of the sum:
// 04 + 10 + 00 + 00 + de + ad + be + ef = 0x34c, so b4. The end record is 00 0000 01 with checksum ff.
TEST_F(dump_formats, IntelHexCarriesTheBytesAtTheirAddress) {
  dump_orx_file(dir_ / "out.hex", "wb", "ihex", 0x1000, bytes);
  const auto found = lines("out.hex");
  ASSERT_GE(found.size(), 2u);
  EXPECT_NE(std::ranges::find(found, ":04100000DEADBEEFB4"), found.end()) << dir_.read("out.hex");
  EXPECT_EQ(found.back(), ":00000001FF");
}

// A data record (type 6): its length in characters after the '%', the type, the sum of the digits' values of all
// its other characters, the address as a count of digits and the digits, then the data. The format stores memory in
// blocks of 32 bytes, the rest of the block zeros: length 2 + 1 + 2 + 5 + 64 = 0x4a, and the sum is 4 + 10 (the
// length) + 6 + 4 + 1 + 0 + 0 + 0 + 13 + 14 + 10 + 13 + 11 + 14 + 14 + 15 = 129 = 0x81.
TEST_F(dump_formats, TektronixHexCarriesTheBytesAtTheirAddress) {
  dump_orx_file(dir_ / "out.tek", "wb", "tekhex", 0x1000, bytes);
  const auto found = lines("out.tek");
  ASSERT_GE(found.size(), 1u);
  EXPECT_EQ(found.front(), "%4A68141000DEADBEEF" + std::string(56, '0'));
}

TEST_F(dump_formats, AFormatFileCannotBeAppendedTo) {
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { dump_orx_file(dir_ / "x", "ab", "srec", 0, bytes); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "orx_openw does not work with append.");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
  caught = catch_exception(RETURN_MASK_ERROR, [&] { dump_binary_file(dir_ / "no/such/dir/x", "wb", bytes); });
  ASSERT_TRUE(caught);
  EXPECT_TRUE(caught->message.starts_with(dir_ / "no/such/dir/x")) << caught->message;
}

} // namespace
} // namespace vesk
