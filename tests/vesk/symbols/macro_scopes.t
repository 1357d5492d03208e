Macros are looked up where the user is: at a stop, at the line of the selected frame; with no program, at the line
that the listing reached. There a macro that the file defines after its first function is known to expressions as
well as to "info macro".

  $ cat > mac.c <<'END'
  > #define ONE 1
  > volatile int sink;
  > int first(int v) { return v + ONE; }
  > #define TWO 2
  > #define SQ(x) ((x) * (x))
  > int main(void)
  > {
  > #undef ONE
  > #define ONE 11
  >   sink = first(ONE) + SQ(TWO);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g3 mac.c -o mac
  $ sparc-qel-elf-vesk -nx -q -batch mac -ex 'list main' -ex 'info macro SQ' -ex 'print SQ(TWO)' -ex 'print ONE' \
  >   -ex 'macro expand __LINE__' 2>&1 | sed "s#$PWD#/WORK#"
  2\tvolatile int sink; (esc)
  3\tint first(int v) { return v + ONE; } (esc)
  4\t#define TWO 2 (esc)
  5\t#define SQ(x) ((x) * (x)) (esc)
  6\tint main(void) (esc)
  7\t{ (esc)
  8\t#undef ONE (esc)
  9\t#define ONE 11 (esc)
  10\t  sink = first(ONE) + SQ(TWO); (esc)
  11\t  return 0; (esc)
  Defined at /WORK/mac.c:5
  #define SQ(x) ((x) * (x))
  $1 = 4
  $2 = 11
  expands to: 12

Stopped at line 10, after the second definition of ONE, the stop's line counts, whatever the listing shows since;
in the called function the first definition holds, and up in main again the second.

  $ sparc-qel-elf-vesk -nx -q -batch mac -ex 'target remote | leon3-monitor mac' -ex 'break 10' -ex 'break first' \
  >   -ex 'continue' -ex 'info macro ONE' -ex 'macro expand ONE + __LINE__' -ex 'print ONE' -ex 'list 1,2' \
  >   -ex 'print __LINE__' -ex 'info macro ONE' -ex 'continue' -ex 'print ONE' -ex 'macro expand __LINE__' -ex 'up' \
  >   -ex 'print ONE + SQ(TWO)' 2>&1 | sed -e "s#$PWD#/WORK#" -e 's/0x[0-9a-f]*/ADDR/g'
  ADDR in ?? ()
  Breakpoint 1 at ADDR: file mac.c, line 10.
  Breakpoint 2 at ADDR: file mac.c, line 3.
  
  Breakpoint 1, main () at mac.c:10
  10\t  sink = first(ONE) + SQ(TWO); (esc)
  Defined at /WORK/mac.c:9
  #define ONE 11
  expands to: 11 + 10
  $1 = 11
  1\t#define ONE 1 (esc)
  2\tvolatile int sink; (esc)
  $2 = 10
  Defined at /WORK/mac.c:9
  #define ONE 11
  
  Breakpoint 2, first (v=11) at mac.c:3
  3\tint first(int v) { return v + ONE; } (esc)
  $3 = 1
  expands to: 3
  #1  ADDR in main () at mac.c:10
  10\t  sink = first(ONE) + SQ(TWO); (esc)
  $4 = 15
