The interrupt key stops a program that runs on the board: the debugger sends the stub the interrupt byte, and the
board reports the stop as SIGINT where the program was (in the loop, or still in the library's write of its line when
the key came that soon; the frame shown stands as FRAME). Meanwhile the board's console reaches the terminal.

  $ printf '#include <stdio.h>\nint main(void) {\n  puts("spinning");\n  for (;;)\n    continue;\n}\n' > spin.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g spin.c -o spin
  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send target remote | leon3-monitor spin\n
  > expect (vesk) 
  > send continue\n
  > expect spinning
  > send \x03
  > expect (vesk) 
  > send info program\n
  > expect (vesk) 
  > send kill\n
  > expect (y or n) 
  > send y\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q spin < steps | sed -n '/^continue/,$p' | grep -v '^$' \
  >   | awk '/^Program received signal/ { print; print "FRAME"; skip = 1; next } /^\(vesk\)/ { skip = 0 } !skip' \
  >   | sed 's/at 0x[0-9a-f]*\./at ADDR./'
  continue
  Continuing.
  spinning
  ^C
  Program received signal SIGINT, Interrupt.
  FRAME
  (vesk) 
  info program
  Debugging a target over a serial line.
  Program stopped at ADDR.
  It stopped with signal SIGINT, Interrupt.
  (vesk) 
  kill
  Kill the program being debugged? (y or n) 
  y
  (vesk) 
  exit 0

With asynchronous execution the command waits for the stop in the event loop, which reads no command meanwhile, and
the interrupt key reaches the program through the event loop's own handler. The board's console comes with the
debugger's next read of the connection, so the key waits until the resume packet has gone: typed before the program
runs, it is an ordinary quit.

  $ sed -e '1a\' -e 'send set target-async on\\n\nexpect (vesk) \nsend set debug remote 1\\n\nexpect (vesk) ' \
  >   -e 's/^expect spinning$/expect $vCont;c#/' steps > async-steps
  $ pty-session -- sparc-qel-elf-vesk -nx -q spin < async-steps | grep -E 'SIGINT|^kill|^y$'
  Program received signal SIGINT, Interrupt.
  It stopped with signal SIGINT, Interrupt.
  kill
  y

In batch mode each command waits for the one before it to stop.

  $ sparc-qel-elf-vesk -nx -q -batch spin -ex 'set target-async on' -ex 'target remote | leon3-monitor spin 2>/dev/null' \
  >   -ex 'break 5' -ex 'continue' -ex 'p $pc' -ex 'kill' 2>&1 | grep -E '^Breakpoint 1,|^\$1'
  Breakpoint 1, main () at spin.c:5
  $1 = (void (*)()) 0x40002294 <main+32>

A termination request ends the debugger while it waits for the program in batch mode, as quit does, and with the
status of a process that the signal ended: a run cut short is no success. Nobody interrupted the program, and no
"Quit" is told.

  $ sparc-qel-elf-vesk -nx -q -batch spin -ex 'target remote | leon3-monitor spin 2>/dev/null' -ex 'continue' \
  >   -ex 'echo not reached\n' > term.out 2>&1 &
  $ for i in $(seq 3000); do grep -qs spinning term.out && break; sleep 0.1; done; kill -TERM $!; wait $!
  [143]
  $ grep -c -E 'Quit|not reached' term.out
  0
  [1]

A termination request at the prompt ends the debugger as quit does: it detaches, waiting for the stub's answer, so
that the program runs on to its end on the board and its last output is not lost. What it prints on the way starts
on a line of its own, after the line half typed at the prompt, and the status is again the signal's.

  $ printf '#include <stdio.h>\nint main(void)\n{\n  puts("ran to its end");\n  return 0;\n}\n' > ends.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g ends.c -o ends
  $ pty-session -- sparc-qel-elf-vesk -nx -q ends -ex 'target remote | leon3-monitor ends 2> board.err' \
  >   -ex 'break main' -ex continue <<'END' | sed -n '/^(vesk)/,$p' | grep -v '^$' | sed "s#$PWD#PWD#"
  > expect (vesk) 
  > send print 1+
  > expect print 1+
  > signal TERM
  > expect Ending remote debugging.
  > wait
  > END
  (vesk) 
  print 1+
  Detaching from program: PWD/ends, process 1
  Ending remote debugging.
  exit 143
  $ cat board.err
  ran to its end

A terminal that goes away while the program runs ends the debugger as a hangup at the prompt does, though the wait
never comes back to the prompt: by the hangup signal itself (-1), once the session is ended as quit ends it, and
not with the status of a quit that succeeded.

  $ sed -e '/^expect spinning$/q' steps > hangup-steps && printf 'signal HUP\nwait\n' >> hangup-steps
  $ pty-session -- sparc-qel-elf-vesk -nx -q spin < hangup-steps | tail -1
  exit -1

Nor does it wait for the stub's command to end, which the board's monitor does only once the program has: the end
comes at once, as for a termination request, and the monitor ends with the debugger, before the program here
could end and say so.

  $ printf '#include <stdio.h>\nvolatile unsigned i;\nint main(void) {\n  puts("spinning");\n' > lap.c
  $ printf '  for (i = 0; i < 20000000; ++i)\n    continue;\n  puts("ran to its end");\n}\n' >> lap.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g lap.c -o lap
  $ for signal in TERM HUP; do
  >   printf 'expect (vesk) \nsend continue\\n\nexpect spinning\nsignal %s\nwait\n' $signal \
  >     | pty-session -- sparc-qel-elf-vesk -nx -q lap -ex 'target remote | leon3-monitor lap 2> lap.err' | tail -1
  >   cat lap.err
  > done
  exit 143
  exit -1
