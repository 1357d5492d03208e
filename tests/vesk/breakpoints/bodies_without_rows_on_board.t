Statements that keep no row of their own, whose code is an instruction or two of no line on one path, or code that
every path shares: each stops once each time it runs, on its own path only, as at -O0. An error branch in braces,
`if (!check(vin[i])) { err = -1; goto out; }`, whose `err = -1;` is code of no line where the test goes on into the
body (it fell to the next line, on the other path) and whose `goto out;` is the jump at the body's end, under the
test's row (it had no place); `if (even(a) && even(b)) return 1; return 0;`, whose returns are the two moves of 1 and
0 on the two ways of the test's one branch (each return stopped on both, and `return 0;` had no place at -O2 and
-Os); a list walk's `n += p->val;` in the delay slot of the loop's branch back, which runs also on the last turn,
where that branch falls through (it missed that turn); and the `break;` of each case of a `switch` whose calls of an
inlined helper end in one tail that the compiler laid out for all of them, where every case joins the code past the
`switch` (the last case's `break;` stopped for every case, the others had no place). `return x;`, where the cases
join, stops for each of them.

  $ . "$TESTDIR/../on_board.sh"
  $ for prog in errgoto botheven listfor switchsel; do
  >   cp "$TESTDIR/samples/$prog.c" $prog.c
  >   build_levels $prog $prog.c
  > done
  $ while read prog line; do
  >   echo "$prog $line: $(stops_at_levels $prog $line)"
  > done <<'END'
  > errgoto 16
  > errgoto 17
  > errgoto 19
  > botheven 23
  > botheven 24
  > listfor 21
  > switchsel 22
  > switchsel 25
  > switchsel 28
  > switchsel 30
  > END
  errgoto 16: 2 2 2 2
  errgoto 17: 2 2 2 2
  errgoto 19: 5 5 5 5
  botheven 23: 2 2 2 2
  botheven 24: 2 2 2 2
  listfor 21: 5 5 5 5
  switchsel 22: 2 2 2 2
  switchsel 25: 2 2 2 2
  switchsel 28: 2 2 2 2
  switchsel 30: 6 6 6 6

Each stop is the pass -O0 makes: the sum before each node's value is added, what each `return` gives back (the stop
shows the `return`, also where its place is the function's way out, under the closing brace's row), and each case's
value of `x` at its own `break;`, which shows that line; `next` goes on to `return x;`.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -e 1d; }
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o listfor 21: $(vesk listfor$o -ex 'break 21' -ex continue -ex 'print n' -ex continue -ex 'print n' \
  >     -ex continue -ex 'print n' -ex continue -ex 'print n' -ex continue -ex 'print n' -ex continue \
  >     | sed -n -E 's/^\$[0-9]+ = /n=/p; s/^\[Inferior 1 .*/exit/p' | paste -sd' ')"
  >   for line in 23 24; do
  >     echo "$o botheven $line: $(vesk botheven$o -ex "break $line" -ex continue -ex finish -ex continue -ex finish \
  >       -ex continue | sed -n -E 's/^Breakpoint 1, both .* at .*:([0-9]+)$/stop \1/p;
  >         s/^Value returned is \$[0-9]+ = /returns /p; s/^\[Inferior 1 .*/exit/p' | paste -sd' ')"
  >   done
  >   for line in 22 25 28; do
  >     echo "$o switchsel $line: $(vesk switchsel$o -ex "break $line" -ex continue -ex 'print x' -ex next \
  >       -ex continue -ex 'print x' | sed -n -E 's/^Breakpoint 1, pick .* at .*:([0-9]+)$/stop \1/p;
  >         s/^\$[0-9]+ = /x=/p; s/^([0-9]+)\t.*/\1/p' | paste -sd' ')"
  >   done
  > done
  -O0 listfor 21: n=0 n=0 n=7 n=5 n=8 exit
  -O0 botheven 23: stop 23 returns 1 stop 23 returns 1 exit
  -O0 botheven 24: stop 24 returns 0 stop 24 returns 0 exit
  -O0 switchsel 22: stop 22 22 x=155 30 stop 22 22 x=12
  -O0 switchsel 25: stop 25 25 x=11 30 stop 25 25 x=203
  -O0 switchsel 28: stop 28 28 x=226 30 stop 28 28 x=107
  -Og listfor 21: n=0 n=0 n=7 n=5 n=8 exit
  -Og botheven 23: stop 23 returns 1 stop 23 returns 1 exit
  -Og botheven 24: stop 24 returns 0 stop 24 returns 0 exit
  -Og switchsel 22: stop 22 22 x=155 30 stop 22 22 x=12
  -Og switchsel 25: stop 25 25 x=11 30 stop 25 25 x=203
  -Og switchsel 28: stop 28 28 x=226 30 stop 28 28 x=107
  -O2 listfor 21: n=0 n=0 n=7 n=5 n=8 exit
  -O2 botheven 23: stop 23 returns 1 stop 23 returns 1 exit
  -O2 botheven 24: stop 24 returns 0 stop 24 returns 0 exit
  -O2 switchsel 22: stop 22 22 x=155 30 stop 22 22 x=12
  -O2 switchsel 25: stop 25 25 x=11 30 stop 25 25 x=203
  -O2 switchsel 28: stop 28 28 x=226 30 stop 28 28 x=107
  -Os listfor 21: n=0 n=0 n=7 n=5 n=8 exit
  -Os botheven 23: stop 23 returns 1 stop 23 returns 1 exit
  -Os botheven 24: stop 24 returns 0 stop 24 returns 0 exit
  -Os switchsel 22: stop 22 22 x=155 30 stop 22 22 x=12
  -Os switchsel 25: stop 25 25 x=11 30 stop 25 25 x=203
  -Os switchsel 28: stop 28 28 x=226 30 stop 28 28 x=107

A step over a case's call comes to the case's `break;` where its breakpoint stops, at every pass: the step went
through that case's copy, whose entries mark the place (at -Og the step sets out at the copy's entry, where the call
line's breakpoint stops). It went on to `return x;` at -Og for the second and third cases.

  $ for o in -O0 -Og -O2 -Os; do
  >   for line in 21 24 27; do
  >     echo "$o switchsel $line: $(vesk switchsel$o -ex "break $line" -ex 'ignore 1 1' -ex continue -ex delete -ex next \
  >       -ex next | sed -n -E 's/^([0-9]+)\t.*/\1/p' | paste -sd' ')" \
  >       "mi: $(stops switchsel$o "-break-insert $line" -exec-continue -exec-continue -break-delete -exec-next -exec-next)"
  >   done
  > done
  -O0 switchsel 21: 21 22 30 mi: pick:21 pick:21 pick:22 pick:30
  -O0 switchsel 24: 24 25 30 mi: pick:24 pick:24 pick:25 pick:30
  -O0 switchsel 27: 27 28 30 mi: pick:27 pick:27 pick:28 pick:30
  -Og switchsel 21: 21 22 30 mi: pick:21 pick:21 pick:22 pick:30
  -Og switchsel 24: 24 25 30 mi: pick:24 pick:24 pick:25 pick:30
  -Og switchsel 27: 27 28 30 mi: pick:27 pick:27 pick:28 pick:30
  -O2 switchsel 21: 21 22 30 mi: pick:21 pick:21 pick:22 pick:30
  -O2 switchsel 24: 24 25 30 mi: pick:24 pick:24 pick:25 pick:30
  -O2 switchsel 27: 27 28 30 mi: pick:27 pick:27 pick:28 pick:30
  -Os switchsel 21: 21 22 30 mi: pick:21 pick:21 pick:22 pick:30
  -Os switchsel 24: 24 25 30 mi: pick:24 pick:24 pick:25 pick:30
  -Os switchsel 27: 27 28 30 mi: pick:27 pick:27 pick:28 pick:30

From the call line's stop, where the thread stands on the copy's entry that marks the pass, `advance` to the case's
`break;` and a breakpoint made there come to it in the same pass:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(vesk switchsel$o -ex 'break 24' -ex continue -ex 'advance 25' | sed -n -E 's/^([0-9]+)\t.*/\1/p' |
  >     paste -sd' ') | $(vesk switchsel$o -ex 'break 24' -ex continue -ex 'break 25' -ex continue |
  >     sed -n -E 's/^Breakpoint ([0-9]), pick .*:([0-9]+)$/\1:\2/p' | paste -sd' ')"
  > done
  -O0: 24 25 | 1:24 2:25
  -Og: 24 25 | 1:24 2:25
  -O2: 24 25 | 1:24 2:25
  -Os: 24 25 | 1:24 2:25

The error branch's two lines have one place each, on the console, for a temporary breakpoint and on the machine
interface alike, and `info line` names the same; `advance` and `until` (from the call that takes the branch) come
there.

  $ for o in -Og -O2 -Os; do
  >   for line in 16 17; do
  >     console=$(vesk errgoto$o -ex "break $line" | sed -n 's/^Breakpoint 1 at \(0x[0-9a-f]*\): file .*, line \([0-9]*\)\.$/\1 \2/p')
  >     temporary=$(vesk errgoto$o -ex "tbreak $line" | sed -n 's/^Temporary breakpoint 1 at \(0x[0-9a-f]*\):.*/\1/p')
  >     info=$(vesk errgoto$o -ex "info line $line" | sed -n 's/.* is at address \(0x[0-9a-f]*\) .*/\1/p')
  >     mi=$(printf '%s\n' "-break-insert errgoto.c:$line" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi errgoto$o \
  >       | sed -n 's/^\^done,bkpt=.*,addr="\(0x[0-9a-f]*\)",.*,line="\([0-9]*\)".*/\1 \2/p')
  >     runs=$({ vesk errgoto$o -ex 'break main' -ex continue -ex "advance $line" -ex 'print $pc'
  >       vesk errgoto$o -ex 'break setup' -ex 'ignore 1 3' -ex continue -ex "until $line" -ex 'print $pc'; } \
  >       | sed -n 's/^\$1 = .* \(0x[0-9a-f]*\) <.*/\1/p' | paste -sd' ')
  >     echo "$o $line: $(echo "${console%% *} $temporary $info ${mi%% *} $runs" | tr ' ' '\n' | sort -u | wc -l) place," \
  >       "line ${console##* } ${mi##* }"
  >   done
  > done
  -Og 16: 1 place, line 16 16
  -Og 17: 1 place, line 17 17
  -O2 16: 1 place, line 16 16
  -O2 17: 1 place, line 17 17
  -Os 16: 1 place, line 16 16
  -Os 17: 1 place, line 17 17
