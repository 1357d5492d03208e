A stub that asks for the address of a symbol again and again holds the connection in a loop that only the user can
end: an interrupt or a termination request ends it, as it ends every other long wait, and the debugger goes on to
its next command. (A debugger deaf to both would be killed a minute later, and fail here.) Each signal is
sent once the stub has made its mark, which it does when it holds the debugger in its endless exchange, and reaches
the debugger once: in the foreground, timeout passes it on to the debugger alone, where it would otherwise send it
to its whole process group as well, the debugger again among them.

  $ signal_when_held() { # SIGNAL KILL-AFTER COMMAND...
  >   local signal=$1 kill_after=$2 pid turns=0
  >   shift 2
  >   rm -f held
  >   timeout --foreground --preserve-status -k "$kill_after" -s KILL 300 "$@" & pid=$!
  >   while [ ! -e held ] && kill -0 $pid 2> /dev/null && [ $((turns += 1)) -le 3000 ]; do sleep 0.1; done
  >   kill -s "$signal" $pid 2> /dev/null
  >   wait $pid
  > }
  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ for signal in INT TERM; do
  >   signal_when_held $signal 60 sparc-qel-elf-vesk -nx -q -batch prog \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py asking held" -ex 'echo after\n' 2>&1
  >   echo "status $?"
  > done
  0x00000000 in ?? ()
  Quit
  after
  status 0
  0x00000000 in ?? ()
  Quit
  status 143

So does a stub whose file never ends: the local file holds what came before the interrupt.

  $ signal_when_held INT 60 sparc-qel-elf-vesk -nx -q -batch \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py endless-file held" -ex 'remote get /endless got' \
  >   -ex 'echo after\n' 2>&1; echo "status $?"
  0x00000000 in ?? ()
  Quit
  after
  status 0
  $ head -c 9 got; echo
  abcabcabc

A termination request while a stub streams a file without end ends the debugger as well, whatever the stub sends
while the file is closed on the way out.

  $ signal_when_held TERM 60 sparc-qel-elf-vesk -nx -q -batch \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py streaming-file held" -ex 'remote get /endless got' \
  >   -ex 'echo not reached\n' 2>&1; echo "status $?"
  0x00000000 in ?? ()
  Quit
  status 143

A program that writes on the console for ever and never stops, and a monitor command whose output never ends: a
termination request ends the wait, and the stop that the debugger then asks for before it ends is waited for no
longer than the reply timeout, however much the stub writes meanwhile.

  $ signal_when_held TERM 20 sparc-qel-elf-vesk -nx -q -batch prog \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py chatty held" -ex continue 2>&1 | tr -d AB; \
  >   echo "status ${PIPESTATUS[0]}"
  0x00000000 in ?? ()
  status 143
  $ signal_when_held TERM 20 sparc-qel-elf-vesk -nx -q -batch prog \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py chatty held" -ex 'monitor hi' > /dev/null 2>&1; \
  >   echo "status $?"
  status 143

A stub that floods the console once the program runs, and reads nothing more, not even the acknowledgements, takes
nothing that the debugger writes. Writing is bounded as reading is: a stub that takes nothing for the reply timeout is
given up, and the debugger goes on without it.

  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'set remotetimeout 1' \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py flooding" -ex continue -ex 'echo after\n' \
  >   -ex 'maintenance packet qC' 2>&1 | tr -d AB
  0x00000000 in ?? ()
  Remote communication error.  Target disconnected.: Connection timed out.
  after
  command can only be used with remote target

