#include "../arch/arch_fixture.h"
#include "../support/error_message.h"
#include "../support/internal_errors.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <climits>

namespace vesk {
namespace {

using bytes = std::vector<uint8_t>;

class agent_expr_test : public testing::console_test {
protected:
  void SetUp() override { testing::start_architecture(); }
  agent_expr fresh() const { return agent_expr(target_veskarch(), 0x40001000); }
  agent_expr program(bytes code) const {
    agent_expr x = fresh();
    x.buf = std::move(code);
    return x;
  }
  std::string printed(const agent_expr &x) const {
    string_file out;
    ax_print(out, x);
    return out.string();
  }
};

TEST_F(agent_expr_test, constants_take_the_shortest_form_that_gives_them_back) {
  const struct {
    int64_t value;
    bytes code;
  } cases[] = {
      {0, {0x22, 0x00}},
      {127, {0x22, 0x7f}},
      {128, {0x23, 0x00, 0x80}},
      {-1, {0x22, 0xff, 0x16, 8}},
      {-129, {0x23, 0xff, 0x7f, 0x16, 16}},
      {32768, {0x24, 0x00, 0x00, 0x80, 0x00}},
      {INT32_MIN, {0x24, 0x80, 0x00, 0x00, 0x00, 0x16, 32}},
      {int64_t(1) << 31, {0x25, 0, 0, 0, 0, 0x80, 0, 0, 0}},
      {INT64_MIN, {0x25, 0x80, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    agent_expr x = fresh();
    ax_const_l(x, c.value);
    EXPECT_EQ(x.buf, c.code) << c.value;
  }
}

TEST_F(agent_expr_test, writers_append_their_operands_big_endian_and_refuse_what_does_not_fit) {
  agent_expr x = fresh();
  ax_pick(x, 0);
  ax_ext(x, 255);
  ax_zero_ext(x, 3);
  ax_trace_quick(x, 4);
  ax_tsv(x, aop_setv, 0x1234);
  ax_string(x, "hi");
  ax_reg(x, 9);
  EXPECT_EQ(x.buf, (bytes{0x32, 0, 0x16, 255, 0x2a, 3, 0x0d, 4, 0x2d, 0x12, 0x34, 0, 3, 'h', 'i', 0, 0x26, 0, 9}));

  const int patch = ax_goto(x, aop_goto);
  EXPECT_EQ(patch, x.len() - 2);
  EXPECT_EQ(x.buf[size_t(patch)], 0xff);
  ax_label(x, patch, 0xfffe);
  EXPECT_EQ(x.buf[size_t(patch)], 0xff);
  EXPECT_EQ(x.buf[size_t(patch) + 1], 0xfe);

  const struct {
    std::function<void()> write;
    const char *message;
  } refusals[] = {
      {[&] { ax_pick(x, 256); }, "VESK bug: ax-general (ax_pick): stack depth out of range"},
      {[&] { ax_pick(x, -1); }, "VESK bug: ax-general (ax_pick): stack depth out of range"},
      {[&] { ax_ext(x, 256); }, "VESK bug: ax-general (generic_ext): bit count out of range"},
      {[&] { ax_trace_quick(x, 256); }, "VESK bug: ax-general (ax_trace_quick): size out of range for trace_quick"},
      {[&] { ax_label(x, patch, 0xffff); }, "VESK bug: ax-general (ax_label): label target out of range"},
      {[&] { ax_const_d(x, 1.5); }, "VESK bug: ax-general (ax_const_d): floating point not supported yet"},
      {[&] { ax_reg(x, 72); }, "'d0' is a pseudo-register; VESK cannot yet trace its contents."},
      {[&] { ax_reg_mask(x, 72); }, "'d0' is a pseudo-register; VESK cannot yet trace its contents."},
  };
  const size_t length = x.buf.size();
  for (const auto &r : refusals) EXPECT_EQ(error_of(r.write), r.message);
  EXPECT_EQ(x.buf.size(), length);
  EXPECT_NE(testing::internal_error_of([&] {
              ax_tsv(x, aop_getv, 0x10000);
            }).find("ax-general (ax_tsv): variable number is 65536, out of range"),
            std::string::npos);
  EXPECT_NE(testing::internal_error_of([&] {
              ax_string(x, std::string(0x10000, 'a'));
            }).find("ax-general (ax_string): string length is 65536, out of allowed range"),
            std::string::npos);
}

TEST_F(agent_expr_test, the_register_mask_grows_to_the_register_used) {
  agent_expr x = fresh();
  EXPECT_EQ(x.reg_mask, bytes{0});
  ax_reg_mask(x, 20);
  EXPECT_EQ(x.reg_mask, (bytes{0, 0, 0x10}));
  ax_reg_mask(x, 0);
  EXPECT_EQ(x.reg_mask, (bytes{1, 0, 0x10}));
}

TEST_F(agent_expr_test, the_analysis_finds_each_flaw_and_the_heights) {
  const struct {
    const char *what;
    bytes code;
    agent_flaws flaw;
    int min_height, max_height, final_height, max_data_size;
  } cases[] = {
      {"empty", {}, agent_flaw_none, 0, 0, 0, 0},
      {"sum", {0x22, 1, 0x23, 0, 2, 0x02, 0x27}, agent_flaw_none, 0, 2, 1, 16},
      {"fetch", {0x22, 1, 0x1a, 0x27}, agent_flaw_none, 0, 1, 1, 64},
      {"pops more than it pushed", {0x29, 0x27}, agent_flaw_none, -1, 0, -1, 0},
      {"opcode 0", {0x00}, agent_flaw_bad_instruction, 0, 0, 0, 0},
      {"opcode past the table", {0x22, 1, 0x35}, agent_flaw_bad_instruction, 0, 1, 0, 8},
      {"operand past the end", {0x23, 0}, agent_flaw_incomplete_instruction, 0, 0, 0, 0},
      {"jump past the end", {0x21, 0, 9}, agent_flaw_bad_jump, 0, 0, 0, 0},
      {"jump into an operand", {0x22, 1, 0x20, 0, 1, 0x27}, agent_flaw_bad_jump, 0, 1, 0, 8},
      {"backward jump at another height", {0x22, 1, 0x21, 0, 0}, agent_flaw_height_mismatch, 0, 1, 0, 8},
      {"code after a goto that nothing reaches", {0x21, 0, 5, 0x22, 1, 0x27}, agent_flaw_hole, 0, 0, 0, 0},
      {"a goto at the end", {0x22, 1, 0x29, 0x21, 0, 0}, agent_flaw_none, 0, 1, 0, 8},
      // The printf's count and format are stepped over as its operands.
      {"printf", {0x22, 1, 0x22, 0, 0x22, 0, 0x34, 1, 0, 3, '%', 'd', 0, 0x27}, agent_flaw_none, 0, 3, 3, 8},
      {"printf with its format cut", {0x34, 1, 0, 9, 'a'}, agent_flaw_incomplete_instruction, 0, 0, 0, 0},
      {"two paths at one height",
       {0x22, 1, 0x20, 0, 10, 0x22, 2, 0x21, 0, 12, 0x22, 3, 0x27},
       agent_flaw_none,
       0,
       1,
       1,
       8},
  };
  for (const auto &c : cases) {
    agent_expr x = program(c.code);
    ax_reqs(x);
    EXPECT_EQ(x.flaw, c.flaw) << c.what;
    EXPECT_EQ(x.min_height, c.min_height) << c.what;
    EXPECT_EQ(x.max_height, c.max_height) << c.what;
    if (c.flaw == agent_flaw_none) EXPECT_EQ(x.final_height, c.final_height) << c.what;
    EXPECT_EQ(x.max_data_size, c.max_data_size) << c.what;
  }
  // Registers that the code pushes are added to the mask.
  agent_expr x = program({0x26, 0, 9, 0x27});
  ax_reqs(x);
  EXPECT_EQ(x.reg_mask, (bytes{0, 2}));
}

TEST_F(agent_expr_test, every_operation_prints_by_its_name_with_its_operand) {
  // The operation table as the agent defines it: name and operand bytes, from 0x01 up.
  const struct {
    const char *name;
    int operand;
  } table[] = {
      {"float", 0},
      {"add", 0},
      {"sub", 0},
      {"mul", 0},
      {"div_signed", 0},
      {"div_unsigned", 0},
      {"rem_signed", 0},
      {"rem_unsigned", 0},
      {"lsh", 0},
      {"rsh_signed", 0},
      {"rsh_unsigned", 0},
      {"trace", 0},
      {"trace_quick", 1},
      {"log_not", 0},
      {"bit_and", 0},
      {"bit_or", 0},
      {"bit_xor", 0},
      {"bit_not", 0},
      {"equal", 0},
      {"less_signed", 0},
      {"less_unsigned", 0},
      {"ext", 1},
      {"ref8", 0},
      {"ref16", 0},
      {"ref32", 0},
      {"ref64", 0},
      {"ref_float", 0},
      {"ref_double", 0},
      {"ref_long_double", 0},
      {"l_to_d", 0},
      {"d_to_l", 0},
      {"if_goto", 2},
      {"goto", 2},
      {"const8", 1},
      {"const16", 2},
      {"const32", 4},
      {"const64", 8},
      {"reg", 2},
      {"end", 0},
      {"dup", 0},
      {"pop", 0},
      {"zero_ext", 1},
      {"swap", 0},
      {"getv", 2},
      {"setv", 2},
      {"tracev", 2},
      {"tracenz", 0},
      {"trace16", 2},
      {"invalid2", 0},
      {"pick", 1},
      {"rot", 0},
  };
  agent_expr x = fresh();
  std::string expected = "Scope: 0x40001000\nReg mask: 00\n";
  uint8_t opcode = 1;
  for (const auto &op : table) {
    expected += format("%3d  %s", x.len(), op.name);
    x.buf.push_back(opcode++);
    // Operands of all ones read as -1: they print signed.
    for (int i = 0; i < op.operand; ++i) x.buf.push_back(0xff);
    if (op.operand > 0) expected += " -1";
    expected += "\n";
  }
  // printf carries its argument count and format inline.
  expected += format("%3d  printf \"%%d\", 2 args\n", x.len());
  x.buf.insert(x.buf.end(), {0x34, 2, 0, 3, '%', 'd', 0});
  expected += format("%3d  <bad opcode 35>\n%3d  <bad opcode 00>\n", x.len(), x.len() + 1);
  x.buf.insert(x.buf.end(), {0x35, 0x00});
  expected += format("%3d  <incomplete opcode const32>\n", x.len());
  x.buf.insert(x.buf.end(), {0x24, 1, 2});
  ASSERT_EQ(opcode, 0x34);
  EXPECT_EQ(printed(x), expected);

  agent_expr positive = program({0x23, 0x01, 0x00, 0x22, 0x7f});
  ax_reg_mask(positive, 9);
  EXPECT_EQ(printed(positive), "Scope: 0x40001000\nReg mask: 00 02\n  0  const16 256\n  3  const8 127\n");
}

TEST(collection_list, ranges_sort_by_kind_and_start_and_merge_when_they_touch) {
  const struct {
    const char *what;
    std::vector<memrange> ranges, merged;
  } cases[] = {
      {"adjacent", {{-1, 0x1004, 0x1008}, {-1, 0x1000, 0x1004}}, {{-1, 0x1000, 0x1008}}},
      {"apart", {{-1, 0x1005, 0x1008}, {-1, 0x1000, 0x1004}}, {{-1, 0x1000, 0x1004}, {-1, 0x1005, 0x1008}}},
      {"inside", {{-1, 0x1000, 0x1010}, {-1, 0x1004, 0x1008}}, {{-1, 0x1000, 0x1010}}},
      {"register and absolute",
       {{30, 0x1000, 0x1004}, {-1, 0x1000, 0x1004}},
       {{-1, 0x1000, 0x1004}, {30, 0x1000, 0x1004}}},
      {"negative offsets", {{30, -4, 0}, {30, -12, -4}}, {{30, -12, 0}}},
  };
  for (const auto &c : cases) {
    collection_list list;
    list.list = c.ranges;
    list.memrange_sortmerge();
    ASSERT_EQ(list.list.size(), c.merged.size()) << c.what;
    for (size_t i = 0; i < c.merged.size(); ++i) {
      EXPECT_EQ(list.list[i].type, c.merged[i].type) << c.what;
      EXPECT_EQ(list.list[i].start, c.merged[i].start) << c.what;
      EXPECT_EQ(list.list[i].end, c.merged[i].end) << c.what;
    }
  }
}

TEST(collection_list, the_protocol_text_holds_marker_data_registers_ranges_and_bytecode) {
  testing::start_architecture();
  EXPECT_TRUE(collection_list().stringify().empty());

  collection_list r0, r9;
  r0.add_register(0);
  r9.add_register(9);
  EXPECT_EQ(r0.stringify(), std::vector<std::string>{"R01"});
  EXPECT_EQ(r9.stringify(), std::vector<std::string>{"R0200"});
  EXPECT_EQ(error_of([&] { r9.add_register(256); }), "Internal: register number 256 too large for tracepoint");

  collection_list all;
  all.strace_data = true;
  all.add_memrange(-1, 0x40002000, 8);
  // A register-relative range collects its register too.
  all.add_memrange(30, -8, 4);
  auto small = std::make_unique<agent_expr>(target_veskarch(), 0);
  small->buf = {0x22, 1, 0x27};
  all.add_aexpr(std::move(small));
  all.memrange_sortmerge();
  EXPECT_EQ(all.stringify(), (std::vector<std::string>{
                                 "L", "R40000000", "M-1,0000000040002000,8M1E,fffffffffffffff8,4X00000003,220127"}));

  // Texts are joined up to 184 characters; an expression that does not fit begins a text of its own, however long.
  collection_list split;
  for (int i = 0; i < 9; ++i) split.add_memrange(-1, 0x1000 * (i + 1), 4);
  auto long_one = std::make_unique<agent_expr>(target_veskarch(), 0);
  long_one->buf.assign(100, 0x27);
  split.add_aexpr(std::move(long_one));
  const std::vector<std::string> texts = split.stringify();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].size(), 8u * 22);
  EXPECT_EQ(texts[1], "M-1,0000000000009000,4");
  EXPECT_EQ(texts[2].size(), 10u + 200);
  EXPECT_TRUE(texts[2].starts_with("X00000064,2727"));
}

} // namespace
} // namespace vesk
