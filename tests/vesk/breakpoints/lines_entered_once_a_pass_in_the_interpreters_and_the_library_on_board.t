A breakpoint on a line stops once each time control enters the line's code, its rows and the inlined copies that it
calls, and before any of that code has run; a breakpoint on an inlined function stops once each time a copy is entered.
Here in the interpreters and in the library's sources.

  $ . "$TESTDIR/../on_board.sh"
  $ cp -r "$TESTDIR/samples/vmloop" vmloop
  $ cp "$TESTDIR/samples/frame.c" frame.c
  $ build_levels frame frame.c -lm
  $ build_levels vmloop "$TESTDIR"/samples/vmloop/*.c -lm
  $ entered_once_a_pass <<'END'
  > vmloop vm.c:74 20
  > vmloop lex.c:54 7
  > vmloop gc.c:46 16
  > vmloop tab.c:31 22
  > vmloop tab.c:33 22
  > vmloop lex.c:24 31
  > vmloop lex.c:25 31
  > vmloop lex.c:52 7
  > vmloop tab.c:24 7
  > vmloop lex.c:37 1
  > vmloop lex.c:47 6
  > vmloop lex.c:42 5
  > vmloop lex.c:15 19
  > END

A string copy built without the compiler's own string functions, as the runtime's are: where the word loop stops at a
word that holds the end, it leaves past the byte loop's `while` test, into code of no line that the test, where it
goes on, also runs into. The line stops once each time control comes into the byte loop. At -Os the compiler leaves
the test out on the two ways there that know the count is not zero, the unaligned copy's jump and the word loop's
exit, which go straight to the byte loop's head: the line has no code on them, and stops at their transfers, where
they go there.

  $ cat > ncopy.c <<'END'
  > volatile int sink;
  > #define HAS_ZERO(x) (((x) - 0x01010101u) & ~(x) & 0x80808080u)
  > __attribute__((noinline)) char *ncopy(char *dst0, const char *src0, unsigned count)
  > {
  >   char *dst = dst0;
  >   const char *src = src0;
  >   if (count >= 4 && !(((unsigned)src | (unsigned)dst) & 3)) {
  >     unsigned *adst = (unsigned *)dst;
  >     const unsigned *asrc = (const unsigned *)src;
  >     while (count >= 4 && !HAS_ZERO(*asrc)) {
  >       count -= 4;
  >       *adst++ = *asrc++;
  >     }
  >     dst = (char *)adst;
  >     src = (const char *)asrc;
  >   }
  >   while (count > 0) {
  >     --count;
  >     if ((*dst++ = *src++) == '\0')
  >       break;
  >   }
  >   while (count-- > 0)
  >     *dst++ = '\0';
  >   return dst0;
  > }
  > int main(void)
  > {
  >   static unsigned in[4] = {0x61626364, 0x65666768, 0x00000000, 0};
  >   static unsigned out[4];
  >   ncopy((char *)out, (const char *)in, 5);
  >   ncopy((char *)out, (const char *)in, 12);
  >   ncopy((char *)out, "xy", 3);
  >   sink = out[0];
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -fno-builtin ncopy.c -o ncopy$o
  >   echo ncopy$o: $(hits ncopy$o 17)
  > done
  ncopy-O0: 3
  ncopy-Og: 3
  ncopy-O2: 3
  ncopy-Os: 3

The interpreter's machine merges the tail of the copies of `set_flt` of three arithmetic handlers into one: the
multiplication's own copy branches into it, and the addition and the subtraction come into it from their own code.
Its lexer tests `is_digit` before each loop over digits and again after the loop's body. Both, and the line of
`set_flt` that the merged code begins with, stop once a call.

  $ interp="$SOURCE_ROOT"/tests/vesk/symbols/samples/interp
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$interp"/*.c -lm -o interp$o
  >   echo "$o: set_flt $(hits interp$o set_flt), line $(hits interp$o interp.h:97), is_digit $(hits interp$o is_digit)"
  > done
  -O0: set_flt 146, line 146, is_digit 131
  -Og: set_flt 146, line 146, is_digit 131
  -O2: set_flt 146, line 146, is_digit 131
  -Os: set_flt 146, line 146, is_digit 131

The closing braces of its number conversion and of `set_flt` stop once a call: `to_num` is called twice in one
expression, the first call's float arm is also where the caller's code jumps straight from a path that knows the
type, and the second call begins before the first with a load of the type it tests; `set_flt` is left from the tail
merged from its copies.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: to_num $(hits interp$o to_num), its brace $(hits interp$o interp.h:87), set_flt's $(hits interp$o interp.h:99)"
  > done
  -O0: to_num 180, its brace 180, set_flt's 146
  -Og: to_num 180, its brace 180, set_flt's 146
  -O2: to_num 180, its brace 180, set_flt's 146
  -Os: to_num 180, its brace 180, set_flt's 146

The list sum's `set_int(&sp[-1], (int)s);`, whose copy the compiler merged at -O2 and -Os with the list length's
call of `set_int` in the next handler: once each time the sum runs, where its loop, or its test of the empty list,
goes into the merged copy, never at the length's code.

  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(hits interp$o vm.c:83)"; done
  -O0: 42
  -Og: 42
  -O2: 42
  -Os: 42

The interpreter's lexer scans a word in a loop written on one line, `while (*s && !is_space(*s)) s++;`; at -O2 and -Os
the code that leads into the loop ends in an instruction of no line, and the loop's rows after the inlined test start
no statement of their own. The line's breakpoint stops once each time the loop begins, not once a character.

  $ for o in -O0 -Og -O2 -Os; do echo "$o $(hits interp$o lex.c:57)"; done
  -O0 47
  -Og 47
  -O2 47
  -Os 47

The library's string-to-number conversion loops in `for (acc = 0, any = 0;; c = *s++)`, whose increment at -O2 goes
back into the body's first line, the test for a decimal digit, through an instruction of no line. That line runs at
each turn, not once a loop as the `for` line does. Its `} else if (c == '+')` and `} else if (neg)` begin at -O0 with
the jump out of the block before them: each runs once a call, at that jump after the block (the minus sign's), else at
its test, which the test before branches to.

  $ src=$BUILD/runtime/newlib/libc/stdlib/strtol.c
  $ line=$(grep -n "if (c >= '0' && c <= '9')" $src | cut -d: -f1)
  $ plus=$(grep -n "} else if (c == '+')" $src | cut -d: -f1)
  $ neg=$(grep -n '} else if (neg)' $src | cut -d: -f1)
  $ cp "$TESTDIR/samples/conv.c" conv.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -c $src -I$(dirname $src) -o strtol$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o conv.c strtol$o.o -o conv$o
  >   echo "$o: $(hits conv$o strtol.c:$line) $(hits conv$o strtol.c:$plus) $(hits conv$o strtol.c:$neg)"
  > done
  -O0: 13 4 4
  -Og: 13 4 4
  -O2: 13 4 4
  -Os: 13 4 4

The library's sort scans from each side inside `for (;;)`, which has no code of its own: the compiler laid the test
of the first scan, `while (pb <= pc && ...)`, out again as the latch of the loop around, where it leads into the
scan's loop or on to the second scan. That line runs once each time control comes into its loop, at each turn of
the loop around, and so does the comment above it in the loop's body; the `for` line runs once each time control
comes into the loop around, before the first scan. The test after the sort's label `loop:`, which its `goto loop`
statements come back to, the compiler laid out again at the last `goto` at -O2, with its branch of no line after
the line's own compare: control enters that line at both places, four times a sort. At -Og and -Os the test laid
out again holds its branch back into the loop in the line's own row, as a `while` test at the loop's latch does; but
the source writes an `if` there, which heads no loop, and the line runs each time control comes to it: four times.
The second scan, `while (pb <= pc && ... >= 0)`, comes back to its test at -Os only by running on into it from the
body, with no jump, where at -O0 the `while` jumps back to it: the compiler lays its test after the body's last line,
and the loop is entered at the test; the line runs once each time control comes into the loop, four times as at -O0.
scripts/line-entries counts as many passes over those two lines at -Og and -Os as their breakpoints stop (it once
took the test's second place, and each turn of the second scan, for passes of their own).

  $ src=$BUILD/runtime/newlib/libc/search/qsort.c
  $ line=$(grep -n 'while (pb <= pc && (cmp_result = CMP(thunk, pb, a)) <= 0)' $src | cut -d: -f1)
  $ sed -n "$((line - 2))p" $src | tr -d '\t'
  for (;;) {
  $ test=$(($(grep -n '^loop:' $src | cut -d: -f1) + 1))
  $ sed -n "${test}p" $src | tr -d '\t'
  if (n < 7) {
  $ scan=$(grep -n 'while (pb <= pc && (cmp_result = CMP(thunk, pc, a)) >= 0)' $src | cut -d: -f1)
  $ cat > sort.c <<'END'
  > #include <stdlib.h>
  > volatile int sink;
  > int v[12] = {5, 3, 9, 1, 7, 2, 8, 6, 4, 0, 11, 10};
  > static int cmp(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }
  > int main(void)
  > {
  >   qsort(v, 12, sizeof v[0], cmp);
  >   sink = v[0];
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -c $src -I$(dirname $src) -o qsort$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o sort.c qsort$o.o -o sort$o
  >   echo "$o: $(hits sort$o qsort.c:$line) $(hits sort$o qsort.c:$((line - 1))) $(hits sort$o qsort.c:$((line - 2)))" \
  >     "$(hits sort$o qsort.c:$test)"
  >   if [ $o = -Og ] || [ $o = -Os ]; then
  >     line-entries --list sort$o $src | grep -E "^qsort.c:($test|$scan):" \
  >       | sed -E "s/^qsort.c:$test:/  test:/; s/^qsort.c:$scan:/  scan:/; s/ \(at [^)]*\)//g"
  >   fi
  > done
  -O0: 4 4 2 4
  -Og: 4 4 2 4
    test: entered 4 times, break stops 4
    scan: entered 4 times, break stops 4
  -O2: 4 4 2 4
  -Os: 4 4 2 4
    test: entered 4 times, break stops 4
    scan: entered 4 times, break stops 4

The library's character search spreads the character over a word in `for (j = 8; j < LBLOCKSIZE * 8; j <<= 1)`, two
turns a call. At -Og the loop's head is the body line's first instruction, the `for` line's test and increment lie
between the body line's two rows, and the way back is code of no line, a branch on the `for` line's test: the body
line runs at each turn, the `for` line once a loop. At -O2 the compiler unrolled the loop into straight code without
rows of either line, and at -Os the code is not built: the breakpoints go on to the next line with code, once a call.

  $ src=$BUILD/runtime/newlib/libc/string/strchr.c
  $ line=$(grep -n 'mask = (mask << j) | mask;' $src | cut -d: -f1)
  $ cat > chr.c <<'END'
  > #include <string.h>
  > volatile long sink;
  > const char *volatile in[] = {"hello world", "abc", "some text", "xyz"};
  > int main(void)
  > {
  >   sink = strchr(in[0], 'w') - in[0] + strchr(in[1], 'c') - in[1] + (strchr(in[2], 'q') == 0) + (strchr(in[3], 'z') == 0);
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -c $src -I$(dirname $src) -o strchr$o.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o chr.c strchr$o.o -o chr$o
  >   echo "$o: body $(hits chr$o strchr.c:$line), for $(hits chr$o strchr.c:$((line - 1)))"
  > done
  -O0: body 8, for 4
  -Og: body 8, for 4
  -O2: body 4, for 4
  -Os: body 4, for 4

A `for` line whose latch and test are every way back into its loop stops once a loop, though the body leaves the loop
as well: the word table's search returns from inside it (lex.c:22, once a word), and the driver's `for` over two
rounds also leaves where a round fails (main.c:24).

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o $(hits interp$o lex.c:22) $(hits interp$o main.c:24)"
  > done
  -O0 44 1
  -Og 44 1
  -O2 44 1
  -Os 44 1

The collector's `sweep(g);` calls an inlined copy that is all loop, entered where the loop before it ends: at -Og,
-O2 and -Os the test of that loop, run on every turn, branches into the copy. The breakpoints on the call's line and
on `sweep` stop there only where the branch goes into the copy, once each time the collector runs; where it does not,
nothing is shown and no hit counted. `tbreak` and `advance` stop there as `break` does, in the copy.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o $(hits interp$o gc.c:69) $(hits interp$o sweep) $(hits interp$o gc_collect)"
  > done
  -O0 6 6 6
  -Og 6 6 6
  -O2 6 6 6
  -Os 6 6 6
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -ex "target remote | leon3-monitor interp$o" -ex 'break main' \
  >     -ex continue -ex 'advance sweep' -ex 'tbreak sweep' -ex continue -ex 'break sweep if g->live < 0' \
  >     -ex continue 2>&1 | sed -n "s/^\(Temporary breakpoint 2, \)\{0,1\}\(sweep\) (g=.*) at .*\(gc.c:[0-9]*\)$/$o: \1\2 at \3/p; /exited/p"
  > done
  -Og: sweep at gc.c:45
  -Og: Temporary breakpoint 2, sweep at gc.c:45
  [Inferior 1 (process 1) exited normally]
  -O2: sweep at gc.c:45
  -O2: Temporary breakpoint 2, sweep at gc.c:45
  [Inferior 1 (process 1) exited normally]
  -Os: sweep at gc.c:45
  -Os: Temporary breakpoint 2, sweep at gc.c:45
  [Inferior 1 (process 1) exited normally]

So through the machine interface: a stop for each collection, none for the turns of the loop before.

  $ printf '%s\n' '-target-select remote | leon3-monitor interp-O2' '-break-insert sweep' -exec-continue -exec-continue \
  >   -exec-continue -exec-continue -exec-continue -exec-continue -exec-continue \
  >   | sparc-qel-elf-vesk -nx -q -i=mi interp-O2 2>&1 \
  >   | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\*stopped,reason="\(exited[^"]*\)".*/\1/p' \
  >   | uniq -c
        6 breakpoint-hit sweep 45
        1 exited-normally

