  $ . "$TESTDIR/../layouts.sh"
  $ object a '.global first, _Z1fi; _Z1fi: nop; first: .word member' '.common a_very_long_common_name, 4, 4' \
  >   "$(section .name_of_14_ch a 1)" "$(section .gone a 2 3)"
  $ object m '.data; .align 4; .global member; member: .word first'
  $ ar rcs lib.a m.o
  $ lay_out 'MEMORY { rom (rx) : o = 0x100, l = 1K  ram (!x) : o = 0x800, l = 1K }
  >   SECTIONS {
  >     .text : { *(.text) SORT(*)(SORT(EXCLUDE_FILE(x y) .name*)) FILL(0xabcd) . = ALIGN(4); SHORT(1) BYTE(first) } > rom
  >     .a_long_data_name : { *(.data COMMON) here = .; } > ram AT> rom
  >     /DISCARD/ : { *(.gone .bss .iplt .rela.*) }
  >     first = first + 1;
  >   }' -\( a.o lib.a -\) -Map map --cref
  $ sed 's/ $//; s/^/|/' map
  |Archive member included to satisfy reference by file (symbol)
  |
  |lib.a(m.o)                    a.o (member)
  |
  |Allocating common symbols
  |Common symbol       size              file
  |
  |a_very_long_common_name
  |                    0x4               a.o
  |
  |Discarded input sections
  |
  | .bss           0x0000000000000000        0x0 a.o
  | .gone          0x0000000000000000        0x2 a.o
  | .bss           0x0000000000000000        0x0 lib.a(m.o)
  |
  |Memory Configuration
  |
  |Name             Origin             Length             Attributes
  |rom              0x0000000000000100 0x0000000000000400 xr
  |ram              0x0000000000000800 0x0000000000000400 !x
  |*default*        0x0000000000000000 0xffffffffffffffff
  |
  |Linker script and memory map
  |
  |
  |.text           0x0000000000000100        0xf
  | *(.text)
  | .text          0x0000000000000100        0x8 a.o
  |                0x0000000000000100                f(int)
  | .text          0x0000000000000108        0x0 lib.a(m.o)
  | SORT(*)(SORT(EXCLUDE_FILE(y x) .name*))
  | .name_of_14_ch
  |                0x0000000000000108        0x1 a.o
  | FILL mask 0xabcd
  |                0x000000000000010c                . = ALIGN (0x4)
  | *fill*         0x0000000000000109        0x3 abcd
  |                0x000000000000010c        0x2 SHORT 0x1
  |                0x000000000000010e        0x1 BYTE 0x104 first
  |
  |.a_long_data_name
  |                0x0000000000000800        0x8 load address 0x000000000000010f
  | *(.data COMMON)
  | .data          0x0000000000000800        0x0 a.o
  | COMMON         0x0000000000000800        0x4 a.o
  |                0x0000000000000800                a_very_long_common_name
  | .data          0x0000000000000804        0x4 lib.a(m.o)
  |                0x0000000000000804                member
  |                0x0000000000000808                here = .
  |
  |/DISCARD/
  | *(.gone .bss .iplt .rela.*)
  |                [0x0000000000000105]                first = (first + 0x1)
  |START GROUP
  |LOAD a.o
  |LOAD lib.a
  |END GROUP
  |OUTPUT(out elf32-sparc)
  |
  |Cross Reference Table
  |
  |Symbol                                            File
  |a_very_long_common_name                           a.o
  |f(int)                                            a.o
  |first                                             a.o
  |                                                  lib.a(m.o)
  |member                                            lib.a(m.o)
  |                                                  a.o

Without a map, the cross references go to standard output.

  $ object empty nop; lay_out '' empty.o --cref | tail -1
  No symbols
