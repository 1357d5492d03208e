#include "sorna/assembled.h"

namespace {

TEST(Relocations, NameTheSectionOfALabelWhereTheyCan) {
  check_relocations({
      {".word 0; a: .word a+2, u-4, .; .byte u", "4 32 .text+6; 8 32 u-4; c 32 .text+c; 10 8 u"},
      {".globl g; .weak w; g: w: .word g+1, w", "0 32 g+1; 4 32 w"},
      {"x = u + 8; y = x + 1; .word y; .weakref r, t; .word r", "0 32 u+9; 4 32 t"},
      {".set x, a; .word x; .set x, b; .word x; a: .word 0; b:", "0 32 .text+8; 4 32 .text+c"},
      {".word u + (b - a); a: .word 0; b:", "0 32 u+4"},
      {".word .Ls, .Ls+1; .section .s,\"aMS\",1; .byte 0; .Ls: .byte 0", "0 32 .s+1; 4 32 .Ls+1"},
      {".word t; .section .tdata; t:", "0 32 t"},
      {".word a, .Lb; .section .once; .linkonce; .byte 0; a: .Lb:", "0 32 a; 4 32 .once+1",
       "1: Warning: .linkonce is not supported for this object file format\n"},
      {".word .startof.(.data)", "0 32 .startof..data"},
      {"a: call a; call g; .globl g; g: call d; .data; .word 0; d:", "4 WDISP30 g; 8 WDISP30 .data+4"},
      {".text 1; .word b; .text; .word a", "0 32 a; 4 32 b"},
  });
}

TEST(Relocations, CanBeAskedForByName) {
  check_relocations({
      {".reloc 4, R_SPARC_HI22, .La+1; .reloc .La, R_SPARC_NONE; .word u, 0; .La: .word v",
       "0 32 u; 4 HI22 .text+9; 8 32 v; 8 NONE *ABS*"},
      {"c: .word 0; .vtable_entry p, 8; .data; .vtable_inherit c, p; .vtable_inherit c, 0",
       "4 GNU_VTENTRY p+8; 0 GNU_VTINHERIT p; 0 GNU_VTINHERIT *ABS*"},
  });
}

TEST(Relocations, FaultsAreReported) {
  check_refused({
      {".word u - a\na: .word -a", "1: Error: can't resolve `u' {*UND* section} - `a' {.text section}\n"
                                   "2: Error: can't resolve `0' {*ABS* section} - `a' {.text section}\n"},
      {"a: .word b - a\n.data\nb: .word 0", "1: Error: can't resolve `b' {.data section} - `a' {.text section}\n"},
      {".byte y, x\nx = 300; y = -1", "1: Error: value of 300 too large for field of 1 bytes at 1\n"},
      {".reloc\n.reloc 0\n.reloc 0, R_X\n.reloc u, R_SPARC_32\n.vtable_inherit u, 0",
       "1: Error: missing or bad offset expression\n2: Error: missing reloc type\n3: Error: unrecognized reloc type\n"
       "5: Error: expected `u' to have already been set for .vtable_inherit\n4: Error: invalid offset expression\n"},
      {".space 8; .reloc 4, R_SPARC_32", "1: Error: reloc not within (fixed part of) section\n"},
      {".section .tdata; t: .set x, t\n.word x; .set x, 0", "2: Error: redefined symbol cannot be used on reloc\n"},
  });
}

} // namespace
