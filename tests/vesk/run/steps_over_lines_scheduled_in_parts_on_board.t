The compiler may schedule a line's code in two parts with another line's code between, both parts starting a
statement: at -Og the loop of `row_sum` loads `r[j]` (line 7), counts `j` on (line 6), adds (line 7 again) and
branches back (line 6 again), and `scan_all` calls `find` (line 24) before `pick` (line 23) and adds the hit after
it (line 24 again). Each step shows the line that control begins next, once a pass: the second part of a line begun
earlier in the same turn goes on with that pass, where `next`, `step` and `until` showed each line twice a turn. A
line begun again in a later turn, such as the `for` line's latch after the body, is a new pass, as at -O0. At -O2 the
loops are unrolled.

  $ cp "$TESTDIR/../breakpoints/samples/nest.c" nest.c
  $ . "$TESTDIR/../on_board.sh"

Through the five turns of `row_sum`'s loop from its body's line, each line once a turn, then out of the loop to its
`return`, whose place at -Og and -Os is where the loop is left. `until` at the `for` line goes on past the loop.

  $ for o in -O0 -Og -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o nest.c -o nest$o
  >   echo "$o next:  $(lines nest$o 7 next 10)"
  >   echo "$o step:  $(lines nest$o 7 step 10)"
  >   echo "$o until: $(lines nest$o 7 until 3)"
  > done
  -O0 next:  6 7 6 7 6 7 6 7 6 8
  -O0 step:  6 7 6 7 6 7 6 7 6 8
  -O0 until: 6 8 23
  -Og next:  6 7 6 7 6 7 6 7 6 8
  -Og step:  6 7 6 7 6 7 6 7 6 8
  -Og until: 6 24 23
  -Os next:  6 7 6 7 6 7 6 7 6 8
  -Os step:  6 7 6 7 6 7 6 7 6 8
  -Os until: 6 8 23

Through two turns of `scan_all`'s loop: the hit counted after `pick` (and line 25, which has no code of its own at
-Og and -Os) is the pass of line 24 begun with the call of `find`.

  $ for o in -O0 -Og -Os; do
  >   echo "$o next:  $(lines nest$o 22 next 10)"
  > done
  -O0 next:  23 24 25 26 21 22 23 24 25 26
  -Og next:  24 23 21 22 24 23 21 22 24 23
  -Os next:  23 24 21 22 23 24 21 22 23 24

The two lines of an inlined call may be interleaved in one straight run: at -Og `q_put` loads `p->tail` (line 20),
loads `p->head` (line 21), adds (line 20 again) and compares (line 21 again), and the default constructor of
`SimBus` sets the vtable's address (line 10), clears its registers (line 11), stores the address (line 10 again) and
the registers (line 11 again) at every level. Each is one call: `step` from `break main` goes into it once and back
to its caller once, where it showed the one call as two with the caller's line between.

  $ cp "$TESTDIR/../breakpoints/samples/fsm.c" fsm.c
  $ cp "$TESTDIR/../breakpoints/samples/drv.cc" drv.cc
  $ steps() { # PROGRAM COUNT: the line of each step from `break main`, after the function a frame line shows
  >   args=()
  >   for i in $(seq $2); do args+=(-ex step); done
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex 'break main' -ex continue \
  >     -ex delete "${args[@]}" 2>&1 | sed '1,/^Breakpoint 1,/d' | sed -n -e 1d \
  >     -e 's/^\(0x[0-9a-f]* in \)\{0,1\}\([A-Za-z_:]*\) (.*) at [^ ]*:[0-9]*$/\2/p' -e 's/^\([0-9][0-9]*\)\t.*/\1/p' \
  >     | paste -sd' '
  > }
  $ for o in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fsm.c -o fsm$o
  >   echo "fsm$o: $(steps fsm$o 7)"
  > done
  fsm-O0: 104 105 q_put 20 21 23 24 25
  fsm-Og: 104 105 q_put 20 21 23 24 main 106
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o drv.cc -o drv$o
  >   echo "drv$o: $(steps drv$o 5)"
  > done
  drv-O0: SimBus::SimBus 10 Bus::Bus 5 SimBus::SimBus 11 12 main 60
  drv-Og: SimBus::SimBus 10 11 main 60 NullBus::NullBus 25 main 61
  drv-O2: SimBus::SimBus 10 11 main 60 NullBus::NullBus 25 main 61
  drv-Os: SimBus::SimBus 10 11 main 60 NullBus::NullBus 25 main 61

A message queue's rounds, which the compiler unrolled at -O2: it keeps the first round's `sent += pump(...)` result
after the first loads of the next line's inlined `mq_pop`. That store goes on with line 66's pass, and `next` goes on
from there to the drain's lines, as at -O0 (where the round's loop comes first).

  $ cp "$TESTDIR/../breakpoints/samples/msgq.c" msgq.c
  $ for o in -O0 -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o msgq.c -o msgq$o
  >   echo "msgq$o next: $(lines msgq$o 66 next 6)"
  > done
  msgq-O0 next: 67 68 67 68 67 68
  msgq-O2 next: 67 68 67 68 67 68

