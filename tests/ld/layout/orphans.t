  $ . "$TESTDIR/../layouts.sh"
  $ object base nop "$(section .rodata a 2)" "$(section .data aw 3)" '.section .bss; .skip 1'
  $ object orphans '.section .zero, "aw", @nobits; .skip 2' "$(section table aw 5 6)" \
  >   "$(section .const a 7)" "$(section .code1 ax 8)" "$(section .code2 ax 9)" '.global __stop_table, __start_table'

Sections that the script does not name follow those of their kind, ahead of a move of the location counter. One that is
named like an identifier gets symbols for its bounds.

  $ lay_out 'SECTIONS { . = 0x100; .text : { *(.text) } .rodata : { *(.rodata) }
  >   . = 0x200; .data : { *(.data) } .bss : { *(.bss) } }' base.o orphans.o
  $ describe sections out; values __start_table __stop_table
  .text 100 4
  .code1 104 1
  .code2 105 1
  .rodata 106 1
  .const 107 1
  .data 200 1
  table 201 2
  .bss 203 1
  .zero 204 2
  201 203

Without the usual names the flags decide. Orphans share the memory regions of their neighbours.

  $ lay_out 'MEMORY { rom : o = 0x100, l = 1K  ram : o = 0x800, l = 1K }
  >   SECTIONS { .r : { *(.text) } > rom  .w : { *(.data) } > ram AT> rom }' base.o orphans.o
  $ describe sections out | xargs; describe segments out | head -2
  .r 100 4 .code1 104 1 .code2 105 1 .rodata 106 1 .const 107 1 .w 800 1 table 801 2 .bss 803 1 .zero 804 2
  LOAD 0 at 0 108/108 rx
  LOAD 800 at 108 3/4 rw

One that is like nothing else comes first, but behind the script's opening address, wherever -T stands.

  $ echo 'SECTIONS { . = 0x100; .data : { *(.text .data .bss) } }' > data.ld
  $ object note '.section .note.x, "a", @note; .word 0, 0, 0' '.data; .byte 2'
  $ ld note.o -T data.ld -o out; describe sections out | xargs
  .note.x 100 c .data 10c 1

A section named like a note may hold what it likes: it is placed like any other.

  $ object odd '.section .note.x, "a"; .byte 7' '.data; .byte 2'
  $ ld odd.o -T data.ld -o out; describe sections out | xargs
  .note.x 100 1 .data 104 1

Initialised thread-local data go before the uninitialised, which take no room.

  $ object tls '.section .tbss, "awT", @nobits; .skip 8' "$(section .tinit awT 1)"
  $ lay_out 'SECTIONS { .data 0x100 : { *(.text .data .rodata) } .tbss : { *(.tbss) } .bss : { *(.bss) } }' base.o tls.o
  $ describe sections out | xargs
  .data 100 8 .tinit 108 1 .tbss 109 8 .bss 109 1

Namesakes share an output section, unless each is to have its own.

  $ object more "$(section .const a 10)"
  $ lay_out '' base.o orphans.o more.o --defsym __start_table=0 --defsym __stop_table=0; describe .const out
  070a
  $ ld -r --unique orphans.o more.o -o out; describe .const out
  07
  0a

INSERT adds to the built-in script.

  $ object main "$(returns main 3)" "$(section .mine a 1 2 3 4)" "$(section .rodata a 2)"
  $ echo 'SECTIONS { .mine : { *(.mine) } } INSERT AFTER .text;' > after.ld
  $ run -T after.ld main.o; describe names program
  3
  .text .mine .rodata
  $ sed 's/AFTER/BEFORE/' after.ld > before.ld; run main.o -T before.ld; describe names program
  3
  .mine .text .rodata
  $ sed 's/\.text/.mine/' after.ld > own.ld; run -T own.ld main.o
  ld: .mine not found for insert
  [1]
