An inlined copy that is all loop from where it is entered has its breakpoint on its caller's transfer into the loop,
and a stop there shows the copy at the line where control comes into it. The steps go on from what the stop shows:
`next` and `step` go through the copy's lines as from a stop at its first line, `until` and `advance` as from there
too, and `finish` runs until the copy has returned. The transfer's delay slot, which runs only on the way into the
copy, is shown as the transfer is, so that `stepi` shows the copy from the transfer on. The interpreter's collector
calls `sweep`, all loop, right after the loop of `propagate`, whose test at -Og, -O2 and -Os branches into `sweep`'s
loop with an instruction of `propagate` in its delay slot: the steps ran that instruction, stopped in `propagate`,
and then left `sweep` without running any of its lines; `stepi` showed `propagate` and then `sweep` again. At -O0
nothing is inlined.

  $ . "$TESTDIR/../on_board.sh"
  $ build_levels interp "$SOURCE_ROOT"/tests/vesk/symbols/samples/interp/*.c -lm

From `break sweep`, each step command, through the machine interface:

  $ for o in -O0 -Og -O2 -Os; do
  >   at() { stops interp$o '-break-insert sweep' -exec-continue "$@"; }
  >   echo "$o next:   $(at -exec-next -exec-next -exec-next -exec-next)"
  >   echo "$o step:   $(at -exec-step -exec-step -exec-step)"
  >   echo "$o until:  $(at -exec-until -exec-until)"
  >   echo "$o to 47:  $(at '-exec-until 47' -exec-next)"
  >   echo "$o finish: $(at -exec-finish -exec-next)"
  >   echo "$o stepi:  $(at -exec-step-instruction -exec-step-instruction -exec-next)"
  > done
  -O0 next:   sweep:44 sweep:45 sweep:46 sweep:47 sweep:48
  -O0 step:   sweep:44 sweep:45 sweep:46 sweep:47
  -O0 until:  sweep:44 sweep:45 sweep:46
  -O0 to 47:  sweep:44 sweep:47 sweep:48
  -O0 finish: sweep:44 gc_collect:70 gc_collect:71
  -O0 stepi:  sweep:44 sweep:44 sweep:44 sweep:45
  -Og next:   sweep:45 sweep:47 sweep:48 sweep:45 sweep:47
  -Og step:   sweep:45 sweep:47 sweep:48 sweep:45
  -Og until:  sweep:45 sweep:47 sweep:48
  -Og to 47:  sweep:45 sweep:47 sweep:48
  -Og finish: sweep:45 gc_collect:70 gc_collect:71
  -Og stepi:  sweep:45 sweep:45 sweep:45 sweep:47
  -O2 next:   sweep:45 sweep:47 sweep:48 sweep:45 sweep:47
  -O2 step:   sweep:45 sweep:47 sweep:48 sweep:45
  -O2 until:  sweep:45 sweep:47 sweep:48
  -O2 to 47:  sweep:45 sweep:47 sweep:48
  -O2 finish: sweep:45 gc_collect:70 gc_collect:71
  -O2 stepi:  sweep:45 sweep:45 sweep:45 sweep:47
  -Os next:   sweep:45 sweep:47 sweep:48 sweep:45 sweep:47
  -Os step:   sweep:45 sweep:47 sweep:48 sweep:45
  -Os until:  sweep:45 sweep:47 sweep:48
  -Os to 47:  sweep:45 sweep:47 sweep:48
  -Os finish: sweep:45 gc_collect:70 gc_collect:71
  -Os stepi:  sweep:45 sweep:45 sweep:45 sweep:47

A step that comes to the transfer stops there at the call's line; `step` then shows the copy, and the steps from
there are the same.

  $ for o in -Og -O2 -Os; do
  >   at() { stops interp$o '-break-insert gc.c:68' -exec-continue -exec-next -exec-step "$@"; }
  >   echo "$o next:   $(at -exec-next -exec-next)"
  >   echo "$o step:   $(at -exec-step -exec-step)"
  >   echo "$o until:  $(at -exec-until)"
  >   echo "$o finish: $(at -exec-finish)"
  > done
  -Og next:   gc_collect:68 gc_collect:69 sweep:45 sweep:47 sweep:48
  -Og step:   gc_collect:68 gc_collect:69 sweep:45 sweep:47 sweep:48
  -Og until:  gc_collect:68 gc_collect:69 sweep:45 sweep:47
  -Og finish: gc_collect:68 gc_collect:69 sweep:45 gc_collect:70
  -O2 next:   gc_collect:68 gc_collect:69 sweep:45 sweep:47 sweep:48
  -O2 step:   gc_collect:68 gc_collect:69 sweep:45 sweep:47 sweep:48
  -O2 until:  gc_collect:68 gc_collect:69 sweep:45 sweep:47
  -O2 finish: gc_collect:68 gc_collect:69 sweep:45 gc_collect:70
  -Os next:   gc_collect:68 gc_collect:69 sweep:45 sweep:47 sweep:48
  -Os step:   gc_collect:68 gc_collect:69 sweep:45 sweep:47 sweep:48
  -Os until:  gc_collect:68 gc_collect:69 sweep:45 sweep:47
  -Os finish: gc_collect:68 gc_collect:69 sweep:45 gc_collect:70

On the console the steps inside the copy show only their lines, `finish` the caller's frame, and `advance` the copy's
frame at the line it was told.

  $ sparc-qel-elf-vesk -nx -q -batch interp-O2 -ex 'target remote | leon3-monitor interp-O2' -ex 'break sweep' \
  >   -ex continue -ex next -ex next -ex finish -ex continue -ex 'advance 51' -ex 'backtrace 2' 2>&1 \
  >   | sed -n '/^Breakpoint 1,/,$p' | sed -E 's/ \([gv][m=][^)]*\)//; s/ at \/.*\// at /'
  Breakpoint 1, sweep at gc.c:45
  45\t  while (*p) { (esc)
  47\t    if (o->marked & 0x20) { (esc)
  48\t      o->marked = 0; (esc)
  gc_collect at gc.c:70
  70\t  g->collections++; (esc)
  
  Breakpoint 1, sweep at gc.c:45
  45\t  while (*p) { (esc)
  sweep at gc.c:51
  51\t      *p = o->next; (esc)
  #0  sweep at gc.c:51
  #1  gc_collect at gc.c:69

`until` and `advance` to the `while` line from such a stop, which shows that line before the first turn's test, do
not stop at a later turn's test of the same loop: the line stops once each time control comes into its loop, as at -O0,
where they go on to the return from `sweep`; the console and the machine interface alike. (They stopped at once, at
the same pass of the line, and later at the second turn's test.)

  $ for o in -Og -O2 -Os; do
  >   for command in 'until 45' 'advance 45'; do
  >     echo "$o $command: $(sparc-qel-elf-vesk -nx -q -batch interp$o -ex "target remote | leon3-monitor interp$o" \
  >       -ex 'break sweep' -ex continue -ex delete -ex "$command" -ex 'bt 1' 2>&1 | grep -c '^#0 .* sweep ')"
  >   done
  >   printf '%s\n' "-target-select remote | leon3-monitor interp$o" '-break-insert sweep' -exec-continue \
  >     '-break-delete 1' '-exec-until 45' -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi interp$o 2>&1 \
  >     | sed -n 's/^\*stopped,reason="[a-z-]*".*func="\([a-z_]*\)".*/\1/p' | tail -n 1 | grep -c '^sweep$' \
  >     | sed "s/^/$o -exec-until 45: /"
  > done
  -Og until 45: 0
  -Og advance 45: 0
  -Og -exec-until 45: 0
  -O2 until 45: 0
  -O2 advance 45: 0
  -O2 -exec-until 45: 0
  -Os until 45: 0
  -Os advance 45: 0
  -Os -exec-until 45: 0

