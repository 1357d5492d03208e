  $ . "$TESTDIR/setup.sh"
  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } .data 0x2000 : { *(.data) } }' > script
  $ records() { feyl -R "$1" | awk '/^0/ { print $1, $2, $3 }'; }

A library of code that is not position-independent has its text relocated where it is loaded. Against a symbol that
it does not export, a record names the dynamic symbol of the first section and carries the whole address as its
addend. A word that the loader could store whole is relative; an unaligned one says that it is unaligned, whatever the
assembler called it.

  $ object fixed '.global get; .type get, #function' 'get: sethi %hi(private), %o0; retl; ld [%o0 + %lo(private)], %o0' \
  >   .data '.align 4; private: .word 7' '.uaword private' '.byte 0; .uaword private + 4' '.byte 0; .half private'
  $ library fixed -T script; records fixed.so | sort
  00001000 R_SPARC_HI22 .text+0x00002000
  00001008 R_SPARC_LO10 .text+0x00002000
  00002004 R_SPARC_RELATIVE *ABS*+0x00002000
  00002009 R_SPARC_UA32 .text+0x00002004
  0000200e R_SPARC_16 .text+0x00002000
  $ feyl -p fixed.so | grep -o TEXTREL
  TEXTREL
  $ library fixed -T script -z text
  ld: read-only segment has dynamic relocations.
  [1]

An indirect function that a library exports is called and addressed through its symbol, so that a program may take
its place. A hidden one is chosen by its resolver, at 0x1008, both for calls through the PLT and for the addresses in
data.

  $ pic chooser '.global pick, own, use; .type pick, STT_GNU_IFUNC; .type own, STT_GNU_IFUNC; .hidden own' \
  >   'pick: retl; nop' 'own: retl; nop' 'use: save %sp, -96, %sp; call pick; nop; call own; nop; ret; restore' \
  >   .data '.word pick, own'
  $ library chooser -T script; records chooser.so | awk '{ print $2, $3 }' | sort
  R_SPARC_32 pick
  R_SPARC_IRELATIVE *ABS*+0x00001008
  R_SPARC_JMP_IREL *ABS*+0x00001008
  R_SPARC_JMP_SLOT pick
  $ plt=$(feyl -h chooser.so | awk '$2 == ".plt" { print $4 }')
  $ records chooser.so | awk '/JMP/ { print $1 }' | while read at; do echo $((0x$at - 0x$plt)); done | sort -n | xargs
  48 60

A weak reference that nothing defines, in a library that keeps it to itself, is 0 wherever the library is loaded. Its
GOT slot holds 0 and needs no record, and none is left empty in its place.

  $ pic absent '.weak w; .hidden w' "$(begin get)" 'ld [%l7 + w], %o0; ret; restore'
  $ library absent; records absent.so; words .got absent.so | cut -d' ' -f2-
  00000000
  $ feyl -h absent.so | grep -c rela
  0
  [1]
