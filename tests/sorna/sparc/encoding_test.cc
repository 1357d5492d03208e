// Statements and their words, worked out from the instruction formats of the architecture manuals.
#include "sorna/assembled.h"

namespace {

TEST(encoding, integer_operations) {
  check_bytes({
      {"add %g1, %g2, %g3", "86004002"},
      {"add %r1, %2, %r31", "be004002"},
      {"ADD %o0, -1, %l0", "a0023fff"},
      {"add 5, %g1, %g2", "84006005"},
      {"and %g1, 4095, %g1; or %g1, -4096, %g1; xor %g1, 0x1fff, %g1", "82086fff 82107000 82187fff",
       "1: Warning: immediate value 8191 (0x1fff) is read as -1 in a signed 13-bit field\n"},
      {"or %g0, 0xffffffff, %g1; or %g0, 010, %g1", "82103fff 82102008"},
      {"subxcc %i0, %i1, %i2; taddcctv %g1, 4, %g2; mulscc %o4, %o1, %o4", "b4e60019 85106004 99230009"},
      {"sll %o0, 31, %o1; srl %o0, %o2, %o1; sra %o0, 1, %o1", "932a201f 9332000a 933a2001"},
      {"umul %o0, %o1, %o2; sdivcc %o0, 3, %o2", "94520009 94fa2003", "", "-Av8"},
      {"save %sp, -96, %sp; restore; restore %o0, 1, %o0; save", "9de3bfa0 81e80000 91ea2001 81e00000"},
      {"sethi 0x3fffff, %g1; sethi %hi(0x12345678), %g1; or %g1, %lo(0x12345678), %g1", "033fffff 03048d15 82106278"},
      {"or %g1, %lo(0x1234)+4, %g1; or %g1, %lo(0x1234)-4&3, %g1", "82106238 82106234"},
      {"mov later, %o0; later = 7", "90102007"},
      {"unimp; unimp 12", "00000000 0000000c"},
      // The constant is signed, as it is shown, and may also be written as its 22 bits.
      {"unimp -1; unimp 0xffe00000; unimp 0x3fffff", "003fffff 00200000 003fffff"},
      // Before V9 the count still takes just the five bits that the processor reads.
      {"sll %o0, 0, %o1; srl %o0, 31, %o1; sra %o0, c, %o1; c = 3", "932a2000 9332201f 933a2003", "", "-Av8"},
  });
}

TEST(encoding, memory_accesses) {
  check_bytes({
      {"ld [%g1+%g2], %o0; ld [%g1], %o0; ld [%fp-8], %o0; ld [%fp+-8], %o0", "d0004002 d0004000 d007bff8 d007bff8"},
      {"ld [8+%g1], %o0; ld [8], %o0; ld [%lo(0x408)+%r10], %o0", "d0006008 d0002008 d002a008"},
      {"ldub [%o0], %g1; lduh [%o0], %g1; ldsb [%o0], %g1; ldsh [%o0], %g1", "c20a0000 c2120000 c24a0000 c2520000"},
      {"st %g1, [%o0]; stb %g1, [%o0]; sth %g1, [%o0]; std %g2, [%o0]", "c2220000 c22a0000 c2320000 c43a0000"},
      {"ldd [%o0], %g2; ldstub [%o0], %g1; swap [%o0], %g1", "c41a0000 c26a0000 c27a0000"},
      {"ld [%o0], %f1; ldd [%o0], %f2; ld [%o0], %fsr", "c3020000 c51a0000 c10a0000"},
      {"st %f1, [%o0]; std %f2, [%o0]; st %fsr, [%o0]; std %fq, [%o0]", "c3220000 c53a0000 c12a0000 c1320000"},
      {"ld [%o0], %c3; ld [%o0], %csr; std %cq, [%o0]", "c7820000 c18a0000 c1b20000"},
      {"lda [%o0] 0x20, %g1; sta %g1, [%o0+%o1] 1", "c2820400 c2a20029"},
      {"casa [%o0] 0xb, %o1, %o2", "d5e20169", "", "-Aleon"},
      {"ldn [%o0], %g1; stn %g1, [%o0]", "c2020000 c2220000"},
  });
}

TEST(encoding, control_transfers) {
  check_bytes({
      {"1: ba 1b; ba,a 1b; bne 2f; bne,a 2f; 2:", "10800000 30bfffff 12800002 32800001"},
      {"1: bn 1b; bleu 1b; bvs 1b; bpos 1b", "00800000 08bfffff 0ebffffe 1cbffffd"},
      {"1: fbu,a 1b; fbule 1b; nop; cb03 1b", "2f800000 1dbfffff 01000000 15fffffd"},
      {"1: call 1b; call 2f, 0; 2:", "40000000 40000001"},
      {"call %g1; call %g1+8; call 0x100", "9fc04000 9fc06008 9fc02100"},
      {"ret; retl; jmp %l1; rett %l2+4; jmpl %o7+8, %g1", "81c7e008 81c3e008 81c44000 81cca004 83c3e008"},
      {"ta 3; te %g1+2; tne %g1+%g2", "91d02003 83d06002 93d04002"},
      {"ba .+0x7ffffc; ba .-0x800000", "109fffff 10a00000"},
  });
}

TEST(encoding, state_registers) {
  check_bytes({
      {"rd %y, %g1; rd %psr, %l0; rd %wim, %l3; rd %tbr, %g1", "83400000 a1480000 a7500000 83580000"},
      {"wr %g1, %g2, %y; wr %l0, 0x20, %psr; wr %l3, %wim; mov %g1, %tbr", "81804002 818c2020 81900013 81980001"},
      {"rd %asr17, %g1; wr %g0, %asr19; mov %psr, %l0; stbar; flush %o0",
       "83444000 a7800000 a1480000 8143c000 81da0000"},
  });
}

TEST(encoding, floating_point) {
  check_bytes({
      {"fadds %f1, %f2, %f3; fsubd %f2, %f4, %f6; fmulq %f0, %f4, %f8", "87a04822 8da088c4 91a00964"},
      {"fmovs %f1, %f2; fnegs %f1, %f2; fabss %f1, %f2; fsqrtd %f2, %f4", "85a00021 85a000a1 85a00121 89a00542"},
      {"fitod %f1, %f2; fdtoi %f2, %f1; fstod %f1, %f2; fdtos %f2, %f1", "85a01901 83a01a42 85a01921 83a018c2"},
      {"fcmps %f1, %f2; fcmped %f2, %f4", "81a84a22 81a88ac4"},
  });
}

TEST(encoding, synthetic_instructions) {
  check_bytes({
      {"nop; mov %o1, %o0; mov 5, %o0; clr %o0; clrb [%o0]", "01000000 90100009 90102005 90100000 c02a0000"},
      {"cmp %o0, %o1; cmp %o0, 1; tst %o0; btst 4, %o0", "80a20009 80a22001 80920000 808a2004"},
      {"inc %o0; inc 4, %o0; deccc %o0; neg %o0; neg %o0, %o1", "90022001 90022004 90a22001 90200008 92200008"},
      {"not %o0; bset 1, %o0; bclr %g1, %o0; btog 1, %o0", "903a0000 90122001 902a0001 901a2001"},
      {"set 4095, %o0; set -4096, %o0; set 0x1000, %o0", "90102fff 90103000 11000004"},
      {"set 0x12345678, %o0; set 0xffffffff, %o0; set %lo(0x1234), %o0", "11048d15 90122278 90103fff 90102234"},
      {"set later, %o0; later = 5", "11000000 90122005"},
      {"setsw -5000, %o1; setsw -5, %o1; setuw 0xffffffff, %o1", "13000004 921a7c78 92103ffb 133fffff 921263ff", "",
       "-Av9"},
      {"setx 0, %g1, %o0; setx -5, %g1, %o0", "90102000 90103ffb", "", "-Av9"},
      {"setx 0xffffffff00000000, %g1, %o0", "113fffff 901a3c00", "", "-Av9"},
      {"setx 0x500000000, %g1, %o0", "90102005 912a3020", "", "-Av9"},
      {"setx 0x123456789abcdef0, %g1, %o0", "03048d15 1126af37 82106278 901222f0 83287020 90120001", "", "-Av9"},
  });
}

TEST(encoding, later_levels) {
  check_bytes({
      {"1: bne,a,pn %xcc, 1b; be %icc, 1b; brz %o0, 1b", "32600000 024fffff 02fa3ffe", "", "-Av9"},
      {"1: fbne,pt %fcc1, 1b; ta %xcc, 5", "03580000 91d03005", "", "-Av9"},
      {"sllx %o0, 63, %o0; movne %xcc, -1, %o0; movrz %g1, 3, %o0", "912a303f 916677ff 91786403", "", "-Av9"},
      {"fmovd %f32, %f34; fcmps %fcc2, %f0, %f1; fmovsne %icc, %f1, %f2", "87a00041 85a80a21 85aa6021", "", "-Av9"},
      {"membar #LoadLoad | #StoreStore; membar 0x40; prefetch [%o0], #page", "8143e009 8143e040 c96a0000", "", "-Av9"},
      {"ldxa [%o0] #ASI_P, %g1; lda [%o0+4] %asi, %g1; cas [%o0], %o1, %o2", "c2da1000 c2822004 d5e21009", "", "-Av9"},
      {"rdpr %pstate, %g1; wrpr %g1, 2, %tl; rdhpr %hintp, %g1", "83518000 8f906002 8348c000", "", "-Av9"},
      {"sethi %hh(0x123456789abcdef0), %g1; xor %g1, %lox(5), %g1", "03048d15 82187c05", "", "-Av9"},
      {"rd %gsr, %o0; wr %g1, %tick_cmpr; fpadd16 %f0, %f2, %f4", "9144c000 af800001 89b00a02", "", "-Av9a"},
      {"rd %stick, %o0; siam 5; 1: cwbne %o0, 9, 1b", "91460000 81b01025 32c22009", "", "-Asparc4"},
      {"umac %o0, %o1, %o2", "95f20009", "", "-Aleon"},
  });
}

/// Words assembled from the manuals' fields, for what no simulator executes.
TEST(encoding, coprocessors_and_embedded_variants) {
  check_bytes({
      {"ldd [%o0], %c2; st %c3, [%o0]; std %c2, [%o0]; st %csr, [%o0]", "c59a0000 c7a20000 c5ba0000 c1aa0000"},
      {"cpop1 0x1ff, %c1, %c2, %c3; cpop2 1, %c1, %c2, %c3", "87b07fe2 87b84022"},
      {"cb123 .; cb12 .; cb13 .; cb1 .; cb23 .; cb2 .; cb3 .",
       "03c00000 05c00000 07c00000 09c00000 0bc00000 0dc00000 0fc00000"},
      {"cb0 .; cb02 .; cb023 .; cb01 .; cb013 .; cb012 .; cba,a .; cbn .",
       "13c00000 17c00000 19c00000 1bc00000 1dc00000 1fc00000 31c00000 01c00000"},
      {"smac %o0, -1, %o2", "95fa3fff", "", "-Aleon"},
      {"divscc %o0, %o1, %o2; scan %o0, 1, %o2", "94ea0009 95622001", "", "-Asparclite"},
  });
}

TEST(encoding, additions_after_the_second_visual_set) {
  check_bytes({
      {"addxc %o0, %o1, %o2; umulxhi %o0, %o1, %o2; lzcnt %o1, %o2", "95b20229 95b202c9 95b002e9", "", "-Asparc4"},
      {"movdtox %f2, %o2; movwtos %o1, %f3; flcmpd %fcc1, %f2, %f4", "95b02202 87b02329 83b0aa44", "", "-Asparc4"},
      {"fnmadds %f1, %f2, %f3, %f4; fmsubd %f0, %f2, %f32, %f6", "89b847a2 8db802c2", "", "-Asparc4"},
      {"aes_eround23 %f0, %f2, %f4, %f6; aes_kexpand1 %f0, %f2, 3, %f6", "8cc80822 8cc80702", "", "-Asparc4"},
      {"sha256; mpmul 3; pause 8; cxbge %o0, %o1, .+8", "81b02840 81b02903 b7802008 36e20049", "", "-Asparc4"},
  });
}

TEST(encoding, code_is_padded_with_instructions_that_do_nothing) {
  check_bytes({
      {".byte 1; .align 16; ret", "01000000 01000000 01000000 01000000 81c7e008 01000000 01000000 01000000"},
      {"ret; .align 16", "81c7e008 30680003 01000000 01000000", "", "-Av9"},
  });
}

TEST(encoding, tail_calls_become_branches_only_on_request) {
  check_bytes({
      {"1: call 1b; restore", "40000000 81e80000"},
      {"1: call 1b; restore", "10800000 81e80000", "", "-relax"},
      {"1: call 1b; restore %o7, 0, %g1", "40000000 83ebe000", "", "-relax"},
      {"1: or %o7, %g0, %g1; call 1b; or %g1, %g0, %o7", "8213c000 10bfffff 01000000", "", "-relax"},
      {"1: flushw; call 1b; restore", "81580000 106fffff 81e80000", "", "-relax -Av9"},
      {"1: call 1b; add %g1, 1, %o7; 2: call 2b; add %o7, 1, %o7", "10800000 9e006001 40000000 9e03e001", "", "-relax"},
      {"1: call 1b; add %g1, %o7, %o7; 2: call 2b; add %g1, 1, %o6", "40000000 9e00400f 40000000 9c006001", "",
       "-relax"},
      {"1: call 1b; sll %g1, 1, %o7; call ext; restore", "40000000 9f286001 40000000 81e80000", "", "-relax"},
      {"1: or %o7, %g0, %g2; call 1b; or %g1, %g0, %o7", "8413c000 10bfffff 9e104000", "", "-relax"},
      {"call .-0x800000; restore; call .-0x800004; restore; call .+0x800000; restore",
       "10a00000 81e80000 7fdfffff 81e80000 40200000 81e80000", "", "-relax"},
  });
}

TEST(encoding, a_float_branch_waits_for_its_condition) {
  const assembled result("1: fcmps %f0, %f1; fbe 1b");
  EXPECT_EQ(result.hex(), "81a80a21 01000000 13bffffe");
  EXPECT_EQ(assembled("fcmps %f0, %f1; fbe .+8").hex(), "81a80a21 01000000 13800002");
  check_messages({
      {"1: fcmps %f0, %f1; fbe 1b", "1: Warning: FP branch preceded by FP instruction; NOP inserted\n"},
      {"1: fcmps %f0, %f1; .empty; fbe 1b", ""},
      {"1: fcmps %f0, %f1; fbe 1b", "", "-Av9"},
      {"1: ba 1b; fbe 1b", "1: Warning: FP branch in delay slot\n"},
      {"1: ba,a 1b; fbe 1b", ""},
  });
}

TEST(encoding, an_operator_never_spills_out_of_its_field) {
  check_bytes({{"or %g1, %hi(0x1400), %g1; call %lo(x)", "82106005 9fc02000"}});
  constexpr std::string_view too_wide = "1: Error: Illegal operands: operator is too wide for this field\n";
  check_refused({
      {"or %g1, %hi(x), %g1", too_wide},
      {"ld [%hi(x)+%g1], %g1", too_wide},
      {"movne %icc, %lox(x), %g1", too_wide, "-Av9"},
      {"ba %lo(x)", "1: Error: Illegal operands\n"},
  });
}

TEST(encoding, an_empty_operand_is_pointed_out) {
  for (const std::string_view source : {"ba", "call", "add %o0, , %o1", "set , %o0", "sethi %hi(), %o0"})
    check_messages({{source, "1: Warning: zero assumed for missing expression\n"}});
  check_bytes({{"unimp; flush", "00000000 81d82000", "", "-Av8"}});
}

TEST(encoding, a_value_that_does_not_fit_is_refused) {
  for (const std::string_view source :
       {"mov 8192, %o0", "mov -4097, %o0", "mov x, %o0; x = -8192", "sethi 0x400000, %g1", "ba .+0x800000",
        "ba .-0x800004", "ba .+2", "call .+2", "or %g1, %hi(0x12345678), %g1", "ba %xcc, .+0x100000",
        "brz %o0, .+0x20000", "movne %icc, 1024, %o0", "movrz %g1, -513, %o0", "sllx %o0, 64, %o0"})
    check_messages({{source, "1: Error: relocation overflow\n", "-Av9"}});
  for (const std::string_view source : {"unimp 0x400000", "unimp -0x200001", "sll %o0, 32, %o1", "srl %o0, -17, %o1"})
    check_messages({{source, "1: Error: relocation overflow\n", "-Av8"}});
  // A shift count is unsigned: a negative one would be read as a large count, in every architecture and also when
  // a symbol gives it.
  for (const char *architecture : {"-Av8", "-Av9"})
    for (const std::string_view source : {"sll %g1, -1, %g2", "sra %o0, -16, %o1", "srl %o0, 32, %o1",
                                          "sll %o0, c, %o1; c = -1", "sll %o0, c, %o1; c = 32"})
      check_messages({{source, "1: Error: relocation overflow\n", architecture}});
  check_messages({{"sllx %o0, -1, %o1", "1: Error: relocation overflow\n", "-Av9"}});
}

/// The processor sign-extends a 13-bit immediate, so a field that takes 4096..8191 as its bits holds -4096..-1. A
/// number in hexadecimal or from a symbol may mean those bits, and is put in with a warning; one in decimal means the
/// number, which the field cannot hold.
TEST(encoding, a_value_read_back_as_another_number_is_pointed_out) {
  check_bytes({
      {"add %g1, 0x1388, %g2; mov 0x1000, %o0", "84007388 90103000",
       "1: Warning: immediate value 5000 (0x1388) is read as -3192 in a signed 13-bit field\n"
       "1: Warning: immediate value 4096 (0x1000) is read as -4096 in a signed 13-bit field\n"},
      {"ld [%g1+0x1ff8], %o0", "d0007ff8",
       "1: Warning: immediate value 8184 (0x1ff8) is read as -8 in a signed 13-bit field\n"},
      // Known only at the end, the value goes in through the fix-up.
      {"mov x, %o0\nx = 8191", "90103fff",
       "1: Warning: immediate value 8191 (0x1fff) is read as -1 in a signed 13-bit field\n"},
      {"add %g1, 4095, %g2; add %g1, -4096, %g2; add %g1, 0xffffffff, %g2", "84006fff 84007000 84007fff"},
  });
  check_messages({
      {"add %g1, 5000, %g2", "1: Error: immediate value 5000 out of range (not between -4096 and 4095)\n"},
      {"mov 4096, %o0", "1: Error: immediate value 4096 out of range (not between -4096 and 4095)\n"},
      {"ld [%g1+8191], %o0", "1: Error: immediate value 8191 out of range (not between -4096 and 4095)\n"},
  });
}

TEST(encoding, bad_operands_are_explained) {
  check_messages({
      {"frob %g1\nadd.x", "1: Error: Unknown opcode: `frob'\n2: Error: Unknown opcode: `add.x'\n"},
      {"ld [%g1+%g2+%g3], %o0", "1: Error: Illegal operands\n"},
      {"add %g1, %g8, %g1", "1: Error: Illegal operands\n"},
      {"faddd %f1, %f2, %f4", "1: Error: Illegal operands\n"},
      {"sethi %hi(1 2), %g1", "1: Error: Illegal operands\n"},
      {"set %hi(x), %g1", "1: Error: Illegal operands\n"},
      {"cwbe %g1, x, .; x = 1", "1: Error: Illegal operands\n", "-Asparc4"},
      {"fmovd %f32, %f0", "1: Error: Illegal operands: There are only 32 f registers; [0-31]\n"},
      {"fmovs %f32, %f0", "1: Error: Illegal operands: There are only 32 single precision f registers; [0-31]\n",
       "-Av9"},
      {"lda [%o0] 256, %g1", "1: Error: Illegal operands: invalid ASI number\n"},
      {"rd %asr32, %g1", "1: Error: Illegal operands: unrecognizable v9a or v9b ancillary state register\n"},
      {"membar #Nothing", "1: Error: Illegal operands: invalid membar mask name\n", "-Av9"},
      {"sethi %hi x, %g1", "1: Error: Illegal operands: %hi requires arguments in ()\n"},
      {"mov %lo(x)+4, %g1",
       "1: Error: Illegal operands: Can't do arithmetics involving %lo() of a relocatable symbol\n"},
      {"mov %lo(x)*4, %g1", "1: Error: Illegal operands: Can't do arithmetics other than + and - involving %lo()\n"},
      {"call f, %tgd_call(x)", "1: Error: Illegal operands: %tgd_call can be only used with call __tls_get_addr\n"},
      {"add %g1, 4, %g1, %tgd_add(x)",
       "1: Error: Illegal operands: %tgd_add cannot be used together with other relocs in the insn ()\n"},
      {"set 0x1ffffffff, %o0", "1: Warning: set: number not in -2147483648..4294967295 range\n"},
  });
}

} // namespace

