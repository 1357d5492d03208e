A breakpoint on a line stops once each time control enters the line's code, its rows and the inlined copies that it
calls, and before any of that code has run; a breakpoint on an inlined function stops once each time a copy is entered.
Here in C++ programs: containers, templates, members and lambdas. An `if` body that keeps no row after a test that
the compiler laid out twice, once for each way the inlined parser's `switch` returns its value, or whose branch it
gave no row (framer.cc 70), stops where the tests go on into it. A function template's opening line, and the blank
line before it, stop in each instance, also where the compiler gave the line no row in one of them (apply.cc 27: the
instance for the second lambda begins with the lambda's copy): where that instance is entered. A stack's `return
true;` after `if (top == N) return false;`, pushed in a loop the compiler unrolled into one copy, has a place only
where no pass of the early return comes (it stopped at every way out of the copy, 21 times for 15 pushes): none at
-O2.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/samples/ring.cc" ring.cc
  $ cp "$TESTDIR/samples/drv.cc" drv.cc
  $ cp "$TESTDIR/samples/fvec.cc" fvec.cc
  $ cp "$TESTDIR/samples/sens.cc" sens.cc
  $ cp "$TESTDIR/samples/fbank.cc" fbank.cc
  $ cp "$TESTDIR/samples/pring.cc" pring.cc
  $ sed -e 's/8}, 3};$/8}, 0};/' -e 's/^volatile unsigned sink;$/volatile unsigned sink = 5;/' \
  >   "$TESTDIR/samples/ring.cc" > empty.cc
  $ cp "$TESTDIR/samples/reduce.cc" reduce.cc
  $ cp "$TESTDIR/samples/stack.cc" stack.cc
  $ cp "$TESTDIR/samples/pid.cc" pid.cc
  $ cp "$TESTDIR/samples/guard.cc" guard.cc
  $ cp "$TESTDIR/samples/tpl.cc" tpl.cc
  $ cp "$TESTDIR/samples/fills.cc" fills.cc
  $ cp "$TESTDIR/samples/feed.cc" framer.cc
  $ cp "$TESTDIR/samples/fills.cc" apply.cc
  $ for prog in ring pring empty reduce stack pid; do
  >   source=$prog.c && [ -f $source ] || source=$prog.cc
  >   for o in -O0 -Og -O2 -Os; do sparc-qel-elf-pelk -specs=leon3.specs -g $o $source -lm -o $prog$o; done
  > done
  $ cp "$TESTDIR/samples/sm.cc" sm.cc
  $ cat > pushtwice.cc <<'END'
  > volatile int sink;
  > volatile int vin = 7;
  > template <typename T, int N> struct Ring
  > {
  >   bool push(T v)
  >   {
  >     if (count == N)
  >       return false;
  >     data[(head + count) % N] = v;
  >     count++;
  >     return true;
  >   }
  >   bool pop(T &out)
  >   {
  >     if (count == 0)
  >       return false;
  >     out = data[head];
  >     head = (head + 1) % N;
  >     count--;
  >     return true;
  >   }
  >   T data[N];
  >   int head = 0, count = 0;
  > };
  > int main()
  > {
  >   Ring<int, 4> r;
  >   for (int i = 0; i < vin; i++)
  >     if (!r.push(i))
  >       {
  >         int x;
  >         r.pop(x);
  >         sink = x;
  >         r.push(i);
  >       }
  >   return r.count != 4;
  > }
  > END
  $ for prog in drv fvec guard sens fbank sm pushtwice tpl fills framer apply; do
  >   build_levels $prog $prog.cc
  > done
  $ entered_once_a_pass <<'END'
  > ring 'count_if<main::$_0>' 1
  > ring 'count_if<main::$_1>' 1
  > ring 12 2
  > ring 19 4
  > pring 15 2
  > pring 22 4
  > empty 18 1
  > empty 19 1
  > reduce twice 4
  > reduce 18 4
  > reduce 8 4
  > stack 'Stack<int, 4u>::push(int const&)' 21
  > stack 14 21
  > stack 15 15
  > stack 16 15|none
  > stack 'Acc::add(int)' 15
  > stack 36 3
  > stack 38 21
  > pid 13 24
  > drv SimBus::SimBus 1
  > drv 59 1
  > ring 14 2
  > ring 15 2
  > pring 17 2
  > pring 18 2
  > pid 46 24
  > fvec 'FixedVec<Sample, 12u>::push' 15
  > fvec 16 15
  > fvec 66 15
  > fvec 48 3
  > fvec 50 3
  > guard 63 12
  > sens 35 4
  > sens 36 4
  > sens 37 4
  > fvec 20 15
  > fvec 35 3
  > sens 43 4
  > sens 34 9
  > pid 23 12
  > fbank 29 36
  > fbank 51 12
  > fbank 66 12
  > drv 45 6
  > guard 13 21
  > guard 18 21
  > reduce 10 1
  > reduce 15 2
  > stack 26 21
  > stack 'run(int)::$_0::operator()(int) const' 21
  > sm 32 26
  > sm 33 30
  > sm 47 79
  > sm 'Queue<Event, 8u>::next(unsigned int)' 79
  > pushtwice 10 7
  > tpl total 2
  > tpl 20 1
  > tpl 21 1
  > tpl 13 5
  > tpl 'Box<int>::scaled' 3
  > fills 45 5
  > fills 47 1
  > framer 70 2
  > apply 26 2
  > apply 27 2
  > END

Two calls of a template's sum, inlined and unrolled at -O2, the second call's code laid out among the first's and
the first's closing adds after it and after the caller's next statement: the function and the first call's line stop
once a call, as unoptimised, not again where the first call's adds come after the second call's code.

In the first call each unrolled turn's `scaled` is one load, laid out right where the turn before's `twice` returns,
before that turn's result is kept, where the loop's count still holds the turn before's value (the count takes each
value only at the turn's call of `twice`): each turn begins at its load, so line 13 and `scaled` stop once a turn (the
rows above), and a step out of the first `twice` comes to the second turn and into its `scaled` before the second
`twice`, as unoptimised. Out of `scaled` the rest of line 13 runs straight on to the call of `twice`, and the step
goes into it, as unoptimised code does from the middle of the line:

  $ for o in -O0 -O2; do
  >   echo "$o: $(stops tpl$o '-break-insert Box<int>::twice' -exec-continue -break-delete -exec-step -exec-step \
  >     -exec-step -exec-step)"
  > done
  -O0: Box<int>::twice:6 total<int>:12 total<int>:13 Box<int>::scaled:7 Box<int>::twice:6
  -O2: Box<int>::twice:6 total<int>:13 Box<int>::scaled:7 Box<int>::twice:6 total<int>:13

