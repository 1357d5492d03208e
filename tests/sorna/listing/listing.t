A listing shows each line with its address, its bytes and its messages, on pages with a title, and then the symbols.
(Here a tab is shown as "|" and a form feed as "^L".)

  $ list() { sparc-qel-elf-as "$@" 2> /dev/null | sed 's/\t/|/g; s/\f/^L/; s/ *$//'; }
  $ cat > a.s <<'EOF'
  > .title "The title"
  > .macro two value
  > mov \value, %o0
  > nop
  > .endm
  > start: two 5
  > .nolist
  > nop
  > .list
  > .byte 1, 2, 3, 4, 5, 6
  > .skip 30, 0xff
  > .warning "careful"
  > size = 7
  > .eject
  > call far
  > EOF
  $ list -a --listing-cont-lines 2 a.s
  SPARC SORNA  a.s |||page 1
  The title
  
     1              |.title "The title"
     2              |.macro two value
     3              |mov \value, %o0
     4              |nop
     5              |.endm
     6 0000 90102005 |start: two 5
     6      01000000
     9              |.list
    10 000c 01020304 |.byte 1, 2, 3, 4, 5, 6
    10      0506
    11 0012 FFFFFFFF |.skip 30, 0xff
    11      FFFFFFFF
    11      FFFFFFFF
    12              |.warning "careful"
  ****  Warning: careful
    13              |size = 7
    14              |.eject
  ^LSPARC SORNA  a.s |||page 2
  The title
  
    15 0030 40000000 |call far
  ^LSPARC SORNA  a.s |||page 3
  The title
  
  DEFINED SYMBOLS
                   a.s:6      .text:0000000000000000 start
                   a.s:13     *ABS*:0000000000000007 size
  
  UNDEFINED SYMBOLS
  far

It does not change the object.

  $ sparc-qel-elf-as -W a.s -o plain.o && cmp a.out plain.o

It can show what macros expand to, in wider columns, and go to a file.

  $ sparc-qel-elf-as -W -almn=a.lst --listing-lhs-width 2 a.s && sed -n 's/\t/|/; 6,10p' a.lst
     6                       |start: two 5
     6 0000 90102005          |> mov 5,%o0
     6 0004 01000000          |> nop
     9                       |.list
    10 000c 01020304 0506     |.byte 1, 2, 3, 4, 5, 6

A page ends when it is full.

  $ printf '.psize 5\n.sbttl Part one\nnop\n' > short.s
  $ list -al short.s
  SPARC SORNA  short.s |||page 1
  
  Part one
     1              |.psize 5
     2              |.sbttl Part one
  ^LSPARC SORNA  short.s |||page 2
  
  Part one
     3 0000 01000000 |nop

Branches that are skipped can be left out. Standard input is listed as it was read.

  $ printf '.if 0\nfrob\n.elseif 0\nfrob\n.else\nmov  1, %%g1 ! one\n.endif\n' | list -alcn
     1              |.if 0
     3              |.elseif 0
     5              |.else
     6 0000 82102001 |mov 1,%g1
     7              |.endif

The compiler's source can be mixed in, and the debugging directives left out. After an error no address is to be trusted.

  $ printf 'int f() {\n  return 1;\n}\n' > f.c
  $ printf '.file 1 "f.c"\n.loc 1 2\nf: nop\n.size f, 4\n.loc 1 1\nnop\nfrob\n' > f.s
  $ list -ahldn f.s
     1              |.file 1 "f.c"
     1:f.c           **** int f() {
     2:f.c           ****   return 1;
     2              |.loc 1 2
     3 ???? 01000000 |f: nop
     1:f.c           **** int f() {
     5              |.loc 1 1
     6 ???? 01000000 |nop
     7              |frob
  ****  Error: Unknown opcode: `frob'

General information comes first, when it is asked for.

  $ list -agn -Av8 -o short.o short.s
   Ostrel assembler version * (sparc-qel-elf) (glob)
  | using ORX version (Ostrel Corvel) *. (glob)
   options passed|: -agn -Av8
   input file    |: short.s
   output file   |: short.o
   target        |: sparc-qel-elf
   time stamp    \|: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000[-+]\d{4} (re)
  

A listing that cannot be written fails the run.

  $ sparc-qel-elf-as -al=/dev/full short.s 2>&1 | grep -o "Error: .*"
  Error: can't close /dev/full: No space left on device
  $ test ! -e a.out
