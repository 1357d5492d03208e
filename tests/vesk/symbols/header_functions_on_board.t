A function defined in a header has the lines of its header, from its first one on. At -O0, `info line` finds its
first line, a breakpoint on it lands after the prologue where the argument is stored, `step` at the call enters it,
and `next` walks its lines back to the caller.

  $ cat > inc.h <<'END'
  > static int twice(int x)
  > {
  >   int y = x * 2;
  >   return y;
  > }
  > END
  $ cat > one.c <<'END'
  > #include "inc.h"
  > 
  > volatile int seed = 21;
  > 
  > int main(void)
  > {
  >   int r = twice(seed);
  >   return r == 42 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 one.c -o one
  $ sparc-qel-elf-vesk -nx -q -batch one -ex 'set filename-display basename' -ex 'info line twice' \
  >   -ex 'break twice' -ex 'target remote | leon3-monitor one' -ex 'continue' -ex 'bt' -ex 'next' -ex 'print y' \
  >   -ex 'next' 2>&1
  Line 2 of "inc.h" starts at address 0x400022c8 <twice> and ends at 0x400022d0 <twice+8>.
  Breakpoint 1 at 0x400022d0: file inc.h, line 3.
  0x00000000 in ?? ()
  
  Breakpoint 1, twice (x=21) at inc.h:3
  3\t  int y = x * 2; (esc)
  #0  twice (x=21) at inc.h:3
  #1  0x4000228c in main () at one.c:7
  4\t  return y; (esc)
  $1 = 42
  main () at one.c:8
  8\t  return r == 42 ? 0 : 1; (esc)
  $ sparc-qel-elf-vesk -nx -q -batch one -ex 'set filename-display basename' -ex 'break 7' \
  >   -ex 'target remote | leon3-monitor one' -ex 'continue' -ex 'step' -ex 'bt' -ex 'next' -ex 'next' \
  >   -ex 'print r' 2>&1
  Breakpoint 1 at 0x4000227c: file one.c, line 7.
  0x00000000 in ?? ()
  
  Breakpoint 1, main () at one.c:7
  7\t  int r = twice(seed); (esc)
  twice (x=21) at inc.h:3
  3\t  int y = x * 2; (esc)
  #0  twice (x=21) at inc.h:3
  #1  0x4000228c in main () at one.c:7
  4\t  return y; (esc)
  main () at one.c:8
  8\t  return r == 42 ? 0 : 1; (esc)
  $1 = 42

At -O2 the function is inlined twice. Each copy has the header's lines; its addresses are named after the function
whose code they are, and a breakpoint on the function stops in each copy, showing the inlined function with its
argument inside its caller.

  $ cat > two.c <<'END'
  > #include "inc.h"
  > 
  > volatile int seed = 21;
  > volatile int out;
  > 
  > int main(void)
  > {
  >   out = twice(seed);
  >   out = twice(out + 1);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 two.c -o two
  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'set filename-display basename' -ex 'info line twice' \
  >   -ex 'break twice' -ex 'target remote | leon3-monitor two' -ex 'continue' -ex 'bt' -ex 'continue' -ex 'bt' \
  >   -ex 'next' -ex 'print out' 2>&1
  Line 3 of "inc.h" starts at address 0x4000227c <main+8> and ends at 0x40002280 <main+12>.
  Line 3 of "inc.h" starts at address 0x4000228c <main+24> and ends at 0x40002294 <main+32>.
  Breakpoint 1 at 0x4000227c: twice. (2 locations)
  0x00000000 in ?? ()
  
  Breakpoint 1, twice (x=21) at inc.h:3
  3\t  int y = x * 2; (esc)
  #0  twice (x=21) at inc.h:3
  #1  main () at two.c:8
  
  Breakpoint 1, twice (x=43) at inc.h:3
  3\t  int y = x * 2; (esc)
  #0  twice (x=43) at inc.h:3
  #1  main () at two.c:9
  4\t  return y; (esc)
  $1 = 42

A header's function inlined into a one-line function whose line has the same number as the header's line: the
compiler marks the header's first row, and the caller's row after it, as no statement, for it compares only the
numbers. The rows are each file's own statements: `step` from the caller's line enters the header's function, whose
stop and frame show the header's line, and `info line` of its code names the header.

  $ cp "$TESTDIR/samples/hsq.h" hsq.h
  $ cp "$TESTDIR/samples/hsquse.c" same.c
  $ for o in -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o same.c -o same$o
  >   sparc-qel-elf-vesk -nx -q -batch same$o -ex 'set filename-display basename' \
  >     -ex "target remote | leon3-monitor same$o" -ex 'break use' -ex continue -ex delete -ex step -ex bt \
  >     -ex 'info line *$pc' -ex 'break hsq' -ex 'info breakpoints' 2>&1 | tail -n +2 \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/<main\+[0-9]+>/<main+N>/g' > same$o.out
  > done
  $ cmp same-Og.out same-O2.out && cat same-O2.out
  Breakpoint 1 at ADDR: use. (2 locations)
  
  Breakpoint 1, use (v=3) at same.c:3
  3\tint use(int v) { return hsq(v + 1); } (esc)
  hsq (x=4) at hsq.h:3
  3\t  int y = x * x; (esc)
  #0  hsq (x=4) at hsq.h:3
  #1  use (v=3) at same.c:3
  #2  main () at same.c:6
  Line 3 of "hsq.h" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Breakpoint 2 at ADDR: hsq. (2 locations)
  Num     Type           Disp Enb Address    What
  2       breakpoint     keep y   <MULTIPLE> 
  2.1                         y     ADDR in hsq at hsq.h:3
  2.2                         y     ADDR in hsq at hsq.h:3
