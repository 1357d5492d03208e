  $ . "$TESTDIR/../layouts.sh"
  $ object in "$(section .a a 0xaa)" '.section .b, "a"; .align 4; .global b; b: .word 0xbbbbbbbb' "$(section .c aw 0xcc)"

Gaps take the fill pattern in force. A hexadecimal literal gives a pattern of its own length, anything else a word.

  $ lay_out 'SECTIONS { .x : { *(.a) *(.b) FILL(0x123) . += 5; FILL(144) . += 4; BYTE(1) SHORT(2) LONG(b) QUAD(-2) } =0xee }' in.o
  $ describe .x out
  aaeeeeee bbbbbbbb 01230123 01000000 90010002 00000004 ffffffff fffffffe

Inside a section, numbers are offsets from its start. Values of one section differ by a number, and a symbol stays with
its section.

  $ lay_out 'SECTIONS { . = 0x1000; .x : { *(.a) . = 0x10; inside = 4; *(.b) size = ABSOLUTE(. - b); }
  >   next = b + 4; aligned = ALIGN(0x100); power = ALIGNOF(.x); twice = .sizeof..x * 2; }' in.o
  $ values inside b size next aligned power twice; nm out | grep -e inside -e size$ | cut -c10-
  1004 1010 4 1014 1100 4 28
  R inside
  A size

PROVIDE yields to the inputs, DEFINED sees only what comes before it, and a symbol can be built on itself.

  $ object wants '.data; .word wanted'
  $ lay_out 'PROVIDE(b = 1); PROVIDE(wanted = 2); PROVIDE(unwanted = nowhere);
  >   early = DEFINED(late); late = DEFINED(early) ? 5 : 6; late += 1; b = b + 0x10;
  >   SECTIONS { .b 0x100 : { *(.b) } }' in.o wants.o -Map map
  $ values b wanted unwanted early late; grep unwanted map
  110 2 0 6
                  *undef*                           PROVIDE (unwanted, nowhere)

