A positive watchdog bounds every wait without limit for the stub. Here the stub in front of the board drops the stop
reply to a continue: after the watchdog's seconds the debugger gives the board up, as when the connection ends, with
the event loop as without it, and the next command runs without a target.

  $ cp "$TESTDIR/samples/loop.c" loop.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 loop.c -o loop
  $ stub="target remote | python3 $TESTDIR/answering_stub.py loop 'vCont;c#1=>#'"
  $ for async in off on; do
  >   timeout -k 5 60 sparc-qel-elf-vesk -nx -q -batch loop -ex "set target-async $async" -ex 'set watchdog 2' \
  >     -ex "$stub" -ex continue -ex 'info program' -ex "$stub" -ex 'info program' 2>&1 | grep -v '^Type'
  >   echo "status ${PIPESTATUS[0]}"
  > done
  0x00000000 in ?? ()
  Watchdog timeout has expired.  Target detached.
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Debugging a target over a serial line.
  Program stopped at 0x0.
  It stopped with signal SIGTRAP, Trace/breakpoint trap.
  status 0
  0x00000000 in ?? ()
  Watchdog timeout has expired.  Target detached.
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Debugging a target over a serial line.
  Program stopped at 0x0.
  It stopped with signal SIGTRAP, Trace/breakpoint trap.
  status 0

A front end is told so as log output after the command's one result record, "^running".

  $ for async in off on; do
  >   printf '%s\n' "send -vesk-set target-async $async\\n" 'send -vesk-set watchdog 2\n' \
  >     "send -target-select ${stub#target }\\n" 'expect ^connected' 'send 13-exec-continue\n' 'expect Watchdog' \
  >     'send 14-data-evaluate-expression 1\n' 'expect 14^done' \
  >     | timeout -k 5 60 pipe-session -- sparc-qel-elf-vesk -nx -q -i=mi loop 2>&1 \
  >     | sed -n '/^13/,$p' | grep -v '^(vesk)'
  > done
  13^running
  *running,thread-id="all"
  =thread-group-exited,id="i1"
  &"Watchdog timeout has expired.  Target detached.\n"
  14^done,value="1"
  13^running
  *running,thread-id="all"
  =thread-group-exited,id="i1"
  &"Watchdog timeout has expired.  Target detached.\n"
  14^done,value="1"

A stop that comes in time is taken as ever, and the watchdog counts again from each resume: here each continue stops
at once, however many there are.

  $ timeout -k 5 60 sparc-qel-elf-vesk -nx -q -batch loop -ex 'set target-async on' -ex 'set watchdog 2' \
  >   -ex 'target remote | leon3-monitor loop 2>/dev/null' -ex 'break square' -ex continue -ex continue -ex continue \
  >   2>&1 | grep -v '^$'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000227c: file loop.c, line 2.
  Breakpoint 1, square (x=0) at loop.c:2
  2	int square(int x) { return x * x; }
  Breakpoint 1, square (x=1) at loop.c:2
  2	int square(int x) { return x * x; }
  [Inferior 1 (process 1) exited normally]
