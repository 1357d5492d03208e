A loop of three around an inlined call that the compiler unrolled at -O2 is one copy of the call with a range for
each turn and the caller's store of the next turn between them. Each range is a call: the steps go through every
turn, as at the other levels, where `step` and `next` out of a call stopped at the third turn's line, or after the
loop, as though the copy had been called once.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/../breakpoints/samples/turns.c" turns.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 turns.c -o turns
  $ sparc-qel-elf-vesk -nx -q -batch turns -ex 'target remote | leon3-monitor turns' -ex 'break 11' -ex continue \
  >   -ex delete -ex step -ex step -ex step -ex step -ex step -ex step -ex step -ex step -ex step 2>&1 | tail -n +6
  12\t    t += twice(i); (esc)
  twice (x=0) at turns.c:4
  4\t  sink = x; (esc)
  5\t  return x * 2; (esc)
  main () at turns.c:11
  11\t    sink = i; (esc)
  12\t    t += twice(i); (esc)
  twice (x=1) at turns.c:4
  4\t  sink = x; (esc)
  5\t  return x * 2; (esc)
  main () at turns.c:11
  11\t    sink = i; (esc)
  12\t    t += twice(i); (esc)

`next` out of a call stops at the line that the next turn runs first, on the console and the machine interface.

  $ sparc-qel-elf-vesk -nx -q -batch turns -ex 'target remote | leon3-monitor turns' -ex 'break twice' -ex continue \
  >   -ex delete -ex next -ex next -ex next 2>&1 | tail -n +4
  Breakpoint 1, twice (x=0) at turns.c:4
  4\t  sink = x; (esc)
  5\t  return x * 2; (esc)
  main () at turns.c:11
  11\t    sink = i; (esc)
  12\t    t += twice(i); (esc)
  $ printf '%s\n' '-target-select remote | leon3-monitor turns' '-break-insert twice' -exec-continue -break-delete \
  >   -exec-next -exec-next -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi turns \
  >   | sed -n 's/^\*stopped,reason="\([a-z-]*\)".*,func="\([a-z]*\)",.*,line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit twice 4
  end-stepping-range twice 5
  end-stepping-range main 11

A step with a count ends where as many single steps end, begun at the caller's line or in the copy, with `step` and
`next`, at every level, for SPARC V7, and in a program of the RTEMS triple.

  $ build_levels turns turns.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -mcpu=v7 -g -O2 turns.c -o turns-v7
  $ sparc-qel-rtems4.11-pelk -qrtems -g -O2 turns.c -o turns-rtems
  $ ends() {
  >   vesk=sparc-qel-elf-vesk && [[ $1 != *rtems ]] || vesk=sparc-qel-rtems4.11-vesk
  >   program=$1 && shift
  >   $vesk -nx -q -batch $program -ex "target remote | leon3-monitor $program" "$@" 2>&1 | grep -v '^$' | tail -n 1
  > }
  $ for program in turns-O0 turns-Og turns-O2 turns-Os turns-v7 turns-rtems; do
  >   for start in 11 twice; do
  >     for command in step next; do
  >       for count in 2 3 5 7; do
  >         singles=$(ends $program -ex "break $start" -ex continue -ex delete $(for i in $(seq $count); do echo -ex $command; done))
  >         counted=$(ends $program -ex "break $start" -ex continue -ex delete -ex "$command $count")
  >         [ "$singles" = "$counted" ] || echo "$program from $start: $count ${command}s end at $singles, $command $count at $counted"
  >       done
  >     done
  >   done
  >   echo "$program: $(ends $program -ex 'break 11' -ex continue -ex delete -ex 'step 7')"
  > done
  turns-O0: 11\t    sink = i; (esc)
  turns-Og: 4\t  sink = x; (esc)
  turns-O2: 5\t  return x * 2; (esc)
  turns-Os: 4\t  sink = x; (esc)
  turns-v7: 5\t  return x * 2; (esc)
  turns-rtems: 5\t  return x * 2; (esc)

