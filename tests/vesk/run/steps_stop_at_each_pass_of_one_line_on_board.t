A line that runs again straight after itself, where the lines between kept no code at the level: a loop of six
around an inlined call that the compiler unrolled, whose `for` line has no code left, and two handlers of one
operation run one after another by a computed-goto dispatch of no line. Each pass begins where the line's breakpoint
stops, so `next` stops there each time, as many times as the line runs in the unoptimised build, where it ran on
over the passes as though they were the middle of one.

  $ cp "$TESTDIR/samples/sets.c" sets.c
  $ cp "$TESTDIR/samples/handlers.c" handlers.c
  $ . "$TESTDIR/../on_board.sh"
  $ build_levels sets sets.c
  $ build_levels handlers handlers.c
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o main: $(lines sets$o main next 14), break 20: $(hits sets$o 20)"
  >   echo "$o run:  $(lines handlers$o run next 16), break 12: $(hits handlers$o 12)"
  > done
  -O0 main: 20 19 20 19 20 19 20 19 20 19 20 19 21 22, break 20: 6
  -O0 run:  7 9 10 12 13 12 13 9 10 12 13 12 13 15 22, break 12: 4
  -Og main: 20 19 20 19 20 19 20 19 20 19 20 19 21 22, break 20: 6
  -Og run:  9 12 12 10 9 12 12 15 22, break 12: 4
  -O2 main: 20 20 20 20 20 21 22, break 20: 6
  -O2 run:  12 12 10 12 12 15 22, break 12: 4
  -Os main: 20 19 20 19 20 19 20 19 20 19 20 19 21 22, break 20: 6
  -Os run:  12 12 10 12 12 15 22, break 12: 4

On the machine interface too. `until` goes on over the line's next pass, but the dispatch between two handlers is no
loop's way back: it stops at the next handler's line, as -O0's does, where it took the jump to a lower address for
one and ran on to the end.

  $ stops sets-O2 '-break-insert 20' -exec-continue -break-delete -exec-next -exec-next -exec-next
  main:20 main:20 main:20 main:20
  $ stops handlers-O2 '-break-insert 12' -exec-continue -break-delete -exec-until -exec-until
  run:12 run:10 run:12

A closing brace that an early `return` joins where the brace's breakpoint stops is one pass: a step that came to the
brace's first row goes on from there out of the function, and does not show the brace again at the join.

  $ cp "$TESTDIR/../breakpoints/samples/deep.c" deep.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 deep.c -o deep
  $ lines deep 13 step 3
  4 14 29

A recursive call that the compiler inlined and made a loop is the line's own work: `next` over the line that calls
it goes round that loop with the one pass, and does not show the line again at each turn, which runs no other line.

  $ cp "$TESTDIR/samples/gcds.c" gcds.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o gcds.c -o gcds$o
  >   echo "$o main: $(lines gcds$o main next 5)"
  > done
  -O0 main: 11 12
  -Og main: 11 12
  -O2 main: 11 12
  -Os main: 11 12

An inlined call's instruction that the compiler scheduled inside the code of the call before it, on the line before,
is no call of it yet: `next` from the loop's test goes on through the rest of the test to where the next line's call
begins, so that the next instruction is in that call, and two `next`s end back at the test, as unoptimised.

  $ cp "$TESTDIR/../breakpoints/samples/vowel.c" vowel.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o vowel.c -o vowel$o
  >   echo "$o next 2: $(lines vowel$o count 'next 2' 1)"
  > done
  -O0 next 2: 16
  -Og next 2: 16
  -O2 next 2: 16
  -Os next 2: 16
  $ for o in -O2 -Os; do vesk vowel$o -ex 'break count' -ex continue -ex next -ex stepi | tail -3; done
  17\t    if (is_vowel(c)) (esc)
  ADDR in is_vowel (c=<optimized out>) at vowel.c:3
  3\tstatic inline int is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; } (esc)
  17\t    if (is_vowel(c)) (esc)
  ADDR in is_vowel (c=<optimized out>) at vowel.c:3
  3\tstatic inline int is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; } (esc)

A handler whose line's row begins with its slow path, laid out before the label that the dispatch jumps to: the
dispatch comes into the row where the line's breakpoint stops, and the step stops there, at each handler run, as it
stops at the lines after (optimised, the handler's `k++;` and `NEXT;` come where the code of no line that the
compiler made of them begins, as their breakpoints stop there).

  $ cp "$TESTDIR/../breakpoints/samples/band.c" band.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o band.c -lm -o band$o
  >   echo "$o run: $(lines band$o run next 20), break 24: $(hits band$o 24)"
  > done
  -O0 run: 19 21 22 24 25 26 24 25 26 21 22 24 25 26 24 25 26 28 36, break 24: 4
  -Og run: 21 24 25 24 25 22 21 24 25 24 25 28 36, break 24: 4
  -O2 run: 24 25 26 24 25 26 22 24 25 26 24 28 36, break 24: 4
  -Os run: 24 25 26 24 25 26 22 24 25 26 24 28 36, break 24: 4