A search inlined into `main` is entered by a `b` to its loop whose delay slot is code of `main` with no line. `stepi`
from `main` shows the copy once, at the transfer, and stays in it through the slot (it showed `main` there, and the
copy's frame line again after it). The transfer is where the `while` line's pass begins, so it shows that line; the
slot shows its own row's line.

  $ cp "$TESTDIR/../symbols/samples/find.c" find.c
  $ for o in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o find.c -o find$o
  >   echo "== $o"
  >   sparc-qel-elf-vesk -nx -q -batch find$o -ex "target remote | leon3-monitor find$o" -ex 'break main' \
  >     -ex continue -ex 'stepi 3' -ex stepi -ex stepi -ex stepi -ex next 2>&1 | sed -n '/^Breakpoint 1,/,$p' \
  >     | sed -E 's/ \(a=.*\) at .*\// at /'
  > done
  == -O2
  Breakpoint 1, main () at find.c:16
  16\t  int found = find(sorted, 7, 9) + find(sorted, 7, 4); (esc)
  0x40002280\t15\t{ (esc)
  find (a=<optimized out>, n=7, k=9) at find.c:6
  6\t  while (lo <= hi) { (esc)
  7\t    int mid = (lo + hi) / 2; (esc)
  7\t    int mid = (lo + hi) / 2; (esc)
  8\t    if (a[mid] == k) return mid; (esc)
  == -Os
  Breakpoint 1, main () at find.c:16
  16\t  int found = find(sorted, 7, 9) + find(sorted, 7, 4); (esc)
  0x40002280\t15\t{ (esc)
  find (a=<optimized out>, n=7, k=9) at find.c:6
  6\t  while (lo <= hi) { (esc)
  7\t    int mid = (lo + hi) / 2; (esc)
  0x4000228c\t7\t    int mid = (lo + hi) / 2; (esc)
  8\t    if (a[mid] == k) return mid; (esc)

At -Og the first copy's set-up and its loop's exit test, where the turns go back to, lie in the row of `main`'s
opening line, though control never comes to that test from the line's code. `next` from the call's line runs both
calls (it stopped on the line again and again), and `step` goes through the turns of each copy without stopping at
the test as if `main`'s first line ran there.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o find.c -o find$o
  >   echo "$o next: $(stops find$o '-break-insert 16' -exec-continue -exec-next -exec-next)"
  >   echo "$o step: $(stops find$o '-break-insert 16' -exec-continue -exec-step -exec-step -exec-step -exec-step \
  >     -exec-step -exec-step -exec-step -exec-step -exec-step)"
  > done
  -O0 next: main:16 main:17 main:18
  -O0 step: main:16 find:5 find:6 find:7 find:8 find:9 find:6 find:7 find:8 find:13
  -Og next: main:16 main:17 main:18
  -Og step: main:16 find:6 find:7 find:8 find:9 find:6 find:7 find:8 main:16 find:6
  -O2 next: main:16 main:17 main:18
  -O2 step: main:16 find:6 find:7 find:8 find:9 find:6 find:7 find:8 find:13 main:16
  -Os next: main:16 main:17 main:18
  -Os step: main:16 find:6 find:7 find:8 find:9 find:6 find:7 find:8 find:13 main:16

From `break main`, at the start of the set-up that runs on into the first copy's transfer, `step` goes into the copy
where that transfer enters it, at its `while` line, as from the call line's own breakpoint there; `next` runs both
calls.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o step: $(stops find$o '-break-insert main' -exec-continue -exec-step -exec-step)" \
  >     "next: $(stops find$o '-break-insert main' -exec-continue -exec-next)"
  >   echo "$o console: $(lines find$o main step 2)"
  > done
  -O0 step: main:16 find:5 find:6 next: main:16 main:17
  -O0 console: 5 6
  -Og step: main:16 find:6 find:7 next: main:16 main:17
  -Og console: 6 7
  -O2 step: main:16 find:6 find:7 next: main:16 main:17
  -O2 console: 6 7
  -Os step: main:16 find:6 find:7 next: main:16 main:17
  -Os console: 6 7

A copy's loop whose turn goes back through a `b` of the caller's code, with the caller's instruction in its delay
slot: `next` goes on through the branch's slot to where the branch leads, and steps every turn of the copy's loop
(at -Og and -O2 it took the slot for the copy's return, and the rest of the loop for a call to step over).

  $ cp "$TESTDIR/../breakpoints/samples/ring.cc" count.cc
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o count.cc -o count$o
  >   echo "$o: $(stops count$o '-break-insert -t count.cc:12' -exec-continue -exec-next -exec-next -exec-next \
  >     -exec-next -exec-next -exec-next -exec-next | sed 's/count_if<main::$_0>/c/g')"
  > done
  -O0: c:12 c:13 c:12 c:13 c:12 c:13 c:12 c:14
  -Og: c:12 c:13 c:12 c:13 c:12 c:13 c:12 c:14
  -O2: c:12 c:13 c:12 c:13 c:12 c:13 c:12 c:14
  -Os: c:12 c:13 c:12 c:13 c:12 c:13 c:12 c:14

A line's pass that begins in code of no line before the line's own code, such as the set-up of the lexer's word scan
at -O2 and -Os, is stepped as from the line's first row: `next` runs the loop and stops at the line after, `step`
goes into `is_space` where it is a call or a copy of its own (-O0, -Og), and `stepi` stays on the line.

  $ for o in -O0 -Og -O2 -Os; do
  >   at() { stops interp$o '-break-insert lex.c:57' -exec-continue "$@"; }
  >   echo "$o next:  $(at -exec-next -exec-next)"
  >   echo "$o step:  $(at -exec-step -exec-step)"
  >   echo "$o stepi: $(at -exec-step-instruction -exec-step-instruction)"
  > done
  -O0 next:  compile:57 compile:58 compile:57
  -O0 step:  compile:57 is_space:68 compile:58
  -O0 stepi: compile:57 compile:57 compile:57
  -Og next:  compile:57 compile:59 compile:60
  -Og step:  compile:57 is_space:68 compile:57
  -Og stepi: compile:57 compile:57 compile:57
  -O2 next:  compile:57 compile:59 compile:60
  -O2 step:  compile:57 compile:59 compile:60
  -O2 stepi: compile:57 compile:57 compile:57
  -Os next:  compile:57 compile:59 compile:60
  -Os step:  compile:57 compile:59 compile:60
  -Os stepi: compile:57 compile:57 compile:57

A `for` line whose first pass begins at the transfer into its loop, which the compiler gave the row of the line
before it (the function's opening line, whose constants it sets up), is where `next` and `step` from that line come
to it, as its breakpoint and `advance` stop there and `stepi` shows the line there: the steps showed the loop's body
line first, and the `for` line only from the second turn on (-O0 shows it before the body). The target stepped the
row whole, past the transfer.

  $ cat > table.c <<'EOF'
  > volatile int sink;
  > typedef int (*fn_t)(int);
  > __attribute__((noinline)) int f_a(int x) { return sink += x; }
  > __attribute__((noinline)) int f_b(int x) { return sink -= x; }
  > __attribute__((noinline)) int f_c(int x) { return sink ^= x; }
  > __attribute__((noinline)) int f_d(int x) { return sink |= x; }
  > struct ent { char op; fn_t fn; };
  > static const struct ent tab[4] = {{'a', f_a}, {'b', f_b}, {'c', f_c}, {'d', f_d}};
  > static inline int dispatch(char op, int arg)
  > {
  >   int i;
  >   for (i = 0; i < 4; i++)
  >     if (tab[i].op == op)
  >       return tab[i].fn(arg);
  >   return -1;
  > }
  > int main(void)
  > {
  >   const char *s = "abcdabcd";
  >   int t = 0;
  >   for (; *s; s++)
  >     t += dispatch(*s, 3);
  >   return t == 0;
  > }
  > EOF
  $ cat > wrap.c <<'EOF'
  > volatile int sink;
  > volatile unsigned div = 3;
  > __attribute__((noinline)) int ext(int x) { sink = x; return x + 1; }
  > static inline int wrap(int x)
  > {
  >   int y = ext(x);
  >   y = y * (int)div;
  >   return y + (int)(x % div);
  > }
  > int main(void)
  > {
  >   int t = 0;
  >   for (int i = 0; i < 5; i++)
  >     t += wrap(i);
  >   sink = t;
  >   return 0;
  > }
  > EOF
  $ for o in -O0 -Og -O2 -Os; do
  >   for p in table wrap; do
  >     sparc-qel-elf-pelk -specs=leon3.specs -g $o $p.c -o $p$o
  >     echo "$o $p next: $(lines $p$o main next 4)  step: $(lines $p$o main step 4)  mi: $(stops $p$o \
  >       '-break-insert main' -exec-continue -exec-next -exec-next)"
  >   done
  > done
  -O0 table next: 20 21 22 21  step: 20 21 22 12  mi: main:19 main:20 main:21
  -O0 wrap next: 13 14 13 14  step: 13 14 6 3  mi: main:12 main:13 main:14
  -Og table next: 21 22 21 22  step: 21 22 13 14  mi: main:19 main:21 main:22
  -Og wrap next: 13 14 13 14  step: 13 14 6 3  mi: main:12 main:13 main:14
  -O2 table next: 21 22 21 22  step: 21 22 14 3  mi: main:19 main:21 main:22
  -O2 wrap next: 14 14 14 14  step: 6 3 7 8  mi: main:14 main:14 main:14
  -Os table next: 21 22 21 22  step: 21 22 13 14  mi: main:19 main:21 main:22
  -Os wrap next: 13 14 13 14  step: 13 14 6 3  mi: main:12 main:13 main:14

The same where the `for` line's first pass begins inside the code of an inlined constructor that the line before it
calls, which the compiler gave the constructor's row (a window of samples, a filter over it, at -Og): `next` and
`step` come to the `for` line there, in the caller, with the constructor's copy left, as `break` stops there. And a
line whose only code is a constructor's inlined call, whose copy the compiler began in the row of the copy before
it, that of the line before (two shapes made one after the other): the step of the first comes to the second where
its copy is entered, as `break` stops there. The steps went on to the body line, or to the line after. `next` over
`shapes`' declarations comes to `int scale = 3;` and the array after it, whose values the compiler folded into the
lambda's copy, where that copy begins, as -O0 shows them; it went on past them to the next call.

  $ for p in window filter shapes; do
  >   for o in -O0 -Og -O2 -Os; do
  >     sparc-qel-elf-pelk++ -specs=leon3.specs -g $o "$TESTDIR"/../*/samples/$p.cc -o $p$o
  >     echo "$o $p next: $(lines $p$o main next 5)  step: $(lines $p$o main step 4)"
  >   done
  > done
  -O0 window next: 26 27 28 29 26  step: 7 26 27 10
  -Og window next: 26 27 28 27 28  step: 7 26 27 10
  -O2 window next: 27 28 27 28 27  step: 27 28 27 28
  -Os window next: 27 28 27 28 27  step: 27 10 11 12
  -O0 filter next: 39 41 45 46 47  step: 10 39 41 45
  -Og filter next: 45 46 47 48 49  step: 10 45 46 13
  -O2 filter next: 46 47 48 49 46  step: 46 13 14 15
  -Os filter next: 46 47 48 49 46  step: 46 13 14 15
  -O0 shapes next: 47 48 49 50 51  step: 12 4 47 17
  -Og shapes next: 47 48 49 51 52  step: 12 47 17 12
  -O2 shapes next: 47 48 49 51 52  step: 12 47 17 12
  -Os shapes next: 47 48 49 51 52  step: 12 47 17 12