A loop of four around an inlined call in an inlined function, unrolled at -O2 with the call line's load of the next
element between the calls: every turn is that line. `next` from it stops at the next turn's line, once a turn, as
it does at -O0 after the loop's test, and leaves the loop after the last; `until` goes on past the loop.

  $ cp "$TESTDIR/../breakpoints/samples/sumsq.c" sumsq.c
  $ for o in -O0 -O2; do sparc-qel-elf-pelk -specs=leon3.specs -g $o sumsq.c -o sumsq$o; done
  $ for o in -O0 -O2; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sumsq$o -ex "target remote | leon3-monitor sumsq$o" -ex 'tbreak 14' \
  >     -ex continue $(for i in $(seq 8); do echo -ex next; done) 2>&1 | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | tr '\n' ' ')"
  > done
  -O0: 14 13 14 13 14 13 14 13 15 
  -O2: 14 14 14 14 21 22 
  $ sparc-qel-elf-vesk -nx -q -batch sumsq-O2 -ex 'target remote | leon3-monitor sumsq-O2' -ex 'tbreak 14' -ex continue \
  >   -ex until 2>&1 | tail -n 2
  main () at sumsq.c:21
  21\t  sink = total; (esc)
  $ printf '%s\n' '-target-select remote | leon3-monitor sumsq-O2' '-break-insert -t 14' -exec-continue -exec-next \
  >   -exec-next -exec-next -exec-next -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi sumsq-O2 \
  >   | sed -n 's/^\*stopped,reason="\([a-z-]*\)".*,func="\([a-z]*\)",.*,line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit sum 14
  end-stepping-range sum 14
  end-stepping-range sum 14
  end-stepping-range sum 14
  end-stepping-range main 21

A `reduce` over four elements whose lambda and its call of `twice` the compiler unrolled at -O2 into one range, each
turn's calls right after the last's, so that the line table gives two turns one row. Stepped from a call, each turn
is still a new pass: `next` stops where the next turn begins, in `reduce` at its line 8 as the other levels stop at
its lines 7 and 8, and `step` goes through each turn's calls; a `next` over `main`'s line steps over the loop.

  $ cp "$TESTDIR/../breakpoints/samples/reduce.cc" reduce.cc
  $ build_levels reduce reduce.cc
  $ lines() {
  >   program=$1 start=$2 command=$3 last=$4 steps=${5:-16}
  >   sparc-qel-elf-vesk -nx -q -batch $program -ex "target remote | leon3-monitor $program" -ex "break $start" \
  >     -ex continue -ex delete $(for i in $(seq $steps); do echo -ex $command; done) 2>&1 \
  >     | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | sed "/^$last\$/q" | paste -sd' '
  > }
  $ build() {
  >   source=$1 && shift && cp "$TESTDIR/../breakpoints/samples/$source" $source
  >   for o; do sparc-qel-elf-pelk -specs=leon3.specs -g $o $source -o ${source%.c}$o; done
  > }
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines reduce$o twice next 23)"; done
  -O0: 18 7 8 7 8 7 8 7 9 23
  -Og: 18 7 8 7 8 7 8 7 23
  -O2: 18 8 8 8 23
  -Os: 18 7 8 7 8 7 8 7 9 23
  $ for o in -O0 -O2; do echo "$o: $(lines reduce$o twice step 23)"; done
  -O0: 18 7 8 22 18 7 8 22 18 7 8 22 18 7 9 23
  -O2: 18 8 22 18 8 22 18 8 22 18 23
  $ sparc-qel-elf-vesk -nx -q -batch reduce-O2 -ex 'target remote | leon3-monitor reduce-O2' -ex 'break twice' \
  >   -ex continue -ex delete -ex next 2>&1 | tail -n 2
  Vec<int, 4>::reduce<main::$_0> (this=0x40002bd8 <g_v>, init=0, f=...) at reduce.cc:8
  8\t      acc = f(acc, d[i]); (esc)
  $ sparc-qel-elf-vesk -nx -q -batch reduce-O2 -ex 'target remote | leon3-monitor reduce-O2' -ex 'break main' \
  >   -ex continue -ex next -ex next 2>&1 | tail -n 2
  22\t  int sum = g_v.reduce(0, [](int a, int b) { return a + twice(b); }); (esc)
  23\t  sink = sum; (esc)

