An inlined producer, `mq_push`, whose call's arguments the compiler computes between the copy's ranges at -Os:
`(i % 5) + 1` calls the division helper, a routine without lines, and runs straight on into the copy's later range,
which does the push. A `finish` or `advance` out of the copy goes through that code and the helper, and ends where
the push is done (`q->tail` counts it), as at -O0; it stopped before the helper, with `q->tail` still 0.

  $ cp "$TESTDIR/../breakpoints/samples/msgq.c" msgq.c
  $ for level in -O0 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level msgq.c -o msgq
  >   for command in finish 'advance 57'; do
  >     echo "$level $command: $(sparc-qel-elf-vesk -nx -q -batch msgq -ex 'target remote | leon3-monitor msgq' \
  >       -ex 'break 17' -ex continue -ex delete -ex "$command" -ex 'print q->tail' 2>&1 | tail -n +6 |
  >       grep -v '^Run till\|^Value returned' | sed -E 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at msgq.c:([0-9]+)$/\2:\3/; s/^\$[0-9]+ = /tail /' |
  >       sed -n '1p;$p' | paste -sd' ')"
  >   done
  > done
  -O0 finish: pump:57 tail 1
  -O0 advance 57: pump:57 tail 1
  -Os finish: pump:57 tail 1
  -Os advance 57: pump:57 tail 1

At -Os the push's last code is followed by the loop's increment on line 56, whose branch back stores the push's
result in its delay slot: the stop is there, in the middle of line 57 with its sum still to be made, as at -O0. The
machine interface's finish stops there too.

  $ printf '%s\n' '-target-select remote | leon3-monitor msgq' '-break-insert msgq.c:17' -exec-continue -break-delete \
  >   -exec-finish '-data-evaluate-expression q->tail' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi msgq 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\^done,value=/tail /p'
  breakpoint-hit mq_push 17
  end-stepping-range pump 57
  tail "1"

The consumer's drain, `while (mq_pop(&q, &m)) dispatch(&m);`: at -Og the compiler begins the inlined `dispatch` inside
the pop's call, its first loads before the pop's line 33. `finish` out of the pop goes through them with the rest of
the pop and stops once the pop is done (`q.head` moved on, as at -O0), back in `main`, at the line of the call of
`dispatch` that is about to begin; it stopped at those loads, showing line 68 with the pop's line 33 yet to run, and
later in the code of `dispatch` left after the pop's, as though the call were already made.

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level msgq.c -o msgq
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch msgq -ex 'target remote | leon3-monitor msgq' \
  >     -ex 'break mq_pop' -ex continue -ex delete -ex finish -ex 'print q.head' -ex 'up 10' -ex 'print q.head' 2>&1 |
  >     sed -E -n 's/^(#[0-9]+ +)?(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at msgq.c:([0-9]+)$/\3:\4/p; s/^\$[0-9]+ = /head /p' | paste -sd' ')"
  > done
  -O0: main:67 head 1 main:67 head 1
  -Og: main:68 head 1 main:68 head 1
  -O2: main:68 head 1 main:68 head 1
  -Os: main:68 head 1 main:68 head 1

`next` and `step` out of that pop go the same way, through the loads of `dispatch` scheduled inside the call, and
show the pop's line 33 and its closing brace, as at -O0; they stopped at those loads, showing line 68 with the pop's
last line yet to run. After the brace they come back to `main` at line 68, as at -O0, where the rest of `dispatch`
is about to run (they showed `dispatch` at line 49 there, as though the call were made): `next` goes over the call to
the next pop's test, and `step` goes into the call, where its line 49 has yet to run.

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level msgq.c -o msgq
  >   for command in next step; do
  >     echo "$level $command: $(sparc-qel-elf-vesk -nx -q -batch msgq -ex 'target remote | leon3-monitor msgq' \
  >       -ex 'break mq_pop' -ex continue -ex delete -ex $command -ex $command -ex $command -ex $command -ex $command \
  >       -ex $command \
  >       2>&1 | tail -n +6 | sed -E -n 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at msgq.c:([0-9]+)$/\2:/p; s/^([0-9]+)\t.*/\1/p' |
  >       paste -sd' ' | sed 's/: /:/g')"
  >   done
  > done
  -O0 next: 32 33 34 35 main:68 67
  -O0 step: 32 33 34 35 main:68 dispatch:47
  -Og next: 32 33 35 main:68 67 68
  -Og step: 32 33 35 main:68 dispatch:49 on_ping:36
  -O2 next: 32 33 35 main:68 67 68
  -O2 step: 32 33 35 main:68 dispatch:49 on_ping:36
  -Os next: 32 33 35 main:68 67 68
  -Os step: 32 33 35 main:68 dispatch:49 on_ping:36

