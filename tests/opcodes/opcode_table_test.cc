/*
 * Checks the SPARC opcode table, first against fixed rows and then by rules that hold across the
 * whole table: lookup by name, no conflicting meanings, and operands that stay clear of fixed
 * bits. The last tests cover the names of architecture levels and of special operands in both
 * directions. The table is read and not changed, so the tests can run in any order.
 */
#include "opcodes/opcode_table.h"

#include "opcodes/instruction_word.h"
#include "opcodes/operand_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

TEST(opcode_table, holds_the_reference_rows) {
  // `match` holds the bits that must be 1 and `lose` those that must be 0; bits in neither belong
  // to operands. For `nop` the two are 0x01000000 and 0xfeffffff, which fix all 32 bits.
  // `architecture` has one bit per level, so 0x3f for `unimp` and 0x1c0 for `illtrap` divide the
  // levels of 0x1ff between them.
  const struct {
    std::string_view name;
    uint32_t match, lose;
    std::string_view args;
    unsigned flags, architecture;
    uint64_t hwcaps = 0;
  } expected[] = {
      {"ld", 0xc0000000, 0x01f82000, "[1+2],d", 0x0, 0x1ff},
      {"ld", 0xc0000000, 0x01f8201f, "[1],d", 0x0, 0x1ff},
      {"ld", 0xc0002000, 0x01f80000, "[1+i],d", 0x0, 0x1ff},
      {"ld", 0xc0002000, 0x01ffc000, "[i],d", 0x0, 0x1ff},
      {"ld", 0xc0002000, 0x01f81fff, "[1],d", 0x0, 0x1ff},
      {"add", 0x80000000, 0x41f83fe0, "1,2,d", 0x0, 0x1ff},
      {"add", 0x80002000, 0x41f80000, "1,i,d", 0x0, 0x1ff},
      {"or", 0x80102000, 0x41e80000, "1,i,d", 0x0, 0x1ff},
      {"sethi", 0x01000000, 0xc0c00000, "h,d", 0x0, 0x1ff},
      {"nop", 0x01000000, 0xfeffffff, "", 0x0, 0x1ff},
      {"set", 0x01000000, 0xc0c00000, "S0,d", 0x2, 0x1ff},
      {"call", 0x40000000, 0x80000000, "L", 0x11, 0x1ff},
      {"call", 0x9fc00000, 0x60383fff, "1", 0x11, 0x1ff},
      {"jmp", 0x81c00000, 0x7e383fe0, "1+2", 0x5, 0x1ff},
      {"ret", 0x81c7e008, 0x40381ff7, "", 0x5, 0x1ff},
      {"cmp", 0x80a00000, 0x7f583fe0, "1,2", 0x0, 0x1ff},
      {"restore", 0x81e80000, 0x7e17ffff, "", 0x0, 0x1ff},
      {"ba", 0x10680000, 0xef800000, "Z,G", 0x7, 0x1c0},
      {"ba", 0x10600000, 0xef880000, ",N Z,G", 0x7, 0x1c0},
      {"ba", 0x30800000, 0xcf400000, ",a l", 0x7, 0x1ff},
      {"bne", 0x12800000, 0xed400000, "l", 0x9, 0x1ff},
      {"fbne", 0x03480000, 0xfcb00000, "6,G", 0x49, 0x1c0},
      {"brz", 0x02c80000, 0xfd000000, "1,k", 0x9, 0x1c0},
      {"ta", 0x91d02000, 0x4e2fc000, "i", 0x0, 0x1ff},
      {"fadds", 0x81a00820, 0x405837c0, "e,f,g", 0x20, 0x1ff},
      {"faddd", 0x81a00840, 0x405837a0, "v,B,H", 0x20, 0x1ff},
      {"fcmps", 0x81a80a20, 0x465035c0, "6,e,f", 0x20, 0x1c0},
      {"membar", 0x8143e000, 0x7ebc1f80, "K", 0x0, 0x1c0},
      {"unimp", 0x00000000, 0xffc00000, "n", 0x0, 0x3f},
      {"illtrap", 0x00000000, 0xffc00000, "n", 0x0, 0x1c0},
      {"smul", 0x80580000, 0x41a03fe0, "1,2,d", 0x0, 0x1fc, 1U << 0},
      {"cwbne", 0x32c00000, 0xcd202000, "1,2,=", 0x8, 0x1c0, 1U << 28},
      {"casa", 0xc1e00000, 0x00182000, "[1]A,2,d", 0x0, 0x1c8},
      {"impdep1", 0x81b00000, 0x40482000, "x,1,2,d", 0x0, 0x40},
  };
  // A mnemonic can have several rows, as `ld` has above, so it is enough that one of those found
  // agrees in all the fields.
  for (const auto &want : expected)
    EXPECT_TRUE(std::ranges::any_of(sparc_opcode_lookup(want.name),
                                    [&](const sparc_opcode &row) {
                                      return row.match == want.match && row.lose == want.lose &&
                                             row.args == want.args && row.flags.bits() == want.flags &&
                                             row.architecture == want.architecture && row.hwcaps.bits() == want.hwcaps;
                                    }))
        << want.name << ' ' << want.args;
}

