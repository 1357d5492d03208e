  $ . "$TESTDIR/../programs.sh"
  $ relocations() { feyl -r "$1" | awk '/^0/ { print $1, $2, $3 }'; }

A partial link joins sections, moves relocations with them, and leaves common and undefined symbols as they are.

  $ object a "$(forwards main second)" '.data; .word 100; .common shared, 8, 8'
  $ object b '.global second' 'second: set datum, %o0; ba third; ld [%o0], %o0' '.data; .word 0; datum: .word 40'
  $ object c '.global third; third: retl; inc %o0'
  $ ld -r a.o b.o -o ab.o
  $ relocations ab.o
  00000004 R_SPARC_WDISP30 second
  00000014 R_SPARC_HI22 .data+0x00000008
  00000018 R_SPARC_LO10 .data+0x00000008
  0000001c R_SPARC_WDISP22 third
  $ nm ab.o
  00000008 d datum
  00000000 T main
  00000014 T second
  00000008 C shared
           U third

The program is the same as if it had been linked at once, and the same every time.

  $ run ab.o c.o
  42
  $ ld -s start.o ab.o c.o -o parts; ld -s start.o a.o b.o c.o -o whole; cmp parts whole
  $ ld -r a.o b.o -o again.o; cmp ab.o again.o

Symbols that relocations name survive stripping.

  $ object strings '.section .rodata.str1.1, "aMS", @progbits, 1' 'first: .asciz "ab"' 'other: .asciz "cd"' \
  >   '.text; .global main' 'main: set other + 1, %o0; retl; ldub [%o0], %o0'
  $ ld -r -x strings.o -o stripped.o; nm stripped.o
  00000000 T main
  00000003 r other
  $ run stripped.o
  100

A final link can keep its relocations, at their addresses.

  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } .data 0x2000 : { *(.data) } }' > script
  $ ld -q -T script a.o b.o c.o -o program; relocations program
  00000004 R_SPARC_WDISP30 second
  00000014 R_SPARC_HI22 .data+0x00000008
  00000018 R_SPARC_LO10 .data+0x00000008
  0000001c R_SPARC_WDISP22 third

Old-style constructor tables are turned round when they go into an array.

  $ object ctors 'p: nop; q: nop; r: nop' '.section .ctors, "aw"; .word p, q, r'
  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } .init_array : { *(.ctors) } }' > script
  $ ld -T script ctors.o -o program; words .init_array program
  00001008 00001004 00001000

Damaged relocations are refused. (Section 2 holds those of .text; a relocation's symbol is in its bytes 4 to 6.)

  $ cp a.o bad.o; patch bad.o "$(word a.o "$(header a.o 2) + 16") + 4" 000063
  $ run bad.o 2>&1 | sed 's/>= 0x[0-9a-f]*/>= N/'
  ld: bad.o: bad reloc symbol index (0x63 >= N) for offset 0x4 in section `.text'
  bad.o: error adding symbols: Bad value

Sections that describe others follow their order. (Section 6 is made to describe section 4.)

  $ for n in 1 2; do
  >   object o$n ".section .code$n, \"ax\"; nop" '.section .unused' ".section .index, \"a\"; .word $n"
  >   patch o$n.o "$(header o$n.o 6) + 8" 00000082; patch o$n.o "$(header o$n.o 6) + 24" 00000004
  > done
  $ echo 'SECTIONS { .text : { *(.code2) *(.code1) } .index : { *(.index) } }' > script
  $ ld -T script o1.o o2.o -o program; words .index program
  00000002 00000001
  $ object plain '.section .index, "a"; .word 3'
  $ ld -T script o1.o plain.o -o program
  ld: .index has both ordered [`.index' in o1.o] and unordered [`.index' in plain.o] sections
  ld: final link failed: Bad value
  [1]
