/*
 * Checks how sizes and addresses settle when they depend on each other, and what is then written.
 * Sources combine variable-length numbers, alignments, subsections and sizes taken from later
 * symbols, and the tests compare the final bytes, symbol values and relocations. The later tests
 * cover large fills, sections without contents, folding .data into .text with -R, and compressed
 * debugging sections.
 */
#include "orx/core/compression.h"
#include "sorna/assembled.h"

namespace {

TEST(Layout, ALeb128ValueThatCountsItselfGrowsUntilItFits) {
  // With 126 bytes of space the distance is 127, the largest that one byte holds. With 127 it
  // would be 128, so the number takes two bytes and the distance becomes 129, or 81.
  check_symbols({
      {"a: .uleb128 b-a; .space 126; b:", "a .text 0; b .text 7f"},
      {"a: .uleb128 b-a; .space 127; b:", "a .text 0; b .text 81"},
  });
}

// One byte makes the distance 128, which takes two, and two make it 127. Further padding ends the dispute.
TEST(Layout, ALeb128ValueAndAnAlignmentDoNotTradeBytesForEver) {
  const assembled result(".data; .uleb128 b-a; a: .space 125; .balign 4, 0xee; .byte 1; b:");
  EXPECT_EQ(result.messages, "");
  // The distance settles at 125 + 5 + 1 = 131, written as 8301. The padding is five bytes where
  // one would do, which keeps the two-byte number valid.
  EXPECT_EQ(result.symbols(), "b .data 85; a .data 2");
  EXPECT_TRUE(result.hex(".data").starts_with("8301"));
  EXPECT_TRUE(result.hex(".data").ends_with("000000ee eeeeeeee 01000000"));
}

// An alignment at a place that is known to be aligned adds no padding of its own; a subsection that comes to precede it
// is padded instead, and a limit that the padding might exceed keeps it in the subsection.
TEST(Layout, AnAlignmentHoldsWhereverItsSubsectionEndsUp) {
  // Lower subsections come first in the output. In the second case the byte and the nop end at 5,
  // three zeros lead to 8, and the aligned nop follows there.
  check_bytes({{".align 8; nop; .subsection -1; nop", "01000000 01000000 01000000 01000000"},
               {".align 8; nop; .subsection -1; nop; .subsection -2; .byte 1", "01010000 00000000 01000000 01000000"},
               {".byte 1; .section .data; .align 8; .byte 2", "01000000 00000000 02000000 00000000", "", "-R"}});
  // The limit of 3 in ".balign 8,,3" is less than the 7 bytes needed, so 02 directly follows 01.
  check_bytes(
      {
          {".data; .align 8; .byte 1; .subsection -1; .byte 2", "02000000 00000000 01000000 00000000"},
          {".data; .byte 1; .align 4; .byte 2", "01000000 02000000"},
          {".data; .space 4; .align 4; .byte 3; .align 2; .byte 4", "00000000 03000400"},
          {".data; .byte 1; .balign 8,,3; .byte 2", "01020000 00000000"},
          {".data; .balign 16; .byte 1; .subsection 1; .balign 8; .byte 2", "01000000 00000000 02000000 00000000"},
      },
      ".data");
}

TEST(Layout, SizesMayDependOnLaterSectionsButNotRunAway) {
  // The .space in .text needs b - a, which needs d - c from .bss: 3 - 1 gives two bytes. In the
  // refused source the size is always one more than itself, so no number of passes can settle it.
  check_bytes({{".space b-a-1, 7; .data; a: .space d-c; b: .bss; c: .space 3; d:", "0707"}});
  check_refused({{"a: .space b-a+1; b:", " Fatal error: Infinite loop encountered whilst attempting to compute the "
                                         "addresses of symbols in section .text\n"}});
}

TEST(Layout, LargeFillsAreWrittenWhole) {
  const assembled result(".byte 9; .fill 300000, 3, 0x10203; .byte 8");
  const std::string bytes = result.hex(".text", 1);
  // Each byte takes two digits and a separating blank, except that the last has no blank.
  EXPECT_EQ(bytes.size(), 900002u * 3 - 1);
  // The first match must also be the last five characters, so 08 follows a complete pattern.
  EXPECT_EQ(bytes.find("03 08"), bytes.size() - 5);
  // These pairs would appear if the cycle 01 02 03 were cut or restarted between two pieces of the
  // fill.
  for (const char *break_in_pattern : {"01 01", "02 01", "00"})
    EXPECT_EQ(bytes.find(break_in_pattern), std::string::npos);
}

TEST(Layout, ValuesThatASectionWithoutContentsDropsArePointedOut) {
  // An undefined symbol counts as non-zero data, and so does a value that becomes known only
  // later.
  for (const std::string_view source : {".bss; .word 5", ".bss; .word u", ".bss; .skip 4, 1", ".bss; .byte x; x = 1"})
    check_messages({{source, " Warning: ignoring non-zero data in section .bss, which has no contents\n"}});
  check_messages({{".bss; .word 0, x; x = 0; .balign 4, 1; .skip 9; .section .a,\"ax\",@nobits; nop; .align 16", ""}});
}

TEST(Layout, DataCanBeFoldedIntoTextWithItsSymbolsAndRelocations) {
  const assembled result(".section .data; a: .word u; .Lb: .word .Lb, .data; .data; c: .word 2; .text; .word 1", "-R");
  // What was written after .data precedes what was written after ".section .data", so c is at 4
  // and a at 8. The three words that need relocations hold zero, their offsets being kept in the
  // relocations.
  EXPECT_EQ(result.hex(), "00000001 00000002 00000000 00000000 00000000");
  EXPECT_EQ(result.symbols(), "a .text 8; c .text 4; u *UND* 0 global");
  // The reference to .data becomes .text+8, where that part of the section now begins.
  EXPECT_EQ(result.relocations(), "8 32 u; c 32 .text+c; 10 32 .text+8");
  EXPECT_EQ(result.section(".data")->size, 0u);
}

TEST(Layout, DebuggingSectionsOf32BytesOrMoreAreCompressed) {
  const assembled result(".section .debug_a; .space 31; .section .debug_b; .word u; .space 28, 5",
                         "--compress-debug-sections");
  EXPECT_NE(result.section(".debug_a"), nullptr);
  ASSERT_NE(result.section(".zdebug_b"), nullptr);
  // The header is the text ZLIB and the original size as eight bytes, here 20 for 4 + 28.
  EXPECT_TRUE(result.hex(".zdebug_b").starts_with("5a4c4942 00000000 00000020"));
  // The relocation offset still refers to the uncompressed contents.
  EXPECT_EQ(result.relocations(".zdebug_b"), "0 32 u");

  byte_vector plain(32), expected(32, 5);
  // The first word is zero because the value of u is left to the relocation.
  std::fill_n(expected.begin(), 4, 0);
  EXPECT_TRUE(orx_inflate(orx_get_full_section_contents(*result.section(".zdebug_b")).value(), plain));
  EXPECT_EQ(plain, expected);
}

} // namespace
