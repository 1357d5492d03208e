scripts/line-entries traces a program on the board one instruction at a time, counts the passes over each line's
code and over each inlined copy, and sets each line's and each inlined function's breakpoint to count their stops:
here in the interpreter's sources, one file and the five together.

The interpreter's collector, driven to collect three times. The inlined `sweep` is all loop, and its loop runs
back to its test through an instruction of no line inside the copy: one pass a call. `gc_init`'s `for` line is
only the latch and test after the body: one pass for the loop, however often it turns.

  $ cat > collect.c <<'END'
  > #include "interp.h"
  > struct gs g;
  > struct vm vm;
  > int main(void)
  > {
  >   gc_init(&g);
  >   vm.g = &g;
  >   for (int round = 0; round < 3; round++) {
  >     vm.top = 0;
  >     for (int i = 0; i < 70; i++) {
  >       struct obj *o = gc_alloc(&vm);
  >       if (i % 8 == 0 && vm.top < STACK) {
  >         vm.stack[vm.top].tt = T_OBJ;
  >         vm.stack[vm.top++].u.o = o;
  >       }
  >     }
  >   }
  >   return g.collections;
  > }
  > END
  $ interp="$SOURCE_ROOT"/tests/vesk/symbols/samples/interp
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -I"$interp" "$interp"/gc.c collect.c -o collect
  $ line-entries --list collect gc.c > counts; echo $?
  0
  $ head -2 counts; grep -E '^(gc.c:(8|9|69):|sweep:)' counts | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  46 lines with code, 44 run: entered 3522 times, their breakpoints stopped 3522 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  5 inlined functions: entered 69 times, `break F` stopped 69 times; 0 differ; `break *` where the calls began stopped 66 times for 66 calls begun there, and 195 times inside a copy's own loop for 3 calls
  gc.c:8: entered 1 times (at ADDR), break stops 1 (at ADDR)
  gc.c:9: entered 64 times (at ADDR), break stops 64 (at ADDR)
  gc.c:69: entered 3 times (at ADDR), break stops 3 (at ADDR, ADDR, ADDR)
  sweep: 1 copies, entered 3 times, break sweep stops 3 at 3 locations; break * where its calls began stops 195 at 1 places inside the copy's own loop for 3 calls begun there (each turn)

