/*
 * Assembles short sources and compares the relocations they leave with a written list, whose
 * entries give the offset in hexadecimal, the relocation's name, and the symbol with its addend.
 * Options for the assembler, where a row has them, come last. Two tests look elsewhere: one reads
 * the finished words, where no relocation should be needed, and part of another reads the error
 * messages. The tests share no state, so rows can be added or moved freely.
 */
#include "sorna/assembled.h"

namespace {

// A label of the same file is given as its section plus an offset: `there` lies 4 into .data, so
// `there+4` becomes .data+8. A call to a label in its own section leaves no entry at all, unless
// .global makes the label keep its name and its relocation. `set` counts as two instructions,
// hence its entries at 0 and 4.
TEST(relocation, of_instructions) {
  check_relocations({
      {"call f; ba f+8; mov x, %g1; sethi x, %g1", "0 WDISP30 f; 4 WDISP22 f+8; 8 13 x; c 22 x"},
      {"sethi %hi(x+4), %g1; ld [%g1+%lo(x+4)], %o0; st %o0, [%lo(x)+%g1]", "0 HI22 x+4; 4 LO10 x+4; 8 LO10 x"},
      {"set x-4, %o0", "0 HI22 x-4; 4 LO10 x-4"},
      {"nop; here: set here, %o0; call here", "4 HI22 .text+4; 8 LO10 .text+4"},
      {".global here; here: call here", "0 WDISP30 here"},
      {"nop; call there+4; .data; .word 0; there:", "4 WDISP30 .data+8"},
      {"nop; call 0x40000000", "4 WDISP30 *ABS*+40000000"},
      {"sethi %pc22(x), %g1; or %g1, %pc10(x), %g1", "0 PC22 x; 4 PC10 x"},
      {"ba %xcc, f; brz %o0, f; movne %icc, x, %g1; sll %g1, x, %g1", "0 WDISP19 f; 4 WDISP16 f; 8 11 x; c 5 x", "",
       "-Av9"},
      {"sethi %hh(x), %g1; or %g1, %hm(x), %g1; sethi %h44(x), %g1", "0 HH22 x; 4 HM10 x; 8 H44 x", "", "-Av9"},
      // A shift's count has the relocation of its own field before V9 too: only five bits are the count.
      {"sll %o0, x, %o1; srl %o0, x+1, %o1; sra %g1, x, %g1", "0 5 x; 4 5 x+1; 8 5 x"},
      {"sllx %o0, x, %o1; srax %o0, x, %o1; srl %o0, x, %o1", "0 6 x; 4 6 x; 8 5 x", "", "-Av9"},
  });
}

// The same source text gives other relocations under PIC: %hi of _GLOBAL_OFFSET_TABLE_ becomes
// PC22, and `set local` goes through GOT22 and GOT10. Of the three calls, the one to the undefined
// `f` takes WPLT30, the one to `local` at offset 4 leaves nothing, and the one into .data stays
// WDISP30.
TEST(relocation, of_position_independent_code) {
  check_relocations({
      {"sethi %hi(_GLOBAL_OFFSET_TABLE_-4), %l7; add %l7, %lo(_GLOBAL_OFFSET_TABLE_+4), %l7",
       "0 PC22 _GLOBAL_OFFSET_TABLE_-4; 4 PC10 _GLOBAL_OFFSET_TABLE_+4", "", "-K PIC"},
      {"local: set local, %g1; ld [%l7+x], %g1", "0 GOT22 local; 4 GOT10 local; 8 GOT13 x", "", "-KPIC"},
      {"local: call f; call local; call there; .data; there:", "0 WPLT30 f; 8 WDISP30 .data", "", "-KPIC"},
      {"sethi %gdop_hix22(x), %g1; xor %g1, %gdop_lox10(x), %g1; ld [%l7+%g1], %g1, %gdop(x)",
       "0 GOTDATA_OP_HIX22 x; 4 GOTDATA_OP_LOX10 x; 8 GOTDATA_OP x", "", "-KPIC"},
  });
}

TEST(relocation, position_independent_code_reaches_a_near_label_in_the_assembler) {
  // Displacements count words from the branch itself. `near` is at 4, so the call at 8 holds -1
  // (7fffffff), the ba at c holds -2 and the bne,a at 10 holds -3.
  check_bytes({{"nop; near: nop; call near; ba near; bne,a near", "01000000 01000000 7fffffff 10bffffe 32bffffd", "",
                "-KPIC"}});
}

TEST(relocation, of_thread_local_accesses) {
  // The call to __tls_get_addr has one entry, TLS_GD_CALL against x, and none for the function it
  // names. In the last row x is defined in .tbss, yet the entry keeps the symbol and not the
  // section with an offset.
  check_relocations({
      {"sethi %tgd_hi22(x), %o0; add %o0, %tgd_lo10(x), %o0; add %l7, %o0, %o0, %tgd_add(x)\n"
       "call __tls_get_addr, %tgd_call(x)",
       "0 TLS_GD_HI22 x; 4 TLS_GD_LO10 x; 8 TLS_GD_ADD x; c TLS_GD_CALL x"},
      {"sethi %tie_hi22(x), %g1; ld [%l7+%g1], %g1, %tie_ld(x); add %g7, %g1, %g1, %tie_add(x)",
       "0 TLS_IE_HI22 x; 4 TLS_IE_LD x; 8 TLS_IE_ADD x"},
      {"sethi %tle_hix22(x), %g1; xor %g1, %tle_lox10(x), %g1; .section .tbss,\"awT\",@nobits; .skip 4; x:",
       "0 TLS_LE_HIX22 x; 4 TLS_LE_LOX10 x"},
  });
}

TEST(relocation, of_data) {
  // Fields follow each other without padding, so the offsets also check the sizes: 4, 2 and 1
  // bytes put .uaword at 7, and .nword, four bytes wide here, at d.
  check_relocations({
      {".word x; .half x; .byte x; .uaword x; .uahalf x+1; .nword x",
       "0 32 x; 4 16 x; 6 8 x; 7 UA32 x; b UA16 x+1; d 32 x"},
      {".word %r_disp32(x+4), %r_plt32(x), %r_tls_dtpoff32(t); .byte %r_disp8(x)",
       "0 DISP32 x+4; 4 PLT32 x; 8 TLS_DTPOFF32 t; c DISP8 x"},
  });
  // An operator must fit the width of its field and end the expression. The later errors in a row
  // come from the rest of the line being read on after the first one, so their order is part of
  // what is expected.
  check_messages({
      {".word %r_disp16(x)",
       "1: Error: Illegal operands: Only %r_disp32 allowed in 4-byte data fields\n"
       "1: Error: bad expression\n1: Error: junk at end of line, first unrecognized character is `r'\n"},
      {".half %r_plt16(x)",
       "1: Error: Illegal operands: %r_plt in 2-byte data field\n"
       "1: Error: bad expression\n1: Error: junk at end of line, first unrecognized character is `r'\n"},
      {".word %r_disp32(x)+4", "1: Error: Illegal operands: garbage after %r_disp32()\n"
                               "1: Error: junk at end of line, first unrecognized character is `+'\n"},
      {".byte 1\n.word 2", "2: Error: misaligned data\n", "--enforce-aligned-data"},
      {".byte 1\n.uaword 2", "", "--enforce-aligned-data"},
  });
}

} // namespace