A loop of five whose calls of `walk` the compiler laid out one after the other in one row of line 26, the loop's own
line without code: `next` stops at each turn's call, as a breakpoint on the line does, and `step` comes back from
each call to the line of the next turn, as at the other levels.

  $ build walks.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines walks$o 26 next 27)"; done
  -O0: 26 25 26 25 26 25 26 25 26 25 27
  -Og: 26 25 26 25 26 25 26 25 26 25 27
  -O2: 26 26 26 26 26 27
  -Os: 26 25 26 25 26 25 26 25 26 25 27
  $ for o in -O0 -O2; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch walks$o -ex "target remote | leon3-monitor walks$o" -ex 'break 26' \
  >     -ex continue -ex delete $(for i in $(seq 16); do echo -ex step; done) 2>&1 \
  >     | sed -n 's/^\(0x[0-9a-f]* in \)\{0,1\}\([a-z_]*\) (.*) at .*/\2/p' | tr '\n' ' ')"
  > done
  -O0: walk step_of sq step_of walk pick clampv main walk 
  -O2: walk step_of walk main walk step_of walk step_of clampv 

A ring's fill loop unrolled at -O2 into one inlined `rb_put` a turn, whose first line's inlined `rb_full` each call
begins with: `step` goes into `rb_full` in every call, not only in the first, as at -Og, and `next` from the call line
stops at it once a turn.

  $ build rb.c -Og -O2
  $ for o in -Og -O2; do
  >   for steps in 'step 12' 'next 5'; do
  >     echo "$o $steps: $(sparc-qel-elf-vesk -nx -q -batch rb$o -ex "target remote | leon3-monitor rb$o" \
  >       -ex 'break 45' -ex continue -ex delete $(for i in $(seq ${steps#* }); do echo -ex ${steps% *}; done) 2>&1 \
  >       | sed -n 's/^\(0x[0-9a-f]* in \)\{0,1\}\([a-z_]*\) (.*) at .*/\2/p; s/^\([0-9][0-9]*\)\t.*/\1/p' | tr '\n' ' ')"
  >   done
  > done
  -Og step 12: 45 rb_put 25 rb_full 15 rb_put 25 27 29 main 45 44 45 rb_put 25 rb_full 15 rb_put 25 27 
  -Og next 5: 45 44 45 44 45 44 
  -O2 step 12: 45 rb_put 25 rb_full 15 rb_put 25 27 29 main 45 rb_put 25 rb_full 15 rb_put 25 27 29 main 45 
  -O2 next 5: 45 45 45 45 45 47 

A loop of three around `t += twice(i);` and the store after it, unrolled at -O2 with the call line's addition after
each call and the store between the calls: the addition ends its own turn. `next` shows the call line once a turn,
as at the other levels, and not again after the turn's call.

  $ cat > twice.c <<'END'
  > #include <stdio.h>
  > volatile int sink;
  > static inline int twice(int x)
  > {
  >   return x * 2 + sink;
  > }
  > int main(void)
  > {
  >   int t = 0;
  >   for (int i = 0; i < 3; i++)
  >   {
  >     t += twice(i);
  >     sink = t;
  >   }
  >   printf("%d\n", t);
  >   return 0;
  > }
  > END
  $ build_levels twice twice.c
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines twice$o 12 next 15)"; done
  -O0: 12 13 14 10 12 13 14 10 12 13 14 10 15
  -Og: 12 13 10 12 13 10 12 13 10 15
  -O2: 12 13 12 13 12 13 15
  -Os: 12 13 10 12 13 10 12 13 10 15

A loop of sixteen calls of a function that is not inlined, unrolled at -O2: the compiler gives each turn's call the
loop's count as its argument, the second turn's in an instruction of no line between two rows of the call line. The
count tells the turns: `next` from the call line shows it once a turn, as the other levels show it with the `for`
line, and does not run the sixteen calls unseen.

  $ build filt.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch filt$o -ex "target remote | leon3-monitor filt$o" -ex 'break 41' \
  >     -ex continue -ex delete $(for i in $(seq 40); do echo -ex next; done) 2>&1 \
  >     | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | sed '/^4[34]$/q' | sort | uniq -c | sed 's/^ *//' | paste -sd' ')"
  > done
  -O0: 16 40 16 41 1 42 1 43
  -Og: 16 40 16 41 1 43
  -O2: 16 41 1 43
  -Os: 16 40 16 41 1 43

