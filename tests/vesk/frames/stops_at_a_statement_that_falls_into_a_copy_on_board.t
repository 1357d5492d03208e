An inlined copy that is all loop can be entered by falling through the caller's own statement right before it: at -Og
and -Os the second `bump` below is entered from line 23's store to `sink`, which runs on into the copy's loop with no
transfer between. The only place that runs once for that call is the store. A breakpoint on the copy, or on its
lines, traps there and stops once the store has run, where the copy begins: in the copy, with `sink` set, as
unoptimised code stops. `break 23`, the store's own line, stops before it has run. `info breakpoints`, the stop and
the machine interface all say so. `until` and `advance` to the copy or to its call line from the store's stop run the
store first and stop where the copy begins.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/../breakpoints/samples/reduce.cc" v.cc
  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -e 1d -E -e "s/0x4[0-9a-f]{7}/ADDR/g"; }
  $ build_levels v v.cc

The copy's `for` line and the copy by name, each with its second stop and `sink` there (5 until line 23 has run, 28
after), and line 23:

  $ for o in -Og -Os; do
  >   for where in 13 'Vec<int,4>::bump'; do
  >     echo "break $where:"
  >     vesk v$o -ex "break $where" -ex 'info breakpoints' -ex continue -ex continue -ex 'print sink' -ex bt \
  >       | grep -E '^(1\.2|Breakpoint 1,|[$]|#)'
  >   done > bump$o.out
  >   echo "break 23:" >> bump$o.out
  >   vesk v$o -ex 'break 23' -ex 'info breakpoints' -ex continue -ex 'print sink' -ex bt \
  >     | grep -E '^(1 .*in|Breakpoint 1,|[$]|#)' >> bump$o.out
  > done
  $ cat bump-Og.out
  break 13:
  1.2                         y     ADDR in Vec<int, 4>::bump(int) at v.cc:13
  Breakpoint 1, Vec<int, 4>::bump (this=<optimized out>, by=1) at v.cc:13
  Breakpoint 1, Vec<int, 4>::bump (this=<optimized out>, by=28) at v.cc:13
  $1 = 28
  #0  Vec<int, 4>::bump (this=<optimized out>, by=28) at v.cc:13
  #1  main () at v.cc:24
  break Vec<int,4>::bump:
  1.2                         y     ADDR in Vec<int, 4>::bump(int) at v.cc:14
  Breakpoint 1, Vec<int, 4>::bump (this=<optimized out>, by=1) at v.cc:13
  Breakpoint 1, Vec<int, 4>::bump (this=<optimized out>, by=28) at v.cc:14
  $1 = 28
  #0  Vec<int, 4>::bump (this=<optimized out>, by=28) at v.cc:14
  #1  main () at v.cc:24
  break 23:
  1       breakpoint     keep y   ADDR in main() at v.cc:23
  Breakpoint 1, main () at v.cc:23
  $1 = 5
  #0  main () at v.cc:23
  $ cmp bump-Og.out bump-Os.out

From that stop, `until` to the call line and `advance` to the copy's line run line 23 first:

  $ for o in -Og -Os; do
  >   { vesk v$o -ex 'break 23' -ex continue -ex 'until 24' -ex 'print sink' -ex bt
  >     vesk v$o -ex 'break 23' -ex continue -ex 'advance 13' -ex 'print sink'; } > until$o.out
  > done
  $ cat until-Og.out
  Breakpoint 1 at ADDR: file v.cc, line 23.
  
  Breakpoint 1, main () at v.cc:23
  23\t  sink = sum; (esc)
  main () at v.cc:24
  24\t  g_v.bump(sum); (esc)
  $1 = 28
  #0  main () at v.cc:24
  Breakpoint 1 at ADDR: file v.cc, line 23.
  
  Breakpoint 1, main () at v.cc:23
  23\t  sink = sum; (esc)
  Vec<int, 4>::bump (this=<optimized out>, by=28) at v.cc:14
  14\t      x += by; (esc)
  $1 = 28
  $ cmp until-Og.out until-Os.out

Unoptimised, and at -O2, where the copy is entered by a transfer or at its own first instruction, the stops are in the
copy:

  $ for o in -O0 -O2; do
  >   vesk v$o -ex 'break Vec<int,4>::bump' -ex continue -ex continue -ex 'print sink' | grep -E '^(Breakpoint 1,|[$])'
  > done
  Breakpoint 1, Vec<int, 4>::bump (this=ADDR <g_v>, by=1) at v.cc:13
  Breakpoint 1, Vec<int, 4>::bump (this=ADDR <g_v>, by=28) at v.cc:13
  $1 = 28
  Breakpoint 1, Vec<int, 4>::bump (this=<optimized out>, by=1) at v.cc:14
  Breakpoint 1, Vec<int, 4>::bump (this=ADDR <g_v>, by=28) at v.cc:14
  $1 = 28

