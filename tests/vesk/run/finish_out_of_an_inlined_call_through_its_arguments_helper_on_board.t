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
  -Os finish: pump:56 tail 1
  -Os advance 57: pump:56 tail 1

At -Os the push's last code is the loop's increment on line 56, where the stop is. The machine interface's finish
stops there too.

  $ printf '%s\n' '-target-select remote | leon3-monitor msgq' '-break-insert msgq.c:17' -exec-continue -break-delete \
  >   -exec-finish '-data-evaluate-expression q->tail' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi msgq 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\^done,value=/tail /p'
  breakpoint-hit mq_push 17
  end-stepping-range pump 56
  tail "1"
