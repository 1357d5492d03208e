`until` at a loop's test goes on through the loop's next pass and stops after the loop, also where the test calls
an inlined function: the step went on to the test's own row after the inlined code, took that row for its range and
lost `until`'s start, so that the jump back into the body stopped there. With `i * i < k` in place of the call it
was right, and is.

  $ cat > loop.c <<'EOF'
  > volatile int k = 10;
  > static inline int sq(int x) { return x * x; }
  > int main(void)
  > {
  >   int r = 0;
  >   for (int i = 0; sq(i) < k; i++)
  >     r += i;
  >   return r;
  > }
  > EOF
  $ sed 's/sq(i) < k/i * i < k/' loop.c > plain.c
  $ for level in -O0 -Og -O2 -Os; do
  >   for source in loop plain; do
  >     sparc-qel-elf-pelk -specs=leon3.specs -g $level $source.c -o $source
  >     echo "== $level $source:" $(sparc-qel-elf-vesk -nx -q -batch $source \
  >       -ex "target remote | leon3-monitor $source" -ex 'break 7' -ex continue -ex delete -ex until -ex until \
  >       2>&1 | tail -n +6 | cut -f1)
  >   done
  > done
  == -O0 loop: 6 8
  == -O0 plain: 6 8
  == -Og loop: 6 8
  == -Og plain: 6 8
  == -O2 loop: 6 8
  == -O2 plain: 6 8
  == -Os loop: 6 8
  == -Os plain: 6 8

The machine interface's `-exec-until` is the same command.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 loop.c -o loop
  $ sparc-qel-elf-vesk -nx -q -i=mi loop <<'END' 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2/p'
  > -target-select remote | leon3-monitor loop
  > -break-insert 7
  > -exec-continue
  > -break-delete
  > -exec-until
  > -exec-until
  > -gdb-exit
  > END
  breakpoint-hit 7
  end-stepping-range 6
  end-stepping-range 8

So does `until` at the last line of a loop whose way back to the body's first line is code of no line (the increment
of `for (acc = 0, any = 0;; c = *s++)`, which the compiler gave no row): the step through that code took its range
and lost `until`'s start, and the jump back stopped at the body's first line. Above -O0 the compiler laid the body's
first test out again after that increment, as the loop's latch, before its head: `until` stops there, the next line of
the turn, as -O0's stops at the body's end and the increment (lines 21 and 7), and a further `until` goes round the
loop and stops after it. The `else` block's `any = 1;`, whose constant the compiler folded into the code after it,
is shown first where that code begins, as -O0 comes to it; the step passed over it to line 18. The
program is the breakpoint table's string-to-number conversion with decimal digits only, over one input.

  $ sed -e '1d' -e '2s/.*/const char *volatile in = "1234";/' -e '11,14d' -e '29,$d' \
  >   "$TESTDIR/../breakpoints/samples/tolong.c" > tolong.c
  $ echo 'int main(void) { return to_long(in, 10) != 1234; }' >> tolong.c
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level tolong.c -o tolong
  >   echo "== $level:" $(sparc-qel-elf-vesk -nx -q -batch tolong -ex "target remote | leon3-monitor tolong" \
  >     -ex 'break 14' -ex continue -ex delete -ex until -ex until -ex until -ex until 2>&1 | tail -n +6 | cut -f1)
  > done
  == -O0: 17 18 19 21
  == -Og: 17 18 19 8
  == -O2: 17 18 19 8
  == -Os: 17 18 19 8

A jump back to a lower address is a loop's way back only where it goes round a loop through the line: the compiler
lays a loop's latch out before its head, and the code after an inner loop below it. In the timer list's tick loop,
`until` at the inner `while` runs the tick's expiries and stops at the tick loop's increment with `now` still the
tick's, as at -O0 (whose line 50 has no code above it), and `until` there runs the rest of the ticks; it took the way
out of the `while` to the increment laid out below it for the loop's way back, and ran on into the next tick's
expiry.

  $ cp "$TESTDIR/../breakpoints/samples/tmr.c" tmr.c
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level tmr.c -o tmr
  >   echo "== $level:" $(sparc-qel-elf-vesk -nx -q -batch tmr -ex "target remote | leon3-monitor tmr" -ex 'break 48' \
  >     -ex continue -ex delete -ex until -ex 'print now' -ex until -ex 'print now' 2>&1 | tail -n +6 | cut -f1)
  > done
  == -O0: 50 $1 = 1 45 $2 = 1
  == -Og: 45 $1 = 1 51 $2 = 30
  == -O2: 45 $1 = 1 51 $2 = 30
  == -Os: 45 $1 = 1 51 $2 = 30

The machine interface's `-exec-until` is the same command.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 tmr.c -o tmr
  $ sparc-qel-elf-vesk -nx -q -i=mi tmr <<'END' 2>&1 \
  >   | sed -n -e 's/^\*stopped,reason="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2/p' -e 's/^\^done,value="\(.*\)"/now \1/p'
  > -target-select remote | leon3-monitor tmr
  > -break-insert 48
  > -exec-continue
  > -break-delete
  > -exec-until
  > -data-evaluate-expression now
  > -exec-until
  > -gdb-exit
  > END
  breakpoint-hit 48
  end-stepping-range 45
  now 1
  end-stepping-range 51