The first call's closing adds, after line 22's first code, are the rest of a call made before, which every pass comes
to only past the call's entry: a step from line 22 goes through them to line 23, as unoptimised (it stopped in
`total<int>` at line 13, then at 22 again).

  $ for o in -O0 -O2; do
  >   echo "$o: $(stops tpl$o '-break-insert 22' -exec-continue -break-delete -exec-step)" \
  >     "$(vesk tpl$o -ex 'break 22' -ex continue -ex step | tail -n 1)"
  > done
  -O0: main:22 main:23 23\t  return 0; (esc)
  -O2: main:22 main:23 23\t  return 0; (esc)

`until` out of the first turn's `scaled` goes on with the rest of line 13 as `next` does, over `twice`, to the loop's
next line (-Og and -Os stopped at line 13 first; -Og keeps no code of `return acc;`):

  $ for o in -O0 -Og -Os; do
  >   echo "$o: $(vesk tpl$o -ex 'break Box<int>::scaled' -ex continue -ex delete -ex until -ex until |
  >     sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | paste -sd' ')"
  > done
  -O0: 7 12 14
  -Og: 7 12 21
  -Os: 7 12 14

A ring filled by a loop of five that the compiler unrolled into one copy of `push` (fills.cc), with the next
statement's loads scheduled between the last fills: that statement runs after the loop, once, and the fills between
its pieces are turns of a loop it is not in (it stopped twice). The last fill's first store, of the ring's count, is
where the loop's count takes its last value, which it keeps to the end of the function (the compiler dropped the step
past it): that fill is the last turn's own, and line 45 stops there too (it stopped 4 times for 5).

