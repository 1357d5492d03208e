Where an inlined call has returned, the caller's code that follows is the caller's line, though the compiler laid out
a later piece of the copy where that code may go on (the last turn's work of a loop, after its count). A control
loop's upkeep calls the inlined `hit` last in each turn: at -O2 and -Os its store is followed by the loop's count on
line 38, which branches to a piece of `hit` after the last turn. `finish` out of `hit` stops at line 38, as the count
comes next, and does not run on to line 39 of the next turn; `step` from it stops at `hit`'s closing brace, where the
turn's call is left (the piece after the loop runs once for all of them), then at line 38. At -Og, where the
store that ends `hit` is one instruction that leaves the copy and the brace's place is that store too, the step from
line 33 comes to the brace as the copy is left, as at -O0.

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
  -Og step:   33 34 main 38 39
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

An inlined `inner` calls `leaf` and returns `w + 3`, and is called twice by an inlined `outer`: the compiler folds
the `return` into the code after the call (the sum of both calls is doubled and 6 added once), where the line's
breakpoint stops. A step over the call, or out of `leaf`, comes to the `return` there, as -O0 shows it, and not to
the closing brace placed at the same code; so does `outer`'s `return r;`, placed inside line 19's row. At -O0, where
`inner` is called, the return from it lands inside line 19 and the step goes on to line 20; the copy is left at the
start of a row of line 19, which the step from the copy shows.

  $ cat > inner.c <<'EOF'
  > volatile int sink;
  > volatile int vin = 6;
  > 
  > __attribute__((noinline)) int leaf(int x)
  > {
  >   sink = x;
  >   return x + 1;
  > }
  > 
  > static inline int inner(int v)
  > {
  >   int w = leaf(v) * 2;
  >   return w + 3;
  > }
  > 
  > static inline int outer(int u)
  > {
  >   int r = inner(u + 1);
  >   r += inner(u + 2);
  >   return r;
  > }
  > 
  > int run(int n)
  > {
  >   int acc = 0;
  >   int k;
  >   for (k = 0; k < n; k++)
  >     acc += outer(k);
  >   return acc;
  > }
  > 
  > int main(void)
  > {
  >   int res = run(vin);
  >   sink = res;
  >   return 0;
  > }
  > EOF
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o inner.c -o inner$o
  >   echo "$o next: $(lines inner$o 12 next 6)  step: $(lines inner$o 12 step 10)"
  >   echo "$o until: $(lines inner$o 12 until 4)  next 3: $(lines inner$o 12 'next 3' 1)"
  >   echo "$o mi: $(stops inner$o '-break-insert 12' -exec-continue -break-delete -exec-next -exec-next -exec-step -exec-step -exec-step -exec-step)"
  > done
  -O0 next: 13 19 20 27 28 27  step: 6 7 13 19 12 6 7 13 20 27
  -O0 until: 13 19 20 27  next 3: 20
  -O0 mi: inner:12 inner:13 outer:19 inner:12 leaf:6 leaf:7 inner:13
  -Og next: 13 19 20 27 28 27  step: 6 7 13 19 12 6 7 13 19 20
  -Og until: 13 19 20 27  next 3: 20
  -Og mi: inner:12 inner:13 outer:19 inner:12 leaf:6 leaf:7 inner:13
  -O2 next: 13 19 20 27 28 27  step: 6 7 13 19 12 6 7 13 19 20
  -O2 until: 13 19 20 27  next 3: 20
  -O2 mi: inner:12 inner:13 outer:19 inner:12 leaf:6 leaf:7 inner:13
  -Os next: 13 19 20 27 28 27  step: 6 7 13 19 12 6 7 13 19 20
  -Os until: 13 19 20 27  next 3: 20
  -Os mi: inner:12 inner:13 outer:19 inner:12 leaf:6 leaf:7 inner:13

`advance` and `until` to a later line stop also where the frame they start in returns. From the copy's `return`, its
place past the copy's last work, the copy has already returned: they end at once in `outer`, where `finish` ends, and
do not run on to line 20. At -O0 the call returns into the middle of line 18 or 19.

  $ for o in -O0 -Og -O2 -Os; do
  >   for c in 1 2; do
  >     echo "$o call $c: $(for cmd in 'advance 20' 'until 20'; do
  >       vesk inner$o -ex 'break 13' $(seq $c | sed 's/.*/-ex continue/') -ex delete -ex "$cmd" |
  >         tail -n 2 | head -n 1 | sed -E 's/^ADDR in //; s/ \(.*\) at [^ ]*:/:/'
  >     done | paste -sd' ')  mi: $(stops inner$o '-break-insert 13' $(seq $c | sed 's/.*/-exec-continue/') -break-delete \
  >       '-exec-until 20' | cut -d' ' -f$((c + 1))-)"
  >   done
  > done
  -O0 call 1: outer:18 outer:18  mi: outer:18
  -O0 call 2: outer:19 outer:19  mi: outer:19
  -Og call 1: outer:19 outer:19  mi: outer:19
  -Og call 2: outer:19 outer:19  mi: outer:19
  -O2 call 1: outer:19 outer:19  mi: outer:19
  -O2 call 2: outer:19 outer:19  mi: outer:19
  -Os call 1: outer:19 outer:19  mi: outer:19
  -Os call 2: outer:19 outer:19  mi: outer:19

