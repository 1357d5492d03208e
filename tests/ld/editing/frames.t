A compiled program finds each of its functions in the search table, in order, and all share one CIE. The frames of
collected code are gone, also after a relocatable link.

  $ . "$TESTDIR/../programs.sh"
  $ compile() {
  >   clang-19 --target=sparc-unknown-elf -fno-addrsig -funwind-tables -ffunction-sections -O1 -S "$1" -o $2.s
  >   sparc-qel-elf-as $2.s -o $2.o
  > }
  $ echo 'int unused(void) { return 1; } __attribute__((section(".text.unlikely"))) int used(int n) { return n; }' > f.c
  $ compile "$TESTDIR/frame_walk.c" walk; compile f.c f
  $ echo 'frame_header = ADDR(.eh_frame_hdr);' > header.ld; walk() { run --eh-frame-hdr header.ld "$@"; }
  $ walk walk.o f.o; walk --gc-sections walk.o f.o; ld -r walk.o f.o -o both.o; walk --gc-sections both.o
  3
  2
  2
  $ feyl -p program | grep -c EH_FRAME
  1

The rest is written out by hand. `cie` takes an augmentation and its data, and `fde` the fields behind the CIE pointer.

  $ echo 'SECTIONS { .text 0x1000 : { *(.text*) } .eh_frame_hdr 0x2000 : { *(.eh_frame_hdr) }
  >   .eh_frame 0x2100 : { KEEP(*(.eh_frame)) } }' > fixed.ld
  $ cie() {
  >   echo ".section .eh_frame, \"aw\"; .align 4; 7: .word 9f - 8f; 8: .word 0; .byte ${version:-1}; .asciz \"$1\"
  >     .byte 4, 0x7c, 15; $2; .byte 0x0c, 14, 0; .balign 4, 0; 9:"
  > }
  $ fde() { echo ".word 9f - 8f; 8: .word 8b - 7b; $1; .balign 4, 0; 9:"; }
  $ code() { echo ".section .text.$1, $2; .global $1; .L$1: $1: retl; nop"; }
  $ frames() { ld -T fixed.ld --eh-frame-hdr "$@" -o out && words .eh_frame out | xargs -n 5 && words .eh_frame_hdr out; }

The second CIE is merged into the first, the FDE of a duplicate group and padding are dropped, relative pointers follow
their entries, and only the last terminator stays.

  $ relative=$(cie zR '.byte 1, 0x1b'); describe() { fde ".word %r_disp32(.L$1), ${2:-8}; .byte 0; .skip 8"; }
  $ twin=$(code twin '"axG", @progbits, twin, comdat')
  $ object a "$twin" "$relative" "$(describe twin)" '.word 0'
  $ object b "$twin" "$(code own '"ax"')" "$relative" "$(describe twin)" "$(describe own)" "$(describe own 0)" '.word 0'
  $ frames a.o b.o -Map map; grep discarding map
  00000010 00000000 017a5200 047c0f01 1b0c0e00
  00000010 00000018 ffffeee4 00000008 00000000
  00000010 0000002c ffffeed8 00000008 00000000
  00000000
  011b033b 000000fc 00000002 fffff000 00000114 fffff008 00000128
  discarding zero address range FDE in b.o(.eh_frame).

A partial link that drops the last FDE leaves a null relocation at the very end, which a final link of any format takes.

  $ object copy "$twin" "$relative" "$(describe twin)"; ld -r copy.o copy.o -o twice.o
  $ frames twice.o | tail -1; ld -T fixed.ld --oformat srec twice.o -o out
  011b033b 000000fc 00000001 fffff000 00000114

CIEs are merged only when they name the same personality routine, to the byte.

  $ personal() { cie zPR ".byte 6, 0; .uaword $1; .byte 0x1b"; }
  $ object p "$(code f '"ax"')" 'one: nop; two: nop' "$(personal one)" "$(describe f 1)" "$(personal two)" \
  >   "$(describe f+1 1)" "$(personal one)" "$(describe f+2 1)" "$(personal f)" "$(describe f+3 1)"
  $ object q "$(code g '"ax"')" "$(personal f)" "$(describe g)"
  $ frames p.o q.o | tr -d ' \n' | grep -o '7a505200047c0f0600........' | cut -c19-
  00001008
  0000100c
  00001000

