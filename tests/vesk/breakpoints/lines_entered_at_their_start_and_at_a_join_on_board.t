A line that one way enters at its first instruction and another way enters further on, where the two join, stops
once each time it runs and before any of its code on either way: at its first instruction on the one way, and at the
join on the other, which the first way, coming on from there, does not stop at again.

The library's `mktime` checks its fields one after another, each test after the block that carries the field before
it over: `if (tim_p->tm_hour < 0 || tim_p->tm_hour > 23)`. At -O2 and -Os the line's first instruction loads the
hour, on the way that passes the block before it over, and the block, which leaves the hour in a register, branches
to the line's second instruction. A first call with fields in their ranges comes the first way, a second call whose
fields all overflow the other. Each stop says whether it is where a row of the line table begins (`row`) or inside
one (`mid`).

  $ . "$TESTDIR/../on_board.sh"
  $ cat > where.py <<'END'
  > import vesk
  > pc = int(vesk.parse_and_eval('$pc')) & 0xffffffff
  > print('row' if vesk.find_pc_line(pc).pc == pc else 'mid')
  > END
  $ cat > tm.c <<'END'
  > #include <time.h>
  > volatile long sink;
  > int main(void)
  > {
  >   struct tm plain = {.tm_sec = 5, .tm_min = 10, .tm_hour = 3, .tm_mday = 12, .tm_mon = 0, .tm_year = 70};
  >   struct tm over = {.tm_sec = 75, .tm_min = 75, .tm_hour = 25, .tm_mday = 10, .tm_mon = 13, .tm_year = 99};
  >   sink = mktime(&plain);
  >   sink += mktime(&over);
  >   return 0;
  > }
  > END
  $ src=$BUILD/runtime/newlib/libc/time/mktime.c
  $ minutes=$(grep -n 'if (tim_p->tm_min < 0 || tim_p->tm_min > 59)' $src | cut -d: -f1)
  $ hours=$(grep -n 'if (tim_p->tm_hour < 0 || tim_p->tm_hour > 23)' $src | cut -d: -f1)
  $ leap=$(grep -n 'if (_DAYS_IN_YEAR (tim_p->tm_year) == 366)' $src | cut -d: -f1)
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -c $src -I$(dirname $src) -o mktime$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o tm.c mktime$o.o -o tm$o
  >   for line in $minutes $hours $leap; do
  >     echo "$o $line: $(sparc-qel-elf-vesk -nx -q -batch tm$o -ex "target remote | leon3-monitor tm$o" \
  >       -ex "break mktime.c:$line" -ex continue -ex 'source where.py' -ex continue -ex 'source where.py' -ex continue \
  >       2>&1 | sed -n '/^row$/p; /^mid$/p; /exited/s/.*/exit/p' | paste -sd' ')"
  >   done
  > done | sed "s/ $minutes:/ minutes:/; s/ $hours:/ hours:/; s/ $leap:/ leap:/"
  -O0 minutes: row row exit
  -O0 hours: row row exit
  -O0 leap: row row exit
  -Og minutes: row row exit
  -Og hours: row row exit
  -Og leap: row row exit
  -O2 minutes: row row exit
  -O2 hours: row mid exit
  -O2 leap: row mid exit
  -Os minutes: row mid exit
  -Os hours: row mid exit
  -Os leap: row mid exit

The line has two locations there, and a stop at the first followed by `stepi` onto the second is no new stop: the
breakpoint's count stays one until the second call, which enters at the join.

  $ sparc-qel-elf-vesk -nx -q -batch tm-O2 -ex "target remote | leon3-monitor tm-O2" -ex "break mktime.c:$hours" \
  >   -ex 'info breakpoints' -ex continue -ex stepi -ex 'info breakpoints' -ex continue -ex 'info breakpoints' 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/^(1\.[12]) .*(ADDR) in ([a-z_]*) at .*(mktime.c:[0-9]*)$/\1 \2 \3 \4/p; /already hit/p' \
  >   | sed "s/mktime.c:$hours/mktime.c:HOURS/"
  1.1 ADDR validate_structure mktime.c:HOURS
  1.2 ADDR validate_structure mktime.c:HOURS
  \tbreakpoint already hit 1 time (esc)
  1.1 ADDR validate_structure mktime.c:HOURS
  1.2 ADDR validate_structure mktime.c:HOURS
  \tbreakpoint already hit 2 times (esc)
  1.1 ADDR validate_structure mktime.c:HOURS
  1.2 ADDR validate_structure mktime.c:HOURS

