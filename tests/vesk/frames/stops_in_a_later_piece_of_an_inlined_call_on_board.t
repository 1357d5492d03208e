A stop in a later piece of an inlined call, which the compiler laid out after the caller's code between (a stack's
store, after the clamp of the value it stores, in a loop it unrolled at -O2), is inside that call: the call began at
its test, where `break push` stops, and goes on at the store. `break *` at the store names the store's line and
stops there in `push`, and a step goes on to the next call's test, where that call begins: the stop shows the
caller about to enter it, as at the start of any call. (The store showed the caller about to enter `push`, at the
caller's line, and a step entered `push` there without moving; the step to the next call showed only its line, as if
the same call went back to its test.)

  $ cp "$TESTDIR/../breakpoints/samples/stack.cc" stack.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 stack.cc -o stack
  $ store=$(sparc-qel-elf-vesk -nx -q -batch stack -ex 'break 15' -ex 'info breakpoints' | awk '$1 == "1.2" { print $3 }')
  $ sparc-qel-elf-vesk -nx -q -batch stack -ex 'target remote | leon3-monitor stack' -ex "break *$store" \
  >   -ex continue -ex 'bt 2' -ex step -ex 'bt 1' 2>&1 | tail -n +2 | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  Breakpoint 1 at ADDR: file stack.cc, line 15.
  Breakpoint 1, Stack<int, 4u>::push (this=<optimized out>, v=<optimized out>) at stack.cc:15
  15\t    items[top++] = v; (esc)
  #0  Stack<int, 4u>::push (this=<optimized out>, v=<optimized out>) at stack.cc:15
  #1  run (rounds=3) at stack.cc:38
  17\t  } (esc)
  #0  Stack<int, 4u>::push (this=<optimized out>, v=<optimized out>) at stack.cc:17

A piece of a copy that control comes to from before the call, or from the caller's code of another statement, is
where a call begins, and a stop there shows the caller about to enter it. The door controller's `main` begins with
the first call of the inlined `q_put` at -O2 and -Os, whose code the loop's later turns come back into at another
piece: `break main` stops in `main` at the call's line, and `next` goes on through the loop's lines, as at -O0. The
message queue's drain, `while (mq_pop(&q, &m)) dispatch(&m);`, comes back from each handler into the next call of
`mq_pop`, laid out after the caller's `dispatch`: `finish` out of a handler ends in `main` at the drain's line.

  $ cp "$TESTDIR/../breakpoints/samples/fsm.c" fsm.c
  $ cp "$TESTDIR/../breakpoints/samples/msgq.c" msgq.c
  $ for o in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fsm.c -o fsm$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch fsm$o -ex "target remote | leon3-monitor fsm$o" -ex 'break main' \
  >     -ex continue -ex 'bt 1' -ex next -ex next -ex next 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 's/\t.*//' | paste -sd'|')"
  > done
  -O2: Breakpoint 1, main () at fsm.c:105|105|#0  main () at fsm.c:105|106|104|105
  -Os: Breakpoint 1, main () at fsm.c:105|105|#0  main () at fsm.c:105|106|104|105
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o msgq.c -o msgq$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch msgq$o -ex "target remote | leon3-monitor msgq$o" -ex 'break on_ping' \
  >     -ex continue -ex finish -ex 'bt 1' 2>&1 | tail -n 3 | sed 's/\t.*//' | paste -sd'|')"
  > done
  -Og: main () at msgq.c:67|67|#0  main () at msgq.c:67
  -O2: main () at msgq.c:67|67|#0  main () at msgq.c:67
  -Os: main () at msgq.c:67|67|#0  main () at msgq.c:67
