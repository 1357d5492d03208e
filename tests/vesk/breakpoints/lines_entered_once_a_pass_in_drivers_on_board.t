A breakpoint on a line stops once each time control enters the line's code, its rows and the inlined copies that it
calls, and before any of that code has run; a breakpoint on an inlined function stops once each time a copy is entered.
Here in drivers: rings, queues, timers, serial ports, buses and state machines.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/samples/irq.c" irq.c
  $ cp "$TESTDIR/samples/fsm.c" fsm.c
  $ cp "$TESTDIR/samples/msgq.c" msgq.c
  $ cp "$TESTDIR/samples/callout.c" callout.c
  $ cp "$TESTDIR/samples/pollrem.c" pollrem.c
  $ sed 's/^      total += c;$/      total += (c * 3u) ^ (total >> 1);/' "$TESTDIR/samples/rb.c" > rb2.c
  $ sed 's/^      total += c;$/      total += c + 1;/' "$TESTDIR/samples/rb.c" > rb3.c
  $ cp "$TESTDIR/samples/poll.c" poll.c
  $ cp "$TESTDIR/samples/rb.c" rb.c
  $ cp "$TESTDIR/samples/tmr.c" tmr.c
  $ cp "$TESTDIR/samples/tick.c" tick.c
  $ cp "$TESTDIR/samples/regs.c" regs.c
  $ cp "$TESTDIR/samples/gpio.c" gpio.c
  $ cp "$TESTDIR/samples/spi.c" spi.c
  $ cp "$TESTDIR/samples/cmd.c" cmd.c
  $ cp "$TESTDIR/samples/sched.c" sched.c
  $ cp "$TESTDIR/samples/unwind.c" unwind.c
  $ cp "$TESTDIR/samples/skipd.c" skipd.c
  $ cp "$TESTDIR"/samples/ladder.c "$TESTDIR"/samples/xfer.c "$TESTDIR"/samples/rxisr.c "$TESTDIR"/samples/band.c .
  $ cp "$TESTDIR"/samples/gcd.c .
  $ cp "$TESTDIR/samples/pkt.c" pkt.c
  $ cp "$TESTDIR/samples/uartcmd.c" uartcmd.c
  $ sed 's/bad\\nadd/bad\\nne\\nadd/' uartcmd.c > uartne.c
  $ cp "$TESTDIR/samples/i2c.c" i2c.c
  $ for prog in poll rb2 rb3 rb tmr irq fsm regs gpio spi cmd msgq sched unwind tick skipd callout pollrem ladder \
  >   xfer rxisr band gcd uartcmd pkt i2c uartne; do
  >   build_levels $prog $prog.c -lm
  > done
  $ entered_once_a_pass <<'END'
  > poll tick 16
  > poll 12 16
  > poll 22 16
  > rb2 47 3
  > rb2 rb_get 23
  > rb2 48 20
  > rb rb_get 23
  > rb 33 23
  > rb 35 20
  > rb 47 3
  > rb 45 21
  > rb rb_full 21
  > rb 15 21
  > tmr 48 30
  > tmr timer_pop_due 45
  > tmr 27 45
  > tmr 26 45
  > tick 9 2
  > tick 10 2
  > tick tick 28
  > irq 25 6
  > fsm 107 4
  > poll 21 4
  > regs 28 3
  > regs 29 3
  > gpio 66 4
  > gpio 54 4
  > gpio reg_clr 8
  > gpio 29 8
  > spi clk 48
  > spi set_pin 72
  > spi 22 24
  > tmr 31 45
  > cmd 66 8
  > cmd 67 8
  > tmr 18 15
  > cmd 22 4
  > cmd 23 4
  > spi 6 72
  > spi 7 72
  > spi 8 72
  > fsm q_put 10
  > fsm 20 10
  > fsm 105 10
  > fsm 21 10
  > cmd 43 2
  > msgq 66 4
  > rb 37 23
  > rb2 29 21
  > msgq 27 20
  > msgq mq_push 20
  > msgq 18 20
  > sched 38 48
  > sched 36 12
  > unwind clk_on 4
  > unwind 8 4
  > unwind 36 4
  > pkt 65 4
  > pkt 39 4
  > pkt 82 2|none
  > pkt 25 13
  > rb3 rb_get 23
  > rb3 33 23
  > rb3 35 20
  > rb3 37 23
  > msgq mq_pop 23
  > msgq 35 23
  > msgq 34 19
  > callout wrap 5
  > callout 9 5
  > callout 10 5
  > callout 18 5
  > pollrem read_status 21
  > pollrem 9 21
  > pollrem 10 21
  > ladder 34 1
  > xfer 29 1
  > band 25 4
  > band 26 4
  > xfer wait_flag 1
  > xfer 11 1
  > xfer 28 1
  > rxisr device_ready 17
  > rxisr 47 17
  > rxisr 52 17
  > fsm 60 2
  > fsm 61 2
  > fsm 76 2
  > fsm 77 2
  > fsm 66 2
  > fsm 67 2
  > fsm 70 1
  > fsm 71 1
  > fsm 82 1
  > fsm 83 1
  > sched 44 24
  > uartcmd take_char 36
  > uartcmd 201 36
  > pkt 83 5
  > i2c 196 10
  > uartcmd rb_get 41
  > pkt sum 4
  > i2c 207 1
  > i2c 208 20
  > i2c 209 20
  > uartcmd 198 1
  > uartcmd 200 1
  > uartcmd word_eq 10
  > uartcmd 174 10
  > uartne word_eq 13
  > uartne 174 13
  > uartne 135 13
  > uartne 173 6
  > i2c 134 31
  > i2c 135 31
  > fsm 59 2
  > END