namespace {

TEST(encoding, every_operator_folds_a_constant) {
  check_bytes({
      {"sethi %h44(0x123456789ab), %g1; or %g1, %m44(0x123456789ab), %g1; or %g1, %l44(0x123456789ab), %g1",
       "03048d15 82106278 821069ab", "", "-Av9"},
      {"sethi %hix(0x12345678), %g1; xor %g1, %lox(0x12345678), %g1; sethi %lm(0x12345678), %g1",
       "033b72ea 82187e78 03048d15", "", "-Av9"},
      {"sethi %h34(0x123456789abcdef0), %g1; or %g1, %l34(0x12345678), %g1", "0309abcd 82106678", "", "-Av9"},
      {"sethi %uhi(0x123456789abcdef0), %g1; or %g1, %ulo(0x123456789abcdef0), %g1; or %g1, %hm(0x123456789abcdef0), "
       "%g1",
       "03048d15 82106278 82106278", "", "-Av9"},
  });
}

TEST(encoding, synthetic_loads_of_every_shape) {
  check_bytes({
      {"setx 0xffffffff, %g1, %o0; setx 0xffffffff80000000, %g1, %o0; setx 0x80000000, %g1, %o0",
       "113fffff 901223ff 111fffff 901a3c00 11200000", "", "-Av9"},
      {"setx 0xffffffff00001000, %g1, %o0; setx 0x1234567800000000, %g1, %o0",
       "113ffffb 901a3c00 11048d15 90122278 912a3020", "", "-Av9"},
      {"setsw x, %o1; x = 5", "13000000 92126005 933a4000", "", "-Av9"},
      {"setx x, %g1, %o0; x = 5", "11000000 90122005", "", "-Av9"},
      {"setsw 0x7fffffff, %o1; setsw -4096, %o1; setsw -4097, %o1", "131fffff 921263ff 92103000 13000004 921a7fff", "",
       "-Av9"},
      {"setx 0x123456789, %g0, %o0", "1108d159 80102001 90122389 81283020 90120000",
       "1: Warning: setx: illegal temporary register g0\n", "-Av9"},
      {"setx 0x100000001, %o0, %o0", "90102001 90102001 912a3020 90120008",
       "1: Warning: setx: temporary register same as destination register\n", "-Av9"},
  });
  check_relocations({
      {"setsw x, %o1; setx y, %g1, %o0", "0 HI22 x; 4 LO10 x; c HI22 y; 10 LO10 y", "", "-Av9"},
  });
}

} // namespace