A section is loaded at the same distance from its address as the one before it, also in the upper half of memory.

  $ lay_out 'SECTIONS { .a 0x1000 : AT(0x80000000) { *(.a) } .b : { *(.b) } .c 0x800 : { *(.c) } }' in.o -N -M 2>&1 | grep -e ^ld -e '^\.[abc] ' | uniq
  ld: warning: dot moved backwards before `.c'
  .a              0x0000000000001000        0x1 load address 0x0000000080000000
  .b              0x0000000000001004        0x4 load address 0x0000000080000004
  .c              0x0000000000000800        0x1

A section may end at the very top of memory, and a negative address counts from there.

  $ lay_out 'SECTIONS { .a -1 : { *(.a) } .b 0xfffffff8 : { *(.b) } .c 0 : { *(.c) } }' in.o
  $ describe sections out | xargs
  .a ffffffff 1 .b fffffff8 4 .c 0 1

Regions are chosen by their attributes. ALIGN_WITH_INPUT keeps a gap in the image too, and NOLOAD puts nothing there.

  $ lay_out 'MEMORY { rom (r) : o = 0x100, l = 1K  ram (w) : o = 0x1000, l = 1K }
  >   SECTIONS { .c : { *(.c) } .a : { *(.a) } .b : ALIGN_WITH_INPUT { *(.b) } > ram AT> rom
  >     .stack (NOLOAD) : { . += 8; LONG(1) } > ram  .note (INFO) : { LONG(1) } }' in.o -N
  $ describe sections out | xargs; describe segments out
  .c 1000 1 .a 100 1 .b 1004 4 .stack 1008 c
  LOAD 100 at 100 1/1 r
  LOAD 1004 at 104 4/10 rw
  LOAD 1000 at 1000 1/1 rw

A region declared again, here by a second script, takes the new origin and length and keeps the attributes of both
declarations; the link goes on with a warning. The region's length checked is the new one.

  $ memory() { printf 'MEMORY {\n  ram (x) : o = 0x1000, l = %s\n}\n' "$2" > "$1"; }
  $ memory again.ld 0x20; memory short.ld 8
  $ lay_out 'MEMORY { ram (w) : o = 0x100, l = 0x10 }
  >   SECTIONS { .a : { *(.a) } > ram .b : { *(.b) } > ram .c : { *(.c) } }' -T again.ld in.o
  ld:again.ld:2: warning: redeclaration of memory region `ram'
  $ describe sections out | xargs
  .a 1000 1 .b 1004 4 .c 1008 1
  $ lay_out "$(cat script.ld)" -T short.ld in.o
  ld:short.ld:2: warning: redeclaration of memory region `ram'
  ld: out section `.c' will not fit in region `ram'
  ld: region `ram' overflowed by 1 bytes
  [1]

A script given again by -T, under any name, is not read again: its region is not declared twice, and its assignments
keep the values of where it stands. The file compared is the one that the search opens, which --verbose names.

  $ mkdir scripts; ln script.ld scripts/board.ld
  $ lay_out 'MEMORY { ram : o = 0x100, l = 0x100 } SECTIONS { .x : { start = .; *(.a) *(.b) stop = .; } > ram }' \
  >   -T ./script.ld -L scripts -T board.ld in.o
  $ values start stop
  100 108
  $ ld --verbose -T script.ld -L scripts -T board.ld in.o -o out 2>&1 | grep 'script file'
  opened script file script.ld
  cannot find script file board.ld
  skipped script file scripts/board.ld, read before as script.ld

So is a script read from a pipe, which a second read would find empty: the script that --verbose shows is the one read.

  $ cat script.ld | ld --verbose -T /dev/stdin -T /dev/stdin in.o -o out 2>&1 | grep -A2 -e 'script file' -e external
  opened script file /dev/stdin
  skipped script file /dev/stdin, read before as /dev/stdin
  using external linker script:
  ==================================================
  MEMORY { ram : o = 0x100, l = 0x100 } SECTIONS { .x : { start = .; *(.a) *(.b) stop = .; } > ram }

A copy of the script is another file, and is read. Its output section adds to the first copy's, whose input sections
it finds placed, so its symbols would be set behind them all: the link fails. A section named again that places input
sections of its own, or sets its symbols with no input sections named, is what the script asks for.

  $ sed 's/0x100 }/0x200 }/' script.ld > copy.ld
  $ lay_out "$(cat script.ld)" -T copy.ld in.o
  ld:copy.ld:1: warning: redeclaration of memory region `ram'
  ld:copy.ld:1: error: output section `.x' is named again and finds all its input sections placed, so `start' would be set behind them
  [1]
  $ test ! -e out
  $ lay_out 'SECTIONS { .x 0x100 : { start = .; *(.a) stop = .; } .x : { start = .; *(.b) stop = .; } }' in.o
  $ values start stop
  101 108
  $ lay_out 'SECTIONS { .x 0x100 : { start = .; *(.a) *(.b) } .x : { start = .; stop = .; } }' in.o
  $ values start stop
  108 108

After an overlay the location counter lies behind its largest member. A section group only sets the counter.

  $ lay_out 'SECTIONS { OVERLAY 0x100 : AT(0x800) { .a { *(.a) . += 6; } .b { *(.b) } }
  >   GROUP : { .c : { *(.c) } } GROUP 0x200 : { end = .; } stop = __load_stop_b; }' in.o
  $ describe sections out | xargs; values end stop
  .a 100 7 .b 100 4 .c 107 1
  200 80b

The data segment starts on a page of its own if that saves one, or so that its read-only part ends with a page.

  $ object main "$(returns main 0)" '.data; .skip 0x1fc0'
  $ run main.o; describe sections program | grep data
  0
  .data 22000 1fc0
  $ object pointers '.section .data.rel.ro, "aw"; .word 1, 2'
  $ run main.o pointers.o -z relro; describe segments program | grep RELRO
  0
  RELRO 21ff8 at 21ff8 8/8 r
  $ run main.o -z relro; describe segments program | grep -c RELRO
  0
  0
  [1]
