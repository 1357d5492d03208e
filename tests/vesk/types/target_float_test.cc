#include "vesk/types/target_float.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vesk {
namespace {

byte_vector bytes_of(std::initializer_list<int> list) {
  byte_vector out;
  for (int b : list) out.push_back(uint8_t(b));
  return out;
}

byte_vector store(const floatformat &format, DOUBLEST value) {
  byte_vector out(format.byte_size());
  floatformat_from_doublest(&format, value, out);
  return out;
}

DOUBLEST load(const floatformat &format, const byte_vector &bytes) {
  DOUBLEST value;
  floatformat_to_doublest(&format, bytes, value);
  return value;
}

// Each pattern worked out by hand from the format's fields: sign, biased exponent, fraction.
struct pattern {
  const floatformat *format;
  byte_vector bytes;
  DOUBLEST value;
};

TEST(TargetFloat, ReadsAndWritesHandWorkedPatterns) {
  const std::vector<pattern> cases{
      {&floatformat_ieee_double_big, bytes_of({0x3f, 0xf0, 0, 0, 0, 0, 0, 0}), 1.0L},
      {&floatformat_ieee_single_big, bytes_of({0x3f, 0x80, 0, 0}), 1.0L},
      {&floatformat_ieee_single_big, bytes_of({0xc0, 0x20, 0, 0}), -2.5L},
      {&floatformat_ieee_single_little, bytes_of({0, 0, 0x20, 0xc0}), -2.5L},
      // The smallest single subnormal, 2^-149, and the largest one, (1 - 2^-23) × 2^-126.
      {&floatformat_ieee_single_big, bytes_of({0, 0, 0, 1}), std::ldexp(1.0L, -149)},
      {&floatformat_ieee_single_big, bytes_of({0, 0x7f, 0xff, 0xff}), std::ldexp(0x7fffffL, -149)},
      {&floatformat_ieee_double_big, bytes_of({0, 0, 0, 0, 0, 0, 0, 1}), std::ldexp(1.0L, -1074)},
      // Quad: 1.0 is exponent 0x3fff; 1 + 2^-112 needs all 112 fraction bits.
      {&floatformat_ia64_quad_big, bytes_of({0x3f, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1.0L},
      {&floatformat_ia64_quad_big, bytes_of({0xc0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), -3.0L},
      // A quad subnormal, 2^94 of its smallest steps of 2^-16494.
      {&floatformat_ia64_quad_big, bytes_of({0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       std::ldexp(1.0L, -16400)},
      // A quad above the largest double: 2^2000, exponent 0x3fff + 2000 = 0x47cf.
      {&floatformat_ia64_quad_big, bytes_of({0x47, 0xcf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       std::ldexp(1.0L, 2000)},
      // The 80-bit format stores its integer bit: 1.0 is 3fff 8000000000000000.
      {&floatformat_i387_ext, bytes_of({0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f}), 1.0L},
      {&floatformat_ieee_half_big, bytes_of({0x3c, 0}), 1.0L},
  };
  for (const pattern &c : cases) {
    SCOPED_TRACE(c.format->name);
    EXPECT_EQ(load(*c.format, c.bytes), c.value);
    EXPECT_EQ(store(*c.format, c.value), c.bytes);
  }
}

TEST(TargetFloat, KeepsNegativeZeroInfinitiesAndNans) {
  EXPECT_EQ(store(floatformat_ieee_single_big, -0.0L), bytes_of({0x80, 0, 0, 0}));
  EXPECT_TRUE(std::signbit(load(floatformat_ieee_double_big, bytes_of({0x80, 0, 0, 0, 0, 0, 0, 0}))));
  EXPECT_EQ(store(floatformat_ieee_single_big, 1e50L), bytes_of({0x7f, 0x80, 0, 0}));
  EXPECT_EQ(store(floatformat_ieee_single_big, -1e50L), bytes_of({0xff, 0x80, 0, 0}));
  EXPECT_EQ(store(floatformat_ieee_single_big, 1e-50L), bytes_of({0, 0, 0, 0}));
  EXPECT_TRUE(std::isinf(load(floatformat_ieee_single_big, bytes_of({0x7f, 0x80, 0, 0}))));
  EXPECT_TRUE(std::isnan(load(floatformat_ieee_single_big, bytes_of({0x7f, 0xc0, 0, 0}))));
}

// A NaN is stored quiet, with the top bit of its fraction set, and with the host's sign: the host's 0.0 / 0 is its
// default NaN, negative on the x86 family.
TEST(TargetFloat, StoresNansQuietWithTheHostsSign) {
  volatile DOUBLEST zero = 0;
  const DOUBLEST computed = zero / zero;
  const DOUBLEST quiet = std::numeric_limits<DOUBLEST>::quiet_NaN();
  const struct {
    const floatformat *format;
    byte_vector positive;
  } cases[] = {
      {&floatformat_ieee_single_big, bytes_of({0x7f, 0xc0, 0, 0})},
      {&floatformat_ieee_double_big, bytes_of({0x7f, 0xf8, 0, 0, 0, 0, 0, 0})},
      {&floatformat_ia64_quad_big, bytes_of({0x7f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.format->name);
    for (const DOUBLEST nan : {quiet, -quiet, computed}) {
      byte_vector expected = c.positive;
      if (std::signbit(nan)) expected[0] |= 0x80;
      const byte_vector stored = store(*c.format, nan);
      EXPECT_EQ(stored, expected) << (std::signbit(nan) ? "negative" : "positive");
      EXPECT_EQ(floatformat_classify(c.format, stored), float_nan);
      EXPECT_TRUE(std::isnan(load(*c.format, stored)));
    }
  }
}

TEST(TargetFloat, RoundsToNearestEven) {
  // 1 + 2^-24 lies halfway between two singles and goes to the even one, 1.0; 1 + 3 × 2^-24 goes up.
  EXPECT_EQ(store(floatformat_ieee_single_big, 1.0L + std::ldexp(1.0L, -24)), bytes_of({0x3f, 0x80, 0, 0}));
  EXPECT_EQ(store(floatformat_ieee_single_big, 1.0L + 3 * std::ldexp(1.0L, -24)), bytes_of({0x3f, 0x80, 0, 2}));
  // Half the smallest subnormal is a tie with zero; a little more rounds up to it.
  EXPECT_EQ(store(floatformat_ieee_single_big, std::ldexp(1.0L, -150)), bytes_of({0, 0, 0, 0}));
  EXPECT_EQ(store(floatformat_ieee_single_big, std::ldexp(3.0L, -151)), bytes_of({0, 0, 0, 1}));
  // Rounding the largest subnormal up makes the smallest normal.
  EXPECT_EQ(store(floatformat_ieee_single_big, std::ldexp(0xffffffL, -150)), bytes_of({0, 0x80, 0, 0}));
}

TEST(TargetFloat, ConvertsBetweenFormatsExactly) {
  // A quad with bits in its last fraction byte keeps them in another quad order and loses them in the 80-bit
  // format; the smallest quad subnormal, which no host type holds, survives.
  const byte_vector quad_bits = bytes_of({0x3f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01});
  byte_vector back(16), ext(10);
  floatformat_convert(&floatformat_ia64_quad_big, quad_bits, &floatformat_ia64_quad_little, back);
  EXPECT_EQ(back, bytes_of({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f}));
  floatformat_convert(&floatformat_ia64_quad_big, quad_bits, &floatformat_i387_ext, ext);
  EXPECT_EQ(ext, bytes_of({0, 0, 0, 0, 0, 0, 0, 0xc0, 0xff, 0x3f}));
  floatformat_convert(&floatformat_ia64_quad_big, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
                      &floatformat_ia64_quad_little, back);
  EXPECT_EQ(back, bytes_of({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const byte_vector negative_zero = bytes_of({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  byte_vector single(4);
  floatformat_convert(&floatformat_ia64_quad_big, negative_zero, &floatformat_ieee_single_big, single);
  EXPECT_EQ(single, bytes_of({0x80, 0, 0, 0}));
  // A single subnormal is a normal double: 2^-149 has exponent 1023 - 149 = 0x36a.
  byte_vector dbl(8);
  floatformat_convert(&floatformat_ieee_single_big, bytes_of({0, 0, 0, 1}), &floatformat_ieee_double_big, dbl);
  EXPECT_EQ(dbl, bytes_of({0x36, 0xa0, 0, 0, 0, 0, 0, 0}));
  // A NaN keeps its payload.
  floatformat_convert(&floatformat_ieee_single_big, bytes_of({0x7f, 0xc0, 0, 1}), &floatformat_ieee_double_big, dbl);
  EXPECT_EQ(dbl, bytes_of({0x7f, 0xf8, 0, 0, 0x20, 0, 0, 0}));
}

TEST(TargetFloat, ClassifiesAndShowsMantissas) {
  const floatformat &single = floatformat_ieee_single_big;
  EXPECT_EQ(floatformat_classify(&single, bytes_of({0x3f, 0x80, 0, 0})), float_normal);
  EXPECT_EQ(floatformat_classify(&single, bytes_of({0, 0, 0, 0})), float_zero);
  EXPECT_EQ(floatformat_classify(&single, bytes_of({0, 0, 0, 1})), float_subnormal);
  EXPECT_EQ(floatformat_classify(&single, bytes_of({0x7f, 0x80, 0, 0})), float_infinite);
  EXPECT_EQ(floatformat_classify(&single, bytes_of({0x7f, 0xc0, 0, 0})), float_nan);
  EXPECT_EQ(floatformat_classify(&floatformat_i387_ext, bytes_of({0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f})),
            float_infinite);
  EXPECT_EQ(floatformat_mantissa(&single, bytes_of({0x7f, 0xc0, 0, 0})), "400000");
  EXPECT_EQ(floatformat_mantissa(&floatformat_ieee_double_big, bytes_of({0x7f, 0xf8, 0, 0, 0, 0, 0, 0})),
            "8000000000000");
  EXPECT_EQ(floatformat_mantissa(&floatformat_vax_f, bytes_of({0, 0, 0, 0})), std::nullopt);
  EXPECT_TRUE(floatformat_is_negative(&single, bytes_of({0x80, 0, 0, 0})));
}

TEST(TargetFloat, TypedValuesUseTheTypesFormat) {
  const builtin_type &b = get_builtin_type(nullptr);
  byte_vector quad(16);
  store_typed_floating(quad, b.builtin_long_double, -0.0L);
  EXPECT_EQ(quad, bytes_of({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  byte_vector single(4);
  store_typed_floating(single, b.builtin_float, 1.0L);
  EXPECT_EQ(single, bytes_of({0x3f, 0x80, 0, 0}));
  byte_vector dbl(8);
  convert_typed_floating(single, b.builtin_float, dbl, b.builtin_double);
  EXPECT_EQ(extract_typed_floating(dbl, b.builtin_double), 1.0L);
  // A 12-byte type holding an 80-bit format leaves its last two bytes zero.
  static const floatformat *const ext[2] = {&floatformat_i387_ext, &floatformat_i387_ext};
  type *twelve = arch_float_type(nullptr, 96, "long double", ext);
  byte_vector wide(12, 0xee);
  store_typed_floating(wide, twelve, 1.0L);
  EXPECT_EQ(wide, bytes_of({0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f, 0, 0}));
  type *odd = arch_float_type(nullptr, 48, "odd", nullptr);
  EXPECT_THROW((void)floatformat_from_type(odd), vesk_exception);
  byte_vector six(6, 0xee);
  convert_typed_floating(single, b.builtin_float, six, odd);
  EXPECT_EQ(six, byte_vector(6, 0));
}

} // namespace
} // namespace vesk
