Objects and programs keep their meaning in a.out and in COFF: whichever way they go, the simulator gets the same answer.

  $ for tool in as ld ar nm feyl trasker; do eval "$tool() { (exec -a $tool sparc-qel-rtems4.11-$tool \"\$@\"); }"; done
  $ bytes() { xxd -s $2 -l $3 -c 32 -g 4 $1 | cut -c11-$((9 + $3 / 4 * 9)); }
  $ run() { trasker -O elf32-sparc $1 runnable && chmod +x runnable && qemu-sparc ./runnable; echo $?; }
  $ cat > layout <<EOF
  > ENTRY(start)
  > SECTIONS { .text 0x2020 : { *(.text) *(.rodata) } .data 0x4000 : { *(.data) } .bss : { *(.bss COMMON) } }
  > EOF

The program adds up a local datum, a common one, a weak one, an absolute value and a distance held in its data.

  $ as -o main.o <<EOF
  >         .file "main.s"
  >         .global start
  >         .common shared, 4, 4
  >         .weak spare
  >         .align 4
  > start:  set wide, %g1; ldd [%g1], %o0
  >         set shared, %g1; st %o1, [%g1]
  >         call add_shared; nop
  >         set pointer, %g1; ld [%g1], %g1; ld [%g1], %g1; add %o0, %g1, %o0
  >         set distance, %g1; ld [%g1], %g2; jmp %g1 + %g2; add %o0, seven, %o0
  > done:   mov 1, %g1; ta 0x10; unimp
  >         .data
  >         .align 8
  > wide:   .word 100, 20
  > pointer: .word spare
  > spare:  .word 3
  > distance: .word %r_disp32(done)
  > EOF
  $ as -o other.o <<EOF
  >         .global add_shared, seven
  >         seven = 7
  >         .align 4
  > add_shared: set shared, %g1; ld [%g1], %g1; retl; add %o0, %g1, %o0
  > EOF
  $ ld -T layout main.o other.o -o program && run program
  130

Objects go there and back; or they are linked as they are, into ELF or into their own format, in one step or two.

  $ for format in a.out-sunos-big coff-sparc; do
  >   for name in main other; do
  >     trasker -O $format $name.o $name.$format && trasker -O elf32-sparc $name.$format $name.back
  >   done
  >   ld -T layout main.back other.back -o linked && run linked
  >   ld -T layout main.$format other.$format -o linked && run linked
  >   ld -T layout --oformat $format main.$format other.$format -o linked && run linked
  >   ld -T layout --oformat $format main.o other.o -o linked && run linked
  >   ld -r --oformat $format other.$format main.$format -o both && ld -T layout both -o linked && run linked
  >   rm -f lib.a && ar rcs --target $format lib.a other.$format
  >   ld -T layout --oformat $format main.$format lib.a -o linked && run linked
  >   trasker -O $format program program.$format && run program.$format
  > done | xargs
  130 130 130 130 130 130 130 130 130 130 130 130 130 130

The two older formats also go into each other directly.

  $ for name in main other; do
  >   trasker -O coff-sparc $name.a.out-sunos-big $name.c && trasker -O a.out-sunos-big $name.c $name.a
  > done
  $ ld -T layout main.c other.c -o linked && run linked
  130
  $ ld -T layout --oformat a.out-sunos-big main.a other.a -o linked && run linked
  130

The a.out headers: an OMAGIC object whose sizes are padded to keep its data aligned, and a ZMAGIC program of two pages.

  $ bytes main.a.out-sunos-big 0 32
  01030107 00000058 00000018 00000000 0000009c 00000000 00000078 00000018
  $ bytes program.a.out-sunos-big 0 16; bytes program.a.out-sunos-big 20 12
  0103010b 00002000 00002000 00000000
  00002020 00000000 00000000

The COFF program has three sections, the flags for a big-endian executable without relocations and lines, and the
optional header.

  $ bytes program.coff-sparc 0 8; bytes program.coff-sparc 16 32
  01600003 00000000
  001c0207 010b0000 00000068 00000018 00000004 00002020 00002020 00004000