An interrupt ends the write at once, whatever the timeout: the first asks the program to stop, the second whether to
give up the connection (yes, without a terminal). The trace shows when each press has been taken.

  $ session() { # ARGUMENT...: the debugger's session, played by the steps on standard input; the output in session.out
  >   pipe-session -- sh -c 'exec "$@" 2>&1' sh sparc-qel-elf-vesk -nx -q -batch prog "$@" > session.out
  >   echo "status $?"
  > }
  $ stub() { echo "target remote | python3 $TESTDIR/stub_modes.py $1"; }
  $ session -ex 'set remotetimeout 30' -ex "$(stub flooding)" -ex 'set debug remote 1' -ex continue \
  >   -ex 'set debug remote 0' -ex 'echo after\n' <<'END'
  > expect ABPacket received: O4142\nAB
  > signal INT
  > expect remote_interrupt called
  > signal INT
  > expect after
  > END
  status 0
  $ grep -o -e 'remote_interrupt called' -e '^Give up.*' -e Quit -e after session.out | uniq
  remote_interrupt called
  Give up (and stop debugging it)? (y or n) [answered Y; input not from terminal]
  Quit
  after

A termination request ends it too, and the debugger ends at once, with no "Quit" for the wait for the program that
the request ended: on its way out it asks the program to stop, and waits for no stub that takes nothing or answers
nothing, however long the reply timeout. (A debugger that waited for
it would be killed first, and fail here.)

  $ session -ex 'set remotetimeout 3' -ex "$(stub flooding)" -ex continue -ex 'echo not reached\n' <<'END'
  > expect ABAB
  > signal TERM
  > END
  status 143
  $ tr -d AB < session.out
  0x00000000 in ?? ()
  $ for mode in deaf unanswering; do
  >   signal_when_held TERM 1 sparc-qel-elf-vesk -nx -q -batch prog -ex 'set remotetimeout 1000' \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py $mode held" -ex continue -ex 'echo not reached\n' 2>&1
  >   echo "status $?"
  > done
  0x00000000 in ?? ()
  status 143
  0x00000000 in ?? ()
  status 143

So does a stub that floods in place of acknowledging a read of memory: the debugger acknowledges each of its
packets until the line takes no more, and an interrupt ends that wait at once. (The debugger then ends, and gives up
asking the program to stop after the shorter timeout.)

  $ session -ex 'set remotetimeout 30' -ex "$(stub flooding)" -ex 'set debug remote 1' -ex 'x/1000xw 0x50000000' \
  >   -ex 'set debug remote 0' -ex 'set remotetimeout 1' -ex 'echo after\n' <<'END'
  > expect Packet instead of Ack, ignoring it
  > signal INT
  > expect after
  > END
  status 0
  $ grep -v '^Packet instead of Ack' session.out
  0x00000000 in ?? ()
  Sending packet: $m50000000,200#b0...Packet instead of Ack, ignoring it
  0x50000000:Quit
  after

The user may interrupt the connection's dialogue at any point, here with a stub that neither acknowledges nor answers
anything: the connection is given up at once, and the debugger goes on with the executable alone.

  $ session -ex 'set remotetimeout 30' -ex 'set debug remote 1' -ex "$(stub silent)" -ex 'set debug remote 0' \
  >   -ex 'echo after\n' -ex 'maintenance packet qC' <<'END'
  > expect Sending packet: $qSupported
  > signal INT
  > expect after
  > END
  status 0
  $ sed 's/^Sending packet: .*[.][.][.]//' session.out
  Quit
  after
  command can only be used with remote target

A stub that lists threads without end holds the listing no longer than the user lets it: an interrupt ends it, and
the debugger goes on to its next command. However many threads have been listed, each new one costs no more than the
first did.

  $ session -ex "$(stub endless-threads)" -ex 'info threads' -ex 'echo after\n' <<'END'
  > expect [New Thread 500]
  > signal INT
  > expect after
  > END
  status 0
  $ tail -n 2 session.out
  Quit
  after

A termination request while the thread listing waits for a slow stub ends the debugger as it should, with the quit
of the request, even though the debugger reads the stub again on its way out to select the thread it started from.

  $ session -ex "$(stub slow-threads)" -ex 'info threads' -ex 'echo not reached\n' <<'END'
  > expect Thread 8\x20\x20
  > signal TERM
  > END
  status 143
  $ tail -n 1 session.out | grep -o 'Quit$'
  Quit

