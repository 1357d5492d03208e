/*
 * Runs short sources through the assembler and compares the bytes of .text, the symbols or the
 * messages with what is expected. Each case is assembled afresh, so labels and subsections do not
 * carry over. The bytes are written in groups of four from the section's start, so a group may
 * span the output of several directives. A case that lists no messages must give none.
 */
#include "sorna/assembled.h"

namespace {

TEST(Data, IntegersStringsAndFloatsAreLaidDownBigEndian) {
  // A value too wide is cut to its low bytes with a warning, but a float with too many digits ends
  // its list: the 1 after it is not stored either. Short hexadecimal floats are filled with zeros
  // on the right. Each string of .asciz gets its own zero, even without a comma between them.
  check_bytes({
      {".byte -1, 255; .short 0x102; .dc.a 3; .int 4; .byte", "ffff0102 00000003 00000004"},
      {".byte 256, -129", "007f",
       "1: Warning: value 0x100 truncated to 0x0\n1: Warning: value 0xffffffffffffff7f truncated to 0x7f\n"},
      {".byte 1,,2", "010002", "1: Warning: zero assumed for missing expression\n"},
      {R"(.ascii "a\n\101\x4a\\\q"<10>, "b"; .asciz "c" "d")", "610a414a 5c710a62 63006400"},
      {".string16 \"ab\"; .string32 \"c\"", "00610062 00000000 00630000 0000"},
      {".float 0f:3f80_0, 0r1.5; .double 0d:4", "3f800000 3fc00000 40000000 00000000"},
      {".float 0f:3f8000000, 1", "", "1: Warning: floating point constant too large\n"},
  });
}

TEST(Data, Leb128TakesAsFewBytesAsItCan) {
  // Signed 64 takes two bytes, c0 00, because bit 6 of the last byte is the sign. Values beyond 64
  // bits work too: 2^70 is ten bytes of 80 and then 01. In the last case the labels come later, so
  // the sizes wait for the distance of 128.
  check_bytes({
      {".uleb128 0, 128, 12857; .sleb128 -1, 64, -129", "008001b9 647fc000 ff7e"},
      {".sleb128 0x8000000000000000", "80808080 80808080 8001"},
      {".uleb128 0x400000000000000000; .sleb128 -0x400000000000000000",
       "80808080 80808080 80800180 80808080 80808080 807f"},
      {".sleb128 0x80000000000000000000", "80808080 80808080 80808004"},
      {".uleb128 b-a; .sleb128 a-b; .data; a: .space 128; b:", "8001807f"},
  });
}

TEST(Space, IsReservedAndFilled) {
  // In an eight-byte .fill the value takes the first word and the second stays zero. Counts may
  // use symbols defined later: .ds.l n with n = 2 reserves 8 bytes.
  check_bytes({
      {".space 2; .skip 2, 0xff; .ds.l 1; .dcb.w 2, 5; .dcb.s 2, 0f:01",
       "0000ffff 00000000 00050005 01000000 01000000"},
      {".space 0\n.space -1", "",
       "1: Warning: .space repeat count is zero, ignored\n2: Warning: .space repeat count is zero, ignored\n"},
      {".fill 2, 8, 1; .fill 1, 3, 0x10203; .fill 0", "00000001 00000000 00000001 00000000 010203"},
      {".fill 1, 16\n.fill -1\n.fill 1, -1", "00000000 00000000",
       "1: Warning: .fill size clamped to 8\n2: Warning: repeat < 0; .fill ignored\n3: Warning: size negative; .fill "
       "ignored\n"},
      {".ds.l n; .byte 1; n = 2", "00000000 00000000 01"},
      {".skip 3, 0x1234; .dcb.w 3, 0x10203; .byte 9", "34343402 03020302 0309",
       "1: Warning: value 0x1234 truncated to 0x34\n1: Warning: value 0x10203 truncated to 0x203\n"},
      {".data; a: .byte 0; .balign 2; b: .text; .fill b-a, 3, 0x10203", "01020301 0203"},
      {".space n; .byte 1; n = -1", "01", "1: Warning: .space or .fill with negative value, ignored\n"},
      {".byte 1; .org 3, 7; . = . + 1; .byte 2", "01070700 02"},
  });
}

TEST(Space, AlignmentPadsWithThePatternOrWithNops) {
  // Zeros fill up to the next instruction boundary and nops (01000000) the rest, also at the
  // section's end. A third operand limits the padding: the first .balign 4 would need 3 bytes,
  // more than 2, and does nothing, while the second needs just 2. Subsections are joined in order
  // of number before padding shows.
  check_bytes({
      {".byte 1; .balign 8; .word 2", "01000000 01000000 00000002 01000000"},
      {".short 1; .p2alignw 3, 0x203", "00010203 02030203"},
      {".byte 1; .balign 4, 5, 2; .byte 2; .balign 4, 6, 2", "01020606"},
      {".text 2; .byte 2; .text; .byte 0; .balign 2, 9; .text 1; .byte 1; .text 2; .byte 3,4", "00090102 0304"},
  });
}

TEST(Space, TheAbsoluteSectionOnlyCountsOffsets) {
  // b starts at c and takes 5 bytes, to 11, which is aligned to 14. Here .org may go back, to 2,
  // which is an error in .text below.
  check_symbols({{".struct 8; a: .long 0; b: .space 5; .balign 4; c: .org 2; d:",
                  "a *ABS* 8; b *ABS* c; c *ABS* 14; d *ABS* 2"}});
}

TEST(Space, FaultsAreReported) {
  check_refused({
      {".byte \"a\"\n.octa u\n.rva u\n.ascii <1",
       "1: Error: unexpected `\"' in expression\n2: Error: a symbol cannot be stored in a field of 16 bytes\n"
       "3: Error: image-relative addresses are not supported for this target\n4: Error: expected <nn>\n"},
      {".uleb128 u", "1: Error: leb128 operand is an undefined symbol: u\n"},
      {".struct\n.long 1\n.ascii \"a\"\nnop",
       "2: Error: attempt to store value in absolute section\n3: Error: strings must be placed into a section\n"
       "4: Error: attempt to allocate data in absolute section\n"},
      {".balign 6\n.space u, 300",
       "1: Error: alignment not a power of 2\n2: Error: unsupported variable size or fill value\n"},
      {".data; .short 0\n.balignl 8, 1", "2: Error: alignment padding (6 bytes) not a multiple of 4\n"},
      {".word 1, 2\n.org 4", "2: Error: attempt to move .org backwards\n"},
      {".data; d: .text\n.org d\n.space d",
       "2: Error: invalid segment \".data\"\n3: Error: .space specifies non-absolute value\n"},
      {".bss; .space 0xffffffff; .space 1", " Error: section .bss is larger than 4 GiB\n"},
      {".fill 1<<62, 8\n.space n\n.org n\nn = 1<<62",
       "1: Error: section .text is larger than 4 GiB\n3: Warning: symbol \"n\" undefined; zero assumed\n"
       "2: Error: section .text is larger than 4 GiB\n"},
  });
}

} // namespace
