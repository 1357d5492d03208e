A line whose only code is an inlined call has no row of its own in the line table: its code is the inlined body.
A breakpoint on it goes to the start of each copy called from it, where the caller is shown at that line, before
the call has run; `step` enters the copy. So at every level of optimisation, in the console and in MI.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > call.c <<'END'
  > volatile int seed = 4;
  > volatile int sink;
  > 
  > static inline int twice(int x) { return x * 2; }
  > static inline void put(int x) { sink = x; }
  > 
  > int main(void)
  > {
  >   int a = seed;
  >   int b = twice(a);
  >   sink = b;
  >   put(a); put(b);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level call.c -o call$level
  >   vesk call$level -ex 'break 10' -ex 'continue' -ex 'bt' -ex 'step' -ex 'bt' -ex 'print x' > call$level.out
  > done
  $ cat call-Og.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file call.c, line 10.
  
  Breakpoint 1, main () at call.c:10
  10\t  int b = twice(a); (esc)
  #0  main () at call.c:10
  twice (x=4) at call.c:4
  4\tstatic inline int twice(int x) { return x * 2; } (esc)
  #0  twice (x=4) at call.c:4
  #1  main () at call.c:10
  $1 = 4
  $ diff call-Og.out call-O2.out && diff call-Og.out call-Os.out

So also in a program of the RTEMS triple.

  $ sparc-qel-rtems4.11-pelk -qrtems -g -O2 call.c -o call-rtems
  $ sparc-qel-rtems4.11-vesk -nx -q -batch call-rtems -ex 'break 10' -ex 'target remote | leon3-monitor call-rtems' \
  >   -ex 'continue' -ex 'step' -ex 'bt' 2>&1 | tail -n 6
  Breakpoint 1, main () at call.c:10
  10\t  int b = twice(a); (esc)
  twice (x=4) at call.c:4
  4\tstatic inline int twice(int x) { return x * 2; } (esc)
  #0  twice (x=4) at call.c:4
  #1  main () at call.c:10

Two calls on one line are two copies, and one location, at the first: the line begins there, and a pass over it
stops once.

  $ vesk call-O2 -ex 'break 12' -ex 'info breakpoints' -ex 'continue' -ex 'step' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file call.c, line 12.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at call.c:12
  
  Breakpoint 1, main () at call.c:12
  12\t  put(a); put(b); (esc)
  put (x=4) at call.c:5
  5\tstatic inline void put(int x) { sink = x; } (esc)
  [Inferior 1 (process 1) exited normally]

A call made inside an inlined function stops in that function, about to enter the copy it calls.

  $ cat > nest.c <<'END'
  > volatile int seed = 5;
  > volatile int sink;
  > 
  > static inline int inner(int v) { return v * v; }
  > 
  > static inline int outer(int n)
  > {
  >   int r = inner(n);
  >   return r + 1;
  > }
  > 
  > int main(void)
  > {
  >   sink = outer(seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 nest.c -o nest
  $ vesk nest -ex 'break 8' -ex 'info breakpoints' -ex 'continue' -ex 'bt' -ex 'step' -ex 'bt'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file nest.c, line 8.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in outer at nest.c:8
  
  Breakpoint 1, outer (n=5) at nest.c:8
  8\t  int r = inner(n); (esc)
  #0  outer (n=5) at nest.c:8
  #1  main () at nest.c:14
  inner (v=5) at nest.c:4
  4\tstatic inline int inner(int v) { return v * v; } (esc)
  #0  inner (v=5) at nest.c:4
  #1  outer (n=5) at nest.c:8
  #2  main () at nest.c:14

`tbreak`, `until` and `advance` take the same place, a condition is the caller's, and `info line` says where the
line begins.

  $ vesk call-O2 -ex 'info line 10' -ex 'break main' -ex 'tbreak 10' -ex 'condition 2 a == 4' -ex 'continue' \
  >   -ex 'continue' -ex 'info locals'
  0x00000000 in ?? ()
  Line 10 of "call.c" starts at address ADDR <main+8> and ends at ADDR <main+12>.
  Breakpoint 1 at ADDR: file call.c, line 9.
  Temporary breakpoint 2 at ADDR: file call.c, line 10.
  
  Breakpoint 1, main () at call.c:9
  9\t  int a = seed; (esc)
  
  Temporary breakpoint 2, main () at call.c:10
  10\t  int b = twice(a); (esc)
  a = 4
  b = <optimized out>
  $ for command in until advance; do
  >   vesk call-O2 -ex 'break main' -ex 'continue' -ex "$command 10" -ex 'step' | tail -n 4
  > done
  main () at call.c:10
  10\t  int b = twice(a); (esc)
  twice (x=4) at call.c:4
  4\tstatic inline int twice(int x) { return x * 2; } (esc)
  main () at call.c:10
  10\t  int b = twice(a); (esc)
  twice (x=4) at call.c:4
  4\tstatic inline int twice(int x) { return x * 2; } (esc)

`info scope` of the line lists the caller's symbols there, as a stop there shows them; the copy's are those of the
function.

  $ sparc-qel-elf-vesk -nx -q -batch call-O2 -ex 'info scope 10' -ex 'info scope twice' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Scope for 10:
  Symbol a is multi-location:
    Range ADDR-ADDR: a variable in $o0, length 4.
  Symbol b is multi-location:
    Range ADDR-ADDR: a variable in $o1, length 4.
  Scope for twice:
  Symbol twice is a function at address ADDR, length 1.
  Symbol x is a variable in $o0, length 4.

  $ mi call-O2 '-target-select remote | leon3-monitor call-O2' '-break-insert call.c:10' -exec-continue \
  >   -stack-list-frames -exec-step -stack-list-frames
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="main",file="call.c",line="10",thread-groups=["i1"],times="0",original-location="call.c:10"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="main",args=[],file="call.c",line="10"},thread-id="1",stopped-threads="all"
  stack=[frame={level="0",addr="ADDR",func="main",file="call.c",line="10"}]
  reason="end-stepping-range",frame={addr="ADDR",func="twice",args=[{name="x",value="4"}],file="call.c",line="4"},thread-id="1",stopped-threads="all"
  stack=[frame={level="0",addr="ADDR",func="twice",file="call.c",line="4"},frame={level="1",addr="ADDR",func="main",file="call.c",line="10"}]

A line whose own code, the store of the result, comes after its inlined call begins with the call, as at -O0.

  $ cat > lead.c <<'END'
  > volatile int seed = 3;
  > volatile int sink;
  > 
  > static inline int mix(int x) { return x * 7 + 1; }
  > 
  > int main(void)
  > {
  >   int a = seed;
  >   sink = mix(a);
  >   sink = a;
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level lead.c -o lead$level
  >   vesk lead$level -ex 'break 9' -ex 'continue' -ex 'step' -ex 'bt' -ex 'next' -ex 'next' > lead$level.out
  > done
  $ cat lead-Og.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file lead.c, line 9.
  
  Breakpoint 1, main () at lead.c:9
  9\t  sink = mix(a); (esc)
  mix (x=3) at lead.c:4
  4\tstatic inline int mix(int x) { return x * 7 + 1; } (esc)
  #0  mix (x=3) at lead.c:4
  #1  main () at lead.c:9
  main () at lead.c:9
  9\t  sink = mix(a); (esc)
  10\t  sink = a; (esc)
  $ diff lead-Og.out lead-O2.out && diff lead-Og.out lead-Os.out
  $ mi lead-O2 '-target-select remote | leon3-monitor lead-O2' '-break-insert lead.c:9' -exec-continue -exec-step
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="main",file="lead.c",line="9",thread-groups=["i1"],times="0",original-location="lead.c:9"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="main",args=[],file="lead.c",line="9"},thread-id="1",stopped-threads="all"
  reason="end-stepping-range",frame={addr="ADDR",func="mix",args=[{name="x",value="3"}],file="lead.c",line="4"},thread-id="1",stopped-threads="all"

A line without code goes to the next line that has some, and a call is such a line: a breakpoint, `info line` and
`until` on a blank line before one stop about to enter the copy, not after it has run.

  $ cat > gap.c <<'END'
  > volatile int seed = 4;
  > volatile int sink;
  > 
  > static inline int twice(int x) { return x * 2; }
  > 
  > int main(void)
  > {
  >   int a = seed;
  > 
  >   int b = twice(a);
  >   sink = b;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 gap.c -o gap
  $ vesk gap -ex 'info line 9' -ex 'break 9 if a == 4' -ex 'info breakpoints' -ex 'continue' -ex 'step' -ex 'bt'
  0x00000000 in ?? ()
  Line 9 of "gap.c" is at address ADDR <main+8> but contains no code.
  Breakpoint 1 at ADDR: file gap.c, line 9.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at gap.c:9
  \tstop only if a == 4 (esc)
  
  Breakpoint 1, main () at gap.c:10
  10\t  int b = twice(a); (esc)
  twice (x=4) at gap.c:4
  4\tstatic inline int twice(int x) { return x * 2; } (esc)
  #0  twice (x=4) at gap.c:4
  #1  main () at gap.c:10
  $ vesk gap -ex 'break main' -ex 'continue' -ex 'until 9' | tail -n 2
  main () at gap.c:10
  10\t  int b = twice(a); (esc)
  $ mi gap '-target-select remote | leon3-monitor gap' '-break-insert gap.c:9' -exec-continue -exec-step
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="main",file="gap.c",line="9",thread-groups=["i1"],times="0",original-location="gap.c:9"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="main",args=[],file="gap.c",line="10"},thread-id="1",stopped-threads="all"
  reason="end-stepping-range",frame={addr="ADDR",func="twice",args=[{name="x",value="4"}],file="gap.c",line="4"},thread-id="1",stopped-threads="all"
