  $ . "$TESTDIR/setup.sh"
  $ cp "$TESTDIR/program.s" . && as program.s -o program.o && ld -e main -Ttext 0x1000 -Tdata 0x2000 program.o -o program

Declarations come file by file, with the lines merged into functions and blocks. A global has its symbol's address.

  $ declarations program
  /src/list.c:
  typedef int32 int;
  typedef int8 char;
  struct node /* id 1 */ *head /* 0x2000 */;
  static int count /* 0x2004 */;
  int main (register int argc /* 0x18 */, char **argv /* 0x48 */)
  { /* 0x1000 */
    /* file /src/list.c line 12 addr 0x1000 */
    { /* 0x1004 */
      register int i /* 0x10 */;
      /* file /src/list.c line 13 addr 0x1004 */
    } /* 0x1008 */
  } /* 0x100c */
   list.h:
  enum colour { red, green, blue = 5 };
  struct node { /* size 8 id 1 */
    struct node /* id 1 */ *next; /* bitsize 32, bitpos 0 */
    enum colour shade; /* bitsize 3, bitpos 32 */
  };

The same as tags, with "~" for a tab.

  $ tags program
  !_TAG_FILE_FORMAT~2~/extended format/
  !_TAG_FILE_SORTED~0~/0=unsorted, 1=sorted/
  !_TAG_PROGRAM_AUTHOR~The Ostrel authors~//
  !_TAG_PROGRAM_NAME~feyl~/From Ostrel corvel/
  int~/src/list.c~0;"~kind:t~type:int32
  char~/src/list.c~0;"~kind:t~type:int8
  head~/src/list.c~0;"~kind:v~type:struct node *|
  count~/src/list.c~0;"~kind:v~type:int~file:
  main~/src/list.c~12;"~kind:f~type:int main(register int argc, char **argv)
  i~/src/list.c~0;"~kind:v~type:int~register:
  colour~list.h~0;"~kind:e~type:enum colour { red, green, blue = 5 }
  red~list.h~0;"~kind:g~enum:colour~value:0
  green~list.h~0;"~kind:g~enum:colour~value:1
  blue~list.h~0;"~kind:g~enum:colour~value:5
  node~list.h~0;"~kind:s
  next~list.h~0;"~kind:m~type:struct node *|~struct:node~access:public
  shade~list.h~0;"~kind:m~type:enum colour~struct:node~access:public

With demangling turned off, a function keeps its parameters.

  $ feyl -e --demangle=none program | grep kind:f | tr '\t' '~'
  main~/src/list.c~12;"~kind:f~type:int main(register int argc, char **argv)

A conversion makes one unit, named after the output, and keeps the rest, in ELF and in COFF.

  $ declarations program | tail -n +2 > expected
  $ trasker --debugging program copy && declarations copy | tail -n +3 | diff expected -
  $ trasker --debugging -O coff-sparc program coff && declarations coff | tail -n +3 | diff expected -
  $ feyl -G copy | awk '$1 ~ /^[0-9]+$/ { print $2, $4, $5, $7 }' | sed 's/ $//'
  SO 0 00001000 copy
  SOL 0 00000000 /src/list.c
  LSYM 0 00000000 int:t1=r1;-2147483648;2147483647;
  LSYM 0 00000000 char:t2=r2;-128;127;
  GSYM 0 00002000 head:G4=*3
  STSYM 0 00002004 count:S1
  FUN 0 00001000 main:F1
  RSYM 0 00000018 argc:P1
  PSYM 0 00000048 argv:p6=*5=*2
  SLINE 12 00000000
  RSYM 0 00000010 i:r1
  SLINE 13 00000004
  LBRAC 0 00000004
  RBRAC 0 00000008
  SOL 0 00000000 list.h
  LSYM 0 00000000 colour:T7=ered:0,green:1,blue:5,;
  LSYM 0 00000000 colour:T7
  LSYM 0 00000000 node:T3=s8next:4,0,32;shade:7,32,3;;
  SO 0 0000100c
  $ trasker --debugging -O srec program image
  *: don't know how to write debugging information for srec* (glob)
  [1]

The linker keeps a header's stabs once; the second unit finds its types in the first.

  $ for name in one two; do as -o $name.o <<END
  > .stabs "$name.c",100,0,0,0
  > .stabs "shared.h",130,0,0,0
  > .stabs "byte:t(1,1)=r(1,1);0;255;",128,0,0,0
  > .stabn 162,0,0,0
  > .stabs "$name:S(1,1)",38,0,0,4
  > END
  > done
  $ ld -e 0 one.o two.o -o both && declarations both
  one.c:
  static uint8 one /* 0x4 */;
   shared.h:
  typedef uint8 byte;
  two.c:
  static byte two /* 0x4 */;