After the first interrupt the program is asked to stop once, not again after each line that it writes on the console
before it stops: the stub tells how many interrupt bytes it was sent.

  $ session -ex "$(stub console-interrupted)" -ex continue -ex 'echo after\n' <<'END'
  > expect ABAB
  > signal INT
  > expect after
  > END
  status 0
  $ tr -d AB < session.out
  0x00000000 in ?? ()
  
  Program received signal SIGINT, Interrupt.
  [Switching to Thread 1]
  0x00000000 in ?? ()
  after
  stub: 1 interrupt bytes

A stub of one process that starts it again by itself once it is killed or detached from leaves a thread to act on:
it is listed, and may be killed again.

  $ sparc-qel-elf-vesk -nx -q -batch prog -ex "target extended-remote | python3 $TESTDIR/stub_modes.py restarting" \
  >   -ex detach -ex 'info threads' -ex kill -ex 'info threads' -ex kill -ex 'info threads' 2>&1
  0x00000000 in ?? ()
    Id   Target Id         Frame 
  * 2    Thread <main>     0x00000000 in ?? ()
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
    Id   Target Id         Frame 
  * 3    Thread <main>     0x00000000 in ?? ()
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
    Id   Target Id         Frame 
  * 4    Thread <main>     0x00000000 in ?? ()

Attaching to a process there first kills the one that the stub started; the process attached to takes its place in
the program's record, with no thread of the one killed left behind. Its exit, reported under its number, is that
process's.

  $ sparc-qel-elf-vesk -nx -q -batch prog -ex "target extended-remote | python3 $TESTDIR/stub_modes.py restarting" \
  >   -ex 'attach 5' -ex 'info inferiors' -ex 'info threads' -ex continue 2>&1 | sed -e "s#$PWD#/WORK#" -e 's/ *$//'
  0x00000000 in ?? ()
  A program is being debugged already.  Kill it? (y or n) [answered Y; input not from terminal]
  0x00000000 in ?? ()
    Num  Description       Executable
  * 1    Remote target     /WORK/prog
    Id   Target Id         Frame
  * 3    Remote target     0x00000000 in ?? ()
  [Inferior 1 (Remote target) exited with code 05]

A stop that names a thread too large for any thread is a malformed reply, refused as such, not cut to another
thread, nor taken for a negative number, where -1 names all threads. The widest that the field holds is a thread
like any other.

  $ for thread in $(printf '1%.0s' $(seq 300)) p1.ffffffffffffffff p1.8000000000000000 p1.7fffffffffffffff; do
  >   sparc-qel-elf-vesk -nx -q -batch prog -ex "$(stub thread:$thread)" -ex 'info threads' 2>&1 |
  >     sed 's/1\{200\}/<200 digits 1>/'
  > done
  invalid remote ptid: <200 digits 1>...
  No threads.
  invalid remote ptid: p1.ffffffffffffffff
  No threads.
  invalid remote ptid: p1.8000000000000000
  No threads.
  0x00000000 in ?? ()
  [New Thread 9223372036854775807]
    Id   Target Id         Frame 
  * 2    Thread 9223372036854775807 0x00000000 in ?? ()

So is a list of threads that names a process too large for one, rather than taken for all processes or none and
its thread left out.

  $ for thread in pffffffff.1 p80000000.2 p10000000000000001.3; do
  >   sparc-qel-elf-vesk -nx -q -batch prog -ex "$(stub listed:$thread)" -ex 'info threads' 2>&1
  > done
  0x00000000 in ?? ()
  [New Thread 1]
  invalid remote ptid: pffffffff.1
  0x00000000 in ?? ()
  [New Thread 1]
  invalid remote ptid: p80000000.2
  0x00000000 in ?? ()
  [New Thread 1]
  invalid remote ptid: p10000000000000001.3

