// Core-file register blocks and the register window in memory, moved into and out of a register cache.
#include "../arch/arch_fixture.h"

#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace vesk {
namespace {

/// Memory of one stack page; every register is supplied by the test itself.
class stack_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "stack"; }
  std::string_view longname() const override { return "stack"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_memory() override { return true; }
  // Supplies nothing, so a register value read back by a test comes from that test's own supply
  // calls.
  void fetch_registers(regcache &, int) override {}
  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY && object != TARGET_OBJECT_RAW_MEMORY && object != TARGET_OBJECT_STACK_MEMORY)
      return TARGET_XFER_E_IO;
    // The request must lie wholly inside the page: one that ends exactly at base + 0x4000 passes,
    // and one that runs a byte further is refused rather than shortened.
    if (offset < base || offset + length > base + memory.size()) return TARGET_XFER_E_IO;
    if (readbuf != nullptr) std::memcpy(readbuf, memory.data() + (offset - base), length);
    if (writebuf != nullptr) std::memcpy(memory.data() + (offset - base), writebuf, length);
    return int64_t(length);
  }
  // Reads the backing bytes directly, without a transfer. There is no range check, so all four
  // bytes must lie in the page.
  uint32_t word(CORE_ADDR address) const {
    return uint32_t(extract_unsigned_integer(&memory[address - base], 4, ORX_ENDIAN_BIG));
  }
  static constexpr CORE_ADDR base = 0x40100000;
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x4000, 0);
};

class sparc_regsets : public testing::arch_test {
protected:
  sparc_regsets() { push_target(stack_); }
  // The layer is a member and is destroyed after this body, so it has to leave the target stack
  // here, while it still exists.
  ~sparc_regsets() override {
    (void)unpush_target(stack_);
    registers_changed();
  }
  // Names the same thread on each call, so that what one call supplies is there for the next to
  // read.
  regcache &cache() { return get_thread_arch_regcache(sparc(), {1, 1, 0}); }
  // EXPECT_EQ is used because ASSERT_EQ can't stand in a function that returns a value; a failed
  // read reports the register number and the test goes on.
  ULONGEST value(int regnum) {
    ULONGEST v = 0;
    EXPECT_EQ(regcache_raw_read_unsigned(cache(), regnum, &v), REG_VALID) << regnum;
    return v;
  }
  static void put(uint8_t *block, int offset, uint32_t v) {
    store_unsigned_integer(block + offset, 4, ORX_ENDIAN_BIG, v);
  }

  stack_layer stack_;
};

// psr, pc, npc, y, then g1 to o7: the layout of a block without the window.
constexpr sparc_gregset no_window = {0, 4, 8, 12, -1, -1, 16, -1, 4};

// The layout gives -1 for the locals, so they and the ins have to come from memory at the stack
// pointer that the block itself holds. That memory must be filled before the supply call.
TEST_F(sparc_regsets, AGeneralBlockWithoutLocalsTakesThemFromTheWindow) {
  uint8_t block[16 + 15 * 4] = {};
  put(block, 0, 0xf30000e0);
  put(block, 4, 0x40001000);
  const CORE_ADDR sp = stack_layer::base + 0x100;
  put(block, 16 + 4 * (SPARC_SP_REGNUM - 1), uint32_t(sp));
  // Register 16 goes in the word at sp as 0x1010, and register 31 in the word at sp + 60 as
  // 0x101f.
  for (int r = 16; r < 32; ++r)
    store_unsigned_integer(&stack_.memory[sp - stack_layer::base + 4 * (r - 16)], 4, ORX_ENDIAN_BIG, 0x1000 + r);
  sparc32_supply_gregset(no_window, cache(), -1, block);
  EXPECT_EQ(value(SPARC32_PSR_REGNUM), 0xf30000e0u);
  EXPECT_EQ(value(SPARC32_PC_REGNUM), 0x40001000u);
  EXPECT_EQ(value(SPARC_G0_REGNUM), 0u);
  EXPECT_EQ(value(SPARC_SP_REGNUM), sp);
  EXPECT_EQ(value(SPARC_L0_REGNUM), 0x1010u);
  EXPECT_EQ(value(SPARC_I7_REGNUM), 0x101fu);

  // Collecting writes neither g0 nor the window.
  uint8_t out[sizeof block];
  // The filler makes a slot that collecting leaves unwritten differ from the block.
  std::memset(out, 0xee, sizeof out);
  const uint8_t g0[4] = {0x12, 0x34, 0x56, 0x78};
  regcache_raw_supply(cache(), SPARC_G0_REGNUM, g0);
  sparc32_collect_gregset(no_window, cache(), -1, out);
  EXPECT_EQ(std::memcmp(out + 16, block + 16, sizeof block - 16), 0);
  EXPECT_EQ(std::memcmp(out, block, 8), 0);
}

