/*
 * Gives print_insn_sparc single words and short runs of code and compares the text, the branch
 * information and the errors. A code object serves as both the memory and the receiver of the
 * text: its words lie in big-endian order from 0x1000, and last() prints the final one with the
 * earlier ones as context. Branch targets in the expected texts are counted from that address.
 * Changing `endian` afterwards alters how the bytes are read, not how they are stored.
 */
#include "opcodes/instruction_printer.h"

#include "libquarn/byte_writer.h"
#include "libquarn/format.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The values are the machine numbers that go into `mach`. The last test counts from 0 to v9b, so
// v9b has to stay the largest.
enum machine : uint8_t { v8 = 1, sparclet = 2, sparclite = 3, v9 = 7, v9a = 8, v9b = 10 };

/// Some words of code at 0x1000, with addresses shown as `<hex>`.
class code : public disassemble_info {
public:
  // The base class is built before text_, so its constructor may bind the reference but must not
  // use the string yet.
  code(machine number, const std::vector<uint32_t> &words) : disassemble_info(text_) {
    for (const uint32_t word : words) byte_writer(bytes_).u32(word);
    mach = number;
    endian = byte_order::big;
    // Set after the loop, when bytes_ holds every word.
    buffer = bytes_;
    buffer_vma = 0x1000;
  }

  void print_address_func(uint64_t address) override { format_to(stream, "<%x>", address); }

  std::string last() {
    text_.clear();
    // The last word starts four bytes before the end: with two words that is 0x1000 + 8 - 4 =
    // 0x1004. The return value is the length of the instruction in bytes.
    EXPECT_EQ(print_insn_sparc(buffer_vma + buffer.size() - 4, *this), 4U);
    return text_;
  }

private:
  std::string text_;
  byte_vector bytes_;
};

TEST(instruction_printer, prints_each_kind_of_operand) {
  // The machine can decide the meaning of a word: 0x03c00002 is `cbe` on sparclet and `cb123` on
  // v8. Operands decide between spellings: adding 1 is `inc` when source and destination are the
  // same register and `add` otherwise. Branches count words, so 0x7fffffff, with displacement -1,
  // calls 0x1000 - 4 = 0xffc. On v9 the low bit of a double register's field stands for 32, so
  // fields 1 and 3 print as %f32 and %f34.
  const struct {
    machine number;
    uint32_t word;
    std::string_view text;
  } cases[] = {
      {v8, 0x01000000, "nop "},
      {v8, 0x03000010, "sethi  %hi(0x4000), %g1"},
      {v8, 0x03000000, "sethi  %hi(0), %g1"},
      {v8, 0xd0022004, "ld  [ %o0 + 4 ], %o0"},
      {v8, 0xd03fbff8, "std  %o0, [ %fp + -8 ]"},
      {v8, 0xd01a0000, "ldd  [ %o0 ], %o0"},
      {v8, 0xc0220009, "clr  [ %o0 + %o1 ]"},
      {v8, 0xc2820020, "lda  [ %o0 ] (1), %g1"},
      {v8, 0xc12a0000, "st  %fsr, [ %o0 ]"},
      {v8, 0xc7820000, "ld  [ %o0 ], %c3"},
      {v8, 0x9de3bf98, "save  %sp, -104, %sp"},
      {v8, 0x90100009, "mov  %o1, %o0"},
      {v8, 0x90102000, "clr  %o0"},
      {v8, 0x90022001, "inc  %o0"},
      {v8, 0x92022001, "add  %o0, 1, %o1"},
      {v8, 0x90200008, "neg  %o0"},
      {v8, 0x80a2200a, "cmp  %o0, 0xa"},
      {v8, 0x912a2002, "sll  %o0, 2, %o0"},
      {v8, 0x81c7e008, "ret "},
      {v8, 0x81c3e008, "retl "},
      {v8, 0x91c7e008, "jmpl  %i7 + 8, %o0"},
      {v8, 0x9fc04000, "call  %g1"},
      {v8, 0x7fffffff, "call  <ffc>"},
      {v8, 0x32800004, "bne,a   <1010>"},
      {v8, 0x10bffffe, "b  <ff8>"},
      {v8, 0x91d02005, "ta  5"},
      {v8, 0xa1480000, "rd  %psr, %l0"},
      {v8, 0x818c2020, "wr  %l0, 0x20, %psr"},
      {v8, 0x83444000, "rd  %asr17, %g1"},
      {v8, 0x89a00842, "faddd  %f0, %f2, %f4"},
      {v8, 0x81a80a21, "fcmps  %f0, %f1"},
      {v8, 0xd5e20169, "casa  [ %o0 ] (11), %o1, %o2"},
      {v8, 0x95f20009, "umac  %o0, %o1, %o2"},
      {v8, 0x003fffff, "unimp  0xffffffff"},
      {v8, 0x8143e041, "unknown"},
      {sparclite, 0x94ea0009, "divscc  %o0, %o1, %o2"},
      {sparclet, 0x03c00002, "cbe  <1008>"},
      {v8, 0x03c00002, "cb123  <1008>"},
      {v9, 0x8143e041, "membar  #Sync|#LoadLoad"},
      {v9, 0x8143e000, "membar  0"},
      {v9, 0xd01a0000, "ldtw  [ %o0 ], %o0"},
      {v9, 0x12480002, "bne  %icc, <1008>"},
      {v9, 0x32600002, "bne,a,pn   %xcc, <1008>"},
      {v9, 0x02fa3fff, "brz  %o0, <ffc>"},
      {v9, 0x91d03005, "ta  %xcc, 5"},
      {v9, 0x93d237ff, "tne  %xcc, %o0 + -1"},
      {v9, 0x91d02005, "ta  5"},
      {v9, 0x32da3fe9, "cwbne  %o0, 9, <ffc>"},
      {v9, 0x9157c000, "rdpr  %ver, %o0"},
      {v9, 0x91550000, "rdpr  %reserved, %o0"},
      {v9, 0x91488000, "rdhpr  %resv2, %o0"},
      {v9, 0x87a00041, "fmovd  %f32, %f34"},
      {v9, 0x916677ff, "movne  %xcc, -1, %o0"},
      {v9, 0xcb6a0000, "prefetch  [ %o0 ], 5"},
      {v9, 0xc2da1000, "ldxa  [ %o0 ] #ASI_P, %g1"},
      {v9a, 0x9144c000, "rd  %gsr, %o0"},
      {v9a, 0x89b00a02, "fpadd16  %f0, %f2, %f4"},
      {v9b, 0x8db80842, "fmaddd  %f0, %f2, %f4, %f6"},
  };
  for (const auto &each : cases) EXPECT_EQ(code(each.number, {each.word}).last(), each.text) << std::hex << each.word;
}

