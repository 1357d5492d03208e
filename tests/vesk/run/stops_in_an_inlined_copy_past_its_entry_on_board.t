A stop at the start of an inlined copy's second range is in the copy: only the copy's own code leads there (here the
branch to its rare path, laid out after the caller's return), so nothing enters the copy at that address. The
breakpoint, the stop and `bt` named the caller's line, as at a call about to be entered, while `info line` said that
the copy's line begins there, and one `stepi` later the frame was the copy. Where control does come in from the
caller, at the copy's first address, the stop still shows the call in the caller, with its arguments.

  $ cp "$TESTDIR/samples/cold.c" cold.c
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level cold.c -o cold
  >   rare=$(sparc-qel-elf-vesk -nx -q -batch cold -ex 'info line 7' | sed -n 's/.* starts at address \(0x[0-9a-f]*\) .*/\1/p')
  >   echo "== $level"
  >   sparc-qel-elf-vesk -nx -q -batch cold -ex 'target remote | leon3-monitor cold' -ex "break *$rare" -ex continue \
  >     -ex bt -ex stepi -ex 'bt 1' -ex 'info breakpoints' 2>&1 | tail -n +2 | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  > done
  == -Og
  Breakpoint 1 at ADDR: file cold.c, line 7.
  Breakpoint 1, chk (v=-50) at cold.c:7
  7\t    report(v); (esc)
  #0  chk (v=-50) at cold.c:7
  #1  run (x=50) at cold.c:17
  #2  ADDR in main () at cold.c:21
  ADDR\t7\t    report(v); (esc)
  #0  ADDR in chk (v=-50) at cold.c:7
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in chk at cold.c:7
  \tbreakpoint already hit 1 time (esc)
  == -O2
  Breakpoint 1 at ADDR: file cold.c, line 7.
  Breakpoint 1, chk (v=-50) at cold.c:7
  7\t    report(v); (esc)
  #0  chk (v=-50) at cold.c:7
  #1  run (x=50) at cold.c:17
  #2  ADDR in main () at cold.c:21
  ADDR\t7\t    report(v); (esc)
  #0  ADDR in chk (v=-50) at cold.c:7
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in chk at cold.c:7
  \tbreakpoint already hit 1 time (esc)
  == -Os
  Breakpoint 1 at ADDR: file cold.c, line 7.
  Breakpoint 1, chk (v=-50) at cold.c:7
  7\t    report(v); (esc)
  #0  chk (v=-50) at cold.c:7
  #1  run (x=50) at cold.c:17
  #2  ADDR in main () at cold.c:21
  ADDR\t7\t    report(v); (esc)
  #0  ADDR in chk (v=-50) at cold.c:7
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in chk at cold.c:7
  \tbreakpoint already hit 1 time (esc)

The machine interface's record of the stop names the copy too.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 cold.c -o cold
  $ rare=$(sparc-qel-elf-vesk -nx -q -batch cold -ex 'info line 7' | sed -n 's/.* starts at address \(0x[0-9a-f]*\) .*/\1/p')
  $ sparc-qel-elf-vesk -nx -q -i=mi cold <<END 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor cold
  > -break-insert *$rare
  > -exec-continue
  > -gdb-exit
  > END
  breakpoint-hit chk 7

The caller's code that the compiler laid out between the copy's pieces, and that runs on into a later piece, begins
no call there either (here the load of `script[i]`, the second argument, where the copy's test branches to): the call
goes on. The breakpoint, the stop and `bt` are in the copy, at its line, as `break 12` is.

  $ cp "$TESTDIR/samples/push.c" push.c
  $ for level in -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level push.c -o push
  >   at=$(sparc-qel-elf-vesk -nx -q -batch push -ex 'info line 12' | sed -n 's/.* starts at address \(0x[0-9a-f]*\) .*/\1/p')
  >   echo "== $level"
  >   sparc-qel-elf-vesk -nx -q -batch push -ex 'target remote | leon3-monitor push' -ex "break *$at" -ex continue \
  >     -ex 'bt 2' -ex stepi -ex 'bt 1' 2>&1 | tail -n +2 | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  > done
  == -Og
  Breakpoint 1 at ADDR: file push.c, line 12.
  Breakpoint 1, push (q=ADDR <main.q>, id=0 '\000', n=<optimized out>) at push.c:12
  12\t  q->slot[q->tail].id = id; (esc)
  #0  push (q=ADDR <main.q>, id=0 '\000', n=<optimized out>) at push.c:12
  #1  pump (q=ADDR <main.q>, from=<optimized out>, count=<optimized out>) at push.c:22
  ADDR\t12\t  q->slot[q->tail].id = id; (esc)
  #0  ADDR in push (q=ADDR <main.q>, id=0 '\000', n=<optimized out>) at push.c:12
  == -O2
  Breakpoint 1 at ADDR: file push.c, line 12.
  Breakpoint 1, push (q=ADDR <main.q>, id=0 '\000', n=<optimized out>) at push.c:12
  12\t  q->slot[q->tail].id = id; (esc)
  #0  push (q=ADDR <main.q>, id=0 '\000', n=<optimized out>) at push.c:12
  #1  pump (q=ADDR <main.q>, from=<optimized out>, count=<optimized out>) at push.c:22
  ADDR\t12\t  q->slot[q->tail].id = id; (esc)
  #0  ADDR in push (q=ADDR <main.q>, id=0 '\000', n=<optimized out>) at push.c:12

Two copies of one function whose cases the compiler ended in shared code, laid out in one copy's ranges: the other
copy's call runs on into that code and goes on there. `break decode` stops once a call, at the two copies' entries,
and a `step` through the call on line 53 comes to the copy's closing brace where its case's jump on to the join
leaves it (the jump lies in the other copy's ranges, and only this copy's case comes to it), then back to the caller
at line 56, not at the other call's line 55. The
step from line 29 stops at line 34 where its row begins in the copy called from line 53, which the line's breakpoint
has for that copy though the compiler marked only the other copy's row as the statement, and the next step goes on
through the shared code as the same call (its ranges name the other copy): it stopped inside the shared code, which
showed an address and the other copy's frame. The machine interface's steps stop at the same lines. A `next` from
the first copy's entry stops at its closing brace once its case has returned through that shared code, past the code
that gives the case's value in the shared jump's delay slot, and then at line 56, as unoptimised code does.

  $ cp "$TESTDIR/../breakpoints/samples/ops.c" ops.c
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level ops.c -o ops
  >   { echo "locations: $(sparc-qel-elf-vesk -nx -q -batch ops -ex 'break decode' -ex 'info breakpoints' | grep -c ' in decode at ')"
  >     sparc-qel-elf-vesk -nx -q -batch ops -ex 'target remote | leon3-monitor ops' -ex 'break 53' -ex continue -ex delete \
  >       -ex step -ex step -ex 'bt 2' -ex step 2>&1 | tail -n +4 | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  >     echo "next: $(sparc-qel-elf-vesk -nx -q -batch ops -ex 'target remote | leon3-monitor ops' -ex 'break decode' \
  >       -ex continue -ex next -ex next -ex next 2>&1 | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | paste -sd' ')"
  >   } > ops$level.out
  > done
  $ cmp ops-Og.out ops-O2.out && cat ops-Og.out
  locations: 2
  Breakpoint 1, xfer (d=ADDR <main.d>, cmd=<optimized out>) at ops.c:53
  53\t    r = decode(w >> 8); (esc)
  decode (w=1) at ops.c:29
  29\t  switch (w & 7) { (esc)
  34\t    return 20 + (int)(w >> 3); (esc)
  #0  decode (w=1) at ops.c:34
  #1  xfer (d=ADDR <main.d>, cmd=<optimized out>) at ops.c:53
  41\t} (esc)
  next: 29 34 41 56

At -Os the step from 34 comes to the brace first, as unoptimised code does: there the call's case lies in the other
copy's ranges, and the step, gone on in that copy's frame, comes to the brace where that code leaves the copy (the
frame is shown anew). The machine interface's steps below are -Os's.

  $ sed -n '9,$p' ops-Os.out
  decode (w=<optimized out>) at ops.c:41
  41\t} (esc)
  next: 29 34 41 56
  $ printf '%s\n' '-target-select remote | leon3-monitor ops' '-break-insert 53' -exec-continue -break-delete -exec-step \
  >   -exec-step -exec-step -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi ops 2>&1 \
  >   | sed -n 's/^\*stopped,.*frame={addr="[^"]*",func="\([^"]*\)".*line="\([0-9]*\)".*/\1:\2/p' | paste -sd' '
  xfer:53 decode:29 decode:34 decode:41

So too from line 34 in the call on line 53, whose case the compiler laid out in the other copy's ranges: the step
goes on there in that copy's frame and comes to the brace where that code leaves the copy (-Os). At -Og and -O2 the
case's jump on to the join, laid out in the other copy's ranges with the case's last work in its slot, is the copy's
own way out, and the step comes to the brace there (it went on to line 56).

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level ops.c -o ops$level
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch ops$level -ex "target remote | leon3-monitor ops$level" -ex 'break 34' \
  >     -ex 'ignore 1 1' -ex continue -ex delete -ex next -ex next 2>&1 | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | paste -sd' ')"
  > done
  -O0: 34 41 56
  -Og: 34 41 56
  -O2: 34 41 56
  -Os: 34 41 56