A stack's `push` inlined twice, whose second copy's `count++` the compiler folded into the first copy's store, in a
tail of its own that both copies run on into: the second copy's pass stops on its way into that tail, in its own call,
before the store, with the count the `pop` before it left.

  $ sparc-qel-elf-vesk -nx -q -batch pushtwice-Og -ex "target remote | leon3-monitor pushtwice-Og" -ex 'break 10' \
  >   -ex 'ignore 1 4' -ex continue -ex bt -ex 'print count' 2>&1 | sed -n -E 's/0x4[0-9a-f]{7}/ADDR/g; /^(#|\$)/p'
  #0  Ring<int, 4>::push (this=ADDR, v=4) at pushtwice.cc:10
  #1  main () at pushtwice.cc:34
  $1 = 3

At -O2 every pass stops in that tail itself, whose entry gives `push` no parameters of their own: the frame shows the
ones that both copies running into it hold in the same registers, which nothing on the way in writes (the loop's `i`,
and the ring's place in the frame), in the stop, `info args`, `print` and the machine interface.

  $ sparc-qel-elf-vesk -nx -q -batch pushtwice-O2 -ex "target remote | leon3-monitor pushtwice-O2" -ex 'break 10' \
  >   -ex continue -ex 'bt 1' -ex 'ignore 1 3' -ex continue -ex 'info args' -ex 'print v' \
  >   -ex 'interpreter-exec mi "-stack-list-arguments 1 0 0"' 2>&1 | sed -n -E 's/0x4[0-9a-f]{7}/ADDR/g; /^(#|\$|this|v|\^)/p'
  #0  Ring<int, 4>::push (this=ADDR, v=0) at pushtwice.cc:10
  this = ADDR
  v = 4
  $1 = 4
  ^done,stack-args=[frame={level="0",args=[{name="this",value="ADDR"},{name="v",value="4"}]}]

A bank of three filters whose `Biquad::step`, a member that is only inlined, the compiler unrolled at -O2 into one
copy of three calls, each but the first entered in the delay slot of its first line's call of an inlined `mulq15`:
the member's lines stop once a call, and no more.

  $ for o in -O0 -O2 -Os; do echo "$o $(hits fbank$o 26) $(hits fbank$o 27)"; done
  -O0 36 36
  -O2 36 36
  -Os 36 36

The closing brace of a stack's `push`, inlined in a loop of seven that the compiler unrolled at -O2, where a full
stack's way out runs into the `pop` and `add` of the caller's same line, laid out among the turns' code and running
on into the next turn's test: each call is left at the failed test's branch, as at the store of the others, once a
call. (At -Og the brace keeps no place.)

  $ for o in -O0 -O2 -Os; do echo "$o $(hits stack$o 17)"; done
  -O0 21
  -O2 21
  -Os 21

The sensor average's `mean`, a class template's member that the compiler only inlined: at -O2 the three calls in the
unrolled loop over the sensors are one copy of three ranges, the two before the last without the member's test. Its
opening lines stop where each call is entered, as the member's own breakpoint does, and the call after the loop at its
test; so through the machine interface.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | tail -n +2 | sed -E '/^$/d; s/0x4[0-9a-f]{7}/ADDR/g'; }
  $ vesk sens-O2 -ex 'break 36' -ex continue -ex bt -ex continue -ex continue -ex continue -ex bt -ex continue \
  >   | sed 's|: /.*/sens.cc:|: sens.cc:|'
  Breakpoint 1 at ADDR: sens.cc:36. (4 locations)
  Breakpoint 1, Avg<4u>::mean (this=<optimized out>) at sens.cc:40
  40\t    for (unsigned i = 0; i < fill; i++) (esc)
  #0  Avg<4u>::mean (this=<optimized out>) at sens.cc:40
  #1  main () at sens.cc:57
  Breakpoint 1, Avg<4u>::mean (this=<optimized out>) at sens.cc:40
  40\t    for (unsigned i = 0; i < fill; i++) (esc)
  Breakpoint 1, Avg<4u>::mean (this=<optimized out>) at sens.cc:40
  40\t    for (unsigned i = 0; i < fill; i++) (esc)
  Breakpoint 1, Avg<4u>::mean (this=ADDR) at sens.cc:37
  37\t    if (!fill) (esc)
  #0  Avg<4u>::mean (this=ADDR) at sens.cc:37
  #1  main () at sens.cc:59
  [Inferior 1 (process 1) exited normally]
  $ printf '%s\n' '-target-select remote | leon3-monitor sens-O2' '-break-insert sens.cc:35' -exec-continue \
  >   -exec-continue -exec-continue -exec-continue -exec-continue | sparc-qel-elf-vesk -nx -q -i=mi sens-O2 2>&1 \
  >   | sed -n 's/^\^done,bkpt=.*original-location="\([^"]*\)".*number="1\.4".*/locations of \1: 4/p; s/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\*stopped,reason="\(exited[^"]*\)".*/\1/p'
  locations of sens.cc:35: 4
  breakpoint-hit Avg<4u>::mean 40
  breakpoint-hit Avg<4u>::mean 40
  breakpoint-hit Avg<4u>::mean 40
  breakpoint-hit Avg<4u>::mean 37
  exited-normally