The COFF object has no optional header and no line numbers. Its text of 0x54 bytes follows the three section
headers and the data, padded to 0x18 bytes, follows the text; the twelve relocations of 16 bytes come next, then the
thirteen symbols.

  $ bytes main.coff-sparc 0 20
  01600003 00000000 000001b8 0000000d 00000204
  $ bytes main.coff-sparc 20 20; bytes main.coff-sparc 40 20
  2e746578 74000000 00000000 00000000 00000054
  0000008c 000000f8 00000000 000a0000 00000020
  $ bytes main.coff-sparc 68 32
  00000000 00000000 00000018 000000e0 00000198 00000000 00020000 00000040

Symbols keep their kinds.

  $ for file in main.o main.a.out-sunos-big main.coff-sparc; do nm -g $file | cut -c10- | xargs; done
  U add_shared U seven C shared W spare T start
  U add_shared U seven C shared W spare T start
  U add_shared U seven C shared W spare T start

What a format cannot hold is refused, and nothing is written.

  $ echo 'sethi %tle_hix22(x), %g1' | as -o tls.o
  $ echo '.section .extra, "a"; .word 1' | as -o extra.o
  $ for format in a.out-sunos-big coff-sparc; do trasker -O $format tls.o refused; done 2>&1 | grep -o 'unsupp.*'
  unsupported relocation type R_SPARC_TLS_LE_HIX22
  unsupported relocation type R_SPARC_TLS_LE_HIX22
  $ trasker -O a.out-sunos-big extra.o refused 2>&1 | head -1
  trasker: refused: can not represent section `.extra' in a.out object file format
  $ test ! -e refused
  $ ld -e start -Ttext 0x10000 main.o other.o -o elsewhere && trasker -O a.out-sunos-big elsewhere refused 2>&1 | head -1
  trasker: refused: can not represent the address 0x10000 of section `.text' in a.out file format, which places it at 0x2020
  $ sed 's/0x4000/0x6000/' layout > far-data
  $ ld -T far-data --oformat a.out-sunos-big main.o other.o -o refused 2>&1 | head -1
  ld: refused: can not represent the address 0x6000 of section `.data' in a.out file format, which places it at 0x4000
  $ sed 's/\.bss :/.bss 0x8000 :/' layout > far-bss
  $ ld -T far-bss --oformat a.out-sunos-big main.o other.o -o refused 2>&1 | head -1
  ld: refused: can not represent the address 0x8000 of section `.bss' in a.out file format, which places it at 0x6000
  $ ld -N -T layout --oformat a.out-sunos-big main.o other.o -o refused 2>&1 | head -1
  ld: refused: can not represent the address 0x2020 of section `.text' in a.out file format, which places it at 0x0
  $ ld -n -T layout --oformat a.out-sunos-big main.o other.o -o nmagic && bytes nmagic 0 4 && nm nmagic | grep start
  01030108
  00002020 T start
  $ test ! -e refused
  $ ld -r --oformat a.out-sunos-big extra.o -o refused 2>&1 | head -1
  ld: refused: relocatable link from elf32-sparc to a.out-sunos-big not supported

No emulation makes the dynamic records of a.out, so a shared a.out object is refused rather than written without them.

  $ ld -shared --oformat a.out-sunos-big main.o -o refused
  ld: cannot make a shared object or position-independent executable in format a.out-sunos-big
  [1]
  $ ld -pie --oformat a.out-sunos-big main.o -o refused
  ld: cannot make a shared object or position-independent executable in format a.out-sunos-big
  [1]
  $ test ! -e refused

A SunOS core file of that program, with 16 bytes of data and 8 of stack.

  $ { echo 00080456 000001b0 | xxd -r -p; head -c 76 /dev/zero; head -c 32 program.a.out-sunos-big
  >   echo 0000000b 00002000 00000010 00000008 | xxd -r -p; head -c 324 /dev/zero; } > core
  $ feyl -h core | awk '$2 ~ /^\./ { print $2, $3, $4, $6 }'
  .stack 00000008 effffff8 000001c0
  .data 00000010 00004000 000001b0
  .reg 0000004c 00000000 00000008
  .reg2 00000114 00000000 00000098

The bare-metal tools have no COFF.

  $ sparc-qel-elf-nm main.coff-sparc
  sparc-qel-elf-nm: main.coff-sparc: File format not recognized
  [1]