The interpreter's collector sweeps its list with `while (*p)` in an inlined `sweep`, all loop, whose head the caller's
code comes into on several ways, one a branch where it is taken, and the body's paths come back to by a jump and by
code of no line: the line stops once each time control comes into the loop, at the caller's transfers, as at -O0
where `sweep` is called.

  $ for o in -O0 -Og -O2 -Os; do echo "interp$o: $(hits interp$o gc.c:45)"; done
  interp-O0: 6
  interp-Og: 6
  interp-O2: 6
  interp-Os: 6

The driver's `for (round = 0; round < 2; round++)` over a `round` declared at the top of `main`: at -O2 the compiler
unrolled the two rounds into straight code, the heading kept no code, and `round` is 0 in the first round, 1 in the
second (given as a sum at the end of the first). The body's lines stop in each round, the heading's once.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o $(hits interp$o main.c:24) $(hits interp$o main.c:25) $(hits interp$o main.c:26)"
  > done
  -O0 1 2 2
  -Og 1 2 2
  -O2 1 2 2
  -Os 1 2 2

A small interpreter's dispatch loop: at -Og the compiler gives the jumps back to the loop's head at the end of six
cases the line of `case OP_NEW`'s test, `if (s->debt > 6)`. Those jumps are no code of that line, which stops where its
test runs (in the table above), and `next` through the cases shows it only after the lines before it in its own case,
as at -O0. The statements that the compiler left without code of their own, whose next line with code runs on another
path (the `break;` of three cases), have no place at -O2 and -Os, nor at -Og: the breakpoint says so rather than stop
at another case's code. The lexer's `src++; break;` for a blank, whose code the compiler merged with the `default`'s
`else src++;`, stops where the `switch` tests the character for a blank and goes into that code (in the table above).

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >     -ex 'break execute' -ex continue $(for i in $(seq 200); do printf -- '-ex next '; done) 2>&1 \
  >     | awk '/^[0-9]+\t/ { if ($1 == 74) after[prev]++; prev = $1 } END { for (l in after) printf "74 after %s ", l }')"
  > done
  -O0: 74 after 73 
  -Og: 74 after 73 
  -O2: 74 after 73 
  -Os: 74 after 73 
  $ for where in vm.c:63 vm.c:76 vm.c:91; do
  >   echo "$where: $(stops_at_levels vmloop $where)"
  > done
  vm.c:63: 5 none none none
  vm.c:76: 20 none none none
  vm.c:91: 9 none none none

