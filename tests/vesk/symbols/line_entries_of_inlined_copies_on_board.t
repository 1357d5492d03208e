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