Demangled names are split into class and name; a scope among the parameters is no class.

  $ as -o names.o <<'END'
  > .stabs "names.cc",100,0,0,0
  > .stabs "_ZN1A5countE:G-1",32,0,0,0
  > .stabs "_ZN1A3getEv:F-1",36,0,0,0
  > .stabs "$t:p*-1",160,0,0,68
  > .stabs "_Z3putN1A1BE:f-11",36,0,0,8
  > END
  $ tags names.o | grep -v '^!\|kind:t'
  count~names.cc~0;"~kind:v~type:int~class:A
  get~names.cc~??;"~kind:m~type:int A::get()~class:A
  put~names.cc~??;"~kind:f~type:void put(A::B)~file:

Damage shows the last entries, fails the run, and makes no copy without the information.

  $ printf '%s\n' 'a:t1=*-1' 'b:t2=s4x:1,0' | stabs bad
  $ feyl -g bad.o > /dev/null
  Bad stab: x:1,0
  Last stabs entries before error:
  n_type n_desc n_value  string
  SO     0      0000000000000000 bad.c
  LSYM   0      0000000000000000 a:t1=*-1
  LSYM   0      0000000000000000 b:t2=s4x:1,0
  [1]
  $ trasker --debugging bad.o lost.o 2> /dev/null || test -e lost.o
  [1]

An entry whose string lies outside the table is passed over.

  $ as -o stray.o <<'END'
  > .section .stab
  > .word 1, 0x64000000, 0,  99, 0x80000000, 0,  5, 0x80000000, 0,  98, 0x80000000, 0,  0
  > .section .stabstr
  > .ascii "\0s.c\0k:c=i7\\\0"
  > END
  $ declarations stray.o
  stray.o: .stab: stab entry 1 is corrupt, strx = 0x63, type = 128
  stray.o: .stab: stab entry 3 is corrupt
  s.c:
  const int k = 7;

In a.out the stabs are symbols. Lines are absolute, blocks count from the source file, and names have an underscore.

  $ as -o bytes.o <<'END'
  > .macro entry text, type, desc, value
  > .word 1f - strings; .byte \type, 0; .half \desc; .word \value
  > .data 1; 1: .asciz "\text"; .data 0
  > .endm
  > .data 1; strings: .word last - strings; .data 0
  > .word 0x00030107, 32, 0, 0, end - symbols, 0, 0, 0; .skip 32
  > symbols: entry "old.c", 100, 0, 8; entry "g:G-1", 32, 0, 0; entry "_g", 5, 0, 28
  > entry "f:F-1", 36, 0, 8; entry "", 68, 40000, 12
  > entry "v:-1", 128, 0, 64; entry "", 192, 0, 4; entry "", 224, 0, 12; entry "", 100, 0, 24
  > end: .data 1; last:
  > END
  $ trasker -O binary -j .data bytes.o old.o && declarations old.o
  old.c:
  typedef int32 int;
  int g /* 0x1c */;
  int f ()
  { /* 0x8 */
    { /* 0xc */
      int v /* 0x40 */;
      /* file old.c line 40000 addr 0xc */
    } /* 0x14 */
  } /* 0x18 */

Brackets that do not match end the reading.

  $ for entries in '.stabn 192,0,0,0' 'f; .stabn 224,0,0,0' 'f; .stabn 192,0,0,0' 'f; .rept 5000; .stabn 192,0,0,0; .endr'; do
  >   printf '.macro f\n.stabs "f:F-1",36,0,0,0\n.endm\n.stabs "b.c",100,0,0,0\n%s\n' "$entries" | as -o b.o
  >   feyl -g b.o 2>&1 > /dev/null | sed '/^Last/,$d'
  > done
  N_LBRAC not within function
  debug_end_block: attempt to close top level block
  Too many N_RBRACs
  debug_end_function: some blocks were not closed
  debug_start_block: blocks nested too deeply