namespace {

TEST(relocation, of_every_operator) {
  // Operators and relocations do not pair one to one: %l34 and %l44 both give L44, %uhi gives HH22
  // as %hh does, and %ulo gives HM10 as %hm does.
  check_relocations({
      {"movrz %g1, x, %o0; sllx %g1, y, %g1; unimp z", "0 10 x; 4 6 y; 8 22 z", "", "-Av9"},
      {"sll %g1, x, %g1; 1: cwbne %o0, 9, f", "0 5 x; 4 WDISP10 f", "", "-Asparc4"},
      {"sll %g1, x, %g1", "0 5 x", "", "-Av8"},
      {"sethi %hix(x), %g1; xor %g1, %lox(x+1), %g1; sethi %lm(x), %g1; sethi %h34(x), %g1; or %g1, %l34(x), %g1",
       "0 HIX22 x; 4 LOX10 x+1; 8 LM22 x; c H34 x; 10 L44 x", "", "-Av9"},
      {"or %g1, %m44(x), %g1; or %g1, %l44(x), %g1; sethi %uhi(x), %g1; or %g1, %ulo(x), %g1",
       "0 M44 x; 4 L44 x; 8 HH22 x; c HM10 x", "", "-Av9"},
      {"sethi %tldm_hi22(x), %o0; add %o0, %tldm_lo10(x), %o0; add %l7, %o0, %o0, %tldm_add(x)\n"
       "call __tls_get_addr, %tldm_call(x)",
       "0 TLS_LDM_HI22 x; 4 TLS_LDM_LO10 x; 8 TLS_LDM_ADD x; c TLS_LDM_CALL x"},
      {"sethi %tldo_hix22(x), %g1; xor %g1, %tldo_lox10(x), %g1; add %o0, %g1, %g1, %tldo_add(x)",
       "0 TLS_LDO_HIX22 x; 4 TLS_LDO_LOX10 x; 8 TLS_LDO_ADD x"},
      {"add %g1, %tie_lo10(x), %g1; add %g1, %tgd_lo10(x), %g1; ldx [%l7+%g1], %g1, %tie_ldx(x)",
       "0 TLS_IE_LO10 x; 4 TLS_GD_LO10 x; 8 TLS_IE_LDX x", "", "-Av9"},
  });
}

TEST(relocation, of_data_forms) {
  // Offsets are hexadecimal: after the .half, three 8-byte values start at 2, a and 12, the last
  // being byte 18.
  check_relocations({
      {".half %r_disp16(x); .xword %r_disp64(x), %r_plt64(x), %r_tls_dtpoff64(t)",
       "0 DISP16 x; 2 DISP64 x; a PLT64 x; 12 TLS_DTPOFF64 t", "", "-Av9"},
  });
}

} // namespace
