  $ . "$TESTDIR/setup.sh"

A static program may use the GOT too. Where the code allows it, an address is computed instead of loaded, on either side
of the GOT.

  $ operand() { echo "sethi %gdop_hix22($1), %g1; xor %g1, %gdop_lox10($1), %g1; ld [%l7 + %g1], %g1, %gdop($1)"; }
  $ add='ld [%g1], %g1; add %i0, %g1, %i0'
  $ pic got "$(begin main)" 'clr %i0; ld [%l7 + one], %g1' "$add" 'set two, %g1; ld [%l7 + %g1], %g1' "$add" \
  >   "$(operand four)" "$add" "$(operand eight)" "$add" "$(operand absent)" 'ret; restore %i0, %g1, %o0' \
  >   '.weak absent; four: .word 4' .data "$(variable one 1)" 'two: .word 2' '.skip 5000' "$(variable eight 8)"
  $ run got.o
  15

Slots are found wherever a script puts the GOT, and wherever it puts the symbol from which code counts.

  $ pic near "$(begin main)" 'ld [%l7 + seven], %o0' "$fetch" .data "$(variable seven 7)"
  $ for data in '*(.data) *(.got)' '*(.data) _GLOBAL_OFFSET_TABLE_ = . + 64; *(.got)'; do
  >   echo "SECTIONS { .text 0x10000 : { *(.text) } .data 0x30000 : { . += 16; $data } }" > script
  >   run -T script near.o
  > done
  7
  7

Indirect functions, global or local, get PLT entries, and relocations that name their resolvers.

  $ object ifunc '.global main, pick; .type pick, STT_GNU_IFUNC; .type own, STT_GNU_IFUNC' \
  >   'pick: nop; own: nop; main: call pick; call own' '.section .debug_info; .word pick'
  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } .iplt 0x2000 : { *(.iplt) } .rela.iplt : { *(.rela.iplt) } }' > script
  $ ld -T script ifunc.o -o program; words .text program; words .rela.iplt program; words .debug_info program
  01000000 01000000 4000040a 4000040c
  00002030 000000f8 00001000 0000203c 000000f8 00001004
  00001000

Other ways of reaching an indirect function are refused.

  $ object narrow '.global main, pick; .type pick, STT_GNU_IFUNC' 'pick: nop; main: or %g0, pick, %g1'
  $ rm program; ld -T script narrow.o -o program
  ld: narrow.o: relocation R_SPARC_13 against STT_GNU_IFUNC symbol `pick' isn't handled by _orx_sparc_elf_relocate_section
  ld: final link failed: Bad value
  [1]
  $ test ! -e program
