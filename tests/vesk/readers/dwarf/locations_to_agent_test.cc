// Location expressions translated into agent bytecode: the code for each kind of location, the jumps, pieces, and
// the operations that no agent can run.
#include "vesk/readers/dwarf/locations_to_agent.h"

#include "../../arch/arch_fixture.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/errors.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using bytes = std::vector<uint8_t>;

class locations_to_agent : public testing::arch_test {
protected:
  struct result {
    bytes code;
    axs_value value;
    std::string refusal;
  };
  result translate(bytes expr, bool tracing = false, veskarch *arch = nullptr) {
    if (arch == nullptr) arch = sparc();
    agent_expr ax(arch, 0x40001000);
    ax.tracing = tracing;
    result r;
    const auto caught =
        catch_exception(RETURN_MASK_ALL, [&] { dwarf2_compile_expr_to_ax(ax, r.value, arch, 4, expr, per_cu_); });
    if (caught) r.refusal = caught->message;
    r.code = ax.buf;
    return r;
  }
  dwarf2_per_cu_data per_cu_;
};

TEST_F(locations_to_agent, each_kind_of_location_leaves_what_its_value_says) {
  const struct {
    const char *what;
    bytes expr;
    bytes code;
    axs_lvalue_kind kind;
  } cases[] = {
      // DW_OP_breg30 -8: an address relative to the frame pointer.
      {"register relative", {0x8e, 0x78}, {0x26, 0, 30, 0x22, 0xf8, 0x16, 8, 0x02}, axs_lvalue_memory},
      {"register relative at 0", {0x8e, 0x00}, {0x26, 0, 30}, axs_lvalue_memory},
      // DW_OP_reg8: the variable is the register; no code.
      {"register", {0x58}, {}, axs_lvalue_register},
      // DW_OP_lit1 DW_OP_lit2 DW_OP_plus DW_OP_stack_value.
      {"computed value", {0x31, 0x32, 0x22, 0x9f}, {0x22, 1, 0x22, 2, 0x02}, axs_rvalue},
      // DW_OP_const2s -300 DW_OP_plus_uconst 4 DW_OP_neg DW_OP_stack_value.
      {"constants",
       {0x0b, 0xfe, 0xd4, 0x23, 4, 0x1f, 0x9f},
       {0x23, 0xfe, 0xd4, 0x16, 16, 0x22, 4, 0x02, 0x22, 0, 0x2b, 0x03},
       axs_rvalue},
      // DW_OP_lit1 DW_OP_bra +1 DW_OP_lit2 DW_OP_lit3 DW_OP_stack_value: the jump lands on DW_OP_lit3's code.
      {"branch",
       {0x31, 0x28, 0x00, 0x01, 0x32, 0x33, 0x9f},
       {0x22, 1, 0x2a, 32, 0x20, 0, 9, 0x22, 2, 0x22, 3},
       axs_rvalue},
      // DW_OP_lit5 DW_OP_lit6 DW_OP_over DW_OP_rot DW_OP_stack_value.
      {"stack", {0x35, 0x36, 0x14, 0x17, 0x9f}, {0x22, 5, 0x22, 6, 0x32, 1, 0x33}, axs_rvalue},
      // DW_OP_reg8 DW_OP_piece 4 DW_OP_reg9 DW_OP_piece 4: the first register takes the high half.
      {"pieces", {0x58, 0x93, 4, 0x59, 0x93, 4}, {0x26, 0, 8, 0x26, 0, 9, 0x2b, 0x22, 32, 0x09, 0x10}, axs_rvalue},
      // DW_OP_implicit_value 2 0x12 0x34.
      {"implicit value", {0x9e, 2, 0x12, 0x34}, {0x23, 0x12, 0x34}, axs_rvalue},
  };
  for (const auto &c : cases) {
    const result r = translate(c.expr);
    EXPECT_EQ(r.refusal, "") << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.value.kind, c.kind) << c.what;
  }
  EXPECT_EQ(translate({0x58}).value.u.reg, 8);
  // When collecting, what is read from memory is recorded first: DW_OP_breg14 0 DW_OP_deref_size 2.
  EXPECT_EQ(translate({0x7e, 0x00, 0x94, 2}, true).code, (bytes{0x26, 0, 14, 0x0d, 2, 0x18}));
}