Trace data that cannot be saved leaves no part of a file behind, and an old file of the name as it was.

  $ echo old > old.tf
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex "$(stub plain)" -ex 'tsave new.tf' -ex 'tsave old.tf' 2>&1
  0x00000000 in ?? ()
  Failure to get requested trace buffer data
  Failure to get requested trace buffer data
  $ test ! -e new.tf && cat old.tf
  old

Opening a file for writing waits for a reader of a pipe only as long as the user lets it: an interrupt or a
termination request ends the wait. The signal is sent once the debugger waits in the open (the kernel names the
wait), not after a guessed delay.

  $ mkfifo fifo
  $ for signal in INT TERM; do
  >   sparc-qel-elf-vesk -nx -q -batch prog -ex 'break main' -ex 'save breakpoints fifo' -ex 'echo after\n' \
  >     > saved.out 2>&1 & pid=$!
  >   turns=0
  >   until [ "$(cat /proc/$pid/wchan 2> /dev/null)" = wait_for_partner ] || [ $((turns += 1)) -gt 3000 ]; do sleep 0.1; done
  >   kill -s $signal $pid
  >   # A debugger deaf to the signal is killed, and fails here.
  >   turns=0
  >   while kill -0 $pid 2> /dev/null && [ $((turns += 1)) -le 600 ]; do sleep 0.1; done
  >   kill -s KILL $pid 2> /dev/null
  >   wait $pid
  >   echo "status $?"
  >   sed 's/0x[0-9a-f]*/ADDRESS/' saved.out
  > done
  status 0
  Breakpoint 1 at ADDRESS: file prog.c, line 1.
  Unable to open file 'fifo' for saving (Interrupted system call)
  after
  status 143
  Breakpoint 1 at ADDRESS: file prog.c, line 1.
  Unable to open file 'fifo' for saving (Interrupted system call)

A stub that answers the first question, why the program stopped, with no stop reply (garbage, a frame of no valid
run-length encoding, or the answer of a stub that runs no program) gets an error that ends the connection: the
debugger does not wait for a stop that never comes, the next command runs without a target, and the connection can be
made again. A debugger that waited would be ended by the time limit, and fail here.

  $ for reply in Zgarbage '*~S05' 'S0*' OK; do
  >   timeout -k 5 60 sparc-qel-elf-vesk -nx -q -batch prog \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py 'first-reply:$reply'" -ex 'info program' \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py thread:1" -ex 'info program' 2>&1 | grep -v '^Type'
  >   echo "status ${PIPESTATUS[0]}"
  > done
  Invalid remote reply: Zgarbage
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Debugging a target over a serial line.
  Program stopped at 0x0.
  It stopped with signal SIGTRAP, Trace/breakpoint trap.
  status 0
  Invalid run length encoding: 
  Invalid run length encoding: 
  Invalid run length encoding: 
  Ignoring packet error, continuing...
  Remote sent no reply to "?".
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Debugging a target over a serial line.
  Program stopped at 0x0.
  It stopped with signal SIGTRAP, Trace/breakpoint trap.
  status 0
  Ignoring packet error, continuing...
  Remote sent no reply to "?".
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Debugging a target over a serial line.
  Program stopped at 0x0.
  It stopped with signal SIGTRAP, Trace/breakpoint trap.
  status 0
  Invalid remote reply: OK
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Debugging a target over a serial line.
  Program stopped at 0x0.
  It stopped with signal SIGTRAP, Trace/breakpoint trap.
  status 0

