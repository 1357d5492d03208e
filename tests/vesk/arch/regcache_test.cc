// Register caches over a target double that counts what it is asked for.
#include "arch_fixture.h"

#include "vesk/arch/default_methods.h"
#include "vesk/support/observers.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

namespace vesk {
namespace {

/// A process whose registers are numbered values (register r holds 0x100 + r), fetched one at a time.
class register_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "registers"; }
  std::string_view longname() const override { return "registers"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_registers() override { return true; }
  // Counts the request before anything else, so a register listed in `silent` still shows up in
  // `fetches` although nothing is supplied for it. The cache must then settle by itself that the
  // register is unavailable.
  void fetch_registers(regcache &cache, int regno) override {
    ++fetches;
    if (silent.count(regno)) return;
    uint8_t buf[4];
    store_unsigned_integer(buf, 4, ORX_ENDIAN_BIG, values[size_t(regno)]);
    regcache_raw_supply(cache, regno, buf);
  }
  void prepare_to_store(regcache &) override {}
  // The refusal is raised before the bytes are collected, so a failed store counts as an attempt
  // but leaves `values` untouched.
  void store_registers(regcache &cache, int regno) override {
    ++stores;
    if (refuse) error("Could not write register %d.", regno);
    uint8_t buf[4];
    regcache_raw_collect(cache, regno, buf);
    values[size_t(regno)] = uint32_t(extract_unsigned_integer(buf, 4, ORX_ENDIAN_BIG));
  }

  // Every register starts with a different value, so a read that reaches the wrong register shows:
  // register 14 holds 0x10e, register 31 holds 0x11f.
  std::array<uint32_t, 72> values = [] {
    std::array<uint32_t, 72> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint32_t(0x100 + i);
    return v;
  }();
  // Registers the target gives no answer for.
  std::set<int> silent;
  int fetches = 0, stores = 0;
  // Makes the next stores fail with an error.
  bool refuse = false;
};

// Pushes the counting layer for each test, so that the cache functions reach it through the target
// stack.
class register_cache : public testing::arch_test {
protected:
  register_cache() { push_target(layer_); }
  ~register_cache() override {
    (void)unpush_target(layer_);
    // The caches outlive the fixture, so they are dropped here. Otherwise the next test would find
    // values of this layer and its fetch counts would be off.
    registers_changed();
  }
  regcache &cache(ptid_t ptid = {1, 1, 0}) { return get_thread_arch_regcache(sparc(), ptid); }
  // Reads through the cache and requires a valid answer. A fetch from the layer happens only when
  // the cache does not yet know the register.
  ULONGEST read(regcache &c, int regnum) {
    ULONGEST value = 0;
    EXPECT_EQ(regcache_raw_read_unsigned(c, regnum, &value), REG_VALID);
    return value;
  }

  register_layer layer_;
};

TEST_F(register_cache, RegistersAreFetchedOnceAndMissingOnesAreUnavailable) {
  layer_.silent = {SPARC32_CSR_REGNUM};
  regcache &c = cache();
  EXPECT_EQ(read(c, SPARC_SP_REGNUM), 0x10eu);
  EXPECT_EQ(read(c, SPARC_SP_REGNUM), 0x10eu);
  // The second read was answered by the cache.
  EXPECT_EQ(layer_.fetches, 1);
  // Filled with nonzero bytes first, so that the comparison below proves the buffer is cleared for
  // an unavailable register.
  uint8_t buf[4] = {1, 2, 3, 4};
  EXPECT_EQ(regcache_raw_read(c, SPARC32_CSR_REGNUM, buf), REG_UNAVAILABLE);
  EXPECT_EQ(std::memcmp(buf, "\0\0\0\0", 4), 0);
  EXPECT_EQ(regcache_raw_read(c, SPARC32_CSR_REGNUM, buf), REG_UNAVAILABLE);
  // One fetch for the stack pointer and one for the silent register: being unavailable is
  // remembered too, so the repeated read does not ask the target again.
  EXPECT_EQ(layer_.fetches, 2);
}

TEST_F(register_cache, SuppliedBytesAreBoundedByTheBuffer) {
  regcache &c = cache();
  const uint8_t bytes[4] = {0, 0, 0x12, 0x34};
  regcache_raw_supply(c, SPARC_G1_REGNUM, bytes);
  EXPECT_EQ(read(c, SPARC_G1_REGNUM), 0x1234u);
  // An empty span supplies no value, which marks the register unavailable and replaces the valid
  // 0x1234.
  regcache_raw_supply(c, SPARC_G1_REGNUM, {});
  EXPECT_EQ(regcache_register_status(c, SPARC_G1_REGNUM), REG_UNAVAILABLE);
  // A buffer shorter than the register is never read past its end, in either direction.
  const auto supplied = internal_error_of([&] { regcache_raw_supply(c, SPARC_G1_REGNUM, std::span(bytes, 3)); });
  ASSERT_TRUE(supplied);
  EXPECT_NE(supplied->find("buf.size() >= size"), std::string::npos);
  uint8_t out[2];
  EXPECT_TRUE(internal_error_of([&] { regcache_raw_collect(c, SPARC_G1_REGNUM, out); }));
}

TEST_F(register_cache, AFailedStoreLeavesTheRegisterUnknown) {
  regcache &c = cache();
  // This first read makes the register valid with 0x108, so that the write of 0x55 is a real
  // change and the later loss of validity can be seen.
  EXPECT_EQ(read(c, SPARC_O0_REGNUM), 0x108u);
  layer_.refuse = true;
  EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [&] { regcache_raw_write_unsigned(c, SPARC_O0_REGNUM, 0x55); }));
  // After the error the cache cannot tell what the target holds, so it keeps neither the old value
  // nor the new one.
  EXPECT_EQ(regcache_register_status(c, SPARC_O0_REGNUM), REG_UNKNOWN);
  // The next read asks the target again, and shows what it holds.
  layer_.refuse = false;
  EXPECT_EQ(read(c, SPARC_O0_REGNUM), 0x108u);
}

