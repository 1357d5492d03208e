Where a breakpoint of an inlined function stops at the caller's transfer into its copy, the transfer's delay slot
sets what the copy reads (here `pending`, loaded into its register in the slot): the stop is decided and shown once
the slot has run, so that the condition, the arguments, `print`, `bt` and MI see the copy's values as -O0 does.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | sed -E "s/0x4[0-9a-f]{7}/ADDR/g; s|$PWD/||g"; }
  $ mi() { prog=$1; shift; printf '%s\n' "$@" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi $prog 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^(\^done,|\*stopped,)//p'; }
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