The days of a month past its end carry into the next, in `while (tim_p->tm_mday > _DAYS_IN_MONTH (tim_p->tm_mon))`.
The compiler lays the end of the loop's body out on several paths back to the test: after the month's increment, and
after the year's carry, which jumps back to the line's first instruction from the row of the `}` that ends the carry
(-Og), or to code of no line before the test (-Os). Each is the end of the body, as the line's own jump back is at
-O0, and no `continue`: the line stops once each time control comes into its loop, once here, where the month carries
into the next year.

  $ cat > carry.c <<'END'
  > #include <time.h>
  > volatile long sink;
  > int main(void)
  > {
  >   struct tm late = {.tm_sec = 5, .tm_min = 10, .tm_hour = 3, .tm_mday = 40, .tm_mon = 11, .tm_year = 99};
  >   sink = mktime(&late);
  >   return 0;
  > }
  > END
  $ days=$(grep -n 'while (tim_p->tm_mday > _DAYS_IN_MONTH (tim_p->tm_mon))' $src | cut -d: -f1)
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o carry.c mktime$o.o -o carry$o
  >   echo "$o: $(hits carry$o mktime.c:$days)"
  > done
  -O0: 1
  -Og: 1
  -O2: 1
  -Os: 1

The library's `cos` returns `-__kernel_cos(...)` for one quarter and `-__kernel_sin(...)` for the one before; at -Os
the two share one negation, laid out as a row of the first of these lines after the call of the second, which falls
into it. The line of the cosine stops at its own first instruction, before its call, and the way from the sine's line
stops at the shared row; the cosine's way, which jumps there after its call, stops no more.

  $ src=$BUILD/runtime/newlib/libm/math/s_cos.c
  $ line=$(grep -n 'case 2: return -__kernel_cos(y\[0\],y\[1\]);' $src | cut -d: -f1)
  $ cat > cs.c <<'END'
  > #include <math.h>
  > volatile double in[] = {2.5, 2.0}, sink;
  > int main(void)
  > {
  >   sink = cos(in[0]) + cos(in[1]);
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -c $src -I$BUILD/runtime/newlib/libm/common -o s_cos$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o cs.c s_cos$o.o -lm -o cs$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch cs$o -ex "target remote | leon3-monitor cs$o" -ex "break s_cos.c:$line" \
  >     -ex 'break __kernel_cos' -ex continue -ex continue -ex continue -ex continue 2>&1 \
  >     | sed -n 's/^Breakpoint [0-9]*, \(0x.* in \)\{0,1\}\([^ ]*\) (x=\([^,)]*\).*/\2(\3)/p; /exited/s/.*/exit/p' \
  >     | paste -sd' ')"
  > done
  -O0: cos(2.5) __kernel_cos(-0.64159265358979323) exit
  -Og: cos(2.5) __kernel_cos(-0.64159265358979323) exit
  -O2: cos(2.5) __kernel_cos(-0.64159265358979323) exit
  -Os: cos(2.5) __kernel_cos(-0.64159265358979323) cos(2) exit

