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

An inlined function's plain statement after a call of another inlined function, whose code the compiler folded
elsewhere (`clk`'s `edges++;`, one add after the loop), stops in each call where the call before it has done its
work: there the pin written by `set_pin` has its new value, as at -O0. It stopped at the copy's start, before the
pin was written (and at -O2 showed line 15). `next` and `step` from it come to the brace and then to the caller's
next line, 22, as at -O0; `step` from there enters `set_pin`, `finish` ends at line 22, and a breakpoint on the
caller's line 21 still stops in its turn, between the two calls' stops.

  $ cp "$TESTDIR/samples/spi.c" spi.c
  $ walk() {
  >   vesk $1 -ex 'break 16' -ex continue -ex delete $(printf -- "-ex $2 %.0s" $(seq $3)) | sed -n '/^Breakpoint 1,/,$p' |
  >     sed 1,2d | sed -E -n 's/^([^ ]+) \(.*\) at [^ ]*:([0-9]+)$/\1:\2/p; s/^([0-9]+)\t.*/\1/p' |
  >     awk '/:/ { n = split($0, a, ":"); shown = a[n]; print; next } $0 == shown { shown = ""; next } { shown = ""; print }' |
  >     paste -sd' '
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o spi.c -o spi$o
  >   echo "$o: gpio $(vesk spi$o -ex 'break 16' -ex continue -ex 'print gpio' -ex continue -ex 'print gpio' \
  >     -ex continue -ex 'print gpio' -ex continue -ex 'print gpio' | sed -n 's/^\$[0-9]* = //p' | paste -sd' ')"
  >   echo "$o: next: $(walk spi$o next 3); step: $(walk spi$o step 3)"
  >   echo "$o: with 21: $(vesk spi$o -ex 'break 21' -ex 'break 16' $(printf -- '-ex continue %.0s' 1 2 3 4 5) |
  >     sed -n -E 's/^Breakpoint [0-9]+, ([a-z_]+) \(.*\) at spi.c:([0-9]+)$/\1:\2/p' | paste -sd' ')"
  >   echo "$o: MI: $(stops spi$o '-break-insert spi.c:16' -exec-continue -exec-next -exec-next -exec-step)"
  > done
  -O0: gpio 0 3 2 1
  -O0: next: 17 spi_byte:22 23; step: 17 spi_byte:22 set_pin:8
  -O0: with 21: spi_byte:21 clk:16 clk:16 spi_byte:21 clk:16
  -O0: MI: clk:16 clk:17 spi_byte:22 set_pin:8
  -Og: gpio 0 3 2 1
  -Og: next: 17 spi_byte:22 23; step: 17 spi_byte:22 set_pin:8
  -Og: with 21: spi_byte:21 clk:16 clk:16 spi_byte:21 clk:16
  -Og: MI: clk:16 clk:17 spi_byte:22 set_pin:8
  -O2: gpio 0 3 2 1
  -O2: next: 17 spi_byte:22 23; step: 17 spi_byte:22 set_pin:8
  -O2: with 21: spi_byte:21 clk:16 clk:16 spi_byte:21 clk:16
  -O2: MI: clk:16 clk:17 spi_byte:22 set_pin:8
  -Os: gpio 0 3 2 1
  -Os: next: 17 spi_byte:22 23; step: 17 spi_byte:22 set_pin:8
  -Os: with 21: spi_byte:21 clk:16 clk:16 spi_byte:21 clk:16
  -Os: MI: clk:16 clk:17 spi_byte:22 set_pin:8

Stepped into, `clk`'s two lines come after `set_pin`'s brace, where their breakpoints stop, as at -O0: a step from the
brace returns to `clk` at line 16 without running, then to 17, then to the caller. They were skipped, the step going
from the brace to line 22.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(vesk spi$o -ex 'break spi_byte' -ex continue -ex delete $(printf -- '-ex step %.0s' $(seq 9)) |
  >     awk '/^[a-z_]+ \(.*\) at / { f = $1 } /^[0-9]+\t/ { print f ":" $1 }' | paste -sd' ')"
  >   echo "$o: MI: $(stops spi$o '-break-insert set_pin' -exec-continue -break-delete -exec-step -exec-step -exec-step \
  >     -exec-step)"
  > done
  -O0: :20 :21 clk:15 set_pin:8 set_pin:11 set_pin:12 clk:16 clk:17 spi_byte:22 set_pin:8
  -O0: MI: set_pin:8 set_pin:11 set_pin:12 clk:16 clk:17
  -Og: :20 :21 clk:15 set_pin:11 set_pin:12 clk:16 clk:17 spi_byte:22 set_pin:8 set_pin:12
  -Og: MI: set_pin:11 set_pin:12 clk:16 clk:17 spi_byte:22
  -O2: :21 clk:15 set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:22 set_pin:8 set_pin:12 spi_byte:23
  -O2: MI: set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:22
  -Os: :20 :21 clk:15 set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:22 set_pin:8 set_pin:12
  -Os: MI: set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:22

The second call, from line 23, likewise: at -Os the compiler made both calls' `edges++;` one add, the second copy's
last instruction, where its brace is placed too, and which runs on out of the copy into line 20's `bit--`. A step
from 16 runs the add and comes to the brace as the copy is left, shown in `clk`, and then to the caller; it went
from 16 to line 20.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(vesk spi$o -ex 'break 23' -ex continue -ex delete $(printf -- '-ex step %.0s' $(seq 7)) |
  >     sed -n '/^Breakpoint 1,/,$p' | sed 1,2d | awk '/^[a-z_]+ \(.*\) at / { f = $1 } /^[0-9]+\t/ { print f ":" $1 }' |
  >     paste -sd' ')"
  >   echo "$o: MI: $(stops spi$o '-break-insert 23' -exec-continue -break-delete -exec-step -exec-step -exec-step \
  >     -exec-step -exec-step -exec-step -exec-step)"
  > done
  -O0: clk:15 set_pin:8 set_pin:9 set_pin:12 clk:16 clk:17 spi_byte:24
  -O0: MI: spi_byte:23 clk:15 set_pin:8 set_pin:9 set_pin:12 clk:16 clk:17 spi_byte:24
  -Og: clk:15 set_pin:9 set_pin:12 clk:16 clk:17 spi_byte:20 spi_byte:21
  -Og: MI: spi_byte:23 clk:15 set_pin:9 set_pin:12 clk:16 clk:17 spi_byte:20 spi_byte:21
  -O2: clk:15 set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:21 clk:15
  -O2: MI: spi_byte:23 clk:15 set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:21 clk:15
  -Os: clk:15 set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:20 spi_byte:21
  -Os: MI: spi_byte:23 clk:15 set_pin:8 set_pin:12 clk:16 clk:17 spi_byte:20 spi_byte:21
