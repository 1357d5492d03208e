Where the compiler makes one copy of several calls of an inlined function, a step that comes from one call to where
the next begins has entered a new call: it stops before that call, with the caller about to enter it, and shows the
frame line, as a step from one call into another does at -O0. Each stop below is the function and line of a frame
line (`*push:14`) or the line alone (`15`).

  $ stops() { # PROGRAM BREAK STOP COMMAND COUNT: the stops of COUNT COMMANDs after the breakpoint's STOPth stop
  >   prog=$1 cmd=$4 count=$5
  >   args=(-ex "break $2")
  >   for i in $(seq $3); do args+=(-ex continue); done
  >   args+=(-ex delete)
  >   for i in $(seq $count); do args+=(-ex "$cmd"); done
  >   sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "${args[@]}" 2>&1 |
  >     awk -v skip=$3 '{ sub(/^0x[0-9a-f]+\t/, "") }
  >          started && /^(0x[0-9a-f]+ in )?[^ ].* \(.*\) at [^ ]+:[0-9]+$/ {
  >            f = $0; sub(/^0x[0-9a-f]+ in /, "", f); sub(/ \(.*/, "", f); sub(/.*::/, "", f); mark = "*" f ":"; next }
  >          started && /^[0-9]+\t/ { n = $0; sub(/\t.*/, "", n); printf "%s%s%s", sep, mark, n; sep = " "; mark = "" }
  >          /^Breakpoint [0-9]+, / { if (++seen == skip) { started = 1; getline } }
  >          END { print "" }'
  > }

A stack's `push`, inlined in a loop that the compiler unrolled at -O2: one copy of `push` holds the calls of several
turns, and the test of each call follows the store of the call before. A step from the store comes to the next
call's test, where `break push` stops: the caller is shown at its line, and the next step enters `push`.

  $ cp "$TESTDIR/../breakpoints/samples/stack.cc" stack.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 stack.cc -o stack
  $ stops stack 15 2 step 6
  17 *run:38 *push:14 *run:37 *clamp<int>:21 *run:38

`stepi`, which shows no caller about to enter a call, shows the new call's frame line at its first instruction.

  $ stops stack 15 2 stepi 5
  15 15 15 *push:14 14

A ring drain, `while (rb_get(&r, &c)) total += c;`, with `rb_get` inlined: at -Os and -O2 the loop around the call
lies all in the copy's code, its way back being the next call's test, and the caller's `total += c` the delay slot
of that branch. From `break rb_get`'s second stop, `step` goes through each call and stops where the next one begins,
in `main` at the call's line, as -O0 returns to the caller between calls (its line 48 has no code of its own at
-Os and -O2); `next` over line 47 stops at each call, a turn of the loop, where it ran the whole drain unseen; and
`finish` ends where the call has returned, at the next call's test, where it ran the whole loop and ended at line
43.

  $ cp "$TESTDIR/../breakpoints/samples/rb.c" rb.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o rb.c -o rb$o
  >   echo "$o step:   $(stops rb$o rb_get 2 step 7)"
  >   echo "$o next:   $(stops rb$o 47 1 next 12)"
  >   echo "$o finish: $(stops rb$o rb_get 2 finish 1)"
  > done
  -O0 step:   *rb_empty:20 *rb_get:35 36 37 *main:48 47 *rb_get:33
  -O0 next:   48 47 48 47 48 47 48 47 48 47 49 43
  -O0 finish: *main:47
  -Og step:   35 37 *main:48 47 *rb_get:33 35 37
  -Og next:   48 47 48 47 48 47 48 47 48 47 48 47
  -Og finish: *main:47
  -O2 step:   35 37 *main:47 *rb_get:33 35 37 *main:47
  -O2 next:   47 47 47 47 47 45 45 45 45 45 45 45
  -O2 finish: *main:47
  -Os step:   35 37 *main:47 *rb_get:33 35 37 *main:47
  -Os next:   47 47 47 47 47 43 44 45 44 45 44 45
  -Os finish: *main:47

Polled output, `put` inlined into the loop of an inlined `put_str` (`while (*s) put(*s++);`), `put` all loop from its
entry (`while (!tx_ready());`): at -Og the next call's breakpoint stops at `put_str`'s branch back into `put`'s loop.
A step from the end of one call comes there and stops in `put_str` at the call's line before the next call, as
-O0 returns to `put_str` between calls; `finish` ends there too, the call done.

  $ cp "$TESTDIR/../breakpoints/samples/uart.c" uart.c
  $ for o in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o uart.c -o uart$o
  >   echo "$o step:   $(stops uart$o 14 1 step 6)"
  >   echo "$o finish: $(stops uart$o put 1 finish 1)"
  > done
  -O0 step:   15 16 *put_str:19 20 *put:12 *tx_ready:8
  -O0 finish: *put_str:19
  -Og step:   15 16 *put_str:20 *put:12 *tx_ready:8 *put:12
  -Og finish: *put_str:20
  $ sparc-qel-elf-vesk -nx -q -batch uart-Og -ex 'target remote | leon3-monitor uart-Og' -ex 'break put' -ex continue \
  >   -ex delete -ex finish -ex 'print sent' -ex 'print polls' 2>&1 | tail -2
  $1 = 1
  $2 = 4

The same through the machine interface: `-exec-step` from the store stops in the caller at the next call's test,
then enters the call; at -Os `-exec-finish` out of `rb_get` ends where the next call begins, and `-exec-step` enters
it.

  $ mi_stops() { grep '^\*stopped,reason="end' | sed -E 's/.*reason="([^"]*)".*func="([^"]*)".*line="([^"]*)".*/\1 \2 \3/'; }
  $ sparc-qel-elf-vesk -nx -q -i=mi stack <<'END' | mi_stops
  > -target-select remote | leon3-monitor stack
  > -break-insert 15
  > -exec-continue
  > -exec-continue
  > -break-delete
  > -exec-step
  > -exec-step
  > END
  end-stepping-range Stack<int, 4u>::push 17
  end-stepping-range run 38
  $ sparc-qel-elf-vesk -nx -q -i=mi rb-Os <<'END' | mi_stops
  > -target-select remote | leon3-monitor rb-Os
  > -break-insert rb_get
  > -exec-continue
  > -exec-continue
  > -break-delete
  > -exec-finish
  > -exec-step
  > END
  end-stepping-range main 47
  end-stepping-range rb_get 33

A bus driver's `for (;;) { q_send(EV_TICK, ticks++); ... }`, whose inlined send's loads the compiler took out of the
loop at -O2 and -Os: a step from the last set-up call before the loop goes through those loads as the caller's work,
stops at the call line where the send begins in the loop, and then goes through the send's lines once.

  $ cp "$TESTDIR/../breakpoints/samples/i2c.c" i2c.c
  $ for o in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o i2c.c -o i2c$o && stops i2c$o 206 1 step 8
  > done
  *add_timer:160 161 162 163 *main:208 *q_send:128 129 131
  *add_timer:160 161 162 163 *main:208 *q_send:128 129 131
