A program for a LEON3 board that is loaded at one address and copies its data and overlays to where they run.

  $ . "$TESTDIR/../layouts.sh"
  $ cat > board.ld <<'END'
  > MEMORY {
  >   rom (rx) : ORIGIN = 0x40000000, LENGTH = 4K
  >   ram (w!x) : ORIGIN = 0x40100000, LENGTH = 4K
  > }
  > REGION_ALIAS("code", rom)
  > PHDRS { text PT_LOAD; data PT_LOAD; one PT_LOAD; two PT_LOAD FLAGS(5); }
  > ENTRY(reset)
  > SECTIONS {
  >   .text : { KEEP(*(.vectors)) *(.text .text.*) . = ALIGN(256); } > code :text =0x01000000
  >   .table : { table = .; KEEP(*(SORT(.step.*))) LONG(0) } > code
  >   .data : { data = .; *(.data) } > ram AT> rom :data
  >   data_image = LOADADDR(.data);
  >   data_size = SIZEOF(.data);
  >   OVERLAY : NOCROSSREFS { .one { KEEP(*(.one)) } :one .two { KEEP(*(.two)) } :two } > ram AT> rom
  >   window = ADDR(.one);
  >   ASSERT(. <= ORIGIN(ram) + LENGTH(ram), "too big")
  > }
  > END
  $ cat > board.s <<'END'
  >         .section .vectors, "ax"
  >         .align 4
  >         .global reset
  > reset:  set 0x80000100, %g2             ! the serial port
  >         mov 3, %g3
  >         st %g3, [%g2 + 8]
  >         set data, %o0; set data_image, %o1; set data_size, %o2
  >         call copy; nop
  >         set table, %l0
  > 1:      ld [%l0], %l1
  >         tst %l1; be 2f; add %l0, 4, %l0
  >         set window, %o0; mov %l1, %o1; call copy; mov 16, %o2
  >         call window; nop
  >         ba 1b; nop
  > 2:      mov 10, %g3; st %g3, [%g2]
  >         ta 0                            ! with traps off, this stops the board
  >         .section .text.copy, "ax"
  >         .align 4
  > copy:   subcc %o2, 1, %o2; ldub [%o1 + %o2], %g3; bne copy; stb %g3, [%o0 + %o2]
  >         flush %o0; flush %o0 + 8; retl; nop
  >         .section .text.unused, "ax"; .skip 4096
  >         .section .step.2, "a"; .align 4; .word __load_start_two
  >         .section .step.1, "a"; .align 4; .word __load_start_one
  >         .data; .global text; text: .ascii "ok.."
  >         .section .one, "ax"; .align 4
  >         sethi %hi(text), %g3; ldub [%g3 + %lo(text)], %g3; retl; st %g3, [%g2]
  >         .section .two, "ax"; .align 4
  >         sethi %hi(text + 1), %g3; ldub [%g3 + %lo(text + 1)], %g3; retl; st %g3, [%g2]; nop
  > END
  $ sparc-qel-elf-as board.s -o board.o
  $ ld -T board.ld --gc-sections board.o -o out
  $ describe sections out
  .text 40000000 100
  .table 40000100 c
  .data 40100000 4
  .one 40100004 10
  .two 40100004 14
  $ describe segments out
  LOAD 40000000 at 40000000 10c/10c rx
  LOAD 40100000 at 4000010c 4/4 rw
  LOAD 40100004 at 40000110 10/10 rx
  LOAD 40100004 at 40000120 14/14 rx
  $ describe .table out; describe .text out | cut -d' ' -f64
  40000110 40000120 00000000
  01000000
  $ timeout 300 qemu-system-sparc -M leon3_generic -nographic -no-reboot -monitor none -kernel out < /dev/null 2> /dev/null
  ok

A section that the script does not name follows the last one of its kind, in the same region and segment, and the
images behind it move along. The map shows where each piece went and the cross references who uses what.

  $ object banner '.section .rodata, "a"; .global banner; banner: .word text'
  $ ld -T board.ld --gc-sections board.o banner.o -u banner -o orphan -Map map --cref
  $ describe sections orphan | head -4; describe segments orphan | head -2
  .text 40000000 100
  .table 40000100 c
  .rodata 4000010c 4
  .data 40100000 4
  LOAD 40000000 at 40000000 110/110 rx
  LOAD 40100000 at 40000110 4/4 rw
  $ timeout 300 qemu-system-sparc -M leon3_generic -nographic -no-reboot -monitor none -kernel orphan < /dev/null 2> /dev/null
  ok
  $ grep -e '^rom ' -e '^ram ' -e '^\.data ' -e '^\.rodata ' -e '^ \.text\.unused' -e 'data_image =' map
   .text.unused   0x0000000000000000     0x1000 board.o
  rom              0x0000000040000000 0x0000000000001000 xr
  ram              0x0000000040100000 0x0000000000001000 w !x
  .rodata         0x000000004000010c        0x4
  .data           0x0000000040100000        0x4 load address 0x0000000040000110
                  0x0000000040000110                data_image = LOADADDR (.data)
  $ sed -n '/^Cross Reference Table/,${/^banner /p;/^text /{N;p}}' map
  banner                                            banner.o
  text                                              board.o
                                                    banner.o

The same inputs give the same bytes, under either triple.

  $ sparc-qel-rtems4.11-ld -T board.ld --gc-sections board.o -o again; cmp out again

With the unused code the ROM is too small, and nothing is left that could be burnt into it.

  $ ld -T board.ld board.o -o out
  ld: out section `.text' will not fit in region `rom'
  ld: region `rom' overflowed by 308 bytes
  [1]
  $ test ! -e out