So through the machine interface at -Og:

  $ printf '%s\n' '-target-select remote | leon3-monitor v-Og' '-break-insert 13' -exec-continue -exec-continue \
  >   -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi v-Og 2>&1 \
  >   | sed -n -E 's/.*\{number="1\.2",[^}]*addr="0x4[0-9a-f]{7}",func="([^"]*)",file="([^"]*)",fullname="[^"]*",line="([0-9]*)".*/1.2 \1 \2:\3/p; s/^\*stopped,reason="breakpoint-hit".*func="([^"]*)".*line="([0-9]*)".*/stop \1 \2/p' | uniq
  1.2 Vec<int, 4>::bump(int) v.cc:13
  stop Vec<int, 4>::bump 13
  1.2 Vec<int, 4>::bump(int) v.cc:13
  stop Vec<int, 4>::bump 13

The statement that falls into the copy's loop can be the last store of another copy, the call before it: at -Og and
-Os `fold`'s copy below is entered from `push`'s `n++`. The store stays the place that runs once a call, but a stop
there for `fold`, its `for` line or its call line is at that call, `main () at window.cc:28`, the copy not yet
entered: in `info breakpoints`, the stop, the backtrace and the machine interface. `break 11` there is `push`'s own
line and stops in `push`. Each stops once a call.

  $ cp "$TESTDIR/../breakpoints/samples/window.cc" w.cc
  $ for o in -Og -Os; do sparc-qel-elf-pelk++ -specs=leon3.specs -g $o w.cc -o w$o; done
  $ for o in -Og -Os; do
  >   for where in 'Window<int, 4u>::fold<main::$_0>' 16 28 11; do
  >     echo "break $where:"
  >     vesk w$o -ex "break $where" -ex 'info breakpoints' -ex continue -ex 'backtrace 1' -ex 'ignore 1 100' \
  >       -ex continue -ex 'info breakpoints' | grep -E '^(1 .*in|Breakpoint 1,|#|.*already hit)' | uniq
  >   done > fold$o.out
  > done
  $ cat fold-Og.out
  break Window<int, 4u>::fold<main::$_0>:
  1       breakpoint     keep y   ADDR in main() at w.cc:28
  Breakpoint 1, main () at w.cc:28
  #0  main () at w.cc:28
  1       breakpoint     keep y   ADDR in main() at w.cc:28
  \tbreakpoint already hit 6 times (esc)
  break 16:
  1       breakpoint     keep y   ADDR in main() at w.cc:28
  Breakpoint 1, main () at w.cc:28
  #0  main () at w.cc:28
  1       breakpoint     keep y   ADDR in main() at w.cc:28
  \tbreakpoint already hit 6 times (esc)
  break 28:
  1       breakpoint     keep y   ADDR in main() at w.cc:28
  Breakpoint 1, main () at w.cc:28
  #0  main () at w.cc:28
  1       breakpoint     keep y   ADDR in main() at w.cc:28
  \tbreakpoint already hit 6 times (esc)
  break 11:
  1       breakpoint     keep y   ADDR in Window<int, 4u>::push(int) at w.cc:11
  Breakpoint 1, Window<int, 4u>::push (this=ADDR, x=3) at w.cc:11
  #0  Window<int, 4u>::push (this=ADDR, x=3) at w.cc:11
  1       breakpoint     keep y   ADDR in Window<int, 4u>::push(int) at w.cc:11
  \tbreakpoint already hit 6 times (esc)
  $ cmp fold-Og.out fold-Os.out

From the stop at the call, `step` enters the copy at the line its loop begins with, and the next goes on in the
copy's loop, as from a stop in the copy; `finish` from there runs until the copy has returned, its value not yet
stored. `advance` to the call line from the line before stops at the call too:

  $ for o in -Og -Os; do
  >   { vesk w$o -ex "break Window<int, 4u>::fold<main::\$_0>" -ex continue -ex step -ex step -ex finish \
  >       -ex 'print sink' | grep -E '^([0-9]|[A-Za-z].* at w.cc|[$])'
  >     vesk w$o -ex 'break 27' -ex continue -ex 'advance 28' -ex 'backtrace 1' | grep -E '^(main|#)'; } > step$o.out
  > done
  $ cat step-Og.out
  Breakpoint 1, main () at w.cc:28
  28\t    sink = w.fold(0, add); (esc)
  Window<int, 4u>::fold<main::$_0> (this=ADDR, init=0, f=...) at w.cc:17
  17\t      init = f(init, v[i]); (esc)
  16\t    for (unsigned i = 0; i < cnt; ++i) (esc)
  main () at w.cc:28
  28\t    sink = w.fold(0, add); (esc)
  $1 = 0
  main () at w.cc:28
  #0  main () at w.cc:28
  $ cmp step-Og.out step-Os.out

Through the machine interface the location and the stop are the call's, and a step enters the copy:

  $ for o in -Og -Os; do
  >   printf '%s\n' "-target-select remote | leon3-monitor w$o" '-break-insert 16' -exec-continue -exec-step -gdb-exit \
  >     | sparc-qel-elf-vesk -nx -q -i=mi w$o 2>&1 \
  >     | sed -n -E 's/^\^done,bkpt=\{number="1",.*func="([^"]*)",file="([^"]*)",fullname="[^"]*",line="([0-9]*)".*/1 \1 \2:\3/p; s/^\*stopped,reason="([^"]*)".*func="([^"]*)".*line="([0-9]*)".*/\1 \2 \3/p' > mi$o.out
  > done
  $ cat mi-Og.out
  1 main() w.cc:28
  breakpoint-hit main 28
  end-stepping-range Window<int, 4u>::fold<main::$_0> 17
  $ cmp mi-Og.out mi-Os.out

