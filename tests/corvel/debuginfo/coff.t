  $ . "$TESTDIR/setup.sh"

A COFF object, byte by byte. Its last tag lies far into the table, and is used before it is defined.

  $ cat > object.s <<'END'
  > .macro symbol name, value, section, type, class, auxiliaries=0
  > 1: .ascii "\name"; .skip 8 - (. - 1b); .word \value; .half \section, \type; .byte \class, \auxiliaries, 0, 0
  > .endm
  > .macro auxiliary tag, line_and_size, dimensions=0, end=0
  > .word \tag, \line_and_size, \dimensions, \end, 0
  > .endm
  > .macro line where, number
  > .byte 0, 0, \where >> 8, \where & 255, 0, \number
  > .endm
  > .data
  > start: .half 0x160, 1; .word 0, symbols - start, (end - symbols) / 20; .half 0, 0
  > .ascii ".text\0\0\0"; .word 0x100, 0x100, 16, code - start, 0, lines - start; .half 0, 2; .word 0x20
  > code: .skip 16
  > lines: line 11, 0; line 0x104, 2
  > symbols: symbol a.c, (globals - symbols) / 20, -2, 0, 103
  > symbol point, 0, -2, 8, 10, 1; auxiliary 0, 8, 0, 7
  > symbol x, 0, -1, 4, 8
  > symbol y, 32, -1, 14, 18, 1; auxiliary 0, 3
  > symbol .eos, 8, -1, 0, 102
  > symbol grid, 0x108, 1, 0xf2, 3, 1; auxiliary 0, 12, 0x30004
  > symbol at, 0, -2, 0x18, 13, 1; auxiliary 1, 8
  > symbol f, 0x100, 1, 0x24, 2, 1; auxiliary 0, 16
  > symbol .bf, 0x100, 1, 0, 101, 1; auxiliary 0, 10 << 16
  > symbol n, 24, -1, 4, 17
  > symbol .bb, 0x104, 1, 0, 100
  > symbol e, 8, -1, 10, 1, 1; auxiliary (mode - symbols) / 20, 4
  > symbol .eb, 0x108, 1, 0, 100
  > symbol .ef, 0x10c, 1, 0, 101
  > .rept 16100; symbol , 0, -2, 0, 255; .endr
  > mode: symbol mode, 0, -2, 10, 15, 1; auxiliary 0, 4, 0, (globals - symbols) / 20
  > symbol off, -1, -1, 11, 16
  > symbol on, 0, -1, 11, 16
  > globals: symbol g, 0x10c, 1, 0x14, 2
  > end: .word 4
  > END
  $ object() { as -o bytes.o && trasker -O binary -j .data bytes.o "$1"; }
  $ object whole.o < object.s && declarations whole.o
  a.c:
  typedef int32 int;
  typedef uint32 unsigned int;
  struct point { /* size 8 id 1 */
    int x; /* bitpos 0 */
    unsigned int y; /* bitsize 3, bitpos 32 */
  };
  typedef int8 char;
  static char grid[3][4] /* 0x108 */;
  typedef struct point /* id 1 */ *at;
  int f (register int n /* 0x18 */)
  { /* 0x100 */
    { /* 0x104 */
      enum mode e /* 0x8 */;
      /* file a.c line 11 addr 0x104 */
    } /* 0x108 */
  } /* 0x110 */
  enum mode { off = -1, on };
  *globals*:
  int *g /* 0x10c */;

It can be converted to stabs.

  $ trasker --debugging -O elf32-sparc whole.o stabs.o && declarations stabs.o | grep 'grid\|mode'
  static char grid[3][4] /* 0x108 */;
      enum mode e /* 0x8 */;
  enum mode { off = -1, on };

Markers out of place and type words that make no sense are refused.

  $ for edit in 's/0x24, 2, 1/4, 2, 1/' 's/\.bf/.ef/' 's/0x14, 2/0x44, 2/'; do
  >   sed "$edit" object.s | object bad.o; feyl -g bad.o 2>&1 > /dev/null | sed -n 's/^.*feyl: //p'
  > done
  13: .bf without preceding function
  13: unexpected .ef
  parse_coff_type: Bad type code 0x44

Through IEEE-695 records and back, an array keeps its bounds in each dimension.

  $ ieee whole.o
  *global*:
  typedef uint32 unsigned int;
  typedef int32 int;
  struct point { /* size 8 id 1 */
    int x; /* bitpos 0 */
    unsigned int y; /* bitsize 3, bitpos 32 */
  };
  typedef int8 char;
  typedef struct point /* id 1 */ *at;
  enum mode { off = -1, on };
  typedef void void;
  a:
  static char grid[3][4] /* 0x108 */;
  int f ()
  { /* 0x100 */
    register int n /* 0x18 */;
    { /* 0x104 */
      enum mode e /* 0x8 */;
      /* file a.c line 11 addr 0x104 */
    } /* 0x108 */
  } /* 0x110 */
   a.c:
  *globals*:
  int *g /* 0x10c */;