So for `run`'s `return acc;`, inlined into `main`: at -Og and -O2 its place is the jump out of the loop after its
last test, inside line 27's row. The loop's body, placed elsewhere, lies on the way back and does not come first.

  $ for o in -O0 -Og -O2 -Os; do echo "$o next: $(lines inner$o 27 next 15)  until: $(lines inner$o 27 until 4)"; done
  -O0 next: 28 27 28 27 28 27 28 27 28 27 28 27 29 35 36  until: 28 27 29 35
  -Og next: 28 27 28 27 28 27 28 27 28 27 28 27 29 35 36  until: 28 27 29 35
  -O2 next: 28 27 28 27 28 27 28 27 28 27 28 27 29 35 36  until: 28 27 29 35
  -Os next: 28 27 28 27 28 27 28 27 28 27 28 27 29 35 36  until: 28 27 29 35

A test after an inlined member that the compiler laid out once for each way out of the copy (`int r = p.feed(c);`
then `if (r >= 0)`), marking only one of them the statement: `next` from the call comes to the test in every turn,
where the line's breakpoint stops, on the console and the machine interface, and `until` stops there in the same
turn (-Og passed the unmarked test on the ways out through the copy's second range: two turns of nine showed it, and
`until` ran two turns on).

  $ cp "$TESTDIR/../breakpoints/samples/feed.cc" framer.cc
  $ for o in -O0 -Og -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o framer.cc -o framer$o
  >   echo "$o next: $(lines framer$o 68 next 15)  break 69: $(hits framer$o 69)"
  >   echo "$o mi: $(stops framer$o '-break-insert framer.cc:68' -exec-continue -break-delete -exec-next -exec-next -exec-next)" \
  >     "until: $(vesk framer$o -ex 'break 68' -ex continue -ex delete -ex until -ex 'print in.head_' | tail -n 2 | paste -sd' ')"
  > done
  -O0 next: 69 67 68 69 67 68 69 67 68 69 67 68 69 67 68  break 69: 9
  -O0 mi: pump:68 pump:69 pump:67 pump:68 until: 69\t    if (r >= 0) $1 = 1 (esc)
  -Og next: 69 67 68 69 67 68 69 67 68 69 67 68 69 67 68  break 69: 9
  -Og mi: pump:68 pump:69 pump:67 pump:68 until: 69\t    if (r >= 0) $1 = 1 (esc)
  -Os next: 69 67 68 69 67 68 69 67 68 69 67 68 69 67 68  break 69: 9
  -Os mi: pump:68 pump:69 pump:67 pump:68 until: 69\t    if (r >= 0) $1 = 1 (esc)
