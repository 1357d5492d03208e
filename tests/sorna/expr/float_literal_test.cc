/*
 * Checks the conversion of decimal floating-point text to its encoding, with chosen edge cases and
 * with generated numbers whose bits are known beforehand.
 */
#include "sorna/assembled.h"

#include <bit>
#include <random>

namespace {

TEST(float_literal, has_the_ieee_encoding) {
  // A tie is rounded away from zero, not to even: 16777217 becomes 4b800001, while a value just
  // below the tie falls to 4b800000. The sign of zero is kept, but that of nan is not.
  check_bytes({
      {".float 1.5, 0r-2, 0.1, 000123.500, 1e2", "3fc00000 c0000000 3dcccccd 42f70000 42c80000"},
      {".float inf, -INFINITY, nan, -nan, -0.0", "7f800000 ff800000 7fffffff 7fffffff 80000000"},
      {".double 0.1, -inf", "3fb99999 9999999a fff00000 00000000"},
      {".double 1.7976931348623157e308, 4.9e-324", "7fefffff ffffffff 00000000 00000001"},
      {".dc.x 1.0", "3fff8000 00000000 0000"},
      // 2^24 + 1 lies halfway between two numbers.
      {".float 16777217, -16777217, 16777216.99999999999999999999", "4b800001 cb800001 4b800000"},
      {".float 0.000000000000000000001, 1e-21", "1c971da0 1c971da0"},
      // The smallest subnormal number; one that rounds up to 2^16 of those; one that rounds up to the smallest normal.
      {".float 1e-45, 9.18352e-41, 1.1754943e-38", "00000001 00010000 00800000"},
  });
}

TEST(float_literal, must_be_in_range) {
  // Values too small are refused like those too large, not turned into zero. The last exponent is
  // 2^64 + 1, which would pass as 1 if it wrapped.
  for (const std::string_view source :
       {".float 1e39", ".float 3.4028236e38", ".float 1e-50", ".double 1e9999", ".double 1e18446744073709551617"})
    check_messages({{source, "1: Error: cannot create floating-point number\n"}});
}

TEST(float_literal, reads_back_what_the_host_prints) {
  // The fixed seed makes every run test the same numbers.
  std::mt19937_64 random(1);
  std::string source, expected;
  for (int count = 0; count < 2000; ++count) {
    // Every eighth number is shifted by at least 12 bits, which clears sign and exponent and so
    // gives subnormals of many sizes.
    const uint64_t bits = random() >> (count % 8 == 0 ? 12 + count % 50 : 0);
    // An exponent of all ones means infinity or nan, which do not print as digits.
    if ((bits >> 52 & 0x7ff) == 0x7ff) continue;
    // Eighteen significant digits are more than the 17 that identify a double.
    format_to(source, ".double %.17e\n", std::bit_cast<double>(bits));
    format_to(expected, " %016x", bits);
  }
  EXPECT_EQ(assembled(source).hex(".text", 8), expected.substr(1));
}

} // namespace