The line of a call whose inlined copy begins where a lambda inlined into it begins has a location in the caller as
well as the lambda's, also where code of no line leads into the copy's loop.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch pring$o -ex 'break 22' -ex 'info breakpoints' 2>&1 \
  >     | grep -c ' in main() at pring.cc:22$'
  > done
  1
  1
  1
  1

Where the ring is empty, the second line of two template calls is entered past the first line's store, which the
compiler put right before the second line's own code, after the second copy's result of no line: its breakpoint
stops once that store has run.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch empty$o -ex "target remote | leon3-monitor empty$o" -ex 'break 19' -ex continue \
  >     -ex 'print sink' 2>&1 | sed -n "s/^[$]1 = /$o: sink = /p"
  > done
  -O0: sink = 0
  -Og: sink = 0
  -O2: sink = 0
  -Os: sink = 0

Where the ring is not empty, the second line's pass begins before its copy's loop and runs on to that store, which
then stops no more: the line stops once before the copy, with the first line's store done, and at each call of its
lambda.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch ring$o -ex "target remote | leon3-monitor ring$o" -ex 'break 19' \
  >     -ex continue -ex 'print sink' -ex continue -ex continue -ex continue -ex continue 2>&1 \
  >     | sed -n 's/^Breakpoint 1, \([^ ]*\) .*/\1/p; s/^[$]1 = /sink=/p; /exited/s/.*/exit/p' | paste -sd' ')"
  > done
  -O0: main sink=2 main::$_1::operator() main::$_1::operator() main::$_1::operator() exit
  -Og: main sink=2 main::$_1::operator() main::$_1::operator() main::$_1::operator() exit
  -O2: main sink=2 main::$_1::operator() main::$_1::operator() main::$_1::operator() exit
  -Os: main sink=2 main::$_1::operator() main::$_1::operator() main::$_1::operator() exit

