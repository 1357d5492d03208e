// The architecture vector: its defaults and validation, the accessor checks, the per-architecture data and the dump.
#include "arch_fixture.h"

#include "orx/core/architecture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using veskarch_vector = testing::arch_test;

veskarch_info sparc_request() {
  veskarch_info info;
  info.arch_info = orx_lookup_arch(orx_arch_sparc, 0);
  info.byte_order = info.byte_order_for_code = ORX_ENDIAN_BIG;
  info.osabi = VESK_OSABI_UNKNOWN;
  return info;
}

const char *no_name(veskarch *, int) { return ""; }
CORE_ADDR no_prologue(veskarch *, CORE_ADDR pc) { return pc; }
const uint8_t *one_byte(veskarch *, CORE_ADDR *, int *length) {
  static const uint8_t trap = 0;
  *length = 1;
  return &trap;
}
std::optional<unsigned> no_printer(uint64_t, disassemble_info &) { return 4; }

/// A vector with only what validation requires.
veskarch *minimal_vector(const veskarch_info &info) {
  veskarch *arch = veskarch_alloc(info, nullptr);
  set_veskarch_num_regs(arch, 3);
  set_veskarch_register_name(arch, no_name);
  set_veskarch_skip_prologue(arch, no_prologue);
  set_veskarch_inner_than(arch, core_addr_lessthan);
  set_veskarch_breakpoint_from_pc(arch, one_byte);
  set_veskarch_print_insn(arch, no_printer);
  return arch;
}

TEST_F(veskarch_vector, ValidationFillsWhatTheInitialiserLeftUnset) {
  veskarch *arch = minimal_vector(sparc_request());
  EXPECT_EQ(veskarch_bits_big_endian(arch), 1);
  EXPECT_EQ(veskarch_call_dummy_location(arch), 4);
  EXPECT_EQ(veskarch_sp_regnum(arch), -1);
  verify_veskarch(arch);
  EXPECT_EQ(veskarch_float_format(arch), floatformats_ieee_single);
  EXPECT_EQ(veskarch_double_format(arch), floatformats_ieee_double);
  EXPECT_EQ(veskarch_long_double_format(arch), floatformats_ieee_double);
  EXPECT_EQ(veskarch_addr_bit(arch), 32);
  EXPECT_EQ(veskarch_dwarf2_addr_size(arch), 4);
  EXPECT_EQ(veskarch_char_signed(arch), 1);
  veskarch_free(arch);
}

TEST_F(veskarch_vector, ValidationNamesEveryMissingPart) {
  const struct {
    std::function<void(veskarch *)> spoil;
    const char *labels;
  } cases[] = {
      {[](veskarch *arch) { set_veskarch_register_name(arch, nullptr); }, "\n\tbyte-order\n\tregister_name"},
      {[](veskarch *arch) { set_veskarch_displaced_step_copy_insn(arch, simple_displaced_step_copy_insn); },
       "\n\tbyte-order\n\tdisplaced_step_free_closure\n\tdisplaced_step_location"},
      {[](veskarch *arch) { set_veskarch_num_regs(arch, -1); }, "\n\tbyte-order\n\tnum_regs"},
  };
  for (const auto &c : cases) {
    veskarch_info info = sparc_request();
    info.byte_order = ORX_ENDIAN_UNKNOWN;
    veskarch *arch = minimal_vector(info);
    c.spoil(arch);
    const auto message = internal_error_of([&] { verify_veskarch(arch); });
    ASSERT_TRUE(message);
    EXPECT_NE(message->find(std::string("verify_veskarch: the following are invalid ...") + c.labels),
              std::string::npos)
        << *message;
    veskarch_free(arch);
  }
}

TEST_F(veskarch_vector, AccessorsRefuseWhatIsNotThere) {
  veskarch *arch = minimal_vector(sparc_request());
  EXPECT_EQ(veskarch_max_insn_length_p(arch), 0);
  auto message = internal_error_of([&] { (void)veskarch_max_insn_length(arch); });
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("veskarch_max_insn_length: Assertion `veskarch->max_insn_length != 0' failed."),
            std::string::npos)
      << *message;
  EXPECT_EQ(veskarch_read_pc_p(arch), 0);
  message = internal_error_of([&] { (void)veskarch_read_pc(arch, nullptr); });
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("veskarch_read_pc: Assertion `veskarch->read_pc != NULL' failed."), std::string::npos);
  message = internal_error_of([&] { (void)veskarch_addr_bit(arch); });
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("`veskarch->addr_bit != 0'"), std::string::npos);
  message = internal_error_of([] { (void)veskarch_num_regs(nullptr); });
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("veskarch_num_regs: Assertion `veskarch != NULL' failed."), std::string::npos);
  veskarch_free(arch);
}

TEST_F(veskarch_vector, AccessorsAreTracedAtLevelTwo) {
  string_file log;
  scoped_restore_ui_file restore(vesk_stdlog(), &log);
  veskarch_debug() = 2;
  (void)veskarch_num_regs(sparc());
  veskarch_debug() = 0;
  EXPECT_EQ(log.release(), "veskarch_num_regs called\n");
}