A stub that answers a continue with a stop reply that cannot be read has stopped the program all the same: the
error says what was wrong with the reply, and the thread is stopped, not left running for ever. Its frame and
registers are read, and it continues again, here to the program's end. An exit or a signal without its code is
such a reply too, not the program's end, and so is the end of a process that is not debugged.

  $ for reply in "T05thread:$(printf '2%.0s' $(seq 300));" 'T05thread:1' 'T05thread;' 'T05ff:00;' 'W00;oops' \
  >   'W' 'X;process:1' 'W05;process:2a' 'X09;process:2a'; do
  >   timeout -k 5 60 sparc-qel-elf-vesk -nx -q -batch prog \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py 'continue-reply:$reply'" -ex continue -ex 'info threads' \
  >     -ex bt -ex 'info registers pc' -ex continue 2>&1 | sed -e '1d' -e 's/2\{200\}/<200 digits 2>/'
  >   echo "status ${PIPESTATUS[0]}"
  > done
  invalid remote ptid: <200 digits 2>...
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  Remote register badly formatted: T05thread:1
  here: thread:1
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  Malformed packet(a) (missing colon): thread;
  Packet: 'T05thread;'
  
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  Remote sent bad register number ff: ff:00;
  Packet: 'T05ff:00;'
  
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  unknown stop reply packet: W00;oops
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  unknown stop reply packet: W
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  unknown stop reply packet: X;process:1
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  unknown stop reply packet: W05;process:2a
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0
  unknown stop reply packet: X09;process:2a
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  #0  0x00000000 in ?? ()
  pc             0x0\t0x0 (esc)
  [Inferior 1 (Remote target) exited normally]
  status 0

So it is when the debugger waits for the stop in the event loop, and the interrupt key then has a stopped program
to act on, not one that the stub no longer runs. The batch shows no prompt after the error, as after a stop.

  $ timeout -k 5 60 sparc-qel-elf-vesk -nx -q -batch prog -ex 'set target-async on' \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py 'continue-reply:T05thread;'" -ex continue \
  >   -ex 'info threads' -ex interrupt -ex continue 2>&1 | sed -e '1d'
  Malformed packet(a) (missing colon): thread;
  Packet: 'T05thread;'
  
    Id   Target Id         Frame 
  * 1    Thread 1          0x00000000 in ?? ()
  [Inferior 1 (Remote target) exited normally]

A front end told that the program runs is told that it stopped, with the thread that stopped, before the error:
else it would wait for a stop that never comes. The command has had its one result record, "^running", so the error
comes as log output, with the event loop as without it.

  $ for async in off on; do
  >   printf '%s\n' "send -vesk-set target-async $async\\n" \
  >     "send -target-select remote | python3 $TESTDIR/stub_modes.py 'continue-reply:T05thread;'\\n" \
  >     'expect ^connected' 'send -exec-continue\n' 'expect *stopped' 'send -exec-continue\n' \
  >     'expect *stopped,reason="exited-normally"' \
  >     | timeout -k 5 60 pipe-session -- sparc-qel-elf-vesk -nx -q -i=mi prog 2>&1 | sed -n '/^\^connected/,$p'
  > done
  ^connected
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  *stopped,thread-id="1",stopped-threads="all"
  &"Malformed packet(a) (missing colon): thread;\n"
  &"Packet: 'T05thread;'\n"
  &"\n"
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  =thread-group-exited,id="i1",exit-code="00"
  *stopped,reason="exited-normally"
  (vesk) 
  ^connected
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  *stopped,thread-id="1",stopped-threads="all"
  &"Malformed packet(a) (missing colon): thread;\n"
  &"Packet: 'T05thread;'\n"
  &"\n"
  ^running
  *running,thread-id="all"
  (vesk) 
  =thread-group-exited,id="i1",exit-code="00"
  *stopped,reason="exited-normally"

A stub that ends as soon as it has answered a detach, before the acknowledgement of its answer can reach it, has
been detached from all the same: the detach is no error, and the next command runs without a target.

  $ sparc-qel-elf-vesk -nx -q -batch prog -ex "$(stub detach-ending)" -ex detach -ex 'info program' 2>&1
  0x00000000 in ?? ()
  The program being debugged is not being run.