A scheduler's `if (ready(mask, i))` in a `do` loop over four tasks, whose load of `mask` the compiler took out of the
loop at -Os, before the loop's first turn, the later turns testing the value that the body keeps in a register: once a
turn; so also at -O2, where the compiler unrolled the loop and the count tells the turns.

  $ echo 'sched 40 48' | entered_once_a_pass

At -O2 the ring's fill loop is unrolled, one inlined `rb_put` a turn, and each call begins with the instruction of the
`rb_full` that its first line calls: the two breakpoints stop there together, once a call, before either function's
code has run, as at -Og and -Os, where the loop is not unrolled.

  $ for o in -Og -O2 -Os; do
  >   { echo "-target-select remote | leon3-monitor rb$o"; echo '-break-insert rb_put'; echo '-break-insert rb_full'
  >     for i in $(seq 45); do echo -exec-continue; done; echo -break-list; } | sparc-qel-elf-vesk -nx -q -i=mi rb$o 2>&1 \
  >     | sed -n "s/^\*stopped,reason=\"\([a-z-]*\)\".*/$o \1/p
  >       s/.*bkpt={number=\"1\",.*times=\"\([0-9]*\)\".*bkpt={number=\"2\",.*times=\"\([0-9]*\)\".*/$o rb_put \1, rb_full \2/p" | uniq -c
  > done
       21 -Og breakpoint-hit
        1 -Og exited-normally
        1 -Og rb_put 21, rb_full 21
       21 -O2 breakpoint-hit
        1 -O2 exited-normally
        1 -O2 rb_put 21, rb_full 21
       21 -Os breakpoint-hit
        1 -Os exited-normally
        1 -Os rb_put 21, rb_full 21

An inlined tick counter called in a loop that waits for its flag, inside a loop of three rounds: at -Os the compiler
keeps the count in a register and sinks the copy's store of it, its first line's code, below both loops. That store
runs once, after the last call has returned and both loops are done: it begins no call, and the function's and the
line's breakpoints stop once a call. (At -O2 the compiler folds the two later rounds into arithmetic, and the code
runs the copy's loop 8 times.)

A serial port's polled output: an inlined `put` that spins until the port is ready, called from an inlined
`put_str`'s `while (*s) put(*s++);` and once more after it. At -Og and -Os the last call's copy, all loop, lies right
after the latch of the string's loop and is entered where that branch goes on past its delay slot: no instruction runs
only on the way in. The function's and its first line's breakpoints stop once a call, the last one at that branch
where it is not taken, before the copy has polled, and `finish` from there returns once the call is done.

  $ cp "$TESTDIR/samples/stat2.c" stat2.c
  $ cp "$TESTDIR/samples/uart.c" uart.c
  $ while read prog breakpoints; do
  >   for o in -O0 -Og -Os; do
  >     sparc-qel-elf-pelk -specs=leon3.specs -g $o $prog.c -o $prog$o
  >     echo $prog$o: $(for where in $breakpoints; do hits $prog$o $where; done)
  >   done
  > done <<'END'
  > stat2 on_tick 7 17
  > uart put 12 14 15
  > END
  stat2-O0: 24 24 24
  stat2-Og: 24 24 24
  stat2-Os: 24 24 24
  uart-O0: 8 8 8 8
  uart-Og: 8 8 8 8
  uart-Os: 8 8 8 8
  $ for o in -O0 -Og -Os; do
  >   echo uart$o: $(sparc-qel-elf-vesk -nx -q -batch uart$o -ex "target remote | leon3-monitor uart$o" \
  >     -ex 'break put if polls >= 28' -ex continue -ex 'print polls' -ex finish -ex 'print polls' \
  >     -ex 'info breakpoints' 2>&1 | sed -n 's/^Breakpoint 1, put (.*) at /stop put at /p
  >       s/^main () at /back in main at /p; s/^\$[0-9]* = /polls /p; s/.*already hit \([0-9]*\) times\{0,1\}/hits \1/p')
  > done
  uart-O0: stop put at uart.c:12 polls 28 back in main at uart.c:27 polls 32 hits 1
  uart-Og: stop put at uart.c:12 polls 28 back in main at uart.c:27 polls 32 hits 1
  uart-Os: stop put at uart.c:12 polls 28 back in main at uart.c:27 polls 32 hits 1

At -O2 the compiler unrolls both strings, one copy of `put` for each string holding its calls in a row, each call
beginning with its wait loop, which the call before runs straight on into; a character sent twice keeps its place
over both calls. The function's and its lines' breakpoints stop once a call, before its loop, the string's loop line
once a character and its opening lines once a string. The compiler added up the string's `sent++;` in one place, so
that most calls keep none of it: the line stops where each of those calls runs on into the next, as at its end.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 uart.c -o uart-O2
  $ echo uart-O2: $(for where in put 12 14 15 20 17; do hits uart-O2 $where; done)
  uart-O2: 8 8 8 8 7 2

Each stop of `sent++;` shows its own call's character; where the next call's stop is the last place of the call
before (the transfer into its wait loop), the line stops one instruction earlier, still in the call it ends.

  $ echo $(sparc-qel-elf-vesk -nx -q -batch uart-O2 -ex "target remote | leon3-monitor uart-O2" -ex 'break 15' \
  >   $(for i in 1 2 3 4 5 6 7 8; do echo -ex continue; done) 2>&1 | sed -n "s/^Breakpoint 1, put (c=[0-9]* \(.*\)) at .*/\1/p")
  'o' 'k' '\n' 'b' 'o' 'o' 't'

The second call's stop, at the first call's store, lies inside the row of that call's `tx = c;`, where the second
call's first line is shown: its argument is read as it is where the call's code begins, not the first call's.

  $ sparc-qel-elf-vesk -nx -q -batch uart-O2 -ex "target remote | leon3-monitor uart-O2" -ex 'break put' \
  >   -ex continue -ex continue -ex 'print tx' 2>&1 | sed -n 's/^Breakpoint 1, //p; s/^\$1 = /tx /p'
  put (c=111 'o') at uart.c:12
  put (c=107 'k') at uart.c:12
  tx 0 '\000'

The first call of the timer list's pop, whose load the compiler took out of the loop of ticks at -O2 and -Os, begins
in the first tick, after `now++`: `finish` from its stop returns once the call has found no timer due. So do the steps
from the last insert of the fill loop: they go through the load taken out of the loop as the caller's work, and show
the call once, where it begins in the loop.

  $ tmr() { sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" "${@:2}" -ex 'print now' 2>&1; }
  $ for o in -O0 -Og -O2 -Os; do
  >   echo tmr$o finish: $(tmr tmr$o -ex 'break timer_pop_due' -ex continue -ex finish \
  >     | sed -n 's/^Breakpoint 1, \([a-z_]*\) .*/stop in \1/p; s/^\(0x[0-9a-f]* in \)\{0,1\}main () at .*/back in main/p
  >       s/^\$[0-9]* = /now /p')
  >   echo tmr$o steps: $(tmr tmr$o -ex 'break timer_insert' -ex 'ignore 1 4' -ex continue -ex delete -ex finish \
  >     -ex frame -ex step -ex frame -ex step -ex frame -ex step -ex frame -ex step -ex frame \
  >     | sed -n 's/^#0  \(0x[0-9a-f]* in \)\{0,1\}\([a-z_]*\) (.*) at tmr.c:\([0-9]*\)$/\2:\3/p; s/^\$[0-9]* = /now /p')
  > done
  tmr-O0 finish: stop in timer_pop_due back in main now 1
  tmr-O0 steps: main:44 main:41 main:45 main:47 main:48 now 1
  tmr-Og finish: stop in timer_pop_due back in main now 1
  tmr-Og steps: main:41 main:45 main:47 main:48 timer_pop_due:26 now 1
  tmr-O2 finish: stop in timer_pop_due back in main now 1
  tmr-O2 steps: main:47 main:48 timer_pop_due:27 timer_pop_due:31 main:45 now 1
  tmr-Os finish: stop in timer_pop_due back in main now 1
  tmr-Os steps: main:41 main:47 main:48 timer_pop_due:27 timer_pop_due:31 now 1

The door controller's stops where a test goes into the merged code of its body, and at the first state's test whose
row the compiler gave a branch of another state's test at -O2, laid out among that test's own code, show the state
machine at the line they stopped for, with the event that the line runs on. The
first state's test stops once each time it runs at -O2 as at -O0, not again at the other state's branch. (At -Os the
compiler gives that test's row the jump into the calls that both states share, and it stops there for the other state
too.)

  $ for o in -O0 -O2; do echo "fsm$o: $(hits fsm$o 59)"; done
  fsm-O0: 2
  fsm-O2: 2

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(for l in 59 66 82; do sparc-qel-elf-vesk -nx -q -batch fsm$o -ex "target remote | leon3-monitor fsm$o" \
  >     -ex "break fsm.c:$l" -ex continue -ex 'bt 1' -ex 'print e' 2>&1 \
  >     | sed -n -e 's/^\(Breakpoint 1, \|#0  \)\(0x[0-9a-f]* in \)\{0,1\}\([a-z_]*\) .* at \(.*\/\)\{0,1\}\(fsm\.c:[0-9]*\)$/\3 \5/p' \
  >       -e 's/^[$]1 = /e=/p' \
  >     | paste -sd' '; done | paste -sd';')"
  > done
  -O0: handle fsm.c:59 handle fsm.c:59 e=EV_BUTTON;handle fsm.c:66 handle fsm.c:66 e=EV_LIMIT_OPEN;handle fsm.c:82 handle fsm.c:82 e=EV_OBSTACLE
  -Og: handle fsm.c:59 handle fsm.c:59 e=EV_BUTTON;handle fsm.c:66 handle fsm.c:66 e=EV_LIMIT_OPEN;handle fsm.c:82 handle fsm.c:82 e=EV_OBSTACLE
  -O2: handle fsm.c:59 handle fsm.c:59 e=EV_BUTTON;handle fsm.c:66 handle fsm.c:66 e=EV_LIMIT_OPEN;handle fsm.c:82 handle fsm.c:82 e=EV_OBSTACLE
  -Os: handle fsm.c:59 handle fsm.c:59 e=EV_BUTTON;handle fsm.c:66 handle fsm.c:66 e=EV_LIMIT_OPEN;handle fsm.c:82 handle fsm.c:82 e=EV_OBSTACLE

A driver's start-up whose failing steps jump down a ladder of `goto`s to undo what was done, a transfer whose wait
times out to `return -1;`, and a receive handler whose loop a `break;` leaves: the compiler made each jump the
branch of the test before it, and the statement keeps no code. Where the code a jump lands at is entered only that
way (the ladder's last `goto`, whose label's code only it reaches, the timeout's own return), the line stops there,
as often as at -O0; where that code is shared with other ways in (the rungs that the steps above run on into), it has
no place ("none"); the handler's `break;`, alone under its `if`, stops where the test's branch is taken, never the next line's code, which runs on the
path that did not jump. The closing brace of a `for` body that keeps no code goes back to the loop's increment, where
the next line's code runs on the loop's way out: it stops where the body's last statement is left (the transfer's
loop, which a timeout leaves before its body ends, so that it never stops; it had no place), and has no place where
that statement is the body of an `if` without braces, which is not the only way there (the start-up's loop of five). `tbreak`, `until`, `advance` and the machine interface's breakpoint
and disassembly by line agree with the breakpoint: a line without a place has no address; `info line` says that it
contains no code, at the place of the code after it (it said the line number was out of range).

  $ for where in ladder:25 ladder:28 ladder:31 ladder:34 xfer:29 rxisr:61 xfer:35 ladder:55; do
  >   prog=${where%:*} line=${where#*:}
  >   echo "$where: $(stops_at_levels $prog $line)"
  > done
  ladder:25: 1 none none none
  ladder:28: 1 none none none
  ladder:31: 1 none none none
  ladder:34: 1 1 1 1
  xfer:29: 1 1 1 1
  rxisr:61: 2 2 2 2
  xfer:35: 0 0 0 0
  ladder:55: 5 none none none
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch ladder$o -ex "target remote | leon3-monitor ladder$o" -ex 'info line 34' \
  >     -ex 'info line 25' -ex 'tbreak 25' -ex 'until 25' -ex 'advance 25' \
  >     -ex 'break main' -ex continue -ex 'advance 34' -ex 'print fail_at' 2>&1 \
  >     | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/^dev_start \(.*\) at/dev_start (...) at/' -e '/^(Line|No line|dev_start|\$1)/p'
  > done
  Line 34 of "ladder.c" is at address ADDR <dev_start+148> but contains no code.
  Line 25 of "ladder.c" is at address ADDR <dev_start+48> but contains no code.
  No line 25 in the current file.
  No line 25 in the current file.
  No line 25 in the current file.
  dev_start (...) at ladder.c:38
  $1 = 4
  Line 34 of "ladder.c" is at address ADDR <dev_start+144> but contains no code.
  Line 25 of "ladder.c" is at address ADDR <dev_start+48> but contains no code.
  No line 25 in the current file.
  No line 25 in the current file.
  No line 25 in the current file.
  dev_start (...) at ladder.c:38
  $1 = 4
  Line 34 of "ladder.c" is at address ADDR <dev_start+144> but contains no code.
  Line 25 of "ladder.c" is at address ADDR <dev_start+48> but contains no code.
  No line 25 in the current file.
  No line 25 in the current file.
  No line 25 in the current file.
  dev_start (...) at ladder.c:38
  $1 = 4
  $ printf '%s\n' '-target-select remote | leon3-monitor ladder-O2' '-break-insert ladder.c:34' '-break-insert ladder.c:25' \
  >   '-data-disassemble -f ladder.c -l 25 -- 0' -exec-continue -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi ladder-O2 2>&1 \
  >   | sed -n -E -e 's/^\^done,bkpt=.*,line="([0-9]+)".*/breakpoint at \1/p' -e 's/^\^error,msg="(.*)"/\1/p' \
  >     -e 's/^\*stopped,reason="breakpoint-hit".*,line="([0-9]+)".*/stopped at \1/p'
  breakpoint at 34
  No line 25 in file \"ladder.c\".
  -data-disassemble: Invalid line number
  stopped at 38

Where the test's way out is an unconditional branch to the target that only that way reaches, the jump leaves there: a
`goto` back to the label at the top of a loop around, whose branch the compiler gave the `for` line's row, and the
`return a;` of a tail recursion the compiler made a loop, whose exit from the loop's own test branches to the return.
`info line` and `advance` agree with the breakpoint.

  $ for o in -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch skipd$o -ex "target remote | leon3-monitor skipd$o" -ex 'info line 10' \
  >     -ex 'break main' -ex continue -ex 'advance 10' -ex 'advance 10' 2>&1 \
  >     | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^(Line|No line|skip_delims)/p'
  > done
  Line 10 of "skipd.c" is at address ADDR <skip_delims+44> but contains no code.
  skip_delims (s=ADDR ";a", delim=ADDR ";,") at skipd.c:10
  skip_delims (s=ADDR "a", delim=ADDR ";,") at skipd.c:10
  Line 10 of "skipd.c" is at address ADDR <skip_delims+44> but contains no code.
  skip_delims (s=ADDR ";a", delim=ADDR ";,") at skipd.c:10
  skip_delims (s=ADDR "a", delim=ADDR ";,") at skipd.c:10
  $ sparc-qel-elf-vesk -nx -q -batch gcd-Os -ex "target remote | leon3-monitor gcd-Os" -ex 'info line 4' \
  >   -ex 'break main' -ex continue -ex 'advance 4' 2>&1 | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^(Line|No line|gcd)/p'
  Line 4 of "gcd.c" is at address ADDR <gcd+56> but contains no code.
  Line 4 of "gcd.c" is at address ADDR <gcd+48> but contains no code.
  gcd (a=6, b=0) at gcd.c:4

A receive ring's `ring_get`, inlined into the drain `while (ring_get(&rx, &c))` whose loop the compiler rotated at
-Os: the copy's first test and loads, then the caller's body laid out between the copy's two ranges, then the next
call's test as the loop's latch. The closing brace, which has no code, stops once a call, where each way leaves the
copy, not at every piece of the body's code that lies between the copy's ranges, on the console, in `info line` and on
the machine interface alike.

  $ for o in -O0 -Og -O2 -Os; do echo "rxisr$o: $(hits rxisr$o 42)"; done
  rxisr-O0: 16
  rxisr-Og: 16
  rxisr-O2: 16
  rxisr-Os: 16
  $ sparc-qel-elf-vesk -nx -q -batch rxisr-Os -ex 'break 42' -ex 'info line 42' 2>&1 \
  >   | sed -n 's/.*(\([0-9]*\) locations)$/\1 locations/p; s/^Line 42 .* <\(consume+[0-9]*\)>.*/\1/p'
  3 locations
  consume+24
  consume+56
  consume+108
  $ printf '%s\n' '-break-insert rxisr.c:42' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi rxisr-Os 2>&1 \
  >   | grep -o 'number="1\.[0-9]*"' | wc -l
  3