The table's store tests the search's result, `if (!e) return;` then `if (!e->used) {`, where the compiler merged both
tests into the inlined search's own at -O2 and -Os: their breakpoints stop where control leaves the search on their
way (in the table above), and the stop shows the store at the test's line, the search's copy hidden, as at -O0.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(for l in 31 33; do sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >     -ex "break tab.c:$l" -ex continue -ex 'bt 1' 2>&1 \
  >     | sed -n 's/^\(Breakpoint 1, \|#0  \)\([a-z_]*\) .* at .*\/\(tab\.c:[0-9]*\)$/\2 \3/p' | paste -sd' '; done | paste -sd';')"
  > done
  -O0: tab_set tab.c:31 tab_set tab.c:31;tab_set tab.c:33 tab_set tab.c:33
  -Og: tab_set tab.c:31 tab_set tab.c:31;tab_set tab.c:33 tab_set tab.c:33
  -O2: tab_set tab.c:31 tab_set tab.c:31;tab_set tab.c:33 tab_set tab.c:33
  -Os: tab_set tab.c:31 tab_set tab.c:31;tab_set tab.c:33 tab_set tab.c:33

A line whose pass begins right after the last work of the copy that the line before calls, which runs straight on
into the head of a loop of the line's own, stops once that work has run, in the line's function: the probe loop's
`for`, whose set-up the compiler put before the hash's last shift on the line before, its own code the loop's latch.
What the line before computes is there at the stop.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >     -ex 'break tab.c:12' -ex continue -ex 'print i' 2>&1 \
  >     | sed -n -E 's/^Breakpoint 1, (0x[0-9a-f]+ in )?([^ ]+) .* at (.*\/)?([^/]+)$/\2 \4/p; s/^[$]1 = /i = /p' \
  >     | paste -sd' ')"
  > done
  -O0: find_slot tab.c:12 i = 9
  -Og: find_slot tab.c:12 i = 9
  -O2: find_slot tab.c:12 i = 9
  -Os: find_slot tab.c:12 i = 9