A device's set-up called three times from a loop unrolled at -O2, the call not inlined: each turn's store of the line
before the call is laid out after the call of the turn before, and only the loop's count, given its new value at that
store, tells the turns. `next` shows the store's line and the call line once a turn, as the other levels do.

  $ build regs.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines regs$o main next 31 14)"; done
  -O0: 27 28 29 30 27 28 29 30 27 28 29 30 27 31
  -Og: 27 28 29 27 28 29 27 28 29 27 31
  -O2: 28 29 28 29 28 29 31
  -Os: 27 28 29 27 28 29 27 28 29 27 31

The same with the next turn's arguments set in code of no line, after the test of the turn before: a loop of four
calls of a transfer, unrolled at -O2. `next` shows the call line once a turn.

  $ build gpio.c -O0 -O2
  $ for o in -O0 -O2; do echo "$o: $(lines gpio$o main next 67 12)"; done
  -O0: 64 65 66 65 66 65 66 65 66 65 67
  -O2: 66 66 66 66 67

A `do` over four tasks, unrolled at -O2, whose count the function's body declares before the loop: each turn begins
with the row of the body's first line, where the count is given its new value, the first turn's value given one row
into it. `next` shows the body's lines once a turn, as the other levels do; the `while` line, which keeps no code at
-O2, does not show. At -Og lines 35 to 37 have no code, and their breakpoints stop at the jump into the loop: `next`
from 35 comes to 36 and to the `do {` of 37 there without moving, as -O0 runs them next.

  $ build sched.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines sched$o run_tick next 39 14)"; done
  -O0: 35 36 37 38 40 46 38 40 46 38 40 46 38 39
  -Og: 35 36 37 38 40 46 38 40 46 38 40 46 38 39
  -O2: 38 40 38 40 38 40 38 39
  -Os: 40 38 40 46 38 40 46 38 40 46 38 39

In the first turn the compiler folded `ran++` into the constant that the row of line 43 writes last, where the
line's breakpoint stops: `next` from the first turn's line 43 comes to line 44 there, inside that row, as it does in
the later turns, whose increment has a row of its own.

  $ for o in -O0 -Og -O2 -Os; do
  >   at=$(sparc-qel-elf-vesk -nx -q -batch sched$o -ex 'break 43' -ex 'info breakpoints' \
  >     | awk '/^1(\.1)? / { for (i = 2; i <= NF; i++) if ($i ~ /^0x/) { print $i; exit } }')
  >   echo "$o: $(lines sched$o "*$at" next 54 4)"
  > done
  -O0: 43 44 45 46 47
  -Og: 43 44 46 47 54
  -O2: 43 44 38 40 38
  -Os: 43 44 46 47 54

A member `push` called in a loop of five, unrolled at -O2 into one copy whose turns follow each other, and a range-`for`
over two handlers, unrolled at -O2, each turn's call through the table inlined apart: `next` shows the call line once a
turn.

  $ cp "$TESTDIR/../breakpoints/samples/fvec.cc" fvec.cc
  $ cp "$TESTDIR/../breakpoints/samples/pid.cc" pid.cc
  $ for o in -O0 -O2; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o fvec.cc -o fvec$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o pid.cc -o pid$o
  >   echo "fvec$o: $(lines fvec$o main next 69 24)"
  >   echo "pid$o: $(lines pid$o 44 next 43 10)"
  > done
  fvec-O0: 61 62 63 64 65 66 68 64 65 66 68 64 65 66 68 64 65 66 68 64 65 66 68 64 69
  pid-O0: 44 45 46 45 46 45 47 48 49 43
  fvec-O2: 61 63 66 66 66 66 66 69
  pid-O2: 44 46 46 43