A line whose first part the compiler put before the test of the line above it, and whose breakpoint stops after that
test: a step that stopped at that first part is in the line's pass already, and goes on to the next line.

  $ cp "$TESTDIR/../breakpoints/samples/cmd.c" cmd.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o cmd.c -o cmd$o
  >   echo "$o: $(vesk cmd$o -ex 'break do_clr' -ex continue -ex continue -ex delete $(printf -- '-ex step %.0s' $(seq 10)) |
  >     sed -n '/^Breakpoint 1,/,$s/^\([0-9][0-9]*\)\t.*/\1/p' | tail -n +2 | paste -sd' ')"
  > done
  -O0: 41 17 18 9 20 9 21 20 9 22 23
  -Og: 41 18 9 18 20 21 20 9 20 24 43
  -O2: 41 18 9 18 20 21 20 9 20 24 43
  -Os: 41 18 9 18 20 21 20 9 20 24 43

A `break;` whose jump back to the dispatch loop's head the compiler gave the line of the `if` before it does none of
that line's work: a step from the line before the `if` stops at the `if` once, and goes on to the loop's next turn,
shown first at the `for` line where the turn begins, as -O0 comes round through it.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$TESTDIR"/../breakpoints/samples/vmloop/*.c -lm -o vm$o
  >   echo "$o: $(vesk vm$o -ex 'break vm.c:73' -ex continue -ex delete -ex step -ex step -ex step |
  >     sed -n '/^Breakpoint 1,/,$s/^\([0-9][0-9]*\)\t.*/\1/p' | tail -n +2 | paste -sd' ')"
  > done
  -O0: 74 76 35
  -Og: 74 35 36
  -O2: 74 35 36
  -Os: 74 35 36

An inlined clamp whose `return` lines and closing brace the compiler merged into the row of its first test: a step
from that line shows the brace where the copy is left, where the brace's breakpoint stops (once a call, as
unoptimised), before it goes on in the caller; the machine interface stops there too.

  $ cp "$TESTDIR/../breakpoints/samples/mix64.c" mix64.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o mix64.c -o mix64$o
  >   echo "$o next: $(lines mix64$o clamp64 next 2), step: $(lines mix64$o clamp64 step 2), break 9: $(hits mix64$o 9)"
  > done
  -O0 next: 5 9, step: 5 9, break 9: 2
  -Og next: 9 22, step: 9 12, break 9: 2
  -O2 next: 9 17, step: 9 17, break 9: 2
  -Os next: 9 22, step: 9 12, break 9: 2
  $ stops mix64-Og '-break-insert clamp64' -exec-continue -break-delete -exec-next -exec-next
  clamp64:4 clamp64:9 main:22

A guard's destructor runs at the closing brace of the function that holds the guard, so the step out of it comes
back into the brace's line, which it was in before it went into the call: the brace is no new line there. The step
goes on through the rest of the brace to the caller's next line, and `get`, whose early `return` runs the destructor
too, is stepped as unoptimised.

  $ cp "$TESTDIR/../breakpoints/samples/guard.cc" guard.cc
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o guard.cc -o guard$o
  >   echo "$o put: $(lines guard$o IrqGuard::~IrqGuard step 4), get: $(lines guard$o get step 18)"
  > done
  -O0 put: 17 18 62 63, get: 9 11 12 13 50 52 53 54 55 16 17 18 67 66 49 9 11 12
  -Og put: 17 18 62 63, get: 9 11 12 13 50 52 53 55 16 17 18 67 66 49 9 11 12 13
  -O2 put: 17 18 63 35, get: 9 11 12 13 50 52 53 55 16 17 18 67 66 49 9 11 12 13
  -Os put: 17 18 62 63, get: 9 11 12 13 50 52 53 55 16 17 18 67 66 49 9 11 12 13
  $ stops guard-Os '-break-insert IrqGuard::~IrqGuard' -exec-continue -break-delete -exec-step -exec-step -exec-step
  IrqGuard::~IrqGuard:16 IrqGuard::~IrqGuard:17 IrqGuard::~IrqGuard:18 main:62