TEST_F(sparc_regsets, TheWindowGoesBackToItsSaveArea) {
  const CORE_ADDR sp = stack_layer::base + 0x200;
  for (int r = 16; r < 32; ++r) {
    uint8_t buf[4];
    store_unsigned_integer(buf, 4, ORX_ENDIAN_BIG, 0x2000 + r);
    regcache_raw_supply(cache(), r, buf);
  }
  sparc_collect_rwindow(cache(), sp, SPARC_L0_REGNUM + 3);
  // This is register 19, hence 0x2013, and its slot is 3 * 4 = 12 bytes up. The next slot is still
  // zero because only the register asked for was written.
  EXPECT_EQ(stack_.word(sp + 12), 0x2013u);
  EXPECT_EQ(stack_.word(sp + 16), 0u);
  // The stack pointer asks for the whole window.
  sparc_collect_rwindow(cache(), sp, SPARC_SP_REGNUM);
  EXPECT_EQ(stack_.word(sp + 60), 0x201fu);
  // A biased stack pointer has 8-byte slots 2047 bytes above it.
  const CORE_ADDR biased = stack_layer::base + 0x400 + 1;
  sparc_collect_rwindow(cache(), biased, -1);
  // The odd address marks the bias: base + 0x401 + 2047 is base + 0xc00. Slot 2 begins 16 bytes
  // above that, and in big-endian order the 32-bit value fills its second word, leaving zero in
  // the first.
  EXPECT_EQ(stack_.word(biased + 2047 + 8 * 2 + 4), 0x2012u);
  EXPECT_EQ(stack_.word(biased + 2047 + 8 * 2), 0u);
  // Without this the read below would succeed on the value still cached, whether or not the window
  // was read from memory.
  regcache_invalidate(cache(), SPARC_L0_REGNUM + 2);
  sparc_supply_rwindow(cache(), biased, SPARC_L0_REGNUM + 2);
  EXPECT_EQ(value(SPARC_L0_REGNUM + 2), 0x2012u);
}

TEST_F(sparc_regsets, FloatingPointBlocks) {
  const sparc_fpregset layout = {0, 128};
  uint8_t block[132] = {};
  // Each register gets its own nonzero pattern, so a shifted or skipped slot shows up in the reads
  // or in the final comparison.
  for (int i = 0; i < 32; ++i) put(block, 4 * i, 0x3f800000u + uint32_t(i));
  put(block, 128, 0x0f000000);
  sparc32_supply_fpregset(layout, cache(), -1, block);
  EXPECT_EQ(value(SPARC_F0_REGNUM + 5), 0x3f800005u);
  EXPECT_EQ(value(SPARC32_FSR_REGNUM), 0x0f000000u);
  uint8_t out[132] = {};
  sparc32_collect_fpregset(layout, cache(), -1, out);
  EXPECT_EQ(std::memcmp(out, block, sizeof block), 0);
}

} // namespace
} // namespace vesk