A ring's producer inlined in a loop, whose first parameter's place the compiler left off over the caller's division
for another argument and gave again in the same register from the copy's test on: `step` shows the copy's lines once
a call, as at -O0; the caller's argument code laid between the copy's ranges goes on with the call.

  $ build msgq.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines msgq$o 57 step 23 6)"; done
  -O0: 57 17 18 22 23
  -Og: 57 17 18 22 23
  -O2: 57 17 18 22 23
  -Os: 57 17 18 22 23

A call whose argument is an inlined call, `work(step(&st, in[i]));`, in a loop of four that the compiler unrolled at
-O2, each turn's load of the next element laid out in the call line's row after the call of the turn before: `next`
from the line stops at each turn, where the line's breakpoint does, and `step` back out of `work` stops there too,
before the next turn's `step`, as at -O0 after the loop's test. Where the compiler kept no code of a line of the
copy but its breakpoint stops inside the row of the line before, the step from that line comes to it there, as at
-O0: at -Os `s->last = v;` and `return s->pos++;`, whose work the compiler put in the loop's latch, and the closing
brace, all placed at the clamp's branch (line 12's row); at -O2 the first turn's `s->sum += d;` and the clamp, inside
the row of line 9's test. Both went on from the line before to the next call. Out of the copy the rest of line 21
goes straight on to the call of `work`, and `step` goes into it, as at -O0 (it stopped at line 21 first).

  $ build wrapped.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines wrapped$o main next 22) | $(lines wrapped$o main step 22 40)"; done
  -O0: 19 20 21 20 21 20 21 20 21 20 22 | 19 20 21 8 9 11 12 13 14 15 4 20 21 8 9 11 12 14 15 4 20 21 8 9 10 11 12 14 15 4 20 21 8 9 11 12 13 14 15 4 20
  -Og: 19 20 21 20 21 20 21 20 21 20 22 | 19 20 21 8 9 12 15 4 20 21 8 9 12 15 4 20 21 8 9 12 15 4 20 21 8 9 12 15 4 20 22
  -O2: 21 21 21 21 22 | 21 9 11 12 16 4 21 8 9 12 21 4 21 8 9 12 21 4 21 8 9 12 21 4 22
  -Os: 19 20 21 20 21 20 21 20 21 20 22 | 19 20 21 8 9 12 14 15 4 20 21 8 9 12 14 15 4 20 21 8 9 12 14 15 4 20 21 8 9 12 14 15 4 20 22
  $ for o in -O0 -O2; do
  >   sparc-qel-elf-vesk -nx -q -batch wrapped$o -ex "target remote | leon3-monitor wrapped$o" -ex 'break main' \
  >     -ex continue -ex 'next 2' 2>&1 | tail -n 1
  > done
  21\t    work(step(&st, in[i])); (esc)
  21\t    work(step(&st, in[i])); (esc)

A loop of four around a line that calls an inlined function and then twice a function that is not inlined, unrolled
at -O2 into one row of the line a turn, whose next turn begins four instructions past the second call's return, with
the next call's argument: `next` from the line stops there, once a turn, as the other levels stop at the `for` line,
and does not step over the later turns with the calls.

  $ build twocall.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines twocall$o main next 9)"; done
  -O0: 6 7 8 7 8 7 8 7 8 7 9
  -Og: 6 7 8 7 8 7 8 7 8 7 9
  -O2: 8 8 8 8 9
  -Os: 6 7 8 7 8 7 8 7 8 7 9

`step` from the line goes into each turn's `sq` and `f` once. The second turn's `sq` ends with its addition of
`sink`, which the compiler laid out after that turn's calls of `f`, where the second call returns: the return is in
the middle of the line, as without optimisation, and the step goes on to the next turn rather than stopping there
and then going into `sq` without a new call.

  $ for o in -O0 -O2; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch twocall$o -ex "target remote | leon3-monitor twocall$o" \
  >     -ex 'break 8' -ex continue -ex delete $(for i in $(seq 16); do echo -ex step; done) 2>&1 \
  >     | sed -n 's/^\(0x[0-9a-f]* in \)\{0,1\}\([a-z_]*\) (.*) at .*/\2/p; s/^\([0-9][0-9]*\)\t.*/\1/p' | paste -sd' ')"
  > done
  -O0: 8 sq 3 f 2 f 2 main 7 8 sq 3 f 2 f 2 main 7 8 sq 3 f 2 f 2 main 7 8 sq 3
  -O2: 8 sq 3 f 2 f 2 main 8 sq 3 f 2 f 2 main 8 sq 3 f 2 f 2 main 8 sq 3 f 2 f 2 main 9

