  $ . "$TESTDIR/setup.sh"
  $ cat > t.s <<'END'
  > nop
  > .global main; .type main, #function
  > alias: main: call puts + 4; nop; ba main; .word 0, 0, 0, 0
  > .type text, #object
  > text: .ascii "seventeen letters..\n"
  > tail: sethi %hi(text), %o0; .word 0; .half 0
  > END
  $ as t.s -o t.o

Each symbol starts a block, named by the most telling one. Zeros are left out, but not in a delay slot, and objects are
shown as data.

  $ feyl -dr t.o
  
  t.o:     file format elf32-sparc
  
  
  Disassembly of section .text:
  
  00000000 <main-0x4>:
     0:|01 00 00 00 |nop 
  
  00000004 <main>:
     4:|40 00 00 00 |call  4 <main>
  |||4: R_SPARC_WDISP30|puts+0x4
     8:|01 00 00 00 |nop 
     c:|10 80 00 00 |b  c <main+0x8>
  |||c: R_SPARC_WDISP22|main
    10:|00 00 00 00 |unimp  0
  |...
  
  00000020 <text>:
    20:|73 65 76 65 6e 74 65 65 6e 20 6c 65 74 74 65 72     seventeen letter
    30:|73 2e 2e 0a                                         s...
  
  00000034 <tail>:
    34:|11 00 00 00 |sethi  %hi(0), %o0
  |||34: R_SPARC_HI22|.text+0x20
    38:|00 00 00 00 |unimp  0
  |...
  $ brief -drw --stop-address=8 t.o
  Disassembly of section .text:
  00000000 <main-0x4>:
     0:|01 00 00 00 |nop 
  00000004 <main>:
     4:|40 00 00 00 |call  4 <main>|4: R_SPARC_WDISP30|puts+0x4
  $ brief -dF --start-address=0xc --stop-address=0x20 t.o | tail -3
     c:|10 80 00 00 |b  c <main+0x8> (File Offset: 0x40)
    10:|00 00 00 00 |unimp  0
  |...
  $ brief -Dz --no-show-raw-insn --start-address=0x1c --stop-address=0x24 t.o
  Disassembly of section .text:
  0000001c <main+0x18>:
    1c:|unimp  0
  00000020 <text>:
    20:|call  cd95d9b4 <tail+0xcd95d980>
  $ brief -d --prefix-addresses --stop-address=8 t.o; brief -d --prefix-addresses --show-raw-insn --stop-address=4 t.o
  Disassembly of section .text:
  00000000 <main-0x4> nop 
  00000004 <main> call  00000004 <main>
  Disassembly of section .text:
  00000000 <main-0x4> 01 00 00 00 |nop 
  $ for width in 3 6; do brief -d --insn-width=$width --stop-address=4 t.o | tail -n +3; done
     0:|01 00 00 |nop 
     3:|00 
     0:|01 00 00 00       |nop 
  $ echo 'nop; .word 0, 0; .half 0, 1' | show -dF
  Disassembly of section .text:
  00000000 <.text> (File Offset: 0x34):
     0:|01 00 00 00 |nop 
  |... (skipping 8 zeroes, resuming at file offset: 0x40)
     c:|00 00 00 01 |unimp  0x1

In an object with relocations, addresses are named from their own section, though all sections begin at 0.

  $ show -d <<'END'
  > .section .text.a, "ax"; a: call elsewhere
  > .section .text.b, "ax"; ba .+4; nop
  > .section .text.c, "ax"; nop; c: ba c-4
  > END
  Disassembly of section .text.a:
  00000000 <a>:
     0:|40 00 00 00 |call  0 <a>
  Disassembly of section .text.b:
  00000000 <.text.b>:
     0:|10 80 00 01 |b  4 <.text.b+0x4>
     4:|01 00 00 00 |nop 
  Disassembly of section .text.c:
  00000000 <c-0x4>:
     0:|01 00 00 00 |nop 
  00000004 <c>:
     4:|10 bf ff ff |b  0 <c-0x4>

In an executable any section's symbols serve, also for a call that wraps round the address space.

  $ printf '.global _start\n_start: call rom\n.section .rom, "ax"\nrom: call _start\nlast: nop\n' | as -o far.o
  $ ld -Ttext=0x1000 --section-start=.rom=0xf0000000 far.o -o far; brief -d far | grep call
      1000:|7b ff fc 00 |call  f0000000 <rom>
  f0000000:|44 00 04 00 |call  1000 <_start>

A raw image needs its machine and byte order. A piece of an instruction ends its block.

  $ printf '\100\0\0\2\201\303\340\10\1' > rom
  $ brief -D -b binary rom
  feyl: can't disassemble for architecture UNKNOWN!
  [1]
  $ brief -D -b binary -m sparc -EB -M any --adjust-vma=0x40000000 rom
  Disassembly of section .data:
  40000000 <.data>:
  40000000:|40 00 00 02 |call  0x40000008
  40000004:|81 c3 e0 08 |retl 
  40000008:|Address 0x0000000040000008 is out of bounds.
  $ printf '\0\0\0\1' > rom; brief -D -b binary -m sparc --endian=l rom | tail -1
     0:|00 00 00 01 |nop 

Thousands of sections at address 0, long runs of zeros and a missing source take no longer than their output.

  $ echo '.text; call elsewhere' > t.s
  $ seq 5000 | sed 's/.*/.section .text.&, "ax"; f&: ba .+4; nop/' | cat - t.s | show -d | tail -2
     0:|10 80 00 01 |b  4 <f5000+0x4>
     4:|01 00 00 00 |nop 
  $ echo '.skip 200000' | show -dz | tail -1
     30d3c:|00 00 00 00 |unimp  0
  $ { echo '.file 1 "missing.c"'; seq 5000 | sed 's/.*/.loc 1 &; nop/'; } | show -S | wc -l
  5002
  $ echo '.section .bss; .skip 0x70000000' | show -D
  Disassembly of section .bss:
  00000000 <.bss>:
  |...
