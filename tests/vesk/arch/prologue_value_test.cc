// Prologue values: their arithmetic, and the stack model that analysers store register values in.
#include "arch_fixture.h"

#include "vesk/arch/prologue_value.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

// SPARC numbers for %o6, the stack pointer, and %i6, the frame pointer. Plain constants do here
// because the arithmetic only compares register numbers.
constexpr int sp = 14, fp = 30;

TEST(prologue_values, ArithmeticKeepsWhatItCan) {
  // Each row pairs a computed value with the form it must take. A result stays known only while it
  // can be written as a constant or as one register plus a constant: (sp + 8) - (sp + 2) cancels
  // to 6, but (sp + 8) - (fp + 2) has two bases and becomes unknown. Masking sp + 3 with -8 is
  // unknown too, since the low bits of sp itself are not known.
  const struct {
    const char *what;
    pv_t result, expected;
  } cases[] = {
      {"constant + constant", pv_add(pv_constant(2), pv_constant(3)), pv_constant(5)},
      {"register + constant", pv_add(pv_register(sp, 8), pv_constant(-16)), pv_register(sp, CORE_ADDR(-8))},
      {"constant + register", pv_add(pv_constant(4), pv_register(fp, 0)), pv_register(fp, 4)},
      {"register + register", pv_add(pv_register(sp, 0), pv_register(fp, 0)), pv_unknown()},
      {"register - constant", pv_subtract(pv_register(sp, 0), pv_constant(96)), pv_register(sp, CORE_ADDR(-96))},
      {"register - same register", pv_subtract(pv_register(sp, 8), pv_register(sp, 2)), pv_constant(6)},
      {"register - other register", pv_subtract(pv_register(sp, 8), pv_register(fp, 2)), pv_unknown()},
      {"constant - register", pv_subtract(pv_constant(8), pv_register(fp, 2)), pv_unknown()},
      {"and with zero", pv_logical_and(pv_register(sp, 3), pv_constant(0)), pv_constant(0)},
      {"and with all ones", pv_logical_and(pv_constant(~CORE_ADDR(0)), pv_register(sp, 3)), pv_register(sp, 3)},
      {"and of itself", pv_logical_and(pv_register(sp, 3), pv_register(sp, 3)), pv_register(sp, 3)},
      {"and with a mask", pv_logical_and(pv_register(sp, 3), pv_constant(-8)), pv_unknown()},
  };
  for (const auto &c : cases) EXPECT_TRUE(pv_is_identical(c.result, c.expected)) << c.what;
}

TEST(prologue_values, ArrayReferences) {
  int index = -1;
  // The array is four elements of 4 bytes at sp + 64, so it covers sp + 64 up to, but not
  // including, sp + 80.
  const pv_t array = pv_register(sp, 64);
  EXPECT_EQ(pv_is_array_ref(pv_register(sp, 72), 4, array, 4, 4, &index), pv_definite_yes);
  // (72 - 64) / 4 = 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(pv_is_array_ref(pv_register(sp, 80), 4, array, 4, 4, &index), pv_definite_no);
  EXPECT_EQ(pv_is_array_ref(pv_register(sp, 60), 4, array, 4, 4, &index), pv_definite_no);
  // Bytes 62 to 65 touch the first element without lining up with it, so neither yes nor no would
  // be right. With fp as base the distance to the array is unknown, which gives the same answer.
  EXPECT_EQ(pv_is_array_ref(pv_register(sp, 62), 4, array, 4, 4, &index), pv_maybe);
  EXPECT_EQ(pv_is_array_ref(pv_register(fp, 64), 4, array, 4, 4, &index), pv_maybe);
}

using prologue_area = testing::arch_test;

TEST_F(prologue_area, StoresReplaceWhatTheyOverlap) {
  pv_area area(sp, 32);
  area.store(pv_register(sp, 0), 4, pv_register(fp, 0));
  area.store(pv_register(sp, 4), 4, pv_register(31, 0));
  EXPECT_TRUE(pv_is_identical(area.fetch(pv_register(sp, 0), 4), pv_register(fp, 0)));
  // Eight bytes span both entries, and no single stored value describes them.
  EXPECT_TRUE(pv_is_identical(area.fetch(pv_register(sp, 0), 8), pv_unknown()));
  CORE_ADDR offset = 0;
  EXPECT_TRUE(area.find_reg(sparc(), 31, &offset));
  EXPECT_EQ(offset, 4u);
  // An unknown value over part of an entry deletes it and adds nothing.
  area.store(pv_register(sp, 6), 1, pv_unknown());
  // The one byte at 6 lies inside the entry at 4 to 7, so register 31 is lost while the entry at 0
  // to 3 survives.
  EXPECT_FALSE(area.find_reg(sparc(), 31, &offset));
  EXPECT_TRUE(pv_is_identical(area.fetch(pv_register(sp, 0), 4), pv_register(fp, 0)));
  // A store through a constant address clears everything.
  EXPECT_TRUE(area.store_would_trash(pv_constant(0x1000)));
  // A constant address may alias any stack slot, so even the entry for fp has to go.
  area.store(pv_constant(0x1000), 4, pv_constant(1));
  EXPECT_FALSE(area.find_reg(sparc(), fp, &offset));
}

TEST_F(prologue_area, OffsetsBelowTheBaseComeFirstFromBelowThem) {
  pv_area area(sp, 32);
  for (CORE_ADDR offset : {CORE_ADDR(8), CORE_ADDR(0), CORE_ADDR(-8) & 0xffffffff})
    area.store(pv_register(sp, offset), 4, pv_constant(offset));
  (void)area.fetch(pv_register(sp, CORE_ADDR(-16)), 4);
  // The fetch at -16 precedes the scan. Going up from there with offsets wrapping at 32 bits, -8
  // (0xfffffff8) is met first, then 0, then 8; plain unsigned order would put 0xfffffff8 last.
  std::vector<CORE_ADDR> order;
  area.scan([&](pv_t addr, CORE_ADDR, pv_t) { order.push_back(addr.k); });
  EXPECT_EQ(order, (std::vector<CORE_ADDR>{0xfffffff8, 0, 8}));
}

} // namespace
} // namespace vesk