Polled output whose `put` the compiler inlined into an unrolled `put_str` at -O2: the count `sent++;` is kept in a
register over the first four calls and stored once, and line 15's breakpoint stops in the first call inside the row
of line 14's store (`tx = c;`). `next`, `until` and `step` from line 14 come to line 15 there, as at -O0, where they
went on out of the call to `put_str`'s line 20; `next 2` ends where two steps do, and the machine interface's
`-exec-next` stops there too. (In the later calls line 15's place is line 14's own, and the step leaves the call.)

  $ build uart.c -O0 -Og -O2 -Os
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: next $(lines uart$o 14 next 99 2) until $(lines uart$o 14 until 99 2) step $(lines uart$o 14 step 99 2)"
  > done
  -O0: next 14 15 16 until 14 15 16 step 14 15 16
  -Og: next 14 15 16 until 14 15 16 step 14 15 16
  -O2: next 14 15 20 until 14 15 20 step 14 15 20
  -Os: next 14 15 16 until 14 15 16 step 14 15 16
  $ sparc-qel-elf-vesk -nx -q -batch uart-O2 -ex 'target remote | leon3-monitor uart-O2' -ex 'break 14' -ex continue \
  >   -ex delete -ex 'next 2' 2>&1 | tail -n 2
  put_str (s=<optimized out>) at uart.c:20
  20\t    put(*s++); (esc)
  $ printf '%s\n' '-target-select remote | leon3-monitor uart-O2' '-break-insert 14' -exec-continue -break-delete \
  >   -exec-next -exec-next -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi uart-O2 \
  >   | sed -n 's/^\*stopped,reason="\([a-z-]*\)".*,func="\([a-z_]*\)",.*,line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit put 14
  end-stepping-range put 15
  end-stepping-range put_str 20

In the later calls, and in every call at -Os, line 15's breakpoint stops where line 14's does, before its store: the
count's own code is folded into one add for several calls. A step from 14 there comes to 15 without running, as
unoptimised code shows it, and goes on from 15 out of the call; console and machine interface alike, the breakpoint
kept. `advance 15` from the second call's 14 comes to 15 there too.

  $ a=(); m=(); for i in 1 2 3 4 5 6 7 8; do a+=(-ex continue -ex next); m+=(-exec-continue -exec-next); done
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch uart$o -ex "target remote | leon3-monitor uart$o" -ex 'break 14' \
  >     "${a[@]}" 2>&1 | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | paste -sd' ')"
  >   echo "$o: $(printf '%s\n' "-target-select remote | leon3-monitor uart$o" '-break-insert 14' "${m[@]}" -gdb-exit \
  >     | sparc-qel-elf-vesk -nx -q -i=mi uart$o | sed -n 's/^\*stopped,.*func="\([a-z_]*\)",.*,line="\([0-9]*\)".*/\1:\2/p' \
  >     | paste -sd' ')"
  > done
  -O0: 14 15 14 15 14 15 14 15 14 15 14 15 14 15 14 15
  -O0: put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15
  -Og: 14 15 14 15 14 15 14 15 14 15 14 15 14 15 14 15
  -Og: put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15
  -O2: 14 15 14 15 14 15 14 15 14 15 14 15 14 15 14 15
  -O2: put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15
  -Os: 14 15 14 15 14 15 14 15 14 15 14 15 14 15 14 15
  -Os: put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15 put:14 put:15
  $ for o in -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch uart$o -ex "target remote | leon3-monitor uart$o" -ex 'break 14' -ex continue \
  >     -ex continue -ex delete -ex 'advance 15' 2>&1 | tail -n 2
  > done
  put (c=107 'k') at uart.c:15
  15\t  sent++; (esc)
  put (c=<optimized out>) at uart.c:15
  15\t  sent++; (esc)