A template count, `count_where`, inlined with a lambda whose body the compiler laid inside the count's loop: at -Og,
-O2 and -Os the compiler made `k++;` branchless in the row of its `if`, and neither it nor the count's closing brace
has code, nor has the caller's opening brace, before the call line, whose code there begins with the lambda's body.
None of them goes on into the lambda, another function: the brace stops where the copy is left, once a call (above),
the caller's brace where the caller is entered, and `k++;` has no place ("none"): `info line`, `break`, `tbreak`,
`until` and `advance` all refuse it, console and machine interface (`info line` told the code after it, which runs on
every turn and on the way out of the loop).

  $ echo "fvec 46: $(stops_at_levels fvec 46)"
  fvec 46: 14 none none none
  $ sparc-qel-elf-vesk -nx -q -batch fvec-Og -ex "target remote | leon3-monitor fvec-Og" -ex 'break filter_and_report' \
  >   -ex continue -ex 'info line 46' -ex 'break 46' -ex 'tbreak 46' -ex 'until 46' -ex 'advance 46' -ex 'list 46,46' \
  >   -ex 'info line 80' 2>&1 | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/' -e '/^(Line|No line|46)/p'
  No line 46 in file "fvec.cc".
  No line 46 in the current file.
  No line 46 in the current file.
  No line 46 in the current file.
  No line 46 in the current file.
  46\t      k++; (esc)
  Line number 80 is out of range for "fvec.cc".
  $ printf '%s\n' '-break-insert fvec.cc:46' '-interpreter-exec console "info line 46"' '-break-insert fvec.cc:50' \
  >   -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi fvec-Og 2>&1 \
  >   | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/' -e '/^\^error|^~"(Line|No line)/p' -e 's/^\^done,bkpt=.*addr="([^"]*)",func="([^"]*)".*line="([0-9]*)".*/\1 \2 \3/p'
  ^error,msg="No line 46 in file \"fvec.cc\"."
  ~"No line 46 in file \"fvec.cc\".\n"
  ADDR filter_and_report(FixedVec<Sample, 12u>&, int) 50

A filter bank's `Biquad::step`, inlined into the loop of `Bank<3>::run` over three filters, which the compiler
unrolled at -O2: in the first turn the filter's input moves to another register in an instruction of no line between
the step's first row and the inlined `mulq15`'s multiply; each later turn begins with a row of the step's first line,
which control comes to from the clamp of the turn before, laid out before the multiply's call of its own. The method,
its first line and the call line stop once a call, where the turn begins; the multiply once each of its own calls.

  $ cp "$TESTDIR/samples/fbank.cc" fbank.cc
  $ for o in -O0 -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o fbank.cc -o fbank$o
  >   echo "fbank$o: $(for where in Biquad::step 25 49 mulq15; do printf '%s %s, ' $where $(hits fbank$o $where); done)"
  > done
  fbank-O0: Biquad::step 36, 25 36, 49 36, mulq15 180, 
  fbank-O2: Biquad::step 36, 25 36, 49 36, mulq15 180, 
  fbank-Os: Biquad::step 36, 25 36, 49 36, mulq15 180, 
  $ printf '%s\n' '-break-insert Biquad::step' '-break-insert fbank.cc:25' -vesk-exit \
  >   | sparc-qel-elf-vesk -nx -q -i=mi fbank-O2 2>&1 | awk '/^\^done,bkpt=/ { print gsub(/\{number="[0-9]+\.[0-9]+"/, "") " locations" }'
  3 locations
  3 locations

A lambda opened on its caller's line (`int most = b.fold(0, [&c](int a, int x) {`) runs that line at the call and at
each of its own calls, also where it is inlined; the call line inside it, `c.bump(1);`, whose only code is the copy
that the compiler sank below the loop around the calls (-Og: the six `hits += 1` made one add after the loop), runs
where the code after it is entered, once a call, and `break` and `info line` give it the same place (-O2 keeps one row
of it, after the loop):

