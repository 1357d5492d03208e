scripts/line-entries traces a program on the board one instruction at a time, counts the passes over each line's
code and over each inlined copy, and sets each line's and each inlined function's breakpoint to count their stops.
The loop's line is one pass over the loop; the line in the loop, and the inlined function's line, one a call.

  $ cat > pair.c <<'END'
  > volatile int seed = 3, rounds = 4, sink;
  > static inline int twice(int v) { return v > 4 ? 2 * v : v + seed; }
  > int main(void)
  > {
  >   for (int i = 0; i < rounds; i++)
  >     sink += twice(i) + twice(sink);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -fno-unroll-loops pair.c -o pair
  $ line-entries --list pair pair.c | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  4 lines with code, 4 run: entered 14 times, their breakpoints stopped 14 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 8 times, `break F` stopped 8 times; 0 differ; `break *` where the calls began stopped 8 times for 8 calls begun there
  pair.c:2: entered 8 times (at ADDR, ADDR), break stops 8 (at ADDR, ADDR)
  pair.c:5: entered 1 times (at ADDR), break stops 1 (at ADDR)
  pair.c:6: entered 4 times (at ADDR), break stops 4 (at ADDR)
  pair.c:7: entered 1 times (at ADDR), break stops 1 (at ADDR)
  twice: 2 copies, entered 8 times, break twice stops 8 at 2 locations; break * where its calls began stops 8 for 8 calls begun there

A loop that the compiler unrolled around an inlined call leaves one copy of several ranges, one for each turn, with
the caller's code for the next turn's argument between them: each turn is a call, and the copy's lines run once in
each.

  $ sed -e '/^volatile int nkeys = 6;$/d' -e 's/i < nkeys/i < 6/' "$TESTDIR/../breakpoints/samples/setter.c" > unrolled.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 unrolled.c -o unrolled
  $ line-entries --list unrolled unrolled.c | grep -e '^set' -e 'unrolled.c:1[123]:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  unrolled.c:11: entered 6 times (at ADDR, ADDR, ADDR, ADDR, ADDR, ADDR), break stops 6 (at ADDR, ADDR, ADDR, ADDR, ADDR, ADDR)
  unrolled.c:12: entered 6 times (at ADDR, ADDR, ADDR, ADDR, ADDR, ADDR), break stops 6 (at ADDR, ADDR, ADDR, ADDR, ADDR, ADDR)
  unrolled.c:13: entered 6 times (at ADDR, ADDR, ADDR, ADDR, ADDR, ADDR), break stops 6 (at ADDR, ADDR, ADDR, ADDR, ADDR, ADDR)
  set: 1 copies, entered 6 times, break set stops 6 at 6 locations; break * where its calls began stops 6 for 6 calls begun there

A one-line function called in such a loop of three, with the caller's store of another line before each turn, and
a loop of four in an inlined function whose call line loads the next element between the turns: each turn is a call
of the one-line copy, whose line runs once in each, as does the call line where the copy is all of its code there.
So do the caller's lines between the turns, each from where it runs first after the turn before: the store of line
11, and line 14's load of the next element (each counted once a loop, as though the loop were still there).

  $ cp "$TESTDIR/../breakpoints/samples/turns.c" turns.c
  $ cp "$TESTDIR/../breakpoints/samples/sumsq.c" sumsq.c
  $ for prog in turns sumsq; do sparc-qel-elf-pelk -specs=leon3.specs -g -O2 $prog.c -o $prog; done
  $ line-entries --list turns turns.c | grep -e '^twice' -e 'turns.c:\(4\|11\|12\):' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  turns.c:4: entered 3 times (at ADDR, ADDR, ADDR), break stops 3 (at ADDR, ADDR, ADDR)
  turns.c:11: entered 3 times (at ADDR, ADDR, ADDR), break stops 3 (at ADDR, ADDR, ADDR)
  turns.c:12: entered 3 times (at ADDR, ADDR, ADDR), break stops 3 (at ADDR, ADDR, ADDR)
  twice: 1 copies, entered 3 times, break twice stops 3 at 3 locations; break * where its calls began stops 3 for 3 calls begun there
  $ line-entries --list sumsq sumsq.c | grep -e '^square' -e 'sumsq.c:\(6\|14\):' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  sumsq.c:6: entered 4 times (at ADDR, ADDR, ADDR, ADDR), break stops 4 (at ADDR, ADDR, ADDR, ADDR)
  sumsq.c:14: entered 4 times (at ADDR, ADDR, ADDR, ADDR), break stops 4 (at ADDR, ADDR, ADDR, ADDR)
  square: 1 copies, entered 4 times, break square stops 4 at 4 locations; break * where its calls began stops 4 for 4 calls begun there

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

In C++ an inlined function is counted by the name that `break` takes: a template with its arguments, a member with
its class, a lambda by its class. A constructor of a static object runs before `main`, which the trace begins at,
and its breakpoints count no stop there; a function on one line (a member, a lambda) stops where its breakpoint skips
the set-up that is code of the same line. Each `for` line of the two copies stops where control comes into its loop,
the second through code of no line after the first copy's loop. The program is the ring of pairs of the breakpoint
tests, filled by a constructor.

  $ sed -e '/^  unsigned n;$/a\  Ring() : n(3) { for (unsigned i = 0; i < 8; i++) v[i] = P{int(i + 1), int(9 - i)}; }' \
  >   -e 's/^Ring g_q = .*;$/Ring g_q;/' "$TESTDIR/../breakpoints/samples/pring.cc" > ring.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 ring.cc -o ring-O0
  $ line-entries --list ring-O0 ring.cc > counts; echo $?
  0
  $ head -2 counts; grep -E '^ring.cc:(7|8|22):' counts | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  15 lines with code, 13 run: entered 41 times, their breakpoints stopped 41 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  0 inlined functions: entered 0 times, `break F` stopped 0 times; 0 differ; `break *` where the calls began stopped 0 times for 0 calls begun there
  ring.cc:7: entered 0 times (at -), break stops 0 (at ADDR)
  ring.cc:8: entered 8 times (at ADDR), break stops 8 (at ADDR)
  ring.cc:22: entered 4 times (at ADDR, ADDR), break stops 4 (at ADDR, ADDR)
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 ring.cc -o ring-O2
  $ line-entries --list ring-O2 ring.cc > counts; echo $?
  0
  $ head -2 counts; grep -E '^(ring.cc:16:|count_if|main::)' counts | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  7 lines with code, 7 run: entered 19 times, their breakpoints stopped 19 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  4 inlined functions: entered 8 times, `break F` stopped 8 times; 0 differ; `break *` where the calls began stopped 7 times for 7 calls begun there, and 3 times inside a copy's own loop for 1 calls
  ring.cc:16: entered 2 times (at ADDR, ADDR), break stops 2 (at ADDR, ADDR)
  count_if<main::$_0>(Ring const&, main::$_0): 1 copies, entered 1 times, break count_if<main::$_0>(Ring const&, main::$_0) stops 1 at 1 locations; break * where its calls began stops 1 for 1 calls begun there
  count_if<main::$_1>(Ring const&, main::$_1): 1 copies, entered 1 times, break count_if<main::$_1>(Ring const&, main::$_1) stops 1 at 1 locations; break * where its calls began stops 3 at 1 places inside the copy's own loop for 1 calls begun there (each turn)
  main::$_0::operator()(P const&) const: 1 copies, entered 3 times, break main::$_0::operator()(P const&) const stops 3 at 1 locations; break * where its calls began stops 3 for 3 calls begun there
  main::$_1::operator()(P const&) const: 1 copies, entered 3 times, break main::$_1::operator()(P const&) const stops 3 at 1 locations; break * where its calls began stops 3 for 3 calls begun there

The test that closes a `do` loop is written after the loop's body: it runs each turn, as its breakpoint stops, where
a `for` line whose test follows the body runs once a loop. Five turns and one make six.

  $ cat > build.c <<'END'
  > struct node { int v; struct node *next; } nodes[8];
  > volatile int vin[8] = {4, 8, 15, 16, 23, 42, 7, 1};
  > __attribute__((noinline)) struct node *build(int n)
  > {
  >   struct node *head = 0;
  >   int i = 0;
  >   do {
  >     nodes[i].v = vin[i];
  >     nodes[i].next = head;
  >     head = &nodes[i];
  >   } while (++i < n);
  >   return head;
  > }
  > int main(void)
  > {
  >   return build(5)->v + build(1)->v == 0;
  > }
  > END
  $ for level in -O0 -O2; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level build.c -o build$level
  >     line-entries --list build$level build.c | grep -E '^build.c:11:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  >   } > build$level.out
  > done
  $ cat build-O0.out
  build.c:11: entered 6 times (at ADDR), break stops 6 (at ADDR)
  $ cmp build-O0.out build-O2.out

A line whose code lies on both sides of its loop's latch runs once a turn: at -Og the sum of `changed += f(a[i]);`
is laid out in the latch of its `for`, before the test, and the load of the next element after it.

  $ cat > apply.cc <<'END'
  > int data[7] = {3, -4, 12, 7, 0, 25, -1};
  > volatile int sink;
  > template <typename F> static inline int apply_all(const int *a, int n, F f)
  > {
  >   int changed = 0;
  >   for (int i = 0; i < n; i++)
  >     changed += f(a[i]);
  >   return changed;
  > }
  > __attribute__((noinline)) int run(int rounds)
  > {
  >   int hits = 0;
  >   for (int r = 0; r < rounds; r++)
  >     hits += apply_all(data, 7, [r](int x) { return x + r > 4; });
  >   return hits;
  > }
  > int main()
  > {
  >   sink = run(3);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og apply.cc -o apply
  $ line-entries --list apply apply.cc > counts; echo $?
  0
  $ grep -E '^apply.cc:(7|14):' counts | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  apply.cc:7: entered 21 times (at ADDR), break stops 21 (at ADDR)
  apply.cc:14: entered 24 times (at ADDR, ADDR), break stops 24 (at ADDR, ADDR)

So does a line whose turn begins where control comes back round its loop: at -Og the sum of the line is laid out
before the loop's test, which goes back to the line's first load.

  $ cat > turns.c <<'END'
  > volatile int sink;
  > volatile int vals[3] = {4, -2, 7};
  > static inline int absv(int v) { return v < 0 ? -v : v; }
  > static inline int weight(int v)
  > {
  >   switch (v & 3) {
  >   case 0: return 1;
  >   case 1: return v;
  >   case 2: return absv(v) * 2;
  >   default: return -v;
  >   }
  > }
  > int main(void)
  > {
  >   int k = sink;
  >   for (int j = 0; j < 3; j++)
  >     k += weight(vals[j]) + (sink ? 1 : absv(k));
  >   sink = k;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og turns.c -o turns
  $ line-entries --list turns turns.c | grep -E '^turns.c:17:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  turns.c:17: entered 3 times (at ADDR), break stops 3 (at ADDR)

A declaration before a call whose inlined loop holds a row of the declaration's line (the compiler's, for the
captured value it adds in each turn) runs once: a loop headed by the code of a later line begins no pass over it.

  $ cat > fold.cc <<'END'
  > volatile int sink;
  > template <typename T, int N> struct Ring {
  >   T d[N];
  >   int n;
  >   template <typename F> T fold(T init, F f) const
  >   {
  >     T acc = init;
  >     for (int i = 0; i < n; i++)
  >       acc = f(acc, d[i]);
  >     return acc;
  >   }
  > };
  > Ring<int, 8> g_r = {{1, 2, 3}, 3};
  > int main()
  > {
  >   int bias = sink + 2;
  >   int s = g_r.fold(0, [bias](int a, int b) { return a + b + bias; });
  >   sink = s;
  >   return 0;
  > }
  > END
  $ for level in -Og -O2; do
  >   { sparc-qel-elf-pelk++ -specs=leon3.specs -g $level fold.cc -o fold$level
  >     line-entries --list fold$level fold.cc | grep -E '^fold.cc:16:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  >   } > fold$level.out
  > done
  $ cat fold-Og.out
  fold.cc:16: entered 1 times (at ADDR), break stops 1 (at ADDR)
  $ cmp fold-Og.out fold-O2.out

Code that the line table gives a line but that is not its code is code of no line. An inlined binary search called
twice on one line at -Og: each copy's exit test and latch, where the body's paths join, lie after the copy's ranges,
the first in the row of the caller's opening line, though control never comes there from that row's start; only the
copy leads there and they lead back into it, so they are the copy's, and its `while` line, the test at the loop's head
that leaves the loop, heads it once a call, however the body comes back round (the count saw 5 calls and 5 passes
over line 6, and the caller's opening line again at each turn).

  $ cp "$TESTDIR/samples/find.c" find.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og find.c -o find
  $ line-entries --list find find.c > counts; echo $?
  0
  $ grep -E '^(find.c:(6|15|16):|find:)' counts | sed -E 's/ \(at [^)]*\)//g'
  find.c:6: entered 2 times, break stops 2
  find.c:15: entered 1 times, break stops 1
  find.c:16: entered 1 times, break stops 1
  find: 2 copies, entered 2 times, break find stops 2 at 2 locations; break * where its calls began stops 5 at 2 places inside the copy's own loop for 2 calls begun there (each turn)

So is the code of a function's opening line that a loop holds: at -Os the row of `{` holds the set-up and the head of
the outer loop, an inlined loop's set-up. The opening line runs once a call, and the `for` line, the loop's latch and
test, once a loop (the count saw each 4 times a call).

  $ cp "$TESTDIR/../breakpoints/samples/nest.c" nest.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os nest.c -o nest
  $ line-entries --list nest nest.c > counts; echo $?
  0
  $ grep -E '^nest.c:(19|21):' counts | sed -E 's/ \(at [^)]*\)//g'
  nest.c:19: entered 2 times, break stops 2
  nest.c:21: entered 2 times, break stops 2

An instruction of an inlined copy that the compiler moved into another copy's code, which runs on after it, begins no
call: at -O2 and -Os the loop's `while (next(&t, &c))` loads the character and masks it for `is_vowel` inside `next`'s
test of the end of the word. `is_vowel` is called for each letter, after `next` returns one, and not for the empty word,
whose test runs the mask too (the count saw a call and a pass over its line there, and its breakpoint later than the
mask in the first turn of each word). The empty word returns by a second `retl` under the row of `return v;`, which
`next`'s test branches to: the line's own code (a return), not code of no line. And the caller's own code of a call line
that runs straight on between two pieces of a copy, with no branch taken, is the caller's part of that call: at -Og the
first call's test of the end of the word is split by the loop's test of its result, before the rest of `next`'s test
(the count saw a second call there). Each level counts the same.

  $ cp "$TESTDIR/../breakpoints/samples/vowel.c" vowel.c
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level vowel.c -o vowel$level
  >   line-entries --list vowel$level vowel.c > counts; echo "status $?"
  >   grep -E '^(vowel.c:(3|6|17|19):|is_vowel:|next:)' counts | sed -E 's/ \(at [^)]*\)//g'
  > done | sort | uniq -c
        3 is_vowel: 1 copies, entered 8 times, break is_vowel stops 8 at 1 locations; break * where its calls began stops 8 for 8 calls begun there
        3 next: 1 copies, entered 11 times, break next stops 11 at 2 locations; break * where its calls began stops 11 for 11 calls begun there
        3 status 0
        3 vowel.c:17: entered 8 times, break stops 8
        3 vowel.c:19: entered 3 times, break stops 3
        3 vowel.c:3: entered 8 times, break stops 8
        3 vowel.c:6: entered 11 times, break stops 11

A `while` line that heads its loop is the next turn's test wherever control comes back to it from the body: at -O0
through the `b` of its own after the body, and from each `continue`; a stop at the test after only that `b` ran is
in time (the count saw the line once for the turns that end at the `b`, and called the stops there late).

  $ cat > skip.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int skip(const char *s)
  > {
  >   int n = 0;
  >   while (*s) {
  >     if (*s == ' ') {
  >       s++;
  >       continue;
  >     }
  >     n++;
  >     s++;
  >   }
  >   return n;
  > }
  > int main(void)
  > {
  >   sink = skip("a b  c");
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 skip.c -o skip
  $ line-entries --list skip skip.c > counts; echo $?
  0
  $ grep -E '^skip.c:(5|8|11):' counts | sed -E 's/ \(at [^)]*\)//g'
  skip.c:5: entered 7 times, break stops 7
  skip.c:8: entered 3 times, break stops 3
  skip.c:11: entered 3 times, break stops 3

A stack pushed in a loop, whose full stack is popped into an accumulator, and emptied after the loop. At -Og the
accumulator's stores of the last call in the `while` loop are sunk below it: no call (the count saw one more call of
`add` a round); the argument of `push`, of the call line, is computed after `push`'s test and before its store, laid out
before the test: one call (the count saw two). At -Os the set-up of `push` for every call is hoisted before the loops:
code of no line of the caller; `push`'s test at the inner loop's head is no test that heads the loop, which runs the
caller's code (the count saw a pass over the line at each reload of the top for the next turn); and the inner loop's
body goes back to the test and, where it pops, to the increment before it, two heads of one loop that the `for` line
controls (the count saw the line again where the body came back through the other head). Both levels count the same.

  $ cat > stack.cc <<'END'
  > volatile int seed = 5;
  > struct Acc {
  >   long total = 0;
  >   int count = 0;
  >   void add(int v) { total += v; ++count; }
  > };
  > template <typename T, unsigned N> struct Stack {
  >   T items[N];
  >   unsigned top = 0;
  >   bool push(const T &v)
  >   {
  >     if (top == N) return false;
  >     items[top++] = v;
  >     return true;
  >   }
  >   T pop() { return top ? items[--top] : T(); }
  >   bool empty() const { return top == 0; }
  > };
  > int data[7] = {3, -4, 12, 7, 0, 25, -1};
  > Stack<int, 4> st;
  > Acc acc;
  > __attribute__((noinline)) int run(int rounds)
  > {
  >   for (int r = 0; r < rounds; r++) {
  >     for (int i = 0; i < 7; i++)
  >       if (!st.push(data[i] + r)) acc.add(st.pop());
  >     while (!st.empty()) acc.add(st.pop() * seed);
  >   }
  >   return acc.count;
  > }
  > int main()
  > {
  >   return run(3) == 0;
  > }
  > END
  $ for level in -Og -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level stack.cc -o stack$level
  >   line-entries --list stack$level stack.cc > counts
  >   grep -E '^(stack.cc:(5|12|13|25):|Acc::add|Stack<int, 4u>::push)' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        2 Acc::add(int): 2 copies, entered 15 times
        2 Stack<int, 4u>::push(int const&): 1 copies, entered 21 times
        2 stack.cc:12: entered 21 times
        2 stack.cc:13: entered 15 times
        2 stack.cc:25: entered 3 times
        2 stack.cc:5: entered 15 times

The inner `for` line's breakpoint stops once a loop, where each round comes into it, though the pop path comes back
to its increment at the loop's head.

  $ for level in -Og -Os; do
  >   { sparc-qel-elf-vesk -nx -q -batch stack$level -ex "target remote | leon3-monitor stack$level" -ex 'break 25' \
  >       -ex 'ignore 1 100000' -ex continue -ex 'info breakpoints' 2>&1 | sed -n 's/.*already hit \([0-9]*\) times\{0,1\}/\1/p'
  >   } > stops25$level.out
  > done
  $ cat stops25-Og.out
  3
  $ cmp stops25-Og.out stops25-Os.out

A destructor inlined at the end of a block, its load scheduled before the caller's sum of the call above it and the
rest after: one call, and one pass over the caller's line. A one-line copy that comes back after the caller's line is a
new turn of an unrolled loop only where one of its parameters is placed anew on the way (the count saw a second call,
and a second pass over each line).

  $ cat > ctor.cc <<'END'
  > volatile int sink;
  > struct Base {
  >   int v;
  >   Base(int x) : v(x) { sink = x; }
  >   virtual ~Base() { sink = -v; }
  >   virtual int get() const { return v; }
  > };
  > struct Der : Base {
  >   int w;
  >   Der(int x, int y) : Base(x), w(y) { sink = y; }
  >   ~Der() override { sink = w; }
  >   int get() const override { return v + w; }
  > };
  > __attribute__((noinline)) int use(const Base &b) { return b.get() * 2; }
  > int main()
  > {
  >   Der d(3, 4);
  >   int r = use(d);
  >   {
  >     Base b(7);
  >     r += use(b);
  >   }
  >   sink = r;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 ctor.cc -o ctor
  $ line-entries --list ctor ctor.cc > counts; echo $?
  0
  $ grep -E '^(ctor.cc:(5|21|22):|Base::~Base)' counts | sed -E 's/ \(at [^)]*\)//g'
  ctor.cc:5: entered 2 times, break stops 2
  ctor.cc:21: entered 1 times, break stops 1
  ctor.cc:22: entered 1 times, break stops 1
  Base::~Base(): 5 copies, entered 2 times, break Base::~Base() stops 2 at 6 locations; break * where its calls began stops 2 for 2 calls begun there

A `while` test before its loop inside a `for (;;)`, whose exit the compiler also made the latch of the `for (;;)`
(the library's quicksort at -O2): the test runs each time control comes into its loop, once for each turn of the
`for (;;)`, and heads no loop around its own (the count saw it once a call).

  $ src=$BUILD/runtime/newlib/libc/search/qsort.c
  $ line=$(grep -n 'while (pb <= pc && (cmp_result = CMP(thunk, pb, a)) <= 0)' $src | cut -d: -f1)
  $ cat > sort.c <<'END'
  > #include <stdlib.h>
  > int v[8] = {5, 3, 9, 1, 7, 2, 8, 4};
  > static int order(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }
  > int main(void)
  > {
  >   qsort(v, 8, sizeof v[0], order);
  >   return v[0] != 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c $src -I$(dirname $src) -o qsort.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 sort.c qsort.o -o sort
  $ line-entries --list sort qsort.c > counts; echo $?
  0
  $ grep "^qsort.c:$line:" counts | sed -E "s/^qsort.c:$line:/qsort.c:LINE:/; s/ \(at [^)]*\)//g"
  qsort.c:LINE: entered 3 times, break stops 3

At -Og the compiler copies the test to the end of the `for (;;)` body, after the lines written below the `while`:
control comes into the test there after it left the statement, a new pass (the count saw one pass a call, and called
the stops there late).

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c $src -I$(dirname $src) -o qsort-Og.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og sort.c qsort-Og.o -o sort-Og
  $ line-entries --list sort-Og qsort.c > counts; echo $?
  0
  $ grep "^qsort.c:$line:" counts | sed -E "s/^qsort.c:$line:/qsort.c:LINE:/; s/ \(at [^)]*\)//g"
  qsort.c:LINE: entered 3 times, break stops 3

Lines laid out in parts inside one turn: the first line of a `do` body, around the next line's store; a body line
whose sum the compiler put at the top of the next turn, before the loop's test, an inlined call that is no line of
the loop's written before it; and that call's copy, run straight on into from the body line: each line runs once a
turn and the copy once a test (the count saw the first two twice a turn, and at -Os one call fewer).

  $ cat > parts.c <<'END'
  > volatile int sink;
  > volatile int vin[6] = {3, 1, 4, 1, 5, 9};
  > struct node { int v; struct node *next; };
  > static struct node nodes[6];
  > struct it { const char *s; int pos; };
  > static inline int next(struct it *t, char *out)
  > {
  >   if (!t->s[t->pos])
  >     return 0;
  >   *out = t->s[t->pos++];
  >   return 1;
  > }
  > __attribute__((noinline)) int count(const char *w)
  > {
  >   struct it t = {w, 0};
  >   char c;
  >   int v = 0;
  >   while (next(&t, &c))
  >     v += c == 'a';
  >   return v;
  > }
  > __attribute__((noinline)) int build(int n)
  > {
  >   struct node *head = 0;
  >   int i = 0;
  >   do {
  >     nodes[i].v = vin[i];
  >     nodes[i].next = head;
  >     head = &nodes[i];
  >   } while (++i < n);
  >   return head->v;
  > }
  > int main(void)
  > {
  >   sink = count("banana") + count("ab") + build(5) + build(1);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level parts.c -o parts$level
  >   line-entries --list parts$level parts.c > counts; echo $?
  >   grep -E '^(parts.c:(8|19|27):|next)' counts | sed -E 's/ \(at [^)]*\)//g'
  > done | sort | uniq -c
        3 0
        3 next: 1 copies, entered 10 times, break next stops 10 at 2 locations; break * where its calls began stops 10 for 10 calls begun there
        3 parts.c:19: entered 8 times, break stops 8
        3 parts.c:27: entered 6 times, break stops 6
        3 parts.c:8: entered 10 times, break stops 10

A loop body's line that the compiler gave the loop statement's test and latch, read from the source given: the one
line of a `do` body whose row also holds the closing test, and the `if` of an inlined search whose `for` line kept
no code (at -O2 the search is kept a loop). Each runs once a turn, at every level (the count took each for a loop of
the line's own, once a loop, and at -O0 the `do` body's line for one that controls its loop).

  $ cat > body.c <<'END'
  > volatile int sink;
  > int arr[10] = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0};
  > int mat[2][5] = {{1, 2, 3, 4, 5}, {9, 8, 7, 6, 5}};
  > static inline int step_of(int v) { return v & 1 ? 3 : 1; }
  > static inline int find(const int *r, int n, int v)
  > {
  >   for (int j = 0; j < n; j++)
  >     if (r[j] == v)
  >       return j;
  >   return -1;
  > }
  > __attribute__((noinline)) int walk(int n)
  > {
  >   int i = 0;
  >   do
  >     i += step_of(arr[i]);
  >   while (i < n);
  >   return i;
  > }
  > __attribute__((noinline)) int scan(int v)
  > {
  >   int hits = 0;
  >   for (int i = 0; i < 2; i++)
  >     if (find(mat[i], 5, v) >= 0)
  >       hits++;
  >   return hits;
  > }
  > int main(void)
  > {
  >   sink = walk(10) + walk(3) + scan(5) + scan(7);
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og '-O2 -fno-unroll-loops' -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level body.c -o body
  >   line-entries --list body body.c > counts
  >   grep -E '^body.c:(8|16):' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        4 body.c:16: entered 5 times
        4 body.c:8: entered 18 times

A `while` inside a `for (;;)` whose test the compiler made the head of both loops, read from the source given: the
`while` line runs each time control comes into its loop (from the code before, or from the `for (;;)` going round),
and going round its own loop goes on with that pass; the `for (;;)` line, whose code is only its jump back, runs once
a call (the count saw the `while` each turn of either loop, and the `for (;;)` at each jump back).

  $ cp "$TESTDIR/../breakpoints/samples/parse.c" words.c
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level words.c -o words
  >   line-entries --list words words.c > counts
  >   grep -E '^words.c:(21|22):' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        4 words.c:21: entered 2 times
        4 words.c:22: entered 8 times

The library's square root at -O2 and -Os, given by its path: the compiler rotates each `while (r != 0)` loop so that
the test lies in the middle of the loop, under the body's rows. A `while` line runs once each time control comes into
its loop, wherever its test lies (the count saw it each turn, 22 and 32 times a call).

  $ src=$BUILD/runtime/newlib/libm/math/e_sqrt.c
  $ cat > sq.c <<'END'
  > double __ieee754_sqrt(double);
  > volatile double in[3] = {2.0, 10.0, 0.5}, out;
  > int main(void)
  > {
  >   for (int i = 0; i < 3; i++)
  >     out = __ieee754_sqrt(in[i]);
  >   return 0;
  > }
  > END
  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level -c $src -I$BUILD/runtime/newlib/libm/common -o e_sqrt.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level sq.c e_sqrt.o -o sq
  >   line-entries --list sq $src > counts
  >   grep -n 'while(r!=0)' $src | cut -d: -f1 | while read line; do
  >     grep "^e_sqrt.c:$line:" counts | sed -E "s/^e_sqrt.c:$line:/e_sqrt.c:LINE:/; s/ \(at [^)]*\)//g"
  >   done
  > done | sort | uniq -c
        4 e_sqrt.c:LINE: entered 3 times, break stops 3

A ring drained by `while (rb_get(&g, &c))`, with `rb_get` inlined: its source has no loop, so each way back to its
first line after a later line ran is a new call, though the drain's body is only a delay slot inside the copy's
ranges; and each line of it runs once a call, also where the compiler sank the last call's store below the drain
(the count saw one call a drain, and the store after it as one more pass over line 8).

  $ cat > drain.c <<'END'
  > struct ring { unsigned head, tail; unsigned char data[8]; };
  > static struct ring g;
  > volatile unsigned sink;
  > static inline int rb_get(struct ring *r, unsigned char *c)
  > {
  >   if (r->head == r->tail)
  >     return 0;
  >   *c = r->data[r->tail++ % 8];
  >   return 1;
  > }
  > __attribute__((noinline)) void fill(int n)
  > {
  >   for (int k = 0; k < n; k++)
  >     g.data[g.head++ % 8] = (unsigned char)(k * 3);
  > }
  > __attribute__((noinline)) unsigned sum(void)
  > {
  >   unsigned total = 0;
  >   unsigned char c;
  >   while (rb_get(&g, &c))
  >     total += c;
  >   return total;
  > }
  > __attribute__((noinline)) unsigned mix(void)
  > {
  >   unsigned total = 0;
  >   unsigned char c;
  >   while (rb_get(&g, &c))
  >     total += (c * 3u) ^ (total >> 1);
  >   return total;
  > }
  > int main(void)
  > {
  >   fill(5);
  >   sink = sum();
  >   fill(7);
  >   sink += mix();
  >   return 0;
  > }
  > END
  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level drain.c -o drain
  >   line-entries --list drain drain.c > counts
  >   grep -E '^(drain.c:(6|8):|rb_get)' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        2 drain.c:6: entered 14 times
        2 drain.c:8: entered 12 times
        2 rb_get: 2 copies, entered 14 times

The library's string-to-number conversion at -O0, given by its path: the row of `} else if (c == '+')` begins with
the jump out of the `if` branch before it, and the test after that jump is reached by the branch past it. The test
is the line's code: the line runs once for each number that does not begin with `-`, and once more for the jump
(the count took the test for code of no line and counted only the jump).

  $ src=$BUILD/runtime/newlib/libc/stdlib/strtol.c
  $ line=$(grep -n "} else if (c == '+')" $src | cut -d: -f1)
  $ cat > num.c <<'END'
  > #include <stdlib.h>
  > volatile long sink;
  > int main(void)
  > {
  >   sink = strtol(" 42", 0, 10) + strtol("+7", 0, 10) + strtol("-3", 0, 10) + strtol("19", 0, 0);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -c $src -I$(dirname $src) -o strtol.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 num.c strtol.o -o num
  $ line-entries --list num $src > counts; echo $?
  0
  $ grep "^strtol.c:$line:" counts | sed -E "s/^strtol.c:$line:/strtol.c:LINE:/; s/ \(at [^)]*\)//g"
  strtol.c:LINE: entered 4 times, break stops 4

The library's strchr at -Og, given by its path: the `for` that builds the mask has its test laid out between its
body's two rows, and the branch back under the body's row. A `for` line runs once a loop however its loop is laid
out, where the loop is all the statement's code (the count saw it each turn).

  $ src=$BUILD/runtime/newlib/libc/string/strchr.c
  $ line=$(grep -n 'for (j = 8; j < LBLOCKSIZE \* 8; j <<= 1)' $src | cut -d: -f1)
  $ cat > find.c <<'END'
  > #include <string.h>
  > volatile char *sink;
  > char text[] = "the quick brown fox jumps over the lazy dog";
  > int main(void)
  > {
  >   sink = strchr(text, 'q');
  >   sink = strchr(text + 5, 'z');
  >   sink = strchr(text, '!');
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c $src -I$(dirname $src) -o strchr.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og find.c strchr.o -o find
  $ line-entries --list find $src > counts; echo $?
  0
  $ grep "^strchr.c:$line:" counts | sed -E "s/^strchr.c:$line:/strchr.c:LINE:/; s/ \(at [^)]*\)//g"
  strchr.c:LINE: entered 3 times, break stops 3

Given by its name alone, a source is read where the debugger finds it: by the directory and the name of the unit
that names it. The same strchr built from the library's folder, by a name relative to it, counts as above (without
the source's loop statements, the count saw the `for` line each turn).

  $ here=$PWD
  $ (cd $BUILD/runtime &&
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c newlib/libc/string/strchr.c -Inewlib/libc/string -o "$here"/named.o)
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og find.c named.o -o named
  $ line-entries --list named strchr.c > counts; echo $?
  0
  $ grep "^strchr.c:$line:" counts | sed -E "s/^strchr.c:$line:/strchr.c:LINE:/; s/ \(at [^)]*\)//g"
  strchr.c:LINE: entered 3 times, break stops 3

A `while` whose loop goes back round only by a conditional branch, the compiler's copy of a test at the bottom, runs
once each time control comes into its loop, as at -O0, where the only way back is its own jump to the test (a
`continue` of another line comes into the test anew, as in skip.c above): the library's byte copier `while (len0--)`
at -Og, its decrement at the loop's head and its test below the copy's store, and its `while (UNALIGNED (str))` at
-O2, whose body's test goes back to it (the count saw each turn). And a body line whose code runs again after a test
of the loop statement around it ran is in its next turn: at -O2 the first turn's `if (!*str)` lies before the loop,
and the loop's own copy of it after the `while` test (the count took both for one pass).

  $ src=$BUILD/runtime/newlib/libc/string
  $ cat > copy.c <<'END'
  > #include <string.h>
  > volatile size_t sink;
  > char from[] = "the quick brown fox jumps", to[32];
  > int main(void)
  > {
  >   memcpy(to, from + 1, 5);
  >   memcpy(to + 3, from, 3);
  >   sink = strlen(from + 1);
  >   sink = strlen(from + 3);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c $src/memcpy.c -I$src -o memcpy.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c $src/strlen.c -I$src -o strlen.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -fno-builtin copy.c memcpy.o strlen.o -o copy
  $ line-entries --list copy $src/memcpy.c $src/strlen.c > counts; echo $?
  0
  $ copying=$(grep -n "while (len0--)" $src/memcpy.c | tail -1 | cut -d: -f1)
  $ aligning=$(grep -n 'while (UNALIGNED (str))' $src/strlen.c | cut -d: -f1)
  $ for line in memcpy.c:$copying strlen.c:$aligning strlen.c:$((aligning + 2)); do
  >   grep "^$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  > done
  memcpy.c:LINE: entered 2 times, break stops 2
  strlen.c:LINE: entered 2 times, break stops 2
  strlen.c:LINE: entered 4 times, break stops 4

A loop inside the line's own statement is none around it: at -O2 the library's `while (length--)` byte copier is
unrolled by four, its remainder after it, and coming back to the test between the two, after the unrolled loop went
round, goes on with the pass (the count saw a new one there).

  $ cat > move.c <<'END'
  > #include <string.h>
  > char buf[32] = "the quick brown fox jumps";
  > int main(void)
  > {
  >   memmove(buf, buf + 3, 13);
  >   memmove(buf + 1, buf + 6, 10);
  >   return buf[0] != ' ';
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c $src/memmove.c -I$src -o memmove.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -fno-builtin move.c memmove.o -o move
  $ line-entries --list move $src/memmove.c > counts; echo $?
  0
  $ line=$(grep -n 'while (length--)' $src/memmove.c | tail -1 | cut -d: -f1)
  $ grep "^memmove.c:$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  memmove.c:LINE: entered 2 times, break stops 2

Control that comes from a line written before a `while` straight into a line of its body, past the test that the
compiler knew to hold, is a pass over the `while` line: the library's word compare `while (n >= LBLOCKSIZE)` is
entered by a jump into its body, where the first words differ and the loop never goes round (the count saw no pass).

  $ cat > cmp.c <<'END'
  > #include <string.h>
  > volatile int sink;
  > int a[2] = {1, 2}, b[2] = {3, 2};
  > int main(void)
  > {
  >   sink = memcmp(a, b, sizeof a);
  >   return 0;
  > }
  > END
  $ line=$(grep -n 'while (n >= LBLOCKSIZE)' $src/memcmp.c | cut -d: -f1)
  $ for level in -Og -O2; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level -c $src/memcmp.c -I$src -o memcmp.o
  >     sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -fno-builtin cmp.c memcmp.o -o cmp
  >     line-entries --list cmp $src/memcmp.c > counts; echo $?
  >     grep "^memcmp.c:$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  >   } > memcmp$level.out
  > done
  $ cat memcmp-Og.out
  0
  memcmp.c:LINE: entered 1 times, break stops 1
  $ cmp memcmp-Og.out memcmp-O2.out

A body line whose pass began outside the loop that holds its code there, with a test of its own that ran, begins a new
pass: the compiler peels the first turn's `if` of a `for (acc = 0;; c = *s++)` off before the loop, and the loop's own
copy of it is the next turn's (the count took the first turn in the loop for the peeled one's pass: 8 of 12). Line 8's
breakpoint is another matter: its pass begins at that peeled test, where the line has no row.

  $ cat > digits.c <<'END'
  > volatile long sink;
  > const char *volatile in[] = {"12", "7x", "x", "345", "9"};
  > __attribute__((noinline)) long num(const char *p)
  > {
  >   const unsigned char *s = (const unsigned char *)p;
  >   long acc;
  >   int c = *s++;
  >   for (acc = 0;; c = *s++) {
  >     if (c < '0' || c > '9')
  >       break;
  >     acc = acc * 10 + (c - '0');
  >   }
  >   return acc;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 5; i++)
  >     sink += num(in[i]);
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og -O2 -Os; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level digits.c -o digits
  >     line-entries --list digits digits.c | grep -E '^digits.c:(9|11):' | sed -E 's/ \(at [^)]*\)//g'
  >   } > digits$level.out
  > done
  $ cat digits-O0.out
  digits.c:9: entered 12 times, break stops 12
  digits.c:11: entered 7 times, break stops 7
  $ for level in -Og -O2 -Os; do cmp digits-O0.out digits$level.out; done

A location that stopped less often than it ran, and no more often than passes began there, stops only where they
begin: the library's cosine at -Os gives the negation that `case 1:` and `case 2:` share the row of `case 2:`'s line;
`case 1:` runs on into it, a pass over that line, and `case 2:` jumps to it inside its own pass, where the line's
breakpoint does not stop again (the count called a stop there late).

  $ src=$BUILD/runtime/newlib/libm/math/s_cos.c
  $ cat > wave.c <<'END'
  > #include <math.h>
  > volatile double sink, at[] = {2.0, 3.5};
  > int main(void)
  > {
  >   for (int i = 0; i < 2; i++)
  >     sink += cos(at[i]);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os -c $src -I$(dirname $src)/../common -o s_cos.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 wave.c s_cos.o -lm -o wave
  $ line-entries --list wave $src > counts; echo $?
  0
  $ line=$(grep -n 'case 2: return -__kernel_cos' $src | cut -d: -f1)
  $ grep "^s_cos.c:$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  s_cos.c:LINE: entered 2 times, break stops 2

In a copy whose source has no loop, the first line's test runs once a call: where control comes back to that line
from another line's code after it tested, at one of its rows, and the line tests again, a new call began there. At -O2
the compiler unrolls the stack's inner loop of seven pushes into one range of `push`'s copy, each turn's test after
the last turn's store or, where the last push failed, after the pop (the count saw six calls for twenty-one). The
call line runs again with each call, as at -O0 (the debugger's breakpoint stops there at each call's test, also
where the compiler laid the test out after a full stack's pop), and so does the line of
the loop's body before it, `int v = clamp(...)` (the count saw it once a round). The outer `for` line's guard runs
before the code hoisted out of its loop, whose entry goes on with the guard's pass (the count saw a second one there).
The load of the stack's top for the first push's test, which the compiler hoisted above the loop with the caller's
spills, is set-up of the caller's: the first stops of the call line and of push's first line come after it, before
any of their code in the loop (the count took them for stops after some of the line's code ran).

  $ cp "$TESTDIR/../breakpoints/samples/stack.cc" pushes.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 pushes.cc -o pushes
  $ line-entries --list pushes pushes.cc > counts; echo $?
  1
  $ grep -E '^(pushes.cc:(14|15|35|37|38):|Stack<int, 4u>::push)' counts | sed -E 's/ \(at [^)]*\)//g'
  pushes.cc:14: entered 21 times, break stops 21
  pushes.cc:15: entered 15 times, break stops 15
  pushes.cc:35: entered 1 times, break stops 1
  pushes.cc:37: entered 15 times, break stops 15
  pushes.cc:38: entered 21 times, break stops 21
  Stack<int, 4u>::push(int const&): 1 copies, entered 21 times, break Stack<int, 4u>::push(int const&) stops 21 at 12 locations; break * where its calls began stops 21 for 21 calls begun there

A timer list's `while ((t = timer_pop_due()) != NULL) t->fire(t);` at -Og: the loop's head is the inlined
`timer_pop_due`, which the handler's call returns to, and the line's test, laid out before the head, is where control
leaves the loop. The line controls the loop: its pass goes on round it and out through its test, once a tick, as at
-O0 (the count took the way out, after a turn, for a new pass).

  $ cp "$TESTDIR/../breakpoints/samples/tmr.c" tmr.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og tmr.c -o tmr
  $ line-entries --list tmr tmr.c > counts; echo $?
  0
  $ grep -E '^tmr.c:48:' counts | sed -E 's/ \(at [^)]*\)//g'
  tmr.c:48: entered 30 times, break stops 30

At -Os the loop is rotated: its test, the inlined call's, is laid out again after the handler's call, and each call of
`timer_pop_due` that begins there is in the line's loop, which the line controls: once a tick too (the count took each
such call for a new pass over the line that calls it). The first tick's stop comes after the load of the list's head
that the compiler took out of the loop of ticks, the caller's set-up (the count took it for a stop after some of the
line's code ran).

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os tmr.c -o tmr-Os
  $ line-entries --list tmr-Os tmr.c > counts; echo $?
  1
  $ grep -E '^tmr.c:48:' counts | sed -E 's/ \(at [^)]*\)//g'
  tmr.c:48: entered 30 times, break stops 30

A serial port's spin `while (!tx_ready());` inside an inlined `put` at -Og: the copy of `tx_ready` stores its count
after `put`'s test of its result, which lies between the copy's two pieces. Control runs straight on through that
test back into the copy: one call a poll, not two.

  $ cp "$TESTDIR/../breakpoints/samples/uart.c" uart.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og uart.c -o uart
  $ line-entries --list uart uart.c > counts; echo $?
  0
  $ grep -E '^(uart.c:8:|tx_ready:)' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  uart.c:8: entered 32 times, break stops 32
  tx_ready: 3 copies, entered 32 times, break tx_ready stops 32 at 3 locations

In `put_str("ok\n")` the argument's `s++` of `put(*s++)` is laid out between `put`'s spin loop and its stores, and
`sent++` in two pieces around the `while (*s)` test: the copy runs line 15 again after its caller's code, but line
15 had not run before that code, so it is the same call (the count saw eleven calls of `put` for eight). In
`put_str("boot")` the head of the string's loop is one instruction of no line before the copy's ranges, reached from
the code before the copy and back from its end: it is the copy's loop, one call for the string (the count saw a
call a character).

  $ grep -E '^(uart.c:(15|24|25):|put:|put_str:)' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  uart.c:15: entered 8 times, break stops 8
  uart.c:24: entered 1 times, break stops 1
  uart.c:25: entered 1 times, break stops 1
  put: 3 copies, entered 8 times, break put stops 8 at 4 locations
  put_str: 2 copies, entered 2 times, break put_str stops 2 at 2 locations

A CRC over a block at -Og and -Os: `uint8_t b = *p++;` loads the byte before the inlined `crc_byte`, whose bit loop
runs next, and its `p++` comes after that loop. The loop lies all inside the call of a later line: one pass over line
30 a byte, as at -O0 (the count took the `p++` after the bit loop for a second pass, as it does for an `if` laid out
again at a `goto` back to it).

  $ cp "$TESTDIR/../breakpoints/samples/crcblk.c" crcblk.c
  $ for level in -Og -Os; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level crcblk.c -o crcblk
  >     line-entries --list crcblk crcblk.c > counts; echo $?
  >     grep -E '^crcblk.c:30:' counts | sed -E 's/ \(at [^)]*\)//g'
  >   } > crcblk$level.out
  > done
  $ cat crcblk-Og.out
  0
  crcblk.c:30: entered 72 times, break stops 72
  $ cmp crcblk-Og.out crcblk-Os.out

The code of an inlined call that the compiler sank below the next line's loop goes on with the call's pass, and so
with its call line's: `remove_if`'s `gone = n_ - out` after the loop of line 54, at -Og, -O2 and -Os (the count took it
for a new pass over line 52, 29 for 26).

  $ cp "$TESTDIR/../breakpoints/samples/fvec.cc" fvec.cc
  $ for level in -Og -O2 -Os; do
  >   { sparc-qel-elf-pelk++ -specs=leon3.specs -g $level fvec.cc -o fvec
  >     line-entries --list fvec fvec.cc > counts
  >     grep -E '^fvec.cc:52:' counts | sed -E 's/ \(at [^)]*\)//g'
  >   } > fvec$level.out
  > done
  $ cat fvec-Og.out
  fvec.cc:52: entered 26 times, break stops 26
  $ for level in -O2 -Os; do cmp fvec-Og.out fvec$level.out; done

At -Os the head of the outer `for` of the inlined `find_slot` is one instruction of no line before the copy's ranges
(`clr` of the inner loop's index), reached from the call's set-up and back from the copy's end: it is the copy's own
loop, and the call, its call line and its `for` line run once a call (the count saw 17 calls for 6).

  $ cp "$TESTDIR/../breakpoints/samples/sched.c" sched.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os sched.c -o sched
  $ line-entries --list sched sched.c > counts || true
  $ grep -E '^(sched.c:(21|62):|find_slot:)' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  sched.c:21: entered 6 times, break stops 6
  sched.c:62: entered 6 times, break stops 6
  find_slot: 1 copies, entered 6 times, break find_slot stops 6 at 1 locations

A loop that the compiler unrolled into straight code leaves its count a constant in each turn, which the count's
location list gives from where the turn begins: each new value that a line's code meets in its pass begins the next
turn, a pass over each line of the loop's body and a call of each copy inside it. At -O2 the scheduler's `do`/`while`
over four tasks runs its body's lines once a turn, as at -O0 (the count saw one pass a call), and the CRC's bit loop,
unrolled in the inlined `crc_byte`, its line 17 eight times a byte.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 sched.c -o sched-O2
  $ line-entries --list sched-O2 sched.c > counts || true
  $ grep -E '^sched.c:(38|39|40|41|42|43):' counts | sed -E 's/ \(at [^)]*\)//g; s/, break stops.*//' | sort -t: -k2n
  sched.c:38: entered 48 times
  sched.c:39: entered 24 times
  sched.c:40: entered 48 times
  sched.c:41: entered 24 times
  sched.c:42: entered 24 times
  sched.c:43: entered 24 times
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 crcblk.c -o crcblk-O2
  $ line-entries --list crcblk-O2 crcblk.c > counts; echo $?
  0
  $ grep -E '^(crcblk.c:17:|crc_byte:)' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  crcblk.c:17: entered 576 times, break stops 576
  crc_byte: 1 copies, entered 72 times, break crc_byte stops 72 at 1 locations

A filter bank whose inlined `mulq15` calls the library's multiply and ends after it returns: the compiler lays the
caller's loads of the next line out in the call's shadow, between the copy's two pieces, and the second piece uses
the multiply's result. Control that runs straight on from the return into the rest of the copy goes on with its call,
as at -O0 (the count saw 324 calls for 180). At -O2 the bank's loop of three filters is unrolled too, and the count
tells each filter's turn as a pass over the caller's lines once (it stopped with an error over this program).

  $ cp "$TESTDIR/../breakpoints/samples/fbank.cc" fbank.cc
  $ for level in -O2 -Os; do
  >   { sparc-qel-elf-pelk++ -specs=leon3.specs -g $level fbank.cc -o fbank
  >     line-entries --list fbank fbank.cc > counts
  >     grep -E '^(fbank.cc:(13|25|26):|mulq15)' counts | sed -E 's/ \(at [^)]*\)//g; s/, break .*//' | sort
  >   } > fbank$level.out
  > done
  $ cat fbank-O2.out
  fbank.cc:13: entered 180 times
  fbank.cc:25: entered 36 times
  fbank.cc:26: entered 36 times
  mulq15(int, int): 5 copies, entered 180 times
  $ cmp fbank-O2.out fbank-Os.out

A line of an inlined function that some of its copies keep no code of, its work merged into the next line's: at -O2
the `crc ^= (uint16_t)b << 8;` of `crc16_upd` has rows in two of its four copies, and the other two begin with the
bit loop's first turn, which shifts the byte in. The count sees no pass over the line in those copies; it ran once
each call of the others, and the copies that keep none of it are called as often as their stops of the line, so
the line is no difference (the count took it for one).

  $ cp "$TESTDIR/../breakpoints/samples/frame.c" frame.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 frame.c -o frame
  $ line-entries --list frame frame.c > counts || true
  $ grep -E '^frame.c:22:' counts | sed -E 's/ \(at [^)]*\)//g'
  frame.c:22: entered 22 times, break stops 30, 8 of them in copies that keep none of its code, called 8 times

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

The receive ring's device check: at -Os the compiler loads `pos` for the next turn's `device_ready()` right after the
body's call, before `consume()` and the loop's back edge, and the turn's call begins at the loop's head, where its
breakpoint stops; at -O2 it unrolled the three turns, and only the first keeps a row of `uart_status = 1;`, the
others merged it into the row before, and the last turn's device is not ready, so that call never gets there. A
switch inlined into a loop of eight that the compiler unrolled, whose last turn loads its element as the others do,
runs its call line once a turn; and a fold over a window that the compiler unrolled for each window size is entered
once each call that has code.

  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level "$TESTDIR"/../breakpoints/samples/rxisr.c -o rxisr
  >   line-entries --list rxisr rxisr.c > counts
  >   grep -E '^(rxisr.c:(47|50):|device_ready)' counts | sed -E 's/ \(at [^)]*\)//g; s/, [0-9]+ of them after.*//; s/;.*//'
  > done
  rxisr.c:47: entered 17 times, break stops 17
  rxisr.c:50: entered 1 times, break stops 16, 15 of them in copies that keep none of its code, called 15 times
  device_ready: 2 copies, entered 17 times, break device_ready stops 17 at 4 locations
  rxisr.c:47: entered 17 times, break stops 17
  rxisr.c:50: entered 14 times, break stops 16, 2 of them in copies that keep none of its code, called 2 times
  device_ready: 2 copies, entered 17 times, break device_ready stops 17 at 2 locations
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 "$TESTDIR"/../breakpoints/samples/midpt.c -o midpt
  $ line-entries --list midpt midpt.c | grep -E '^midpt.c:53:' | sed -E 's/ \(at [^)]*\)//g'
  midpt.c:53: entered 8 times, break stops 8
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 "$TESTDIR"/../breakpoints/samples/window.cc -o window
  $ line-entries --list window window.cc | grep -E '^(window.cc:28:|Window)' | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  window.cc:28: entered 5 times, break stops 5
  Window<int, 4u>::fold<main::$_0>(int, main::$_0) const: 1 copies, entered 5 times, break Window<int, 4u>::fold<main::$_0>(int, main::$_0) const stops 5 at 5 locations

A `while` whose body's last call the compiler merged with the same call on the line before the loop and laid out at
the loop's top, before the test: the body's jump back to that call is a turn of the loop, not a new pass of the
`while`, which runs once.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og "$TESTDIR"/../breakpoints/samples/uartcmd.c -o uartcmd
  $ line-entries --list uartcmd uartcmd.c | grep -E '^uartcmd.c:200:' | sed -E 's/ \(at [^)]*\)//g'
  uartcmd.c:200: entered 1 times, break stops 1

Copies whose calls the count read as fewer or more than they are. At -Os the `while (rb_get(&rx, &c))` is rotated,
its test after the body, where the inlined `rb_empty` of rb_get's first line tests again: each test there is a new
call of rb_get, as at -O0. At -O2 the loop over the three commands is unrolled into one copy of `word_eq` that lays
its compare loop out once a command, and a mismatch runs on from one command's loop into the next one's: each is a
call. The send that the compiler hoisted the queue's loads of above the `for (;;)` it begins, whose loop goes back
round through a register move of no line laid out before the send's test, is called each turn. And the filter bank's
copy that is all loop, whose head the compiler laid out as a few instructions of no line before its ranges, is one
call each time it is entered, however often its loop turns.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os "$TESTDIR"/../breakpoints/samples/uartcmd.c -o uartcmd-Os
  $ line-entries --list uartcmd-Os uartcmd.c | grep -E '^(uartcmd.c:(49|51|52):|rb_get:)' | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  uartcmd.c:49: entered 41 times, break stops 41
  uartcmd.c:51: entered 39 times, break stops 39
  uartcmd.c:52: entered 39 times, break stops 39
  rb_get: 2 copies, entered 41 times, break rb_get stops 41 at 3 locations
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 "$TESTDIR"/../breakpoints/samples/uartcmd.c -o uartcmd-O2
  $ line-entries --list uartcmd-O2 uartcmd.c | grep -E '^(uartcmd.c:(131|132|174):|word_eq:)' | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  uartcmd.c:131: entered 10 times, break stops 10
  uartcmd.c:132: entered 19 times, break stops 19
  uartcmd.c:174: entered 10 times, break stops 10
  word_eq: 1 copies, entered 10 times, break word_eq stops 10 at 6 locations
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 "$TESTDIR"/../breakpoints/samples/i2c.c -o i2c-O2
  $ line-entries --list i2c-O2 i2c.c | grep -E '^(i2c.c:(128|133|208):|q_send:)' | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  i2c.c:128: entered 31 times, break stops 31
  i2c.c:133: entered 31 times, break stops 31
  i2c.c:208: entered 20 times, break stops 20
  q_send: 3 copies, entered 31 times, break q_send stops 31 at 3 locations
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os "$TESTDIR"/../run/samples/fixq.c -o fixq-Os
  $ line-entries --list fixq-Os fixq.c | grep -E '^(fixq.c:(112|137):|bank_block:)' | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  fixq.c:112: entered 4 times, break stops 4
  fixq.c:137: entered 4 times, break stops 4
  bank_block: 1 copies, entered 4 times, break bank_block stops 4 at 1 locations

Code that the compiler merged from the queue's pushes (call line 0), which a push in a loop jumps to through a few
instructions of the caller's code of no line: its lines are that push's, a pass each call (the count saw them once).

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og "$TESTDIR"/../breakpoints/samples/sm.cc -o sm-Og
  $ line-entries --list sm-Og sm.cc | grep -E '^sm.cc:(22|23):' | sed -E 's/ \(at [^)]*\)//g'
  sm.cc:22: entered 26 times, break stops 26
  sm.cc:23: entered 26 times, break stops 26

An inlined `sq` whose `+ sink` the compiler laid out after the two calls of `f` on the same line: the caller's code
between the copy's two pieces, inside one turn of the loop, ends no call of it (the count saw two a turn).

  $ for level in -Og -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level "$TESTDIR"/../breakpoints/samples/twocall.c -o twocall
  >   line-entries --list twocall twocall.c | grep -E '^(twocall.c:3:|sq:)' | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  > done
  twocall.c:3: entered 4 times, break stops 4
  sq: 1 copies, entered 4 times, break sq stops 4 at 1 locations
  twocall.c:3: entered 4 times, break stops 4
  sq: 1 copies, entered 4 times, break sq stops 4 at 1 locations
