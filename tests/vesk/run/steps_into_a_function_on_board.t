A step into a function stops where its body starts, past the set-up, however the call is reached: a breakpoint in
the set-up whose condition fails lets the step go on, one whose condition holds or one at the function's first
instruction stops it there, and a function that `skip` names is stepped over. A function entered by a tail call,
whose caller is the stepped function's caller, is entered as a call is: `step` stops where its body starts, as its
breakpoint does, and `next` goes over it, back in the caller's caller.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cp "$TESTDIR/samples/twice_and_sum.c" prog.c
  $ cat >> prog.c <<'END'
  > 
  > int main(void)
  > {
  >   return sum(6);
  > }
  > END
  $ pelk -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'tbreak 11' -ex 'continue' \
  >   -ex 'step' -ex 'bt' -ex 'break *twice+4 if $i0 == 2' -ex 'tbreak 11' -ex 'continue' -ex 'step' -ex 'tbreak 11' \
  >   -ex 'continue' -ex 'step' -ex 'bt' -ex 'step' -ex 'delete' -ex 'break *twice' -ex 'tbreak 11' -ex 'continue' \
  >   -ex 'step' -ex 'delete' -ex 'skip function twice' -ex 'tbreak 11' -ex 'continue' -ex 'step' -ex 'step' 2>&1
  0x00000000 in ?? ()
  Temporary breakpoint 1 at 0x400022cc: file prog.c, line 11.
  
  Temporary breakpoint 1, sum (n=6) at prog.c:11
  11\t    s += twice(i); (esc)
  twice (x=0) at prog.c:3
  3\t  int y = 2 * x; (esc)
  #0  twice (x=0) at prog.c:3
  #1  0x400022d8 in sum (n=6) at prog.c:11
  #2  0x40002324 in main () at prog.c:17
  Breakpoint 2 at 0x40002278: file prog.c, line 2.
  Temporary breakpoint 3 at 0x400022cc: file prog.c, line 11.
  
  Temporary breakpoint 3, sum (n=6) at prog.c:11
  11\t    s += twice(i); (esc)
  twice (x=1) at prog.c:3
  3\t  int y = 2 * x; (esc)
  Temporary breakpoint 4 at 0x400022cc: file prog.c, line 11.
  
  Temporary breakpoint 4, sum (n=6) at prog.c:11
  11\t    s += twice(i); (esc)
  
  Breakpoint 2, 0x40002278 in twice (x=2) at prog.c:2
  2\t{ (esc)
  #0  0x40002278 in twice (x=2) at prog.c:2
  #1  0x400022d8 in sum (n=6) at prog.c:11
  #2  0x40002324 in main () at prog.c:17
  3\t  int y = 2 * x; (esc)
  Breakpoint 5 at 0x40002274: file prog.c, line 2.
  Temporary breakpoint 6 at 0x400022cc: file prog.c, line 11.
  
  Temporary breakpoint 6, sum (n=6) at prog.c:11
  11\t    s += twice(i); (esc)
  
  Breakpoint 5, twice (x=3) at prog.c:2
  2\t{ (esc)
  Function twice will be skipped when stepping.
  Temporary breakpoint 7 at 0x400022cc: file prog.c, line 11.
  
  Temporary breakpoint 7, sum (n=6) at prog.c:11
  11\t    s += twice(i); (esc)
  10\t  for (int i = 0; i < n; i++) (esc)
  11\t    s += twice(i); (esc)

  $ cat > tail.c <<'END'
  > int g(int x)
  > {
  >   int y = x * 3;
  >   return y + 1;
  > }
  > 
  > __attribute__((noinline)) int f(int x)
  > {
  >   return g(x + 1);
  > }
  > 
  > int main(void)
  > {
  >   volatile int r = f(4);
  >   return r;
  > }
  > END
  $ pelk -g -O2 -fno-inline-functions tail.c -o tail
  $ sparc-qel-elf-vesk -nx -q -batch tail -ex 'disassemble f' -ex 'target remote | leon3-monitor tail' \
  >   -ex 'break f' -ex 'continue' -ex 'step' -ex 'bt' -ex 'step' 2>&1
  Dump of assembler code for function f:
     0x4000228c <+0>:\tinc  %o0 (esc)
     0x40002290 <+4>:\tmov  %o7, %g1 (esc)
     0x40002294 <+8>:\tcall  0x40002274 <g> (esc)
     0x40002298 <+12>:\tmov  %g1, %o7 (esc)
  End of assembler dump.
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000228c: file tail.c, line 9.
  
  Breakpoint 1, f (x=4) at tail.c:9
  9\t  return g(x + 1); (esc)
  g (x=5) at tail.c:3
  3\t  int y = x * 3; (esc)
  #0  g (x=5) at tail.c:3
  #1  0x400022a8 in main () at tail.c:14
  4\t  return y + 1; (esc)
  $ sparc-qel-elf-vesk -nx -q -batch tail -ex 'target remote | leon3-monitor tail' -ex 'break f' -ex 'continue' \
  >   -ex 'next' -ex 'break g' 2>&1 | tail -3
  main () at tail.c:15
  15\t  return r; (esc)
  Breakpoint 2 at 0x4000227c: file tail.c, line 3.

So is one whose body is all on the line of its `{`, where the row after its set-up goes on with that line: the step
stops there, in `leaf`, at every level, and the machine interface's too. It ran the whole of `leaf` and stopped back
in `top`.

  $ cat > tc.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int leaf(int x) { sink = x; return x * 3; }
  > __attribute__((noinline)) int mid(int x) { return leaf(x + 1); }
  > __attribute__((noinline)) int top(int x)
  > {
  >   int r = mid(x);
  >   return r + 1;
  > }
  > int main(void)
  > {
  >   int t = 0;
  >   for (int i = 0; i < 3; i++)
  >     t += top(i);
  >   sink = t;
  >   return 0;
  > }
  > END
  $ . "$TESTDIR/../on_board.sh"
  $ for o in -O0 -Og -O2 -Os; do
  >   pelk -g $o tc.c -o tc$o
  >   echo "$o: $(vesk tc$o -ex 'break mid' -ex continue -ex step | tail -n 2 | head -n 1)  steps: $(lines tc$o top step 4)"
  >   echo "$o mi: $(stops tc$o '-break-insert mid' -exec-continue -exec-step -exec-step)"
  > done
  -O0: leaf (x=1) at tc.c:2  steps: 3 2 7 12
  -O0 mi: mid:3 leaf:2 top:7
  -Og: leaf (x=1) at tc.c:2  steps: 3 2 7 12
  -Og mi: mid:3 leaf:2 top:7
  -O2: leaf (x=1) at tc.c:2  steps: 3 2 7 13
  -O2 mi: mid:3 leaf:2 top:7
  -Os: leaf (x=1) at tc.c:2  steps: 3 2 7 12
  -Os mi: mid:3 leaf:2 top:7