A queue filled by a loop of twelve calls of `put`, which the compiler unrolled at -O2, keeping each result in a
register and summing them under the call line after the loop of `get` calls that drains the queue: the sum goes on
with the last call's pass, and `next` out of the drain goes on to the line after it, as at -O0.

  $ cp "$TESTDIR/../breakpoints/samples/guard.cc" guard.cc
  $ for o in -O0 -O2; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o guard.cc -o guard$o
  >   echo "guard$o next: $(lines guard$o 67 next 17)"
  > done
  guard-O0 next: 66 67 66 67 66 67 66 67 66 67 66 67 66 67 66 68 69
  guard-O2 next: 66 67 66 67 66 67 66 67 66 67 66 67 66 67 66 68 69

The loop of fsm.c's `main` passes `script[i++]` to the inlined `q_put`. Above -O0 the compiler tests the `while` line
by `i` alone and loads the element, under the `while` line, after `q_put`'s first loads and before the store that
uses it. That load is the call's argument: `next` over line 105 goes through it with the call, and each turn shows
104 105 106 once, as at -O0, where it showed 104 again inside the call. The first turn has no test before the call;
at -Og its pass over the `while` line begins where control comes into the loop, and the steps show it there, as at
-O0.
`next` with a count, `until` and the machine interface end at the same lines.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fsm.c -o fsm$o
  >   echo "fsm$o next:  $(lines fsm$o main next 11)"
  > done
  fsm-O0 next:  104 105 106 104 105 106 104 105 106 107 108
  fsm-Og next:  104 105 106 104 105 106 104 105 106 107 108
  fsm-O2 next:  106 104 105 106 104 105 106 107 108 107 108
  fsm-Os next:  106 104 105 106 104 105 106 107 108 107 108
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "fsm$o next 3: $(lines fsm$o main 'next 3' 3)  until: $(lines fsm$o 105 until 2)"
  > done
  fsm-O0 next 3: 106 106 106  until: 106 104
  fsm-Og next 3: 106 106 106  until: 106 104
  fsm-O2 next 3: 105 105 108  until: 106 104
  fsm-Os next 3: 105 105 108  until: 106 104
  $ printf '%s\n' '-target-select remote | leon3-monitor fsm-Og' '-break-insert main' -exec-continue -break-delete \
  >   $(for i in $(seq 6); do echo -exec-next; done) -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi fsm-Og 2>&1 \
  >   | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p' | paste -sd' '
  breakpoint-hit main 103 end-stepping-range main 104 end-stepping-range main 105 end-stepping-range main 106 end-stepping-range main 104 end-stepping-range main 105 end-stepping-range main 106

A `while (n--)` whose decrement the compiler scheduled at the head of the turn, between the parts of the body line's
load and pointer step, with the test at the turn's end after an inlined call: each step shows each line once a turn,
in the unoptimised order, the `while` line at its test and the call's closing brace where the call ends, where the
steps showed the `while` line twice a turn and never the brace.

  $ cp "$TESTDIR/../breakpoints/samples/fletch.c" fletch.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fletch.c -o fletch$o
  >   echo "$o step: $(lines fletch$o fl_block step 10)"
  >   echo "$o next: $(lines fletch$o fl_block next 6)"
  > done
  -O0 step: 20 13 14 15 19 20 13 14 15 19
  -O0 next: 20 19 20 19 20 19
  -Og step: 20 13 14 15 19 20 13 14 15 19
  -Og next: 20 19 20 19 20 19
  -O2 step: 20 13 14 15 19 20 13 14 15 19
  -O2 next: 20 19 20 19 20 19
  -Os step: 20 13 14 15 19 20 13 14 15 19
  -Os next: 20 19 20 19 20 19
  $ stops fletch-O2 '-break-insert fl_step' -exec-continue -break-delete -exec-step -exec-step -exec-step -exec-next \
  >   -exec-next
  fl_step:13 fl_step:14 fl_step:15 fl_block:19 fl_block:20 fl_block:19

A bus driver's `take_sample`, inlined in `main`: at -Og the compiler truncates the value read for line 196's store
(`readings[nreadings++] = v;`) before line 192's test of the read's result, in a row of line 196 that starts a
statement. The store's pass begins at its own code, after the tests of lines 192 and 195, where its breakpoint
stops: `next` and `until` from the read's line show 192 first, then 194, 195 and 196, as at -O0, where they showed
196 before 192.

  $ cp "$TESTDIR/../breakpoints/samples/i2c.c" i2c.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o i2c.c -o i2c$o
  >   echo "$o next: $(lines i2c$o take_sample next 4)  until: $(lines i2c$o take_sample until 4)"
  > done
  -O0 next: 192 194 195 196  until: 192 194 195 196
  -Og next: 192 194 195 196  until: 192 194 195 196
  -O2 next: 194 195 196 198  until: 194 195 196 198
  -Os next: 194 195 196 198  until: 194 195 196 198
