A breakpoint on a function that the compiler inlined into its caller at -O2 stops at the inlined body's first
instruction, and the stop shows the function the breakpoint was set in: the inlined frame with its argument and
line, inside its caller at the call's line.

  $ cat > fact.c <<'END'
  > volatile int seed = 5;
  > 
  > static int fact(int n)
  > {
  >   int r = 1;
  >   while (n > 1)
  >     r *= n--;
  >   return r;
  > }
  > 
  > int main(void)
  > {
  >   int v = fact(seed);
  >   return v == 120 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 fact.c -o fact
  $ sparc-qel-elf-vesk -nx -q -batch fact -ex 'target remote | leon3-monitor fact' -ex 'break fact' -ex 'continue' \
  >   -ex 'p $pc == main + 12' -ex 'bt' -ex 'info frame' -ex 'next' -ex 'bt' 2>&1 \
  >   | grep -v '^ *\(Arglist\|Locals\|source\)'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x40002280: file fact.c, line 6.
  
  Breakpoint 1, fact (n=5) at fact.c:6
  6\t  while (n > 1) (esc)
  $1 = 1
  #0  fact (n=5) at fact.c:6
  #1  main () at fact.c:13
  Stack level 0, frame at 0x43fffee0:
   pc = 0x40002280 in fact (fact.c:6); saved pc = 0x40002108
   inlined into frame 1
  7\t    r *= n--; (esc)
  #0  fact (n=5) at fact.c:7
  #1  main () at fact.c:13

A stop there for another reason hides the inlined function: the caller is shown at the call's line, without an
address, as the place is the call itself. One step enters the inlined function without running anything. A
breakpoint on the calling line stops before the call, in the caller.

  $ sparc-qel-elf-vesk -nx -q -batch fact -ex 'target remote | leon3-monitor fact' -ex 'break 13' -ex 'continue' \
  >   -ex 'advance *(main + 12)' -ex 'bt' -ex 'step' -ex 'p $pc == main + 12' -ex 'bt' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x40002278: file fact.c, line 13.
  
  Breakpoint 1, main () at fact.c:13
  13\t  int v = fact(seed); (esc)
  main () at fact.c:13
  13\t  int v = fact(seed); (esc)
  #0  main () at fact.c:13
  fact (n=5) at fact.c:6
  6\t  while (n > 1) (esc)
  $1 = 1
  #0  fact (n=5) at fact.c:6
  #1  main () at fact.c:13

A breakpoint on a line of a function inlined into another inlined function stops in the innermost one, with its
argument, inside both callers; its addresses are named after main, whose code they are. The compiler unrolled the
loop of four around the call into a range of the copy for each turn, each a call with a place of its own.

  $ cp "$TESTDIR/../breakpoints/samples/sumsq.c" nest.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 nest.c -o nest
  $ sparc-qel-elf-vesk -nx -q -batch nest -ex 'info line square' -ex 'target remote | leon3-monitor nest' \
  >   -ex 'break nest.c:6' -ex 'continue' -ex 'bt' -ex 'info frame' 2>&1 | grep -v '^ *\(Arglist\|Locals\|source\)'
  Line 6 of "nest.c" starts at address 0x40002284 <main+16> and ends at 0x4000228c <main+24>.
  Line 6 of "nest.c" starts at address 0x40002290 <main+28> and ends at 0x4000229c <main+40>.
  Line 6 of "nest.c" starts at address 0x400022a4 <main+48> and ends at 0x400022ac <main+56>.
  Line 6 of "nest.c" starts at address 0x400022b4 <main+64> and ends at 0x400022bc <main+72>.
  0x00000000 in ?? ()
  Breakpoint 1 at 0x40002284: nest.c:6. (4 locations)
  
  Breakpoint 1, square (v=3) at nest.c:6
  6\t  int w = v * v; (esc)
  #0  square (v=3) at nest.c:6
  #1  sum (n=4) at nest.c:14
  #2  main () at nest.c:20
  Stack level 0, frame at 0x43fffee0:
   pc = 0x40002284 in square (nest.c:6); saved pc = 0x40002108
   inlined into frame 1

Where two inlined functions start at the same place, a stop there hides both; each step enters one, and shows it at
the line where it calls the next.

  $ cat > two.c <<'END'
  > volatile int seed = 5;
  > volatile int sink;
  > 
  > static int inner(int v)
  > {
  >   return v * v;
  > }
  > 
  > static int outer(int n)
  > {
  >   return inner(n) + 1;
  > }
  > 
  > int main(void)
  > {
  >   sink = outer(seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 two.c -o two
  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'target remote | leon3-monitor two' -ex 'break 16' -ex 'continue' \
  >   -ex 'bt' -ex 'step' -ex 'bt' -ex 'step' -ex 'bt' 2>&1 | sed -n '/^#/,$p'
  #0  main () at two.c:16
  outer (n=5) at two.c:11
  11\t  return inner(n) + 1; (esc)
  #0  outer (n=5) at two.c:11
  #1  main () at two.c:16
  inner (v=5) at two.c:6
  6\t  return v * v; (esc)
  #0  inner (v=5) at two.c:6
  #1  outer (n=5) at two.c:11
  #2  main () at two.c:16

`advance` to the inner one enters both at once; steps from there go back out through the rest of each caller's line.

  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'target remote | leon3-monitor two' -ex 'break 16' -ex 'continue' \
  >   -ex 'advance inner' -ex 'bt' -ex 'step' -ex 'step' -ex 'bt' 2>&1 | sed -n '/^16/,$p'
  16\t  sink = outer(seed); (esc)
  inner (v=5) at two.c:6
  6\t  return v * v; (esc)
  #0  inner (v=5) at two.c:6
  #1  outer (n=5) at two.c:11
  #2  main () at two.c:16
  outer (n=<optimized out>) at two.c:11
  11\t  return inner(n) + 1; (esc)
  main () at two.c:16
  16\t  sink = outer(seed); (esc)
  #0  main () at two.c:16

A breakpoint on a function shows the function it names, also where another inlined function begins at the same
instruction: `outer`'s copy begins with the inlined call of `inner`, and `term`, a function of its own, begins with
that of `factor`. The listing names the same function, and the location the line that the stop shows.

  $ cat > names.c <<'END'
  > volatile int seed = 4;
  > volatile int sink;
  > 
  > static inline int inner(int x)
  > {
  >   return x * x;
  > }
  > 
  > static inline int outer(int n)
  > {
  >   int r = inner(n);
  >   return r + 1;
  > }
  > 
  > static inline int factor(int f)
  > {
  >   return f * 3;
  > }
  > 
  > __attribute__((noinline)) int term(int t)
  > {
  >   return factor(t) + 2;
  > }
  > 
  > int main(void)
  > {
  >   sink = outer(seed);
  >   sink = term(seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og names.c -o names
  $ sparc-qel-elf-vesk -nx -q -batch names -ex 'break outer' -ex 'break term' -ex 'info breakpoints' \
  >   -ex 'target remote | leon3-monitor names' -ex 'continue' -ex 'bt' -ex 'continue' -ex 'bt' 2>&1 \
  >   | sed -n '/^[0-9] /p; /^#/p; /^Breakpoint [0-9]/p'
  Breakpoint 1 at 0x*: file names.c, line 11. (glob)
  Breakpoint 2 at 0x*: file names.c, line 22. (glob)
  1       breakpoint     keep y   0x* in outer at names.c:11 (glob)
  2       breakpoint     keep y   0x* in term at names.c:22 (glob)
  Breakpoint 1, outer (n=4) at names.c:11
  #0  outer (n=4) at names.c:11
  #1  main () at names.c:27
  Breakpoint 2, term (t=4) at names.c:22
  #0  term (t=4) at names.c:22
  #1  0x* in main () at names.c:28 (glob)

Only the breakpoints that stop the program decide which function the stop shows: where `run` begins with the
inlined call of `useOther`, a breakpoint on each, with the condition of the one on `useOther` false, stops showing
`run`; with it true, the innermost of the two. Each condition reads its names in the function its breakpoint
names, whose `k` is not that of the other, and only a breakpoint whose condition holds counts a hit. The heading
names the breakpoint of the function shown.

  $ cat > cond.c <<'END'
  > volatile int sink;
  > 
  > static inline void useOther(int k)
  > {
  >   sink = k * 7;
  > }
  > 
  > __attribute__((noinline)) int run(int k)
  > {
  >   useOther(k + 1);
  >   return k;
  > }
  > 
  > int main(void)
  > {
  >   return run(3) - 3;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og cond.c -o cond
  $ while IFS='|' read -r first second; do
  >   sparc-qel-elf-vesk -nx -q -batch cond -ex 'target remote | leon3-monitor cond' -ex "break run $first" \
  >     -ex "break useOther $second" -ex 'continue' \
  >     -ex 'python print([b.hit_count for b in vesk.breakpoints()])' 2>&1 | sed -n '/^Breakpoint [0-9]*,/p; /^\[/p'
  > done <<'END'
  > |if k == 0
  > |if k == 4
  > if k == 3|if k == 0
  > if k == 3|if k == 4
  > END
  Breakpoint 1, run (k=3) at cond.c:10
  [1, 0]
  Breakpoint 2, useOther (k=4) at cond.c:5
  [1, 1]
  Breakpoint 1, run (k=3) at cond.c:10
  [1, 0]
  Breakpoint 2, useOther (k=4) at cond.c:5
  [1, 1]
