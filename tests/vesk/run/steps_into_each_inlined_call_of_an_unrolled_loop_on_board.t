A scan over the rows of a matrix whose loop body calls three inlined functions, `row_sum`, `pick` and `find`: at
-O2 the compiler unrolls the loop, and each turn's copy of `find` is entered through set-up of no line after the
copy of `pick`. A step out of `pick` comes into that turn's `find`, where its breakpoint stops: `step` shows every
call of `find`, eight over the run, at every level.

  $ cp "$TESTDIR/../breakpoints/samples/nest.c" nest.c
  $ steps() { # PROGRAM: step from main to the end, 400 steps at most
  >   args=()
  >   for i in $(seq 400); do args+=(-ex step); done
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex 'break main' -ex continue \
  >     "${args[@]}" 2>&1
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o nest.c -o nest$o
  >   echo "$o $(steps nest$o | grep -c '^find (')"
  > done
  -O0 8
  -Og 8
  -O2 8
  -Os 8

At -O2 the steps from `scan_all` go through each turn's three calls in order, `row_sum`'s too, whose one copy of
four ranges the compiler gave a turn each, and in `row_sum` through each of the five turns of its own loop, which
the compiler unrolled in each call, its count given its value anew at each element's load. In the first call only
the first two loads keep line 7's rows, the other turns' adds being code of no line: two stops there.

  $ . "$TESTDIR/../on_board.sh"
  $ lines nest-O2 scan_all step 15
  7 7 24 13 16 22 7 7 7 7 7 23 17 13 16

Two calls of `fill`, inlined, whose loop of four the compiler unrolled whole in each copy at -O2: the steps go through
the turns of each copy's own loop and enter each copy once, as many frame lines of `fill` as calls at every level, and
`next` from the second call's line goes on to the line after it.

  $ cp "$TESTDIR/../breakpoints/samples/fill4.c" fill4.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fill4.c -o fill4$o
  >   echo "$o $(steps fill4$o | grep -c '^fill (') $(lines fill4$o 17 next 1)"
  > done
  -O0 2 18
  -Og 2 18
  -O2 2 18
  -Os 2 18