TEST_F(register_cache, WritingTheSameBytesDoesNotReachTheTarget) {
  regcache &c = cache();
  (void)read(c, SPARC_L0_REGNUM);
  // %l0 is register 16 and holds 0x110, so this writes the value already there.
  regcache_raw_write_unsigned(c, SPARC_L0_REGNUM, 0x110);
  EXPECT_EQ(layer_.stores, 0);
  regcache_raw_write_unsigned(c, SPARC_L0_REGNUM, 0x99);
  EXPECT_EQ(layer_.stores, 1);
  EXPECT_EQ(layer_.values[SPARC_L0_REGNUM], 0x99u);
}

TEST_F(register_cache, PartsAndPseudoRegisters) {
  regcache &c = cache();
  uint8_t buf[8] = {};
  // A part of length zero is valid at once and costs no fetch.
  EXPECT_EQ(regcache_raw_read_part(c, SPARC_G1_REGNUM, 0, 0, buf), REG_VALID);
  EXPECT_EQ(layer_.fetches, 0);
  // %g1 holds 0x101, in big-endian bytes 00 00 01 01; two bytes from offset 2 are 01 01.
  EXPECT_EQ(regcache_raw_read_part(c, SPARC_G1_REGNUM, 2, 2, buf), REG_VALID);
  EXPECT_EQ(buf[0], 0x01);
  EXPECT_EQ(buf[1], 0x01);
  // d2 is f2 then f3; when f2 is missing f3 is not read.
  EXPECT_EQ(regcache_cooked_read(c, SPARC32_D0_REGNUM + 1, buf), REG_VALID);
  // f2 and f3 are registers 34 and 35, so the pair reads as 0x122 followed by 0x123.
  EXPECT_EQ(extract_unsigned_integer(buf, 8, ORX_ENDIAN_BIG), 0x0000012200000123u);
  layer_.silent = {SPARC_F0_REGNUM + 4};
  const int before = layer_.fetches;
  EXPECT_EQ(regcache_cooked_read(c, SPARC32_D0_REGNUM + 2, buf), REG_UNAVAILABLE);
  // The pair of f4 and f5 fails at f4, so just one fetch is added.
  EXPECT_EQ(layer_.fetches, before + 1);
}

TEST_F(register_cache, WritingThePcMovesTheNextPcAlong) {
  regcache &c = cache();
  regcache_write_pc(c, 0x40001000);
  EXPECT_EQ(layer_.values[SPARC32_PC_REGNUM], 0x40001000u);
  // The next pc is set to the new pc plus 4. Were it left alone, execution would go on at the old
  // place after one instruction.
  EXPECT_EQ(layer_.values[SPARC32_NPC_REGNUM], 0x40001004u);
  EXPECT_EQ(regcache_read_pc(c), 0x40001000u);
}