The interpreter's lexer over one line of source. Its loops test `is_digit` before the loop and again after the
body, and each test is a call: 10 tokens, and the digits of five numbers and two fractions, each one more, make 29.
The inlined `lookup`'s `for` line is only the loop's latch and test, and its `i = 0` is in the delay slot of the
caller's branch into the loop: it runs once for each of the five words looked up, `add` too, which the body finds and
returns in the first turn, before the latch runs (the count said 4).

  $ cat > lexer.c <<'END'
  > #include "interp.h"
  > struct code out[CODE];
  > int main(void)
  > {
  >   return compile("12 3.25 407 dup add 9.5 swap drop 61 halt", out, CODE) < 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -I"$interp" "$interp"/lex.c lexer.c -o lexer
  $ line-entries --list lexer lex.c interp.h | grep -E '^(interp.h:66:|lex.c:4[137]:|is_digit:)' | sed -E 's/ \(at [^)]*\)//; s/, break.*//'
  interp.h:66: entered 29 times
  lex.c:41: entered 10 times
  lex.c:43: entered 5 times
  lex.c:47: entered 2 times
  is_digit: 3 copies, entered 29 times
  $ line-entries --list lexer lex.c | grep '^lex.c:22:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  lex.c:22: entered 5 times (at ADDR), break stops 5 (at ADDR)

Arithmetic on two values calls `to_num` twice on one line, two copies. Where the first value is an integer, the
first copy ends with a branch into the second, with its conversion in the branch's delay slot: the line's
breakpoint stops there for the second copy, before any of that copy's code, and the test before it that leads into
the second copy where the first value is not an integer stops only where it is taken (the count called both late).

  $ cat > arith.c <<'END'
  > #include "interp.h"
  > struct code code[CODE];
  > struct gs g;
  > struct vm vm;
  > long acc;
  > int main(void)
  > {
  >   if (compile("1 2 add 3.5 add 4 sub 2.5 mul 6 mul", code, CODE) < 0)
  >     return 2;
  >   gc_init(&g);
  >   vm.g = &g;
  >   return run(&vm, code, &acc) < 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -I"$interp" "$interp"/vm.c "$interp"/gc.c "$interp"/lex.c arith.c -lm \
  >   -o arith
  $ line-entries --list arith vm.c interp.h > counts; echo $?
  0
  $ grep -E '^(interp.h:86:|interp.h:92:|to_num:)|differ' counts | sed -E 's/ \(at [^)]*\)//g'
  47 lines with code, 19 run: entered 50 times, their breakpoints stopped 56 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  5 inlined functions: entered 23 times, `break F` stopped 23 times; 0 differ; `break *` where the calls began stopped 25 times for 23 calls begun there
  interp.h:86: entered 8 times, break stops 8
  interp.h:92: entered 0 times, break stops 5, 5 of them in copies that keep none of its code, called 5 times
  to_num: 6 copies, entered 8 times, break to_num stops 8 at 15 locations; break * where its calls began stops 8 for 8 calls begun there

`set_int`'s second statement, `v->u.i = i;`, keeps no row of its own in the copies that run: it stops after the first
statement in each of the four calls of the copies that keep none, and in the fifth, part of a copy that the compiler
merged from the calls of the sum and the difference, whose other part (the calls of the list's sum and length, which
this program does not make) keeps the line's row: there the store is in the delay slot of the first statement's jump,
and the line stops at that jump, once the first statement's store has run. The trace counts the merged copy's parts,
which control never goes between, as calls apart.

  $ sparc-qel-elf-vesk -nx -q -batch arith -ex 'target remote | leon3-monitor arith' -ex 'break interp.h:92' \
  >   -ex 'break interp.h:91' $(for i in $(seq 11); do echo "-ex continue"; done) 2>&1 | sed -n 's/^Breakpoint [0-9]*, .*interp.h:\([0-9]*\)$/\1/p' | paste -sd' '
  91 92 91 92 91 92 91 92 91 92

The five-file interpreter, whose breakpoints stop as often as -O0's at every line, is no difference at any level:
`find_slot`'s `for` is only the step and test at its loop's bottom, which no call reaches (the first probe always
returns), and runs once a call as it does at -O0; `propagate_all`'s last turn leaves `s->gray` and `s->visits` to
stores below the loop, part of that turn; `arith`'s first line goes on with its test back from the slow path of the
`to_int` it calls; `tab_get`'s copy in `tab_getint` keeps none of its lines 21, 23 and 26, which run once a call of
its own code; and the jumps back to the dispatch loop that the compiler gave line 74 are none of that line's code.

  $ for level in -Og -O2 -Os; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level "$TESTDIR"/../breakpoints/samples/vmloop/*.c -lm -o vmloop
  >     line-entries --list vmloop main.c vm.c gc.c tab.c lex.c > counts
  >     head -2 counts | sed -E 's/.*; ([0-9]+) lines differ.*/\1 lines differ/; s/.*; ([0-9]+) differ;.*/\1 functions differ/'
  >     grep -E '^(tab.c:(12|21|26)|gc.c:(31|33)|vm.c:(18|45|74)):|^arith' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  >   } > vmloop$level.out
  > done
  $ cat vmloop-Og.out
  0 lines differ
  0 functions differ
  gc.c:31: entered 14 times, break stops 14
  gc.c:33: entered 14 times, break stops 14
  tab.c:12: entered 29 times, break stops 29
  tab.c:21: entered 5 times, break stops 7, 2 of them in copies that keep none of its code, called 2 times
  tab.c:26: entered 5 times, break stops 7, 2 of them in copies that keep none of its code, called 2 times
  vm.c:18: entered 5 times, break stops 5
  vm.c:45: entered 5 times, break stops 5
  vm.c:74: entered 20 times, break stops 20
  arith: 1 copies, entered 5 times, break arith stops 5 at 1 locations
  $ for level in -O2 -Os; do cmp vmloop-Og.out vmloop$level.out; done
