A line's code begins with the first of its own rows and of the inlined copies that it calls, wherever its rows lie:
its breakpoint has one location in each block, the earliest of them, so that a pass over the line stops once and
before any copy has run.

  $ . "$TESTDIR/../on_board.sh"

Two copies on one line, the argument's and the call's, are one location at the first; `next` from there is not cut
short by the line's own breakpoint, and every pass stops once. The loop's increment runs before the store that ends
`push`, between its ranges: `next` from there goes on through that store, which is no new call of `push`, to the
next pass, which stops at the breakpoint.

  $ cat > ring.cc <<'END'
  > struct Source {
  >   virtual int read(int i) = 0;
  > };
  > struct Counter : Source {
  >   int read(int i) override { return i * 3; }
  > };
  > struct Ring {
  >   int buf[8];
  >   unsigned n;
  >   void push(int v) { buf[n++ & 7] = v; }
  > };
  > static inline int poll(Source &t, int i) { return t.read(i) + 1; }
  > Ring r;
  > __attribute__((noinline)) int run(Source &t) {
  >   for (int i = 0; i < 4; i++)
  >     r.push(poll(t, i));
  >   return r.n;
  > }
  > Counter c;
  > Source *volatile src = &c;
  > int main() { return run(*src) == 4 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og ring.cc -o ring
  $ vesk ring -ex 'break 16' -ex 'info breakpoints' -ex 'continue' -ex 'next' -ex 'next' -ex 'ignore 1 10' \
  >   -ex 'tbreak 17' -ex 'continue' -ex 'info breakpoints' -ex 'print r.n'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file ring.cc, line 16.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in run(Source&) at ring.cc:16
  
  Breakpoint 1, run (t=...) at ring.cc:16
  16\t    r.push(poll(t, i)); (esc)
  15\t  for (int i = 0; i < 4; i++) (esc)
  
  Breakpoint 1, run (t=...) at ring.cc:16
  16\t    r.push(poll(t, i)); (esc)
  Temporary breakpoint 2 at ADDR: file ring.cc, line 17.
  
  Temporary breakpoint 2, run (t=...) at ring.cc:17
  17\t  return r.n; (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in run(Source&) at ring.cc:16
  \tbreakpoint already hit 4 times (esc)
  \tignore next 8 hits (esc)
  $1 = 4

A line whose own row, the store of the result, comes after its copy with another line's store scheduled in between
(here inside the copy) stops at the copy's start: the earlier line's store is still to run, and `step` enters the
copy. So at every level of optimisation.

  $ cat > mode.c <<'END'
  > volatile int sink;
  > int mode, count;
  > static inline int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
  > __attribute__((noinline)) void setmode(int arg)
  > {
  >   count = arg + 1;
  >   mode = clampi(arg, 0, 7);
  >   sink = mode;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 3; i++) setmode(i * 5 - 2);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level mode.c -o mode$level
  >   vesk mode$level -ex 'break 7' -ex 'continue' -ex 'print count' -ex 'step' -ex 'bt 1' > mode$level.out
  > done
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch mode$level -ex 'break 7' -ex 'break clampi' 2>&1 \
  >     | sed -n 's/^Breakpoint [0-9] at \(0x[0-9a-f]*\):.*/\1/p' | uniq | wc -l
  > done
  1
  1
  1
  $ cat mode-Og.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file mode.c, line 7.
  
  Breakpoint 1, setmode (arg=-2) at mode.c:7
  7\t  mode = clampi(arg, 0, 7); (esc)
  $1 = 0
  clampi (v=-2, lo=<optimized out>, hi=<optimized out>) at mode.c:3
  3\tstatic inline int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; } (esc)
  #0  clampi (v=-2, lo=<optimized out>, hi=<optimized out>) at mode.c:3
  $ diff mode-Og.out mode-O2.out && diff mode-Og.out mode-Os.out

`info line` says the line begins where its breakpoint is, at the copy's start, whose row is the callee's line: the
line has code, and the address is the callee's line.

  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch mode$level -ex 'info line 7' -ex 'info line *$_' 2>&1 \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/\+[0-9]+>/+N>/g'
  > done | uniq -c
        1 Line 7 of "mode.c" starts at address ADDR <setmode+N> and ends at ADDR <setmode+N>.
        1 Line 3 of "mode.c" starts at address ADDR <setmode+N> and ends at ADDR <setmode+N>.
        1 Line 7 of "mode.c" starts at address ADDR <setmode+N> and ends at ADDR <setmode+N>.
        1 Line 3 of "mode.c" starts at address ADDR <setmode+N> and ends at ADDR <setmode+N>.
        1 Line 7 of "mode.c" starts at address ADDR <setmode+N> and ends at ADDR <setmode+N>.
        1 Line 3 of "mode.c" starts at address ADDR <setmode+N> and ends at ADDR <setmode+N>.

A line of a header function whose only code in one function is a copy nested in another copy has a location there,
also when the line has a row elsewhere in the program (here in a unit built without optimisation).

  $ cat > nest.h <<'END'
  > extern volatile int seed, sink;
  > static inline int inner(int v) { return v * v + seed; }
  > static inline int outer(int n)
  > {
  >   sink = n;
  >   n = inner(n);
  >   return n + 1;
  > }
  > END
  $ printf '#include "nest.h"\nint slow(int n) { return outer(n) * 3; }\n' > slow.c
  $ cat > fast.c <<'END'
  > #include "nest.h"
  > volatile int seed = 6, sink;
  > int slow(int n);
  > int main(void)
  > {
  >   sink = outer(seed);
  >   sink = slow(seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -c slow.c && sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c fast.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g slow.o fast.o -o nest
  $ vesk nest -ex 'break nest.h:6' -ex 'info breakpoints' -ex 'continue' -ex 'bt' -ex 'continue' -ex 'bt'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: nest.h:6. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in outer at nest.h:6
  1.2                         y     ADDR in outer at nest.h:6
  
  Breakpoint 1, outer (n=6) at nest.h:6
  6\t  n = inner(n); (esc)
  #0  outer (n=6) at nest.h:6
  #1  main () at fast.c:6
  
  Breakpoint 1, outer (n=6) at nest.h:6
  6\t  n = inner(n); (esc)
  #0  outer (n=6) at nest.h:6
  #1  ADDR in slow (n=6) at slow.c:2
  #2  ADDR in main () at fast.c:7

A row of the line that only one path runs (here the reload of the size after the table grew) is where that path
begins the line, and the other path, which enters the line past it, stops where it comes in: every call stops once,
at every level of optimisation.

  $ cat > put.c <<'END'
  > struct table { int size, count; int slots[64]; };
  > static inline unsigned hash_int(int k) { unsigned h = (unsigned)k * 2654435761u; return h ^ (h >> 15); }
  > __attribute__((noinline)) void grow(struct table *t) { t->size *= 2; }
  > __attribute__((noinline)) void put(struct table *t, int key)
  > {
  >   if (2 * (t->count + 1) > t->size) grow(t);
  >   unsigned h = hash_int(key) & (unsigned)(t->size - 1);
  >   t->slots[h] = key;
  >   t->count++;
  > }
  > struct table names = {4, 0, {0}};
  > int main(void)
  > {
  >   for (int k = 0; k < 6; k++) put(&names, k * 7);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level put.c -o put$level
  >   vesk put$level -ex 'break 7' -ex 'ignore 1 10' -ex 'break 8' -ex 'condition 2 key == 35' -ex 'continue' \
  >     -ex 'info breakpoints 1' | sed -n 's/.*already hit/hit/p; /key=35/p'
  > done
  Breakpoint 2, put (t=ADDR <names>, key=35) at put.c:8
  hit 6 times
  Breakpoint 2, put (t=ADDR <names>, key=35) at put.c:8
  hit 6 times
  Breakpoint 2, put (t=ADDR <names>, key=35) at put.c:8
  hit 6 times

A macro whose braces put part of one line's code in a block of its own (a swap that tests its kind, then swaps in
place or calls the copy) has one location in its function, not one in each block, and at -O2, where the compiler lays
the copy out before the test that calls it, not at the copy that this run never enters: each swap stops once,
whichever way it goes, and the program exits.

  $ cat > swap.c <<'END'
  > int swaptype;
  > volatile int kind;
  > static inline void swapfunc(char *a, char *b, int n)
  > {
  >   while (n-- > 0) { char t = *a; *a++ = *b; *b++ = t; }
  > }
  > #define swap(a, b) if (swaptype == 0) { long t = *(long *)(a); *(long *)(a) = *(long *)(b); *(long *)(b) = t; } else swapfunc(a, b, 4)
  > long v[6] = {5, 3, 9, 1, 7, 2};
  > __attribute__((noinline)) void sort(long *p, int n)
  > {
  >   for (int i = 1; i < n; i++)
  >     for (int j = i; j > 0 && p[j - 1] > p[j]; j--)
  >       swap((char *)&p[j], (char *)&p[j - 1]);
  > }
  > int main(void)
  > {
  >   swaptype = kind;
  >   sort(v, 6);
  >   return v[0] != 1;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level swap.c -o swap$level
  >   for k in 0 1; do
  >     vesk swap$level -ex 'break main' -ex 'continue' -ex "set var kind = $k" -ex 'break 13' -ex 'ignore 2 20' \
  >       -ex 'continue' -ex 'info breakpoints 2' | sed -n 's/.*already hit/hit/p; /swap.c:13$/p; /exited/p'
  >   done
  > done | LC_ALL=C sort | uniq -c
        6 2       breakpoint     keep y   ADDR in sort at swap.c:13
        6 [Inferior 1 (process 1) exited normally]
        6 hit 9 times
