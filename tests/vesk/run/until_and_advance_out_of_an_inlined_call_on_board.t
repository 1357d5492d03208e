`until` and `advance` with a location also stop where the selected frame returns to its caller. For an inlined
function that is where its code gives way to the caller's, in the same stack frame: the program steps out of the
copy, as `finish` does, and stops there unless it reaches the location first, as a function returns to its caller at
-O0. Here `rb_get` is inlined into the drain `while (rb_get(&r, &c)) total += c;`; from its line 35, the last of a
call, `until 35` and `advance 35` come back to `main` before the next call, where they ran on to the next call's
line 35.

  $ cp "$TESTDIR/../breakpoints/samples/rb.c" rb.c
  $ last_stop() { # PROGRAM COMMAND: the stop of COMMAND run from line 35 of the second call of rb_get
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex 'break rb_get' -ex continue \
  >     -ex continue -ex delete -ex 'advance 35' -ex "$2" -ex 'info breakpoints' 2>&1 | tail -n 3 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o rb.c -o rb$o
  >   until=$(last_stop rb$o 'until 35') advance=$(last_stop rb$o 'advance 35')
  >   if [ "$until" = "$advance" ]; then echo "$o until 35, and advance 35 the same"; echo "$until"
  >   else echo "$o until 35"; echo "$until"; echo "$o advance 35"; echo "$advance"; fi
  > done
  -O0 until 35, and advance 35 the same
  ADDR in main () at rb.c:47
  47\t    while (rb_get(&g_ring, &c)) (esc)
  No breakpoints or watchpoints.
  -Og until 35, and advance 35 the same
  main () at rb.c:47
  47\t    while (rb_get(&g_ring, &c)) (esc)
  No breakpoints or watchpoints.
  -O2 until 35, and advance 35 the same
  main () at rb.c:47
  47\t    while (rb_get(&g_ring, &c)) (esc)
  No breakpoints or watchpoints.
  -Os until 35, and advance 35 the same
  main () at rb.c:47
  47\t    while (rb_get(&g_ring, &c)) (esc)
  No breakpoints or watchpoints.

The machine interface says the location was reached, as where a function returns at -O0.

  $ for o in -O0 -Os; do
  >   sparc-qel-elf-vesk -nx -q -i=mi rb$o <<END | grep '^\*stopped,reason="location' | sed -E 's/.*reason="([^"]*)".*func="([^"]*)".*line="([^"]*)".*/\1 \2 \3/'
  > -target-select remote | leon3-monitor rb$o
  > -break-insert rb_get
  > -exec-continue
  > -exec-continue
  > -break-delete
  > -exec-until 35
  > -exec-until 35
  > END
  > done
  location-reached rb_get 35
  location-reached main 47
  location-reached rb_get 35
  location-reached main 47

A message queue's drain, `while (mq_pop(&q, &m)) dispatch(&m);`, whose first call at -Og runs on through the caller's
code that the compiler scheduled before the pop's test, merged with the caller's test of its value and laid out of no
line, where one way goes on with the pop's next line and the other leaves the drain; and whose next line's call
begins inside the pop's code. From the first stop of `break mq_pop`, `until 35` and `advance 35` reach the pop's
closing brace in the same call, as at -O0, where they stopped at that scheduled code, in `main` at line 66.

  $ cp "$TESTDIR/../breakpoints/samples/msgq.c" msgq.c
  $ first_call() { # PROGRAM COMMAND: the stop of COMMAND run from the first stop of break mq_pop
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex 'break mq_pop' -ex continue \
  >     -ex delete -ex "$2" -ex 'info breakpoints' 2>&1 | tail -n 3 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o msgq.c -o msgq$o
  >   until=$(first_call msgq$o 'until 35') advance=$(first_call msgq$o 'advance 35')
  >   if [ "$until" = "$advance" ]; then echo "$o until 35, and advance 35 the same"; echo "$until"
  >   else echo "$o until 35"; echo "$until"; echo "$o advance 35"; echo "$advance"; fi
  > done
  -O0 until 35, and advance 35 the same
  mq_pop (q=ADDR <main.q>, m=ADDR) at msgq.c:35
  35\t} (esc)
  No breakpoints or watchpoints.
  -Og until 35, and advance 35 the same
  mq_pop (q=ADDR <main.q>, m=ADDR) at msgq.c:35
  35\t} (esc)
  No breakpoints or watchpoints.
  -O2 until 35, and advance 35 the same
  mq_pop (q=ADDR <main.q>, m=ADDR) at msgq.c:35
  35\t} (esc)
  No breakpoints or watchpoints.
  -Os until 35, and advance 35 the same
  mq_pop (q=ADDR <main.q>, m=ADDR) at msgq.c:35
  35\t} (esc)
  No breakpoints or watchpoints.
  $ for o in -Og -O2; do
  >   sparc-qel-elf-vesk -nx -q -i=mi msgq$o <<END | grep '^\*stopped,reason="location' | sed -E 's/.*reason="([^"]*)".*func="([^"]*)".*line="([^"]*)".*/\1 \2 \3/'
  > -target-select remote | leon3-monitor msgq$o
  > -break-insert mq_pop
  > -exec-continue
  > -break-delete
  > -exec-until 35
  > END
  > done
  location-reached mq_pop 35
  location-reached mq_pop 35

