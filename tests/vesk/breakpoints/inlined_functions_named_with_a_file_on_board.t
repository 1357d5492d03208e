A function that exists only as copies inlined into its callers, named with a file, is found in that file as a
function of the file's own is: `FILE:FUNCTION` has the copies inlined into the code of FILE, and the header that
defines the function has them all.

  $ cat > util.h <<'END'
  > static inline int twice(int x) { return x * 2 + 1; }
  > END
  $ cat > a.c <<'END'
  > #include "util.h"
  > volatile int seed = 3;
  > int other(int);
  > int main(void) { return twice(seed) + other(seed); }
  > END
  $ cat > b.c <<'END'
  > #include "util.h"
  > extern volatile int seed;
  > int other(int x) { return twice(x + seed); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og a.c b.c -o two
  $ for name in a.c:twice b.c:twice util.h:twice c.c:twice; do
  >   sparc-qel-elf-vesk -nx -q -batch two -ex "break $name" -ex 'info breakpoints' 2>&1 | grep -v '^Num\|^Make'
  > done | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s#[^ ]*/util\.h#util.h#g'
  Breakpoint 1 at ADDR: file util.h, line 1.
  1       breakpoint     keep y   ADDR in twice at util.h:1
  Breakpoint 1 at ADDR: file util.h, line 1.
  1       breakpoint     keep y   ADDR in twice at util.h:1
  Breakpoint 1 at ADDR: util.h:twice. (2 locations)
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in twice at util.h:1
  1.2                         y     ADDR in twice at util.h:1
  No source file named c.c.
  No breakpoints or watchpoints.

Each stops in its own file's copy.

  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'break a.c:twice' -ex 'break b.c:twice' \
  >   -ex 'target remote | leon3-monitor two' -ex continue -ex bt -ex continue -ex bt -ex continue 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s#[^ ]*/util\.h#util.h#g' | grep -v '^0x00000000 in\|^$'
  Breakpoint 1 at ADDR: file util.h, line 1.
  Breakpoint 2 at ADDR: file util.h, line 1.
  Breakpoint 1, twice (x=3) at util.h:1
  1\tstatic inline int twice(int x) { return x * 2 + 1; } (esc)
  #0  twice (x=3) at util.h:1
  #1  main () at a.c:4
  Breakpoint 2, twice (x=6) at util.h:1
  1\tstatic inline int twice(int x) { return x * 2 + 1; } (esc)
  #0  twice (x=6) at util.h:1
  #1  other (x=<optimized out>) at b.c:3
  #2  ADDR in main () at a.c:4
  [Inferior 1 (process 1) exited with code 024]