The statements after an inlined copy's last store, its `return 1;` and closing brace, whose only place is that store,
which runs straight on into the head of the caller's dispatch loop (at -Os, the store is in the delay slot of the jump
back there; at -Og it runs on into the caller's test of the result, where a statement begins): the stop waits for
the store and shows the copy at the line broken on, the result stored, as at -O0.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(for l in 29 30; do sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >     -ex "break vm.c:$l" -ex continue -ex 'print st.stack[st.sp - 1].u.i' 2>&1 \
  >     | sed -n -E 's/^Breakpoint 1, (0x[0-9a-f]+ in )?([^ ]+) .* at (.*\/)?([^/]+)$/\2 \4/p; s/^[$]1 = /result /p' \
  >     | paste -sd' '; done | paste -sd';')"
  > done
  -O0: arith vm.c:29 result 8;arith vm.c:30 result 8
  -Og: arith vm.c:29 result 8;arith vm.c:30 result 8
  -O2: arith vm.c:29 result 8;arith vm.c:30 result 8
  -Os: arith vm.c:29 result 8;arith vm.c:30 result 8

The `else` of the number case, whose place (-O2, -Os) is the jump back to the loop's test with the inlined read's
last store, `src` moved past the digits, in its delay slot: the stop waits for the slot and shows the line broken on
with `src` past the digits, as at -O0, and a condition on `src` is tested there; a step from it comes to the loop's
test where the program stands. The stop showed `src` as the register still held before the slot, the condition
failed to read it, and the step passed over the test.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | tail -n +2 | sed -E '/^$/d; s/0x4[0-9a-f]{7}/ADDR/g'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   on=$(vesk vmloop$o -ex 'break lex.c:52' -ex continue -ex continue -ex 'print *src@3' -ex next -ex 'print *src@3' \
  >     | sed -n -E 's/^([0-9]+)\t.*/\1/p; s/^[$][0-9]+ = //p' | paste -sd' ')
  >   hits=$(vesk vmloop$o -ex "break lex.c:52 if src[1] == '+'" -ex 'ignore 1 100' -ex continue \
  >     -ex 'info breakpoints' | sed -n 's/.*already hit \([0-9]*\) time.*/\1/p')
  >   echo "$o: $on; hits $hits"
  > done
  -O0: 52 52 " + " 54 " + "; hits 2
  -Og: 52 52 " + " 54 " + "; hits 2
  -O2: 52 52 " + " 20 " + "; hits 2
  -Os: 52 52 " + " 20 " + "; hits 2

