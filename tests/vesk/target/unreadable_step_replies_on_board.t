A step on SPARC plants a breakpoint where the instruction goes on to and continues the program. When the stub's stop
reply to that cannot be read, the program has stopped all the same, there or elsewhere, and the breakpoint comes
out as it does at a stop that was read: the next continue runs the program to its end, rather than stopping at once
at a trap that no breakpoint explains. Here the board steps, and the stub in front of it changes its reply.

  $ cat > step.c <<'END'
  > int n;
  > int main(void) {
  >   n = 1;
  >   n = 2;
  >   return n - 2;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 step.c -o step
  $ stub="target remote | python3 $TESTDIR/answering_stub.py step 'vCont;c:#1=>T05foo;'"
  $ for async in off on; do
  >   for command in stepi next step; do
  >     echo "$command, target-async $async:"
  >     timeout -k 5 120 sparc-qel-elf-vesk -nx -q -batch step -ex "set target-async $async" -ex "$stub" \
  >       -ex 'break main' -ex continue -ex $command -ex continue 2>&1 | sed -n '/^Malformed/,$p' | grep -v '^$'
  >   done
  > done
  stepi, target-async off:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  next, target-async off:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  step, target-async off:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  stepi, target-async on:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  next, target-async on:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  step, target-async on:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]

The step's breakpoint is lifted before the error is told, and before the next resume.

  $ sparc-qel-elf-vesk -nx -q -batch step -ex "$stub" -ex 'break main' -ex continue -ex 'set debug remote 1' \
  >   -ex stepi -ex continue 2>&1 | grep -o -e 'Sending packet: $[zZv][^#]*' -e '^Malformed.*'
  Sending packet: $Z0,40002280,4
  Sending packet: $vCont;c:p1.1
  Sending packet: $z0,40002280,4
  Malformed packet(b) (missing colon): foo;
  Sending packet: $Z0,4000227c,4
  Sending packet: $vCont;c

A front end's step has one result record. Once "^running" is out, the stop that could not be read is told in the stop
record, and the error as log output, with the event loop as without it.

  $ for async in off on; do
  >   printf '%s\n' "send -vesk-set target-async $async\\n" \
  >     "send -target-select remote | python3 $TESTDIR/answering_stub.py step 'vCont;c:#1=>T05foo;'\\n" \
  >     'expect ^connected' 'send -break-insert main\n' 'expect ^done' 'send -exec-continue\n' 'expect *stopped' \
  >     'send 13-exec-next\n' 'expect *stopped' 'send 14-exec-continue\n' 'expect *stopped,reason="exited-normally"' \
  >     | timeout -k 5 120 pipe-session -- sparc-qel-elf-vesk -nx -q -i=mi step 2>&1 \
  >     | sed -n '/^13/,$p' | grep -v '^(vesk)'
  > done
  13^running
  *running,thread-id="1"
  *stopped,thread-id="1",stopped-threads="all"
  &"Malformed packet(b) (missing colon): foo;\n"
  &"Packet: 'T05foo;'\n"
  &"\n"
  14^running
  *running,thread-id="all"
  =thread-group-exited,id="i1",exit-code="00"
  *stopped,reason="exited-normally"
  13^running
  *running,thread-id="1"
  *stopped,thread-id="1",stopped-threads="all"
  &"Malformed packet(b) (missing colon): foo;\n"
  &"Packet: 'T05foo;'\n"
  &"\n"
  14^running
  *running,thread-id="all"
  =thread-group-exited,id="i1",exit-code="00"
  *stopped,reason="exited-normally"

