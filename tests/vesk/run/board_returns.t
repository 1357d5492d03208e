After return, the caller goes on from the middle of its line: next ends at the next line, and a breakpoint met
while stepping over a call stops the step. Calls into the program give their value, and a breakpoint inside one
ends the call with the program kept where it stopped.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ { printf 'struct pair { int a, b; };\n\n'; cat "$TESTDIR/samples/twice_and_sum.c"; } > prog.c
  $ cat >> prog.c <<'END'
  > 
  > int main(void)
  > {
  >   struct pair p = { 3, 4 };
  >   int r = sum(4);
  >   r = r + twice(p.a);
  >   r = r + sum(p.b);
  >   return r;
  > }
  > END
  $ pelk -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'break 13' -ex 'target remote | leon3-monitor prog' -ex 'continue' \
  >   -ex 'return 77' -ex 'bt' -ex 'next' -ex 'print r' -ex 'next' -ex 'next' -ex 'bt' -ex 'print twice(21)' \
  >   -ex 'call sum(3)' -ex 'bt' 2>&1
  Breakpoint 1 at 0x400022cc: file prog.c, line 13.
  0x00000000 in ?? ()
  
  Breakpoint 1, sum (n=4) at prog.c:13
  13\t    s += twice(i); (esc)
  #0  0x4000233c in main () at prog.c:20
  21\t  r = r + twice(p.a); (esc)
  $1 = 77
  22\t  r = r + sum(p.b); (esc)
  
  Breakpoint 1, sum (n=4) at prog.c:13
  13\t    s += twice(i); (esc)
  #0  sum (n=4) at prog.c:13
  #1  0x40002368 in main () at prog.c:22
  $2 = 42
  
  Breakpoint 1, sum (n=3) at prog.c:13
  13\t    s += twice(i); (esc)
  The program being debugged stopped while in a function called from VESK.
  Evaluation of the expression containing the function
  (sum) will be abandoned.
  When the function is done executing, VESK will silently stop.
  #0  sum (n=3) at prog.c:13
  #1  <function called from vesk>
  #2  sum (n=4) at prog.c:13
  #3  0x40002368 in main () at prog.c:22
  The program being debugged is stopped in a function called from VESK.
  VESK has restored the context to what it was before the call.

Built with -O2, a leaf keeps its argument in an out register while its debugging information names the in
register; the caller's own argument is read from its window, and a function stopped before its save still finds
its argument where the caller put it.

  $ sed 's/^int twice/__attribute__((noinline)) int twice/; s/^int sum/__attribute__((noinline)) int sum/' prog.c \
  >   > opt.c
  $ pelk -g -O2 opt.c -o opt
  $ sparc-qel-elf-vesk -nx -q -batch opt -ex 'break *sum' -ex 'break twice' -ex 'target remote | leon3-monitor opt' \
  >   -ex 'continue' -ex 'continue' -ex 'continue' -ex 'bt' -ex 'print x' -ex 'up' -ex 'info args' 2>&1 \
  >   | grep -v '^[0-9]'
  Breakpoint 1 at 0x4000227c: file opt.c, line 10.
  Breakpoint 2 at 0x40002274: file opt.c, line 6.
  
  Breakpoint 1, sum (n=4) at opt.c:10
  
  Breakpoint 2, twice (x=0) at opt.c:6
  
  Breakpoint 2, twice (x=1) at opt.c:6
  #0  twice (x=1) at opt.c:6
  #1  0x4000229c in sum (n=4) at opt.c:13
  #2  0x400022cc in main () at opt.c:20
  $1 = 1
  #1  0x4000229c in sum (n=4) at opt.c:13
  n = 4
