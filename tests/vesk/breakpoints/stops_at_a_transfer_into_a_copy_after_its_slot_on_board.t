Where a breakpoint of an inlined function stops at the caller's transfer into its copy, the transfer's delay slot
sets what the copy reads (here `pending`, loaded into its register in the slot): the stop is decided and shown once
the slot has run, so that the condition, the arguments, `print`, `bt` and MI see the copy's values as -O0 does.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/samples/irq.c" irq.c
  $ for level in -O0 -O2; do sparc-qel-elf-pelk -specs=leon3.specs -g $level irq.c -o irq$level; done

Each call stops once, with the value it was called with.

  $ for level in -O0 -O2; do
  >   vesk irq$level -ex 'break service' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' \
  >     -ex 'continue' -ex 'continue' -ex 'continue' | grep '^Breakpoint 1,' > service$level.out
  > done
  $ cat service-O0.out
  Breakpoint 1, service (pending=5) at irq.c:25
  Breakpoint 1, service (pending=128) at irq.c:25
  Breakpoint 1, service (pending=0) at irq.c:25
  Breakpoint 1, service (pending=19) at irq.c:25
  Breakpoint 1, service (pending=256) at irq.c:25
  Breakpoint 1, service (pending=3) at irq.c:25
  $ diff service-O0.out service-O2.out

A condition on the copy's parameter, on the function or on the loop's line, stops at the one call it holds for.

  $ vesk irq-O2 -ex 'break 25 if pending == 19' -ex 'continue' -ex 'info args' -ex 'print pending * 2' -ex 'bt' \
  >   -ex 'continue' | tail -n +3
  
  Breakpoint 1, service (pending=19) at irq.c:25
  25\t  while (pending) { (esc)
  pending = 19
  $1 = 38
  #0  service (pending=19) at irq.c:25
  #1  main () at irq.c:35
  [Inferior 1 (process 1) exited with code 05]
  $ vesk irq-O2 -ex 'break service if pending == 19' -ex 'continue' -ex 'continue' | grep -c '^Breakpoint 1,'
  1
  $ mi irq-O2 '-target-select remote | leon3-monitor irq-O2' '-break-insert -c "pending == 19" service' \
  >   -exec-continue | grep reason
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="service",args=[{name="pending",value="19"}],file="irq.c",line="25"},thread-id="1",stopped-threads="all"

A breakpoint at the transfer's own address stops there, before the transfer and its slot have run.

  $ at=$(sparc-qel-elf-vesk -nx -q -batch irq-O2 -ex 'break service' -ex 'info breakpoints' | sed -n 's/^1\.2 .* \(0x4[0-9a-f]*\) in .*/\1/p')
  $ vesk irq-O2 -ex "break *$at" -ex 'continue' -ex 'x/i $pc' | grep '=>'
  => ADDR <main+56>:\tb  ADDR <main+88> (esc)

A breakpoint at the slot's own address stops there too, before the slot has run; the copy's breakpoint then stops
at the transfer, where the slot has not run either: `pending`, which the slot loads, is not known there yet.

  $ vesk irq-O2 -ex "break *$(printf '0x%x' $((at + 4)))" -ex 'break service' -ex 'continue' -ex 'continue' \
  >   -ex 'x/i $pc' | grep -E '^(Breakpoint [12],|=>)'
  Breakpoint 2, service (pending=<optimized out>) at irq.c:25
  Breakpoint 1, main () at irq.c:35
  => ADDR <main+60>:\tld  [ %i1 + %i5 ], %i5 (esc)

A step that comes to the transfer waits for its slot the same way: the stop, or the condition that lets the step go on
(it does for the calls before the fourth), sees the value the copy was called with; so does a `continue` from the
instruction before the transfer, which the thread steps off first.

  $ vesk irq-O2 -ex 'break main' -ex 'continue' -ex 'break service if pending == 19' -ex 'next' -ex 'next' -ex 'next' \
  >   -ex 'next' -ex 'next' -ex 'next' -ex 'next' -ex 'next' -ex 'info args' -ex 'next' | tail -n +7
  35\t    service(irq_src[i]); (esc)
  34\t  for (int i = 0; i < 6; i++) (esc)
  35\t    service(irq_src[i]); (esc)
  34\t  for (int i = 0; i < 6; i++) (esc)
  35\t    service(irq_src[i]); (esc)
  34\t  for (int i = 0; i < 6; i++) (esc)
  35\t    service(irq_src[i]); (esc)
  
  Breakpoint 2, service (pending=19) at irq.c:25
  25\t  while (pending) { (esc)
  pending = 19
  26\t    int n = lowest_bit(pending); (esc)
  $ mi irq-O2 '-target-select remote | leon3-monitor irq-O2' '-break-insert main' -exec-continue -exec-next \
  >   '-break-insert service' -exec-next | grep -o 'bkptno="2".*line="25"'
  bkptno="2",frame={addr="ADDR",func="service",args=[{name="pending",value="5"}],file="irq.c",line="25"
  $ before=$(printf '0x%x' $((at - 4)))
  $ vesk irq-O2 -ex "break *$before" -ex 'break service' -ex 'continue' -ex 'continue' | grep '^Breakpoint 2,'
  Breakpoint 2, service (pending=5) at irq.c:25

A signal that comes while the thread runs the slot does not take the stop away: here the slot's load faults (its base
register was made odd). The stop is reported with the registers as the signal left them, and the signal is the
program's at the next resume.

  $ base=$(sparc-qel-elf-vesk -nx -q -batch irq-O2 -ex "x/i $at + 4" | sed -n 's/.*ld  *\[ *%\([a-z0-9]*\) .*/\1/p')
  $ vesk irq-O2 -ex "tbreak *$before" -ex 'continue' -ex "set var \$$base = \$$base + 2" -ex 'break service' \
  >   -ex 'continue' -ex 'info program' -ex 'continue' | grep -E '^(Breakpoint 2,|Program received|It stopped)'
  Breakpoint 2, service (pending=0) at irq.c:25
  It stopped at breakpoint 2.
  Program received signal SIGBUS, Bus error.