An exit of a process that is not debugged is no end of the program, which the board still holds, stopped: the reply
is refused, the program stays in its record, and it goes on to its breakpoint and its end.

  $ cp "$TESTDIR/samples/loop.c" loop.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 loop.c -o loop
  $ for reply in 'W05;process:2a' 'X09;process:2a'; do
  >   timeout -k 5 120 sparc-qel-elf-vesk -nx -q -batch loop \
  >     -ex "target remote | python3 $TESTDIR/answering_stub.py loop 'vCont;c:#1=>$reply'" -ex 'break square' \
  >     -ex continue -ex continue -ex 'info inferiors' -ex continue -ex delete -ex continue 2>&1 \
  >     | sed -e '1,2d' -e "s#$PWD#/WORK#" -e 's/ *$//' | grep -v '^$'
  > done
  Breakpoint 1, square (x=0) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  unknown stop reply packet: W05;process:2a
    Num  Description       Executable
  * 1    process 1         /WORK/loop
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  [Inferior 1 (process 1) exited normally]
  Breakpoint 1, square (x=0) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  unknown stop reply packet: X09;process:2a
    Num  Description       Executable
  * 1    process 1         /WORK/loop
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  [Inferior 1 (process 1) exited normally]

The other replies that the stub in front of the board puts in place of the stop reply to a continue end as before: a
reply that is no stop reply is warned about and the wait goes on, here until the watchdog ends it; a failure reply
stops the program where it is; registers too short are warned about, and those given are taken; a thread too large for
any is refused, and the program is stopped in the thread it was in.

  $ huge="T05thread:$(printf '2%.0s' $(seq 300));"
  $ for reply in Zgarbage '' E01 'T0544:1234;' "$huge"; do
  >   timeout -k 5 120 sparc-qel-elf-vesk -nx -q -batch loop -ex 'set watchdog 3' \
  >     -ex "target remote | python3 $TESTDIR/answering_stub.py loop 'vCont;c#1=>$reply'" -ex 'break square' \
  >     -ex continue -ex 'info threads' -ex 'bt 1' -ex continue 2>&1 | sed -e '1,2d' -e 's/2\{200\}/<200 digits 2>/' \
  >     | grep -v '^$'
  >   echo "status ${PIPESTATUS[0]}"
  > done
  warning: Invalid remote reply: Zgarbage
  Watchdog timeout has expired.  Target detached.
  No threads.
  No stack.
  The program is not being run.
  status 0
  warning: Invalid remote reply: 
  Watchdog timeout has expired.  Target detached.
  No threads.
  No stack.
  The program is not being run.
  status 0
  warning: Remote failure reply: E01
  [Thread 1] #1 stopped.
  square (x=0) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
    Id   Target Id         Frame 
  * 1    Thread 1 (CPU#0 [running]) square (x=0) at loop.c:2
  #0  square (x=0) at loop.c:2
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  status 0
  warning: Remote reply is too short: T0544:1234;
  Program received signal SIGTRAP, Trace/breakpoint trap.
  0x12340000 in ?? ()
    Id   Target Id         Frame 
  * 1    Thread 1 (CPU#0 [running]) 0x12340000 in ?? ()
  #0  0x12340000 in ?? ()
  Backtrace stopped: previous frame identical to this frame (corrupt stack?)
  Breakpoint 1, square (x=0) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  status 0
  invalid remote ptid: <200 digits 2>...
    Id   Target Id         Frame 
  * 1    Thread 1 (CPU#0 [running]) square (x=0) at loop.c:2
  #0  square (x=0) at loop.c:2
  Breakpoint 1, square (x=0) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  status 0

With target-async on, such a reply is warned about as well, and the wait goes on with the terminal the program's: the
commands that follow, or the end of the input, are not read before the stop comes, here the watchdog's end.

  $ for reply in Zgarbage ''; do
  >   timeout -k 5 60 sparc-qel-elf-vesk -nx -q -batch loop -ex 'set target-async on' -ex 'set watchdog 3' \
  >     -ex "target remote | python3 $TESTDIR/answering_stub.py loop 'vCont;c#1=>$reply'" -ex continue \
  >     -ex 'info program' 2>&1 </dev/null | sed 1d
  >   echo "status ${PIPESTATUS[0]}"
  > done
  warning: Invalid remote reply: Zgarbage
  Watchdog timeout has expired.  Target detached.
  The program being debugged is not being run.
  status 0
  warning: Invalid remote reply: 
  Watchdog timeout has expired.  Target detached.
  The program being debugged is not being run.
  status 0
