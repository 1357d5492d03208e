scripts/line-entries traces a program on the board one instruction at a time, counts the passes over each line's
code and over each inlined copy, and sets each line's and each inlined function's breakpoint to count their stops:
here in the loops of timers, a serial port, receive rings and a command line.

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