TEST_F(locations_to_agent, pieces_of_memory_are_assembled_in_the_byte_order_of_the_target) {
  veskarch_info request;
  request.arch_info = orx_lookup_arch(orx_arch_sparc, 0);
  request.byte_order = request.byte_order_for_code = ORX_ENDIAN_LITTLE;
  request.osabi = VESK_OSABI_UNKNOWN;
  veskarch *little = veskarch_find_by_info(request);
  ASSERT_NE(little, nullptr);
  ASSERT_EQ(veskarch_bits_big_endian(little), 0);
  const struct {
    const char *what;
    bytes expr, big, little;
  } cases[] = {
      // DW_OP_breg14 0 DW_OP_piece 2 DW_OP_breg14 4 DW_OP_piece 4: on a big-endian target the bits so far move up
      // by the new piece's size; on a little-endian one the new piece goes above the 16 bits so far.
      {"uneven pieces",
       {0x7e, 0x00, 0x93, 2, 0x7e, 0x04, 0x93, 4},
       {0x26, 0, 14, 0x18, 0x26, 0, 14, 0x22, 4, 0x02, 0x19, 0x2b, 0x22, 32, 0x09, 0x10},
       {0x26, 0, 14, 0x18, 0x26, 0, 14, 0x22, 4, 0x02, 0x19, 0x22, 16, 0x09, 0x10}},
      // DW_OP_breg14 0 DW_OP_bit_piece 12 0: the first bits of the two bytes read are the high ones on a
      // big-endian target and the low ones on a little-endian one.
      {"bit piece", {0x7e, 0x00, 0x9d, 12, 0}, {0x26, 0, 14, 0x18, 0x22, 4, 0x0b}, {0x26, 0, 14, 0x18, 0x2a, 12}},
  };
  for (const auto &c : cases) {
    const result big_result = translate(c.expr), little_result = translate(c.expr, false, little);
    EXPECT_EQ(big_result.refusal, "") << c.what;
    EXPECT_EQ(big_result.code, c.big) << c.what;
    EXPECT_EQ(little_result.refusal, "") << c.what;
    EXPECT_EQ(little_result.code, c.little) << c.what;
    EXPECT_EQ(little_result.value.kind, axs_rvalue) << c.what;
  }
}

TEST_F(locations_to_agent, what_no_agent_can_run_is_refused) {
  const struct {
    bytes expr;
    const char *refusal;
  } cases[] = {
      {{0x93, 4}, "Cannot translate empty pieces to agent expressions"},
      {{0x58, 0x93, 4, 0x93, 4}, "Cannot translate empty pieces to agent expressions"},
      {{0x58, 0x93, 8, 0x59, 0x93, 1}, "Expression pieces exceed word size"},
      {{0x70, 0x00, 0x94, 3}, "Unsupported size 3 in DW_OP_deref_size"},
      {{0x18}, "DWARF operator DW_OP_xderef cannot be translated to an agent expression"},
      {{0x01}, "Unknown DWARF operator 0x01 cannot be translated to an agent expression"},
      {{0x9e, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "Cannot translate DW_OP_implicit_value of 9 bytes"},
      {{0x9e, 4, 1}, "DW_OP_implicit_value: too few bytes available."},
      {{0x0b, 0x01}, "DWARF expression error: ran off end of buffer reading operand"},
  };
  for (const auto &c : cases) EXPECT_EQ(translate(c.expr).refusal, c.refusal);
}

} // namespace
} // namespace vesk
