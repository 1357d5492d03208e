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
the pop and stops once the pop is done (`q.head` moved on, as at -O0), in `dispatch` whose first line has run (at
-O2 the line table gives that place the `while` line's row); it stopped at those loads, showing line 68 with the
pop's line 33 yet to run, where `until` and `advance` out of the pop already went on.

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level msgq.c -o msgq
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch msgq -ex 'target remote | leon3-monitor msgq' \
  >     -ex 'break mq_pop' -ex continue -ex delete -ex finish -ex 'print q.head' -ex 'up 10' -ex 'print q.head' 2>&1 |
  >     sed -E -n 's/^(#[0-9]+ +)?(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at msgq.c:([0-9]+)$/\3:\4/p; s/^\$[0-9]+ = /head /p' | paste -sd' ')"
  > done
  -O0: main:67 head 1 main:67 head 1
  -Og: dispatch:49 main:68 head 1
  -O2: dispatch:67 main:68 head 1
  -Os: dispatch:49 main:68 head 1

`next` and `step` out of that pop go the same way, through the loads of `dispatch` scheduled inside the call, and
show the pop's line 33 and its closing brace, as at -O0; they stopped at those loads, showing line 68 with the pop's
last line yet to run. (Where -O0 then shows `main` at line 68, the stop after the brace is in the `dispatch` code
that the compiler left after the pop's; `step` goes on into the handler.)

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level msgq.c -o msgq
  >   for command in next step; do
  >     echo "$level $command: $(sparc-qel-elf-vesk -nx -q -batch msgq -ex 'target remote | leon3-monitor msgq' \
  >       -ex 'break mq_pop' -ex continue -ex delete -ex $command -ex $command -ex $command -ex $command -ex $command \
  >       2>&1 | tail -n +6 | sed -E -n 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at msgq.c:([0-9]+)$/\2:/p; s/^([0-9]+)\t.*/\1/p' |
  >       paste -sd' ' | sed 's/: /:/g')"
  >   done
  > done
  -O0 next: 32 33 34 35 main:68
  -O0 step: 32 33 34 35 main:68
  -Og next: 32 33 35 dispatch:49 main:67
  -Og step: 32 33 35 dispatch:49 on_ping:36
  -O2 next: 32 33 35 dispatch:49 main:67
  -O2 step: 32 33 35 dispatch:49 on_ping:36
  -Os next: 32 33 35 dispatch:49 main:67
  -Os step: 32 33 35 dispatch:49 on_ping:36