The library's `memset` stores words in `while (n >= LBLOCKSIZE)` after a loop of four words. At -O2 the line's test
after that loop goes on, where a word is left, through an instruction of no line into the word loop; the test before
the loop of four, which knows a word is left, branches to that instruction past the line's test. The line stops once
each time control comes into the word loop: at its test, or where that branch is taken, which a way from the test
does not pass. (At -Os the library is built without the word loops, and the line, without code, stops where the byte
loop's line does.)

  $ src=$BUILD/runtime/newlib/libc/string/memset.c
  $ line=$(grep -n 'while (n >= LBLOCKSIZE)$' $src | cut -d: -f1)
  $ cat > set.c <<'END'
  > #include <string.h>
  > volatile int sink;
  > char buf[64];
  > int main(void)
  > {
  >   memset(buf, 'x', 40);
  >   memset(buf + 1, 'y', 6);
  >   memset(buf, 'z', 8);
  >   memset(buf + 2, 'w', 2);
  >   sink = buf[3];
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -fno-builtin -c $src -I$(dirname $src) -o memset$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -fno-builtin set.c memset$o.o -o set$o
  >   echo "$o: $(hits set$o memset.c:$line)"
  > done
  -O0: 2
  -Og: 2
  -O2: 2

The library's `memcmp` compares words while `n >= LBLOCKSIZE`, then bytes in `while (n--)`. At -O2 the word loop's
compare leaves for the byte loop where two words differ by going on past its branch, which runs at every turn of the
word loop, and the compiler, which knows a byte is left, leaves the byte loop's test out on that way: no instruction
runs only there. The line stops there only where that branch goes on into the byte loop, once a call, and shows the
line it enters; so do the test before the word loop, where the sizes are too small, and the branch past it, where an
address is not aligned. (At -Os the library is built with the byte loop alone.)

  $ src=$BUILD/runtime/newlib/libc/string/memcmp.c
  $ line=$(grep -n '^  while (n--)$' $src | tail -n 1 | cut -d: -f1)
  $ cat > cmp.c <<'END'
  > #include <string.h>
  > volatile int sink;
  > unsigned a[4] = {0x61626364, 0x65666768, 0x696a6b6c, 0x6d6e6f70};
  > unsigned b[4] = {0x61626364, 0x65666768, 0x696aff6c, 0x6d6e6f70};
  > int main(void)
  > {
  >   sink = memcmp(a, b, 12);
  >   sink += memcmp(a, b, 3);
  >   sink += memcmp((char *)a + 1, (char *)b + 1, 6);
  >   sink += memcmp(a, b, 8);
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -fno-builtin -c $src -I$(dirname $src) -o memcmp$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -fno-builtin cmp.c memcmp$o.o -o cmp$o
  >   echo "$o: $(hits cmp$o memcmp.c:$line)"
  > done
  -O0: 4
  -Og: 4
  -O2: 4

The first call's stop, where the third words differ, is at that branch, before the byte loop, shown as the line; a
`stepi` past its delay slot goes on into the byte loop. The same through the machine interface.

  $ sparc-qel-elf-vesk -nx -q -batch cmp-O2 -ex "target remote | leon3-monitor cmp-O2" -ex "break memcmp.c:$line" \
  >   -ex continue -ex 'print n' -ex 'stepi 2' -ex 'info line *$pc' 2>&1 \
  >   | sed -E -n "s/0x4[0-9a-f]{7}/ADDR/g; s/^(Breakpoint 1, memcmp) \(.*\) at .*(memcmp.c):$line$/\1 at \2:LINE/p; /^[$]/p; s/^Line ([0-9]*) .*/line \1/p"
  Breakpoint 1, memcmp at memcmp.c:LINE
  $1 = 4
  line 96
  $ printf '%s\n' '-target-select remote | leon3-monitor cmp-O2' "-break-insert memcmp.c:$line" -exec-continue \
  >   -exec-continue -exec-continue -exec-continue -exec-continue | sparc-qel-elf-vesk -nx -q -i=mi cmp-O2 2>&1 \
  >   | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\*stopped,reason="\(exited[^"]*\)".*/\1/p' \
  >   | sed "s/ $line$/ LINE/"
  breakpoint-hit memcmp LINE
  breakpoint-hit memcmp LINE
  breakpoint-hit memcmp LINE
  breakpoint-hit memcmp LINE
  exited-normally

The library's string-to-number conversion loops in `for (acc = 0, any = 0;; c = *s++)`, which has no test: at -O2 the
line's set-up runs once before the loop, and its increment, whose last instruction the compiler left without a line,
is the loop's way back to the body's first line. The `for` line stops once a call, where its set-up begins, as at
-O0; the body's first line at each turn.

  $ src=$BUILD/runtime/newlib/libc/stdlib/strtol.c
  $ line=$(grep -n 'for (acc = 0, any = 0;; c = \*s++) {' $src | cut -d: -f1)
  $ cp "$TESTDIR/samples/conv.c" conv.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -c $src -I$(dirname $src) -o strtol$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o conv.c strtol$o.o -o conv$o
  >   echo "$o: $(for l in $line $((line + 1)); do hits conv$o strtol.c:$l; done | paste -sd' ')"
  > done
  -O0: 4 13
  -Og: 4 13
  -O2: 4 13
  -Os: 4 13