namespace {

/// The last value that each field takes, on both sides.
TEST(encoding, a_value_at_the_edge_of_its_field_fits) {
  check_bytes({
      {"ba .+0x7ffffc; ba .-0x800000; mov 4095, %o0; mov -4096, %o0; sll %o0, 31, %o1; sll %o0, 0, %o1",
       "109fffff 10a00000 90102fff 90103000 932a201f 932a2000"},
      {"sll %o0, 31, %o1; sllx %o0, 63, %o1; srax %o0, 0, %o1", "932a201f 932a303f 933a3000", "", "-Av9"},
      {"ba %xcc, .+0xffffc; ba %xcc, .-0x100000; brz %o0, .+0x1fffc; brz %o0, .-0x20000",
       "106bffff 106c0000 02da3fff 02ea0000", "", "-Av9"},
      {"movne %icc, 1023, %o0; movne %icc, -1024, %o0; movrz %g1, 511, %o0; movrz %g1, -512, %o0",
       "916663ff 91666400 917865ff 91786600", "", "-Av9"},
      {"cwbne %o0, 9, .+0x7fc; cwbne %o0, 9, .-0x800", "32ca3fe9 32d22009", "", "-Asparc4"},
  });
  for (const std::string_view source : {"ba %xcc, .-0x100004", "brz %o0, .-0x20004", "ba %xcc, .+6", "brz %o0, .+2"})
    check_messages({{source, "1: Error: relocation overflow\n", "-Av9"}});
  for (const std::string_view source : {"cwbne %o0, 9, .+0x800", "cwbne %o0, 9, .-0x804", "cwbne %o0, 9, .+2"})
    check_messages({{source, "1: Error: relocation overflow\n", "-Asparc4"}});
  for (const std::string_view source : {"sethi -1, %g1", "ba .+1"})
    check_messages({{source, "1: Error: relocation overflow\n"}});
}

} // namespace