The statement that falls into the copy can also be the last store of another call of the same function: at -O2 the
second `put_str` call's copy begins with the head of `put`'s wait, entered from the first call's store of the
newline. The place of the second call for `put_str` and its `while` line is that call, `main () at u.c:25`, not the
store's `put`; the store's own line stays `put`'s. `step` from there enters the second call.

  $ cp "$TESTDIR/../breakpoints/samples/uart.c" u.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 u.c -o u
  $ for where in put_str 19; do
  >   echo "break $where:"
  >   vesk u -ex "break $where" -ex 'info breakpoints' | grep -E '^1\.[0-9]+ '
  > done
  break put_str:
  1.1                         y     ADDR in put_str at u.c:20
  1.2                         y     ADDR in main at u.c:25
  break 19:
  1.1                         y     ADDR in put_str at u.c:19
  1.2                         y     ADDR in main at u.c:25
  $ vesk u -ex 'break 14' -ex 'info breakpoints' | grep -c 'in put at u.c:14$'
  8
  $ vesk u -ex 'break put_str' -ex continue -ex continue -ex 'backtrace 1' -ex step -ex 'backtrace 2' \
  >   -ex 'info breakpoints' | grep -E '^(Breakpoint 1,|#|put_str|.*already hit)'
  Breakpoint 1, put_str (s=<optimized out>) at u.c:20
  Breakpoint 1, main () at u.c:25
  #0  main () at u.c:25
  put_str (s=<optimized out>) at u.c:20
  #0  put_str (s=<optimized out>) at u.c:20
  #1  main () at u.c:25
  \tbreakpoint already hit 2 times (esc)

The table's lookup called twice: at -Og the first `tab_getint`'s copy begins with its probe loop's head, which main's
store of line 12 falls into. `break tab_getint` stops once a call, in the copy, with its key, as at -O0 and -O2; its
condition is read there, in the copy.

  $ cp -r "$TESTDIR/../breakpoints/samples/vmloop" vmloop
  $ cp "$TESTDIR/../breakpoints/samples/tabget.c" t.c
  $ at() { vesk "$@" | sed 's| at /.*/vmloop/| at vmloop/|'; }
  $ for o in -O0 -Og -O2; do sparc-qel-elf-pelk -specs=leon3.specs -g $o t.c -lm -o t$o; done
  $ for o in -O0 -Og -O2; do
  >   at t$o -ex 'break tab_getint' -ex continue -ex 'backtrace 2' -ex continue -ex continue -ex 'info breakpoints' \
  >     | grep -E '^(Breakpoint 1,|#|.*already hit)' > get$o.out
  > done
  $ cat get-Og.out
  Breakpoint 1, tab_getint (t=<optimized out>, key=2) at vmloop/tab.c:43
  #0  tab_getint (t=<optimized out>, key=2) at vmloop/tab.c:43
  #1  main () at t.c:13
  Breakpoint 1, tab_getint (t=<optimized out>, key=3) at vmloop/tab.c:43
  \tbreakpoint already hit 2 times (esc)
  $ grep -c '^Breakpoint 1, tab_getint' get-O0.out get-O2.out
  get-O0.out:2
  get-O2.out:2
  $ at t-Og -ex 'break tab_getint if key == 2' -ex continue -ex 'print $pc == &main + 200' -ex continue \
  >   | grep -E '^(Breakpoint 1,|[$]|\[Inferior)'
  Breakpoint 1, tab_getint (t=<optimized out>, key=2) at vmloop/tab.c:43
  $1 = 1
  [Inferior 1 (process 1) exited normally]

A breakpoint on the statement's own line at the same place stops before the store, and the copy's after it; a step
from the line before shows line 12, and the next one the copy's stop:

  $ at t-Og -ex 'break 12' -ex 'break tab_getint' -ex continue -ex continue -ex continue \
  >   | grep -E '^(Breakpoint [12],)'
  Breakpoint 1, main () at t.c:12
  Breakpoint 2, tab_getint (t=<optimized out>, key=2) at vmloop/tab.c:43
  Breakpoint 2, tab_getint (t=<optimized out>, key=3) at vmloop/tab.c:43
  $ at t-Og -ex 'break 11' -ex 'break tab_getint' -ex continue -ex next -ex next | grep -E '^([0-9]|Breakpoint [12],)'
  Breakpoint 1, main () at t.c:11
  11\t  e->v.tt = 3; (esc)
  12\t  e->v.u.i = 7; (esc)
  Breakpoint 2, tab_getint (t=<optimized out>, key=2) at vmloop/tab.c:43
  43\t  Value *v = tab_get(t, key); (esc)