Written as IEEE-695 records and read back, the information keeps its types, variables, blocks and lines. The types
that all units share come first, under "*global*", with void from the block's closing entry; each unit is named by its
module. Parameters come back as variables of the function's block.

  $ ieee program
  *global*:
  typedef int8 char;
  enum colour { red, green, blue = 5 };
  struct node { /* size 8 id 1 */
    struct node /* id 1 */ *next; /* bitpos 0 */
    enum colour shade; /* bitsize 3, bitpos 32 */
  };
  typedef void void;
  list:
  typedef int32 int;
  struct node /* id 1 */ *head /* 0x2000 */;
  static int count /* 0x2004 */;
  int main ()
  { /* 0x1000 */
    register int argc /* 0x18 */;
    char **argv /* 0x48 */;
    /* file /src/list.c line 12 addr 0x1000 */
    { /* 0x1004 */
      register int i /* 0x10 */;
      /* file /src/list.c line 13 addr 0x1004 */
    } /* 0x1008 */
  } /* 0x100c */
   /src/list.c:
  $ ieee -e program | tr '\t' '~' | tail -n +5
  char~*global*~0;"~kind:t~type:int8
  colour~*global*~0;"~kind:e~type:enum colour { red, green, blue = 5 }
  red~*global*~0;"~kind:g~enum:colour~value:0
  green~*global*~0;"~kind:g~enum:colour~value:1
  blue~*global*~0;"~kind:g~enum:colour~value:5
  node~*global*~0;"~kind:s
  next~*global*~0;"~kind:m~type:struct node *|~struct:node~access:public
  shade~*global*~0;"~kind:m~type:enum colour~struct:node~access:public
  void~*global*~0;"~kind:t~type:void
  int~list~0;"~kind:t~type:int32
  head~list~0;"~kind:v~type:struct node *|
  count~list~0;"~kind:v~type:int~file:
  main~list~12;"~kind:f~type:int main()
  argc~list~0;"~kind:v~type:int~register:
  argv~list~0;"~kind:v~type:char **|
  i~list~0;"~kind:v~type:int~register:

The records, byte by byte: the global block, whose last entry is a pointer to void, then the unit's types, its
variables and function, its lines, and the address ranges of the unit and of the whole program.

  $ ieee -w records program > /dev/null && od -An -tx1 -v records
   f8 02 00 00 f0 21 00 f2 82 01 01 ce 21 50 82 01
   00 f0 25 00 f2 82 01 03 ce 25 50 33 f0 2a 06 63
   6f 6c 6f 75 72 f2 82 01 04 ce 2a 4e 03 72 65 64
   00 05 67 72 65 65 6e 01 04 62 6c 75 65 05 f0 2c
   00 f2 82 01 05 ce 2c 67 00 03 82 01 04 f0 2b 04
   6e 6f 64 65 f2 82 01 00 ce 2b 53 08 04 6e 65 78
   74 82 01 01 00 05 73 68 61 64 65 82 01 05 20 f0
   2d 00 f2 82 01 06 ce 2d 50 21 f9 f8 01 00 04 6c
   69 73 74 f0 24 04 6d 61 69 6e f2 82 01 02 ce 24
   78 40 00 00 10 02 10 82 01 03 00 f9 f8 03 00 04
   6c 69 73 74 f0 22 04 68 65 61 64 f1 ce 22 82 01
   01 08 e2 ce 22 82 20 00 f0 23 05 63 6f 75 6e 74
   f1 ce 23 10 03 e2 ce 23 82 20 04 f8 04 00 04 6d
   61 69 6e 00 82 01 02 82 10 00 f0 26 04 61 72 67
   63 f1 ce 26 10 02 18 f0 27 04 61 72 67 76 f1 ce
   27 82 01 03 01 48 f8 06 00 00 00 00 82 10 04 f0
   28 01 69 f1 ce 28 10 02 10 f9 82 10 07 f9 82 10
   0b f9 f8 05 00 0b 2f 73 72 63 2f 6c 69 73 74 2e
   63 f0 29 00 f1 ce 29 00 07 0c 00 e2 ce 29 82 10
   00 f1 ce 29 00 07 0d 00 e2 ce 29 82 10 04 f9 f8
   0a 00 04 6c 69 73 74 00 00 0e 4f 73 74 72 65 6c
   20 74 72 61 73 6b 65 72 f8 0b 00 00 01 01 82 10
   00 f9 0c f8 0b 00 00 02 02 82 20 00 f9 08 f9 f8
   0a 00 07 70 72 6f 67 72 61 6d 00 00 0e 4f 73 74
   72 65 6c 20 74 72 61 73 6b 65 72 f8 0b 00 00 03
   03 00 f9 82 01 14 f8 0b 00 00 03 04 00 f9 82 01
   27 f9

Damaged records give the reader's message, with the position and the byte, and nothing is read.

  $ head -c 100 records > cut && ieee -r cut program
  program: unexpected end of debugging information
  ieee-round-trip: reading the records failed
  [1]
  $ { head -c 20 records; printf '\377'; tail -c +22 records; } > bent && ieee -r bent program
  program: 0x14: unexpected record type (0xff)
  ieee-round-trip: reading the records failed
  [1]
  $ { head -c 21 records; printf '\377'; tail -c +23 records; } > bent && ieee -r bent program
  program: 0x15: invalid number (0xff)
  ieee-round-trip: reading the records failed
  [1]