The machine interface's finish out of that pop ends where the console's does, and its frames say so.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 msgq.c -o msgq
  $ printf '%s\n' '-target-select remote | leon3-monitor msgq' '-break-insert mq_pop' -exec-continue -break-delete \
  >   -exec-finish '-stack-list-frames 0 0' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi msgq 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p;
  >     s/^\^done,stack=\[frame={level="0",[^}]*func="\([^"]*\)"[^}]*line="\([0-9]*\)".*/frame 0: \1 \2/p'
  breakpoint-hit mq_pop 30
  end-stepping-range main 68
  frame 0: main 68

A bit-banged clock's copy, `clk`, whose pin store is its last code: the caller's next copy, `set_pin` on line 22,
begins right after it with a load that the line table gives no line. `finish` from the clock's brace ends there, in
`spi_byte` at the line of that call, which is yet to be made (`step` goes into it), as at -O0; it ran on into the
next copy and showed `set_pin` at its line 8, with its call's first code run. The machine interface's finish ends
there too, with the frame's arguments.

  $ cp "$TESTDIR/../breakpoints/samples/spi.c" spi.c
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level spi.c -o spi$level
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch spi$level -ex "target remote | leon3-monitor spi$level" \
  >     -ex 'break spi.c:17' -ex continue -ex finish -ex 'bt 1' -ex step 2>&1 | tail -n +5 |
  >     sed -E -n 's/^(#[0-9]+ +)?(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at spi.c:([0-9]+)$/\3:\4/p' | paste -sd' ')"
  > done
  -O0: spi_byte:22 spi_byte:22 set_pin:8
  -Og: spi_byte:22 spi_byte:22 set_pin:8
  -O2: spi_byte:22 spi_byte:22 set_pin:8
  -Os: spi_byte:22 spi_byte:22 set_pin:8
  $ printf '%s\n' '-target-select remote | leon3-monitor spi-O2' '-break-insert spi.c:17' -exec-continue -exec-finish \
  >   '-stack-list-frames 0 0' '-stack-list-arguments 1 0 0' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi spi-O2 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)",args=\(.*\),file=.*line="\([0-9]*\)".*/\1 \2 \4 \3/p;
  >     s/^\^done,stack=\[frame={level="0",[^}]*func="\([^"]*\)"[^}]*line="\([0-9]*\)".*/frame 0: \1 \2/p;
  >     s/^\^done,stack-args=\[frame={level="0",args=\(.*\)}\]$/arguments: \1/p'
  breakpoint-hit clk 17 [{name="on",value="0"}]
  end-stepping-range spi_byte 22 [{name="b",value="165 '\\245'"}]
  frame 0: spi_byte 22
  arguments: [{name="b",value="165 '\\245'"}]

Only the copy that a step sets out from returns to its caller so: a `step` in a serial driver's `rb_get`, after its
inlined `rb_empty` has returned, goes through set-up of another copy that the compiler hoisted there and comes to
`rb_get`'s next line, where it stays in `rb_get`, as at -O0: it is no return to the caller of the hoisted copy.

  $ cp "$TESTDIR/../breakpoints/samples/uartcmd.c" uartcmd.c
  $ for level in -O0 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level uartcmd.c -o uartcmd$level
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch uartcmd$level -ex "target remote | leon3-monitor uartcmd$level" \
  >     -ex 'break rb_get' -ex continue -ex delete -ex step -ex step -ex step 2>&1 | tail -n +6 |
  >     sed -E -n 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at uartcmd.c:([0-9]+)$/\2:/p; s/^([0-9]+)\t.*/\1/p' |
  >     paste -sd' ' | sed 's/: /:/g')"
  > done
  -O0: rb_empty:28 rb_get:51 52
  -Os: rb_empty:28 rb_get:49 51