namespace {

/// A value known only at the end goes through the same fields as one known at once.
TEST(encoding, a_later_value_fills_each_field) {
  check_bytes({
      {"sethi %hix(x), %g1; xor %g1, %lox(x), %g1; or %g1, %lo(x), %g1; sethi %hi(x), %g1; x = 0x12345678",
       "033b72ea 82187e78 82106278 03048d15", "", "-Av9"},
      {"sethi %h44(y), %g1; or %g1, %m44(y), %g1; or %g1, %l44(y), %g1; y = 0x123456789ab",
       "03048d15 82106278 821069ab", "", "-Av9"},
      {"sethi %hh(z), %g1; or %g1, %hm(z), %g1; sethi %lm(z), %g1; sethi %h34(z), %g1; z = 0x123456789abcdef0",
       "03048d15 82106278 0326af37 0309abcd", "", "-Av9"},
      {"mov x, %o0; mov y, %o0; x = 4095; y = -4096", "90102fff 90103000"},
      {"sethi x, %g1; x = 0x3fffff", "033fffff"},
  });
  for (const std::string_view source : {"mov x, %o0; x = -4097", "sethi x, %g1; x = -1", "sethi x, %g1; x = 0x400000"})
    check_messages({{source, "1: Error: relocation overflow\n"}});
}

} // namespace