TEST_F(veskarch_vector, DefaultMethodsAnswerAsTheyShould) {
  veskarch *arch = minimal_vector(sparc_request());
  set_veskarch_sp_regnum(arch, 1);
  int reg = -1;
  LONGEST offset = -1;
  veskarch_virtual_frame_pointer(arch, 0, &reg, &offset);
  EXPECT_EQ(reg, 1);
  EXPECT_EQ(offset, 0);
  set_veskarch_sp_regnum(arch, -1);
  EXPECT_TRUE(internal_error_of([&] { veskarch_virtual_frame_pointer(arch, 0, &reg, &offset); }));
  EXPECT_EQ(veskarch_register_sim_regno(arch, 0), LEGACY_SIM_REGNO_IGNORE);
  EXPECT_EQ(veskarch_register_sim_regno(sparc(), 5), 5);
  EXPECT_EQ(veskarch_displaced_step_hw_singlestep(arch, nullptr), 1);
  EXPECT_EQ(veskarch_fast_tracepoint_valid_at(arch, 0, nullptr, nullptr), 1);
  int kind = 0;
  CORE_ADDR pc = 0x1000;
  veskarch_remote_breakpoint_from_pc(sparc(), &pc, &kind);
  EXPECT_EQ(kind, 4);
  veskarch_free(arch);
}

TEST_F(veskarch_vector, DataIsMadeOnFirstUse) {
  static const auto pre = veskarch_data_key<int>::pre([](objalloc &) { return 7; });
  static int made = 0;
  static const auto post = veskarch_data_key<int>::post([](veskarch &) { return ++made; });
  static const veskarch_data_key<int> *self = nullptr;
  static const auto recursive = veskarch_data_key<int>::post([](veskarch &arch) { return *self->get(&arch); });
  self = &recursive;

  veskarch *unfinished = veskarch_alloc(sparc_request(), nullptr);
  EXPECT_EQ(*pre.get(unfinished), 7);
  EXPECT_EQ(post.get(unfinished), nullptr);
  veskarch_free(unfinished);

  veskarch_info other = sparc_request();
  other.arch_info = orx_lookup_arch(orx_arch_sparc, orx_mach_sparc_sparclite);
  veskarch *arch = veskarch_find_by_info(other);
  ASSERT_NE(arch, nullptr);
  EXPECT_EQ(*post.get(arch), made);
  EXPECT_EQ(*post.get(arch), made);
  EXPECT_EQ(made, 1);
  const auto message = internal_error_of([&] { (void)recursive.get(arch); });
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("data->init_p"), std::string::npos);

  // A key made after the vector has no slot in it.
  static const auto late = veskarch_data_key<int>::pre([](objalloc &) { return 1; });
  EXPECT_TRUE(internal_error_of([&] { (void)late.get(sparc()); }));
}

TEST_F(veskarch_vector, TheRegistryKeepsOneVectorForEachRequest) {
  veskarch_info request = sparc_request();
  request.arch_info = orx_lookup_arch(orx_arch_sparc, orx_mach_sparc_v8plus);
  veskarch *first = veskarch_find_by_info(request);
  request.byte_order_for_code = ORX_ENDIAN_LITTLE;
  EXPECT_EQ(veskarch_find_by_info(request), first);
  request.osabi = VESK_OSABI_NEWLIB;
  veskarch *newlib = nullptr;
  err.release();
  newlib = veskarch_find_by_info(request);
  EXPECT_NE(newlib, first);
  EXPECT_EQ(veskarch_osabi(newlib), VESK_OSABI_NEWLIB);
  EXPECT_NE(err.release().find("A handler for the OS ABI \"Newlib\" is not built into this configuration\nof VESK.  "
                               "Attempting to continue with the default sparc:v8plus settings."),
            std::string::npos);
}

TEST_F(veskarch_vector, TheDumpIsInTheOrderOfTheNames) {
  string_file dump;
  veskarch_dump(sparc(), dump);
  const std::string text = dump.release();
  EXPECT_EQ(text.find("veskarch_dump: VESK_NM_FILE = <not-defined>\n"), 0u);
  const size_t addr_bit = text.find("veskarch_dump: addr_bit = 32\n");
  const size_t addr_bits_remove = text.find("veskarch_dump: addr_bits_remove = <0x");
  EXPECT_LT(addr_bit, addr_bits_remove);
  EXPECT_NE(text.find("veskarch_dump: veskarch_max_insn_length_p() = 0\nveskarch_dump: max_insn_length = 0\n"),
            std::string::npos);
  EXPECT_NE(text.find("veskarch_dump: long_double_format = floatformat_ia64_quad_big\n"), std::string::npos);
  EXPECT_NE(text.find("veskarch_dump: orx_arch_info = sparc\n"), std::string::npos);
  EXPECT_NE(text.find("veskarch_dump: decr_pc_after_break = 0x0\n"), std::string::npos);
  EXPECT_NE(text.find("veskarch_dump: gcore_orx_target = (null)\n"), std::string::npos);
  const size_t last = text.rfind("veskarch_dump: ");
  EXPECT_EQ(text.compare(last, 27, "veskarch_dump: write_pc = <"), 0) << text.substr(last);
}

} // namespace
} // namespace vesk
