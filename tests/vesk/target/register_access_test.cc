// Register writes of a register cache reach the target through the stack: the permission to write registers holds
// for them, and the debug trace shows each fetch and store with the register's name and bytes.
#include "../run/run_context_scope.h"
#include "../support/console_fixture.h"
#include "../support/process_target_double.h"
#include "orx/core/architecture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

const char *register_name(veskarch *, int regnum) {
  static const char *const names[] = {"sp", "pc"};
  // Any other number gets an empty name instead of an index outside the table.
  return regnum >= 0 && regnum < 2 ? names[regnum] : "";
}
type *register_type_of(veskarch *arch, int) { return get_builtin_type(arch).builtin_uint32; }
CORE_ADDR no_prologue(veskarch *, CORE_ADDR pc) { return pc; }
const uint8_t *no_breakpoint(veskarch *, CORE_ADDR *, int *lenptr) {
  static const uint8_t trap[4] = {0x91, 0xd0, 0x20, 0x01};
  *lenptr = 4;
  return trap;
}
std::optional<unsigned> no_disassembly(uint64_t, disassemble_info &) { return std::nullopt; }

/// Two 4-byte registers, sp and pc.
veskarch *two_register_arch() {
  // Built once, on first use, and shared by all tests. The register cache and a program space are
  // set up first, before the architecture is allocated.
  static veskarch *arch = [] {
    _initialize_regcache();
    if (!current_program_space()) initialize_progspace();
    veskarch_info info;
    info.arch_info = orx_scan_arch("sparc");
    info.byte_order = info.byte_order_for_code = ORX_ENDIAN_BIG;
    veskarch *made = veskarch_alloc(info, nullptr);
    set_veskarch_num_regs(made, 2);
    set_veskarch_sp_regnum(made, 0);
    set_veskarch_pc_regnum(made, 1);
    set_veskarch_register_name(made, register_name);
    set_veskarch_register_type(made, register_type_of);
    set_veskarch_skip_prologue(made, no_prologue);
    set_veskarch_inner_than(made, core_addr_lessthan);
    set_veskarch_breakpoint_from_pc(made, no_breakpoint);
    set_veskarch_print_insn(made, no_disassembly);
    // The checks run after every method is set, and the architecture is marked initialized by hand
    // as the last step.
    verify_veskarch(made);
    made->initialized_p = true;
    return made;
  }();
  return arch;
}

class register_access : public testing::console_test {
protected:
  register_access() {
    // Register 0 is sp and register 1 is pc, numbered as in two_register_arch().
    process_.set_register(0, 0x1000);
    process_.set_register(1, 0x40000010);
    push_target(process_);
  }
  ~register_access() override {
    // Permissions and the debug level are shared by the whole program, so each test hands them
    // back. The stack is emptied here because process_ is destroyed right after this body.
    permissions() = {};
    targetdebug() = 0;
    pop_all_targets();
  }
  testing::run_context_scope run_context_;
  testing::process_target_double process_;
};

TEST_F(register_access, AForbiddenWriteFailsAndLeavesTheRegisterUnread) {
  regcache cache(two_register_arch(), nullptr, false);
  cache.ptid = ptid_t{42, 1, 0};
  ULONGEST pc = 0;
  // Reading first puts a valid copy of pc into the cache, so that the later status check shows the
  // refused write dropping it.
  ASSERT_EQ(regcache_raw_read_unsigned(cache, 1, &pc), REG_VALID);
  EXPECT_EQ(pc, 0x40000010u);
  permissions().may_write_registers = false;
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { regcache_raw_write_unsigned(cache, 1, 0x40000020); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Writing to registers is not allowed (regno 1)");
  EXPECT_EQ(process_.registers[1], (std::vector<uint8_t>{0x40, 0x00, 0x00, 0x10}));
  // The cache must not keep 0x40000020, a value the target never got. With the register no longer
  // valid, the next read has to ask the target again.
  EXPECT_NE(regcache_register_status(cache, 1), REG_VALID);
  permissions().may_write_registers = true;
  // The same write on the same cache goes through once allowed, so the failure left nothing behind
  // that blocks it. The bytes arrive in big-endian order.
  regcache_raw_write_unsigned(cache, 1, 0x40000020);
  EXPECT_EQ(process_.registers[1], (std::vector<uint8_t>{0x40, 0x00, 0x00, 0x20}));
}

TEST_F(register_access, TheTraceNamesEachRegisterAndItsBytes) {
  // The level takes effect when the stack changes.
  pop_all_targets();
  // The level is set while the stack is empty, so the push that follows puts it into effect.
  targetdebug() = 1;
  push_target(process_);
  string_file log;
  scoped_restore_ui_file restore{vesk_stdlog(), &log};
  regcache cache(two_register_arch(), nullptr, false);
  cache.ptid = ptid_t{42, 1, 0};
  ULONGEST sp = 0;
  ASSERT_EQ(regcache_raw_read_unsigned(cache, 0, &sp), REG_VALID);
  regcache_raw_write_unsigned(cache, 1, 0x20);
  const std::string text = log.release();
  // After the name come the register's bytes, then its value in hexadecimal and in decimal:
  // 00001000, 0x1000, 4096.
  EXPECT_NE(text.find("target_fetch_registers (sp) = 00001000 0x1000 4096\n"), std::string::npos) << text;
  EXPECT_NE(text.find("target_store_registers (pc) = 00000020 0x20 32\n"), std::string::npos) << text;
}

} // namespace
} // namespace vesk