TEST(opcode_table, finds_every_row_under_its_mnemonic_and_nothing_else) {
  for (const sparc_opcode &row : sparc_opcodes) {
    const auto found = sparc_opcode_lookup(row.name);
    // Compares addresses, not contents: the row itself must lie in the span that was found. That
    // holds for each row only if rows of one name stand together in the table.
    ASSERT_TRUE(&row >= found.data() && &row < found.data() + found.size()) << row.name.view();
  }
  // An empty name, wrong case, a beginning of real names, a real name with a letter added, and an
  // overlong name must each find nothing.
  for (const std::string_view name : {"", "LD", "l", "addd", "a_mnemonic_longer_than_any"})
    EXPECT_TRUE(sparc_opcode_lookup(name).empty()) << name;
}

TEST(opcode_table, gives_no_encoding_two_meanings_at_one_level) {
  std::map<std::pair<uint32_t, uint32_t>, std::vector<const sparc_opcode *>> by_bits;
  for (const sparc_opcode &row : sparc_opcodes) {
    // An alias is a second spelling of the same bits on purpose, so it is no conflict.
    if (row.flags.any(SPARC_F_ALIAS)) continue;
    auto &same = by_bits[{row.match, row.lose}];
    // Two names may share their bits if no level has both, as with `unimp` and `illtrap`, where
    // 0x3f & 0x1c0 is 0. Rows with the same name are accepted too.
    for (const sparc_opcode *other : same)
      EXPECT_TRUE(other->name.view() == row.name || !(other->architecture & row.architecture))
          << other->name.view() << " and " << row.name.view();
    // Added after the loop, so a row is not compared with itself.
    same.push_back(&row);
  }
}

/// The bits that an operand letter takes its value from; none for the letters that stand for themselves.
uint32_t operand_bits(char letter) {
  using namespace sparc_fields;
  // Letters in one string read the same field in different ways. `r` and `O` stand for two fields
  // at once, so both must be free. A letter added to the table's operand strings has to be entered
  // here as well, or its bits go unchecked.
  constexpr std::pair<std::string_view, uint32_t> fields[] = {
      {"1evVbMU?$", rs1.mask()},
      {"2fBRcX", rs2.mask()},
      {"dgHJ}Dm!%*u", rd.mask()},
      {"45)", rs3.mask()},
      {"r", rs1.mask() | rd.mask()},
      {"O", rs2.mask() | rd.mask()},
      {"i", simm13.mask()},
      {"I", simm11.mask()},
      {"j", simm10.mask()},
      {"Y", imm6.mask()},
      {"3", imm3.mask()},
      {"hnl", disp22.mask()},
      {"L", disp30.mask()},
      {"G", disp19.mask()},
      {"k", disp16.mask()},
      {"=", disp10.mask()},
      {"K", membar_mask.mask()},
      {"A", asi.mask()},
  };
  for (const auto &[letters, bits] : fields)
    if (letters.find(letter) != letters.npos) return bits;
  return 0;
}

// An operand whose field holds fixed bits would change the instruction when the assembler puts its value there, and
// would show those bits as part of its value when printed.
TEST(opcode_table, keeps_operands_clear_of_the_bits_that_a_row_fixes) {
  for (const sparc_opcode &row : sparc_opcodes) {
    const std::string_view args = row.args;
    for (size_t at = 0; at < args.size(); ++at) {
      // In ",a l" the `a` after the comma is part of the mnemonic, while `l` is an operand. Its
      // field 0x3fffff is clear of the bits 0xffc00000 that the `ba` row fixes.
      const bool is_suffix =
          at > 0 && args[at - 1] == ',' && std::string_view("aTN").find(args[at]) != std::string_view::npos;
      // Both masks count, because a field may overlap neither the bits fixed at 1 nor those fixed
      // at 0.
      if (!is_suffix) EXPECT_EQ(operand_bits(args[at]) & (row.match | row.lose), 0U) << row.name.view() << ' ' << args;
    }
  }
}

TEST(opcode_table, names_levels) {
  EXPECT_EQ(sparc_opcode_lookup_arch("v9"), SPARC_OPCODE_ARCH_V9);
  // An unknown level gives a value of its own and not some default level.
  EXPECT_EQ(sparc_opcode_lookup_arch("v10"), SPARC_OPCODE_ARCH_BAD);
}

TEST(operand_names, accept_every_spelling_and_print_the_first) {
  EXPECT_EQ(sparc_encode_asi("#ASI_NUCLEUS"), 4U);
  // The number 4 has two spellings; either one encodes, but decoding gives the short one.
  EXPECT_EQ(sparc_decode_asi(4), "#ASI_N");
  EXPECT_EQ(sparc_decode_asi(65), "#ASI_CORE_AVAILABLE");
  EXPECT_EQ(sparc_encode_asi("#ASI_DCACHE_INVALIDATE"), 0x42U);
  // A number without a name gives no text, which leaves the caller to print the number.
  EXPECT_EQ(sparc_decode_asi(0), std::nullopt);
  EXPECT_EQ(sparc_decode_asi(0xf9), "#ASI_BLK_SL");
  EXPECT_EQ(sparc_decode_asi(0xff), std::nullopt);
  // Names are case-sensitive: the accepted spelling is `#Sync`.
  EXPECT_EQ(sparc_encode_membar("#sync"), std::nullopt);
  EXPECT_EQ(sparc_decode_prefetch(5), std::nullopt);
  EXPECT_EQ(sparc_encode_sparclet_cpreg("%ccsr2"), 4U);
}

} // namespace
