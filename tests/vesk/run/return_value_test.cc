// The value `finish` reports: read by the SPARC convention from the registers saved when the function returned, or
// through the struct-return word of the caller's frame.
#include "vesk/run/infcall.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/regcache.h"
#include "vesk/run/infrun.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

constexpr ptid_t finished_thread{5, 1, 0};
constexpr CORE_ADDR caller_sp = 0x40001000;

class return_value_test : public testing::arch_test {
protected:
  return_value_test() {
    for (int r = 0; r < SPARC32_NUM_REGS; ++r) process_.set_register(r, 0);
    process_.set_register(SPARC_SP_REGNUM, uint32_t(caller_sp));
    push_target(process_);
    registers_changed();
  }
  ~return_value_test() override {
    run_state().stop_registers.reset();
    registers_changed();
    pop_all_targets();
  }
  /// Saves the registers as the stop after `finish` does.
  void stop() {
    registers_changed();
    run_state().stop_registers = regcache_dup(get_thread_arch_regcache(sparc(), finished_thread));
  }
  const builtin_type &types() { return get_builtin_type(sparc()); }

  testing::process_target_double process_;
};

TEST_F(return_value_test, ScalarsComeFromTheSavedRegisters) {
  process_.set_register(SPARC_O0_REGNUM, uint32_t(-42));
  stop();
  // The register changes after the stop: the saved copy is what counts.
  process_.set_register(SPARC_O0_REGNUM, 7);
  registers_changed();
  value_ref_ptr value = get_return_value(nullptr, types().builtin_int);
  ASSERT_TRUE(value);
  EXPECT_EQ(value_as_long(*value), -42);
}

TEST_F(return_value_test, StructuresComeFromTheAddressInTheCallersFrame) {
  type *pair = alloc_type_arch(sparc());
  pair->main_type->code = TYPE_CODE_STRUCT;
  pair->length = 8;
  process_.write_word(caller_sp + 64, 0x40002000);
  process_.write(0x40002000, {0, 0, 0, 1, 0, 0, 0, 2});
  stop();
  value_ref_ptr value = get_return_value(nullptr, pair);
  ASSERT_TRUE(value);
  const std::span<const uint8_t> bytes = value_contents(*value);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 2}));
}

TEST_F(return_value_test, AVoidFunctionHasNoValueToAskFor) {
  stop();
  EXPECT_TRUE(internal_error_of([&] { get_return_value(nullptr, types().builtin_void); }));
}

} // namespace
} // namespace vesk