Garbage collection keeps the personality routine and the handler tables of live code alone.

  $ handled() { fde ".word %r_disp32(.L$1), 8; .byte 4; .uaword $1_table"; code $1_table '"a"'; echo .previous; }
  $ object g "$(code live '"ax"')" "$(code dead '"ax"')" "$(code routine '"ax"')" \
  >   "$(cie zPLR '.byte 7, 0; .uaword routine; .byte 0, 0x1b')" "$(handled live)" "$(handled dead)"
  $ ld -T fixed.ld --gc-sections -e live g.o -o out; nm out | cut -c12- | xargs
  live live_table routine

In a shared library absolute pointers become relative, and need no relocation at run time. A plain CIE gains "zR", and
its FDE a length, before a set-location instruction; the other gains an "R" before its personality and handler table.

  $ object s "$(code f '"ax"')" "$(code g '"ax"')" "$(cie '' '')" "$(fde '.word .Lf, 8; .byte 1; .uaword .Lf + 4')" \
  >   "$(cie zPL '.byte 6, 0; .uaword .Lf; .byte 0')" "$(fde '.word .Lg, 8; .byte 4; .uaword .Lg + 4')"
  $ frames -shared s.o; feyl -R out | grep -c 'R_SPARC_[^N]'
  00000010 00000000 017a5200 047c0f01 1b0c0e00
  00000014 00000018 ffffeee4 00000008 0001ffff
  eede0000 00000018 00000000 017a5250 4c00047c
  0f071b1b ffffeec0 1b0c0e00 00000014 00000020
  ffffeeb8 00000008 04ffffee b3000000
  011b033b 000000fc 00000002 fffff000 00000114 fffff008 00000148
  0
  [1]

Where that cannot be done, or a section is not understood, the frames stay as they are and there is no table.

  $ object old "$(code f '"ax"')" "$(cie S '')" "$(fde '.word .Lf, 8')"; frames -shared old.o | tail -1
  ld: FDE encoding in old.o(.eh_frame) prevents .eh_frame_hdr table being created.
  011bffff 000000fc
  $ object odd "$(code f '"ax"')" "$(version=2 cie '' '')" "$(fde '.word .Lf, 8, 0')"; frames odd.o
  ld: error in odd.o(.eh_frame); no .eh_frame_hdr table will be created.
  0000000c 00000000 0200047c 0f0c0e00 00000010
  00000014 00001000 00000008 00000000
  011bffff 000000fc

Data-relative addresses count from the GOT. Text-relative ones have no known base, so they cannot go in a table.

  $ object data "$(code f '"ax"')" '.reloc ., R_SPARC_GOT13, f; nop' "$(cie zR '.byte 1, 0x3b')" \
  >   "$(fde '.word .Lf - 0x3000, 8; .byte 0')"
  $ frames data.o --section-start .got=0x3000 | tail -1
  ld: DW_EH_PE_datarel unspecified for this architecture.
  011b033b 000000fc 00000001 fffff000 00000114
  $ object text "$(code f '"ax"')" "$(cie zR '.byte 1, 0x2b')" "$(fde '.word .Lf, 8; .byte 0')"
  $ ld -T fixed.ld text.o -o out
  $ frames text.o 2> /dev/null
  [1]

CIEs with the old augmentation "eh" have a pointer of their own, and are never merged.

  $ early=$(cie eh '' | sed 's/"eh"/&; .uaword 0/')
  $ object eh "$(code f '"ax"')" "$early" "$(fde '.word .Lf, 4')" "$early" "$(fde '.word .Lf + 4, 4')"
  $ frames eh.o | tail -1
  011b033b 000000fc 00000002 fffff000 00000118 fffff004 00000140

Functions that overlap cannot be searched.

  $ object over "$(code f '"ax"')" "$relative" "$(describe f+4)" "$(describe f)"; frames over.o
  ld: .eh_frame_hdr table[0] FDE at 0000000000002128 overlaps table[1] FDE at 0000000000002114.
  [1]

Without frames there is no header.

  $ object none "$(code f '"ax"')" '.section .eh_frame, "aw"; .word 0'
  $ ld -T fixed.ld --eh-frame-hdr none.o -o out; feyl -h out | grep -o '\.eh_frame[a-z_]*'
  .eh_frame