By the same wait: the frame writer's `} else` (-O2, -Os), whose jump holds the escape's `at++`, shows `at` past it, and
the interpreter's `continue;` after a `[` (-O2, -Os) shows `n` past the `n++` of the line before, as at -O0; a line
whose own work is the slot, the interpreter's `sp++;` (-O2), still stops before it, with `sp` as it was there.

  $ for o in -O0 -Og -O2 -Os; do
  >   at=$(vesk frame$o -ex 'break frame.c:125' -ex continue -ex 'print at' | sed -n 's/^[$]1 = //p')
  >   n=$(vesk interp$o -ex 'break lex.c:64' -ex continue -ex continue -ex 'print n' | sed -n 's/^[$]1 = //p')
  >   sp=$(vesk interp$o -ex 'break vm.c:48' -ex continue -ex 'print sp' | sed -n 's/^[$]1 = //p')
  >   echo "$o: at $at, n $n, sp $sp"
  > done
  -O0: at 12, n 22, sp (struct value *) ADDR <main.vm+16>
  -Og: at 12, n 1, sp (struct value *) ADDR <main.vm+16>
  -O2: at 12, n 22, sp (struct value *) ADDR <main.vm+16>
  -Os: at 12, n 22, sp <optimized out>

A step from those `break;`s, at the way out of their case's inlined read, goes on through the merged tail to the
loop's test, as at -O0, not to the tail's row as a line of its own.

  $ for o in -O0 -Og -O2; do
  >   echo "$o: $(for l in 37 47; do sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >     -ex "break lex.c:$l" -ex continue -ex next 2>&1 | sed -n -E 's/^([0-9]+)\t.*/\1/p' | paste -sd' '; done | paste -sd';')"
  > done
  -O0: 37 20;47 20
  -Og: 37 20;47 20
  -O2: 37 20;47 20
