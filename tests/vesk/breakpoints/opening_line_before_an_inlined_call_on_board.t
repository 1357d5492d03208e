A breakpoint on a function's opening line stops past its prologue in that function, named as the function's own
breakpoint is, also where the code after the prologue is a copy of an inlined function: the listing, the stop, MI
and `advance` name `other`, not `sq`, whose copy has not begun to run.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > hdr.h <<'END'
  > volatile int sink;
  > static inline int sq(int x)
  > {
  >   return x * x;
  > }
  > END
  $ cat > b.c <<'END'
  > #include "hdr.h"
  > volatile int seed = 37;
  > __attribute__((noinline)) int other(int q)
  > {
  >   sink = sq(q);
  >   return q + 1;
  > }
  > int main(void) { return other(seed) != 38; }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level b.c -o b$level
  >   vesk b$level -ex 'break b.c:4' -ex 'break other' -ex 'info breakpoints' -ex 'continue' -ex 'step' > b$level.out
  > done
  $ cat b-O2.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file b.c, line 4.
  Breakpoint 2 at ADDR: file b.c, line 5.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in other at b.c:4
  2       breakpoint     keep y   ADDR in other at b.c:5
  
  Breakpoint 1, other (q=37) at b.c:5
  5\t  sink = sq(q); (esc)
  sq (x=37) at hdr.h:4
  4\t  return x * x; (esc)
  $ diff b-O2.out b-Og.out && diff b-O2.out b-Os.out
  $ vesk b-O2 -ex 'break main' -ex 'continue' -ex 'advance 4' | tail -n 2
  other (q=37) at b.c:5
  5\t  sink = sq(q); (esc)
  $ mi b-O2 '-target-select remote | leon3-monitor b-O2' '-break-insert b.c:4' -exec-continue
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="other",file="b.c",line="4",thread-groups=["i1"],times="0",original-location="b.c:4"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="other",args=[{name="q",value="37"}],file="b.c",line="5"},thread-id="1",stopped-threads="all"

A condition on the line is read in `other`, whose parameter it names.

  $ vesk b-O2 -ex 'break b.c:4 if q == 37' -ex 'continue' | tail -n 2
  Breakpoint 1, other (q=37) at b.c:5
  5\t  sink = sq(q); (esc)