A declaration without code right before a call of an inlined template that takes a lambda, which the compiler
inlined into it (`int bias = 2;` before `int sum = fold(v, v + 10, 0, [bias](int a, int b) {...});`), runs where
control comes to the call line, once: not inside the lambda's copies, shown as the caller (it stopped at each of the
ten calls, at -O2 at each unrolled turn). The call line runs there and at each of the lambda's calls:

  $ cp "$TESTDIR/samples/bias.cc" bias.cc
  $ build_levels bias bias.cc
  $ for l in 16 17; do echo "$l: $(stops_at_levels bias bias.cc:$l)"; done
  16: 1 1 1 1
  17: 11 11 9 11
  $ sparc-qel-elf-vesk -nx -q -batch bias-O2 -ex 'break bias.cc:16' -ex 'info breakpoints' 2>&1 | sed -n '$s/.* in /in /p'
  in main() at bias.cc:16

  $ cp "$TESTDIR/samples/cx.cc" cx.cc
  $ build_levels cx cx.cc
  $ for l in 36 37; do echo "$l: $(stops_at_levels cx cx.cc:$l)"; done
  36: 7 7 5 7
  37: 6 6 1 6
  $ for o in -O0 -Og -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch cx$o -ex "target remote | leon3-monitor cx$o" -ex 'break cx.cc:36' \
  >     -ex continue -ex continue 2>&1 | sed -n 's/^Breakpoint [0-9]*, \([^ ]*\) .*cx.cc:\([0-9]*\)$/\1:\2/p' | paste -sd' ')"
  > done
  -O0: run:36 run(Counter&)::$_1::operator():37
  -Og: run:36 run(Counter&)::$_1::operator():38
  -Os: run:36 run(Counter&)::$_1::operator():38
  $ for o in -Og -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch cx$o -ex 'break cx.cc:37' -ex 'info line cx.cc:37' 2>&1 | grep -o '0x4[0-9a-f]*' |
  >     sort | uniq -c | sed 's/^ *\([0-9]*\) .*/\1 answers, one address/'
  > done
  2 answers, one address
  2 answers, one address

A `switch` whose last case returns (`state_ = Idle; return sum_;`) and the `return -1;` after it, in an out-of-line
member (-Os) where neither has a row of its own and the function's three exits are the closing brace's: the case's
`return` runs at the exit its case runs into, the `switch`'s brace and the `return -1;` at the others, as often as
unoptimised code runs them:

  $ cp "$TESTDIR/samples/feed.cc" feed.cc
  $ build_levels feed feed.cc
  $ for l in 51 52 53 54; do echo "$l: $(stops_at_levels feed feed.cc:$l)"; done
  51: 2 none 2 2
  52: 7 none none 7
  53: 7 none none 7
  54: 9 9 9 9
  $ sparc-qel-elf-vesk -nx -q -batch feed-Os -ex 'target remote | leon3-monitor feed-Os' -ex 'break feed.cc:51' \
  >   -ex continue -ex 'p state_' -ex 'p sum_' 2>&1 | sed -n 's/^Breakpoint 1, .*feed.cc:\([0-9]*\)$/\1/p; s/^\$[0-9] = //p'
  51
  Idle
  60

A `return len_;` after an inlined call whose byte is set up by an instruction of no line laid between the copy's two
ranges (-Og, -O2): that instruction leads back into the copy, not out of it, and the line runs once, after the copy's
store; the last `return len_;` runs at the other exits, not at the one that the first leaves by (-Og). At -Os every
path leaves by one exit, the first `return` keeps no place and the last runs at that exit:

  $ cp "$TESTDIR/samples/uart.cc" uart.cc
  $ build_levels uart uart.cc
  $ for l in 41 53; do echo "$l: $(stops_at_levels uart uart.cc:$l)"; done
  41: 1 1 1 none
  53: 4 4 4 6
  $ for o in -Og -O2; do
  >   sparc-qel-elf-vesk -nx -q -batch uart$o -ex "target remote | leon3-monitor uart$o" -ex 'break uart.cc:41' \
  >     -ex continue -ex 'p fake.data' 2>&1 | sed -n 's/^\$1 = //p'
  > done
  8
  8