TEST(instruction_printer, classifies_control_transfers) {
  // A target of 0 goes with words that have no fixed destination, such as `retl`, whose
  // destination is in a register. `cwbne`, the word 0x32c20049, has a target but no delay slot.
  const struct {
    uint32_t word;
    dis_insn_type type;
    int delay;
    uint64_t target;
  } cases[] = {
      {0x7fffffff, dis_jsr, 1, 0xffc},         {0x12800002, dis_condbranch, 1, 0x1008}, {0x81c3e008, dis_branch, 1, 0},
      {0x32c20049, dis_condbranch, 0, 0x1008}, {0x01000000, dis_nonbranch, 0, 0},       {0x80c80000, dis_noninsn, 0, 0},
  };
  for (const auto &each : cases) {
    code one(v9, {each.word});
    // Called for the fields it fills in; the text is not needed.
    one.last();
    EXPECT_TRUE(one.insn_info_valid);
    EXPECT_EQ(std::tuple(one.insn_type, one.branch_delay_insns, one.target),
              std::tuple(each.type, each.delay, each.target))
        << std::hex << each.word;
  }
}

TEST(instruction_printer, shows_the_address_that_a_pair_builds) {
  // The sethi puts 0x10 << 10 = 0x4000 in %g1 and the `or` adds 8, which gives 0x4008. A load with
  // offset -4 gives 0x3ffc instead.
  constexpr uint32_t sethi_g1 = 0x03000010, or_g1 = 0x90106008, call = 0x40000000, nop = 0x01000000;
  EXPECT_EQ(code(v8, {sethi_g1, or_g1}).last(), "or  %g1, 8, %o0\t! <4008>");
  EXPECT_EQ(code(v8, {sethi_g1, 0xd0007ffc}).last(), "ld  [ %g1 + -4 ], %o0\t! <3ffc>");
  // The `or` is in the delay slot of a call, and of a branch in the next case, so the sethi is
  // looked for one word further back. A `nop` or `mov` between the two ends the search.
  EXPECT_EQ(code(v8, {sethi_g1, call, or_g1}).last(), "or  %g1, 8, %o0\t! <4008>");
  EXPECT_EQ(code(v8, {sethi_g1, 0x12480002, or_g1}).last(), "or  %g1, 8, %o0\t! <4008>");
  EXPECT_EQ(code(v8, {sethi_g1, nop, or_g1}).last(), "or  %g1, 8, %o0");
  EXPECT_EQ(code(v8, {sethi_g1, 0x90100009, or_g1}).last(), "or  %g1, 8, %o0");
}

TEST(instruction_printer, follows_the_byte_order_except_on_sparclite) {
  // The first word is stored as the bytes 0, 0, 0, 1, which read as 0x01000000, a nop, in
  // little-endian order. On sparclite the instruction is read as big-endian in spite of the
  // setting.
  code swapped(v8, {0x00000001}), lite(sparclite, {0x01000000});
  swapped.endian = lite.endian = byte_order::little;
  EXPECT_EQ(swapped.last(), "nop ");
  EXPECT_EQ(lite.last(), "nop ");
}

TEST(instruction_printer, reports_a_word_that_is_not_all_there) {
  code one(v8, {0x01000000});
  // Four bytes from 0x1002 would reach 0x1006, but the buffer ends at 0x1004.
  EXPECT_EQ(print_insn_sparc(0x1002, one), std::nullopt);
  EXPECT_EQ(one.stream, "Address 0x0000000000001002 is out of bounds.\n");
  // An empty read just at the end succeeds, with 0 for success; below the start even an empty read
  // fails.
  EXPECT_EQ(one.read_memory_func(0x1004, {}), 0);
  EXPECT_NE(one.read_memory_func(0xffc, {}), 0);
}

TEST(instruction_printer, prints_any_word_on_any_machine) {
  // The fixed seed gives the same words on each run with the same library, so a failure can be
  // repeated.
  std::mt19937 random(1);
  std::vector<uint32_t> words(50000);
  // About half of the words lose further random bits outside 0xc1f80000, the op and op3 fields.
  // That keeps the choice of instruction varied while zero operand fields come up more often.
  for (auto &word : words) word = random() & (random() % 2 ? ~0U : random() | 0xc1f80000);
  code all(v8, words);
  for (all.mach = 0; all.mach <= v9b; ++all.mach)
    for (size_t offset = 0; offset < all.buffer.size(); offset += 4) {
      // Text left from the previous word would satisfy the check for a nonempty result.
      all.stream.clear();
      ASSERT_TRUE(disassembler(dis_architecture::sparc)(all.buffer_vma + offset, all) && !all.stream.empty());
    }
}

} // namespace
