Where an inlined call has returned, the caller's code that follows is the caller's line, though the compiler laid out
a later piece of the copy where that code may go on (the last turn's work of a loop, after its count). A control
loop's upkeep calls the inlined `hit` last in each turn: at -O2 and -Os its store is followed by the loop's count on
line 38, which branches to a piece of `hit` after the last turn. `finish` out of `hit` stops at line 38, as the count
comes next, and does not run on to line 39 of the next turn; `step` from it stops at `hit`'s closing brace, where the
turn's call is left (the piece after the loop runs once for all of them), then at line 38.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/samples/helpers.c" helpers.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o helpers.c -o helpers$o
  >   run() { sparc-qel-elf-vesk -nx -q -batch helpers$o -ex "target remote | leon3-monitor helpers$o" -ex 'break hit' \
  >     -ex continue -ex delete "$@" 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 1,2d | sed -E 's/ \(.*\) at [^ ]*//; s/\t.*//'; }
  >   echo "$o finish: $(run -ex finish | paste -sd' ')"
  >   echo "$o step:   $(run -ex step -ex step -ex step -ex step | paste -sd' ')"
  > done
  -O0 finish: main 44
  -O0 step:   33 34 main 44 38
  -Og finish: main 38
  -Og step:   33 main 38 39 40
  -O2 finish: main 38
  -O2 step:   34 main 38 39 40
  -Os finish: main 38
  -Os step:   34 main 38 39 40

That brace stops once a turn, at the turn's own way out; not again where the piece after the loop leaves `hit` (it
was refused at -O2 and -Os).

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(hits helpers$o helpers.c:34)"
  > done
  -O0: 6
  -Og: 6
  -O2: 6
  -Os: 6

An I/O routine tries `reg_set(...)`, a store (line 41) and `if (wait_idle(2) < 0)` (line 42) up to three times, in a
loop that -O2 unrolls: the inlined `wait_idle` is one copy with a piece for each try, and the second try's piece
follows line 41's store. A call begins there: `step` out of the second try's `reg_set` shows line 42 before it
enters `wait_idle`, as at -O0.

  $ cp "$TESTDIR/../breakpoints/samples/gpio.c" gpio.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o gpio.c -o gpio$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch gpio$o -ex "target remote | leon3-monitor gpio$o" -ex 'break reg_set' \
  >     -ex continue -ex continue -ex delete -ex step -ex step -ex step 2>&1 | tail -n +9 | sed -E 's/ \(.*\) at [^ ]*//; s/\t.*//' | paste -sd' ')"
  > done
  -O0: xfer 41 42 wait_idle 29
  -Og: xfer 41 42 wait_idle 29
  -O2: xfer 41 42 wait_idle 29
  -Os: xfer 41 42 wait_idle 29