TEST_F(register_cache, SnapshotsSaveAndRestoreTheirGroups) {
  regcache &live = cache();
  // The copy reads the registers of the save group, so %i7 is already valid in it without a read
  // by the test.
  std::unique_ptr<regcache> saved = regcache_dup(live);
  EXPECT_EQ(regcache_register_status(*saved, SPARC_I7_REGNUM), REG_VALID);
  // Pseudo registers are not in the save group.
  EXPECT_EQ(regcache_register_status(*saved, SPARC32_D0_REGNUM), REG_UNKNOWN);
  regcache_raw_write_unsigned(live, SPARC_I7_REGNUM, 0x1234);
  regcache_cpy(live, *saved);
  // Copying back into the live cache writes through to the target: %i7 is register 31, so 0x11f
  // replaces 0x1234.
  EXPECT_EQ(layer_.values[SPARC_I7_REGNUM], 0x11fu);
}

TEST_F(register_cache, DroppingAProcessKeepsTheOthers) {
  // Two threads of process 1 and one of process 2.
  regcache &first = cache({1, 1, 0});
  regcache &second = cache({1, 2, 0});
  regcache &other = cache({2, 1, 0});
  (void)read(first, 1), (void)read(second, 1), (void)read(other, 1);
  // The identifier built from a bare process number stands for all threads of that process. The
  // caches are then looked up afresh, so the checks hold for what a caller would get now.
  registers_changed_ptid(pid_to_ptid(1));
  EXPECT_EQ(regcache_register_status(cache({2, 1, 0}), 1), REG_VALID);
  EXPECT_EQ(regcache_register_status(cache({1, 1, 0}), 1), REG_UNKNOWN);
}

TEST_F(register_cache, AThreadGivenAnotherIdentifierTakesItsRegistersAlong) {
  // Different registers are read in the two caches, 2 in `first` and 1 in `renamed`, so that the
  // valid register tells which cache a lookup returns.
  const ptid_t first{1, 7, 0}, renamed{1, 8, 0}, other{1, 9, 0};
  (void)read(cache(first), 2);
  (void)read(cache(renamed), 1);
  (void)read(cache(other), 1);
  // The newer cache of the two that now share an identifier is the one found.
  observers().thread_ptid_changed.notify(renamed, first);
  EXPECT_EQ(regcache_register_status(cache(first), 1), REG_VALID);
  EXPECT_EQ(regcache_register_status(cache(first), 2), REG_UNKNOWN);
  // The cache must carry the new identifier itself, or a later lookup or drop by identifier would
  // miss it.
  EXPECT_EQ(cache(first).ptid, first);
  EXPECT_EQ(regcache_register_status(cache(renamed), 1), REG_UNKNOWN);
  // Dropping a thread drops every cache of its identifier, and only those.
  registers_changed_ptid(first);
  EXPECT_EQ(regcache_register_status(cache(first), 1), REG_UNKNOWN);
  // Register 2 was valid in the older cache, hidden behind the newer one. Were only the newer one
  // dropped, it would come to light again here.
  EXPECT_EQ(regcache_register_status(cache(first), 2), REG_UNKNOWN);
  EXPECT_EQ(regcache_register_status(cache(other), 1), REG_VALID);
}

TEST_F(register_cache, GroupsFollowNamesAndTypes) {
  veskarch *arch = sparc();
  EXPECT_TRUE(default_register_reggroup_p(arch, SPARC_F0_REGNUM, float_reggroup));
  EXPECT_FALSE(default_register_reggroup_p(arch, SPARC_F0_REGNUM, general_reggroup));
  EXPECT_TRUE(default_register_reggroup_p(arch, SPARC32_D0_REGNUM, float_reggroup));
  EXPECT_TRUE(default_register_reggroup_p(arch, SPARC32_D0_REGNUM, all_reggroup));
  // A pseudo register is made from raw ones, so saving or restoring it as well would handle the
  // same bytes twice.
  EXPECT_FALSE(default_register_reggroup_p(arch, SPARC32_D0_REGNUM, save_reggroup));
  EXPECT_FALSE(default_register_reggroup_p(arch, SPARC32_D0_REGNUM, restore_reggroup));
  EXPECT_TRUE(default_register_reggroup_p(arch, SPARC32_PSR_REGNUM, general_reggroup));
  EXPECT_FALSE(default_register_reggroup_p(arch, 0, system_reggroup));
  // Numbers beyond the last register, like negative ones, yield a null name.
  EXPECT_EQ(veskarch_register_name(arch, 88), nullptr);
  EXPECT_EQ(veskarch_register_name(arch, -1), nullptr);
  EXPECT_EQ(register_type(arch, SPARC32_PSR_REGNUM)->main_type->name, "builtin_type_sparc_psr");
  int groups = 0;
  // The walk starts from null and ends when null comes back.
  for (const reggroup *g = reggroup_next(arch, nullptr); g != nullptr; g = reggroup_next(arch, g)) ++groups;
  EXPECT_EQ(groups, 7);
}

} // namespace
} // namespace vesk
