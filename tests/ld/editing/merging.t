Equal strings are stored once, and one that ends another is stored as its end. References follow, whether they go
through a section, a local label or a global symbol, and wherever in a string they point.

  $ . "$TESTDIR/../programs.sh"
  $ echo 'SECTIONS { .rodata 0x1000 : { *(.rodata*) } .data 0x2000 : { *(.data) } }' > fixed.ld
  $ merged() { ld -T fixed.ld "$@" -o out && words .rodata out && words .data out; }
  $ text='.section .rodata.str, "aMS", @progbits, 1'
  $ object a "$text" '.La: .asciz "abc"' '.Lb: .asciz "bc"' '.data' '.word .La, .Lb, .La + 2, lo'
  $ object b "$text" '.La: .asciz "bc", "hello"' '.global lo' 'lo: .asciz "lo"' '.data' '.word .La, .rodata.str + 4'
  $ object c "$text" '.La: .asciz "hello"' '.data' '.word .La'
  $ merged a.o b.o c.o
  61626300 68656c6c 6f00
  00001000 00001001 00001002 00001007 00001001 00001005 00001004

A relocatable link merges nothing, and leaves that to the final one.

  $ ld -r a.o b.o c.o -o all.o; merged all.o
  61626300 68656c6c 6f00
  00001000 00001001 00001002 00001007 00001001 00001005 00001004

A string keeps the strictest alignment that it has anywhere, even when it could be the end of another. The zeros between
strings stay zeros.

  $ aligned='.section .rodata.str4, "aMS", @progbits, 1; .align 4'
  $ object a "$aligned" '.asciz "x"' '.La: .asciz "yz"' '.Lgap: .align 4' '.asciz "wyz"' '.data' '.word .La, .Lgap'
  $ object b "$aligned" '.La: .asciz "yz"' '.data' '.word .La'
  $ merged a.o b.o
  78000000 77797a00 797a0000
  00001008 00001001 00001008

Wide strings end at a whole character of zeros, and a last string without a terminator is given one.

  $ wide='.section .rodata.str2, "aMS", @progbits, 2; .align 2'
  $ object a "$wide" '.La: .half 0x6100, 0' '.Lb: .half 0x0062, 0x6100' '.data' '.word .La, .Lb'
  $ merged a.o
  00626100 0000
  00001002 00001000

Constants are merged whole. Those with relocations, or of a size that does not fill the section, are left alone.

  $ constants='.section .rodata.cst8, "aM", @progbits, 8; .align 8'
  $ object a "$constants" '.word 1, 2' '.La: .word 3, 4' '.data' '.word .La'
  $ object b "$constants" '.La: .word 3, 4' '.Lb: .word 2, 3' '.data' '.word .La + 4, .Lb'
  $ object c "$constants" '.word 1, 2, 3, .data'
  $ object d "$constants" '.word 1, 2, 3, 4'; patch d.o "$(header d.o 4) + 23" 0c
  $ merged a.o b.o c.o d.o | sed 's/\b0*\([0-9a-f]\)/\1/g'
  1 2 3 4 2 3 1 2 3 200c 1 2 3
  1008 100c 1010

A reference beyond the end is reported.

  $ object a "$text" '.asciz "abc"' '.data' '.word .rodata.str + 4, .rodata.str + 5'; merged a.o
  ld: a.o: access beyond end of merged section (5)
  61626300
  00001004 00001004

A compiled program finds its strings and its constants.

  $ echo 'const char *farewell(void) { return "world"; } double half(double x) { return x * 0.3; }' > one.c
  $ echo 'const char *farewell(void); double half(double);
  >   int main(void) { const char *volatile s = "hello world"; volatile double x = 100;
  >     return (farewell() == s + 6) + 2 * (s[6] == 119) + 4 * (half(x) == x * 0.3); }' > two.c
  $ for name in one two; do
  >   clang-19 --target=sparc-unknown-elf -fno-addrsig -O1 -S $name.c && sparc-qel-elf-as $name.s -o $name.o
  > done
  $ run one.o two.o; run --gc-sections two.o one.o
  7
  7
