// Every row of the instruction table, through the disassembler and back through the assembler.
#include "opcodes/instruction_printer.h"
#include "opcodes/instruction_word.h"
#include "opcodes/opcode_table.h"
#include "sorna/assembled.h"
#include "support/word_printer.h"

#include <random>

namespace {

using namespace sparc_fields;

/// Random bits for the field of one operand, within what the assembler accepts for it.
uint32_t sample_operand(char letter, uint32_t word, bool is_v9, std::mt19937 &random) {
  const auto any = static_cast<uint32_t>(random());
  // Before V9 a double register is even and a quad register a multiple of four; V9 uses the lowest
  // bit of the field for the upper registers. A draw ending in 7 gives pair 6 and quad 4 before
  // V9, but 7 and 5 on V9.
  const uint32_t pair = any & (is_v9 ? 31 : 30), quad = pair & ~2U, ancillary = 16 + any % 16, privileged = any % 17;
  const uint32_t hyperprivileged = std::array{0, 1, 3, 5, 6, 28, 29, 31}[any % 8];
  switch (letter) {
  case '1':
  case 'e':
  case 'b': return rs1(any);
  case '2':
  case 'f':
  case 'c':
  case 'X': return rs2(any);
  case 'd':
  case 'g':
  case 'D':
  case '*': return rd(any);
  case '4':
  case ')': return rs3(any);
  // One draw fills both fields, since the operand stands for a single register that the word holds
  // twice.
  case 'r': return rs1(any) | rd(any);
  case 'O': return rs2(any) | rd(any);
  case 'v': return rs1(pair);
  case 'B': return rs2(pair);
  case '5': return rs3(pair);
  case 'H': return rd(pair);
  // Copies the rs2 that earlier letters have put into the word, which is why the word built so far
  // is passed in.
  case '}': return rd(rs2.of(word));
  case 'V': return rs1(quad);
  case 'R': return rs2(quad);
  case 'J': return rd(quad);
  case 'M': return rs1(ancillary);
  case 'm': return rd(ancillary);
  case '?': return rs1(privileged);
  case '!': return rd(privileged);
  case '$': return rs1(hyperprivileged);
  case '%': return rd(hyperprivileged);
  case 'i': return simm13(any);
  case 'I': return simm11(any);
  case 'j': return simm10(any);
  case 'Y': return imm6(any);
  case '3': return imm3(any);
  case 'K': return membar_mask(any);
  case 'A':
  case 'x': return asi(any);
  case 'h':
  case 'l':
  case 'n': return imm22(any);
  case 'L': return disp30(any);
  case 'G': return disp19(any);
  case 'k': return disp16(any);
  case '=': return disp10(any);
  // Punctuation and other letters without a field here add nothing to the row's own bits.
  default: return 0;
  }
}

/// One word for all that do the same: a second source of zero is %g0, and a lone source of a sum or an or stands first.
uint32_t canonical(uint32_t word, sparc_arch_mask levels) {
  // The word must match a row at these levels, because that row's operands are read at once.
  const std::string_view args = sparc_opcode_decode(word, levels)->args;
  // With these operands the low bits hold a mask, a shorter immediate or an address space, so a
  // zero there does not mean a second source of zero.
  if (op.of(word) < sparc_format_arithmetic || args.find_first_of("KIjx") != args.npos || args.find("]o") != args.npos)
    return word;
  // With the immediate bit cleared, the zero bits left behind read as rs2 = %g0, so adding 0 and
  // adding %g0 compare equal.
  if (immediate.of(word) && simm13.of(word) == 0) word &= ~immediate.mask();
  constexpr uint32_t commutative[] = {0x02, 0x12, 0x30, 0x31, 0x32, 0x33};
  // For example, rs1 = 0 with rs2 = 5 becomes rs1 = 5 with rs2 = 0.
  if (op.of(word) == sparc_format_arithmetic && !immediate.of(word) && rs1.of(word) == 0 &&
      std::ranges::count(commutative, op3.of(word)))
    word = (word & ~rs2.mask()) | rs1(rs2.of(word));
  return word;
}

// One processor as its three users know it: the value selects rows and seeds the samples, the
// machine steers the printer, and the options go to the assembler. They must agree, or the
// assembler is handed text it does not accept.
struct level {
  sparc_opcode_arch_val value;
  unsigned long machine;
  const char *options;
};

class round_trip : public testing::TestWithParam<level> {};

TEST_P(round_trip, gives_back_an_equivalent_word) {
  const sparc_arch_mask levels = sparc_arch_mask_of(GetParam().value);
  // A fixed seed for each level makes a failure come back with the same words.
  std::mt19937 random(GetParam().value);
  one_word printer;
  std::vector<std::pair<uint32_t, std::string>> samples;
  std::string source;
  for (const sparc_opcode &row : sparc_opcodes) {
    for (int count = 0; count < 8 && (row.architecture & levels); ++count) {
      uint32_t word = row.match;
      // Bits that the row requires to be zero are masked out of the sample, so the word still
      // belongs to the row.
      for (const char letter : row.args.view())
        word |= sample_operand(letter, word, levels & sparc_v9_levels, random) & ~row.lose;
      // .empty keeps the assembler from warning about what follows a branch in its delay slot; any
      // message would fail the test.
      source += samples.emplace_back(word, printer.print(word, GetParam().machine)).second + "\n.empty\n";
    }
  }

  const assembled result(source, GetParam().options);
  ASSERT_EQ(result.messages, "");
  // The comparison below finds sample n at byte 4n, which holds only if every line became exactly
  // one word.
  ASSERT_EQ(result.bytes().size(), samples.size() * 4);
  for (size_t at = 0; const auto &[word, text] : samples) {
    const auto again = static_cast<uint32_t>(load_unsigned(result.bytes().subspan(4 * at++, 4)));
    EXPECT_EQ(canonical(again, levels), canonical(word, levels)) << format("%08x, %s, %08x", word, text, again);
  }
}

INSTANTIATE_TEST_SUITE_P(
    each, round_trip,
    testing::Values(level{SPARC_OPCODE_ARCH_LEON, 1, "-Aleon"}, level{SPARC_OPCODE_ARCH_SPARCLET, 2, "-Asparclet"},
                    level{SPARC_OPCODE_ARCH_SPARCLITE, 3, "-Asparclite"}, level{SPARC_OPCODE_ARCH_V9, 4, "-Asparc5"},
                    level{SPARC_OPCODE_ARCH_V9A, 5, "-Asparc5"}, level{SPARC_OPCODE_ARCH_V9B, 9, "-Asparc5"}));

} // namespace