namespace {

/// Before V9 a floating-point branch may not follow a floating-point operation; `.empty` says the neighbour is known.
TEST(encoding, floating_point_branches_keep_their_distance) {
  check_bytes({
      {"fadds %f0, %f1, %f2; fbne 1f; nop; 1:", "85a00821 01000000 03800002 01000000",
       "1: Warning: FP branch preceded by FP instruction; NOP inserted\n"},
      {"fcmps %f0, %f1; fbne,a 1f; 1: nop", "81a80a21 01000000 23800001 01000000",
       "1: Warning: FP branch preceded by FP instruction; NOP inserted\n"},
      {"fadds %f0, %f1, %f2; .empty; fbne 1f; nop; 1:", "85a00821 03800002 01000000"},
      {"fadds %f0, %f1, %f2; fbne 1f; nop; 1:", "85a00821 03800002 01000000", "", "-Av9"},
      {"ba 1f; fbne 1f; 1: nop", "10800002 03800001 01000000", "1: Warning: FP branch in delay slot\n"},
      {"call f; fbne 1f; 1: nop", "40000000 03800001 01000000", "1: Warning: FP branch in delay slot\n"},
      {"ba,a 1f; fbne 1f; 1: nop; ba 2f; .empty; fbne 2f; 2: nop",
       "30800002 03800001 01000000 10800002 03800001 01000000"},
  });
}

} // namespace