The closing brace's place on the way out at that merged test is the pop's, at its test, as a stop there is: its
condition and scope see the pop's parameters, where they saw `main`'s.

  $ sparc-qel-elf-vesk -nx -q -batch msgq-Og -ex 'break 35 if m->id == 3' -ex 'info breakpoints' 2>&1 | sed -n 's/^1\.1 .* in /1.1 in /p'
  1.1 in mq_pop at msgq.c:35
  $ sparc-qel-elf-vesk -nx -q -batch msgq-Og -ex "target remote | leon3-monitor msgq-Og" -ex 'break mq_pop' -ex continue \
  >   -ex 'stepi 3' -ex 'whatis q' -ex stepi -ex 'whatis q' -ex 'info scope 35' 2>&1 \
  >   | sed -n -E '/^(mq_pop|main|type|Symbol [qm] )/{s/0x4[0-9a-f]{7}/ADDR/g;p}'
  main () at msgq.c:66
  type = struct mq
  mq_pop (q=ADDR <main.q>, m=<optimized out>) at msgq.c:30
  type = struct mq *
  Symbol q is a variable in $i0, length 4.
  Symbol m is multi-location:

`until sq` from inside the first of two calls of an inlined `sq` on one line stops where that call returns, in
`main` at the line with the second call yet to run, as at -O0, where a place in another call is another frame's.
The compiler begins the second call just where the first returns, and `until` stopped there, in the second call.

  $ cp "$TESTDIR/../breakpoints/samples/pre.c" pre.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o pre.c -o pre$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch pre$o -ex "target remote | leon3-monitor pre$o" -ex 'break main' \
  >     -ex continue -ex 'advance sq' -ex 'until sq' -ex 'print sink' 2>&1 |
  >     sed -E -n 's/^(0x[0-9a-f]+ in )?([a-z_0-9]+) \((.*)\) at pre\.c:([0-9]+)$/\2(\3):\4/p; s/^\$[0-9]+ = /sink /p' | paste -sd' ')"
  > done
  -O0: sq(x=3):5 main():12 sink 3
  -Og: sq(x=3):5 main():12 sink 3
  -O2: sq(x=3):5 main():12 sink 3
  -Os: sq(x=3):5 main():12 sink 3

Stopped at the line where the first copy begins, shown in `main` with the copy yet to run, `advance sq` comes to
that copy where the program is, as -O0's stops in the first call; it stepped off the copy's place and ran on to the
second copy, with the first call already run. The machine interface's `-exec-until sq` there stops in the copy too,
the location reached.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch pre$o -ex "target remote | leon3-monitor pre$o" \
  >     -ex 'break 12' -ex continue -ex 'advance sq' -ex 'print sink' 2>&1 |
  >     sed -E -n 's/^(0x[0-9a-f]+ in )?([a-z_0-9]+) \((.*)\) at pre\.c:([0-9]+)$/\2(\3):\4/p; s/^\$[0-9]+ = /sink /p' | paste -sd' ')"
  > done
  -O0: sq(x=3):5 sink 0
  -Og: sq(x=3):5 sink 0
  -O2: sq(x=3):5 sink 0
  -Os: sq(x=3):5 sink 0
  $ printf '%s\n' '-target-select remote | leon3-monitor pre-O2' '-break-insert 12' -exec-continue '-exec-until sq' \
  >   -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi pre-O2 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit main 12
  location-reached sq 5
