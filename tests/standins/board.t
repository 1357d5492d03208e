The board's debug monitor stands between a debugger and the simulator's stub, on standard input and output.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ talk() { python3 "$TESTDIR/board_client.py" leon3-monitor "$@"; }
  $ address() { printf '%x' $((0x$(sparc-qel-elf-nm "$1" | awk -v s="$2" '$3 == s { print $1 }') + ${3:-0})); }

The program waits at its first instruction; its end is reported with its exit status, and the board answers for it
after that. What the program writes to its console comes as console output before the stop, and once the program
has ended the monitor exits with its status.

  $ printf '#include <stdio.h>\nint main(void) { puts("hello"); return 7; }\n' > hello.c
  $ pelk hello.c -o hello
  $ talk hello -- '?' c '?' g
  ? -> T05thread:01;
  O: hello
  c -> W07
  ? -> W07
  g -> E01
  [7]

The debugger is offered packets of 16 KiB, four times what the simulator's stub takes: a memory read or write that
is longer than the stub takes is done in pieces that it does, one after another, and a read that runs into memory
that is not there gives what came before it, as a shorter reply. Any other packet that the stub could not take is
answered as one that it does not know, not sent to it. The reads after a write show what it wrote.

  $ digits=$(python3 -c 'print("".join("%02x" % (i * 37 % 251) for i in range(3000)))')
  $ talk hello -- qSupported m40000000,2000 "M40010000,bb8:$digits" m40010000,bb8 m40010800,4 m7ff800,1000 \
  >   m800000,1000 "qRcmd,$(printf '41%.0s' $(seq 3000))" '?' > replies
  [137]
  $ awk '{ print substr($1, 1, 20), $2, (length($3) > 40 && $3 !~ /[^0-9a-f]/ ? length($3) " digits" : $3 == "" ? "(empty)" : $3) }' replies
  qSupported -> PacketSize=4000;vContSupported+;multiprocess+;QStartNoAckMode+
  m40000000,2000 -> 16384 digits
  M40010000,bb8:00254a -> OK
  m40010000,bb8 -> 6000 digits
  m40010800,4 -> * (glob)
  m7ff800,1000 -> 4096 digits
  m800000,1000 -> E* (glob)
  qRcmd,41414141414141 -> (empty)
  ? -> T05thread:01;
  $ grep -c "^m40010000,bb8 -> $digits\$" replies
  1
  $ grep "^m40010800,4 " replies | grep -c " $(echo "$digits" | cut -c4097-4104)\$"
  1

When the debugger detaches, the program runs on to its end without the debugger's breakpoints, its console on
standard error, and the monitor exits with the program's status. When the debugger kills the program, or goes away
without a word, the monitor exits with 137, the status of a killed program, and after a trap with 125.

  $ talk hello -- '?' "Z0,$(address hello main),4" D 2> console
  ? -> T05thread:01;
  Z0,*,4 -> OK (glob)
  D -> OK
  [7]
  $ cat console
  hello
  $ talk hello -- '?' k
  ? -> T05thread:01;
  k
  [137]
  $ talk hello -- '?'
  ? -> T05thread:01;
  [137]

The removal of a breakpoint that the simulator's stub took is answered at once, and goes to the stub with whatever
goes next: here before the program runs on past the second call of f. So does a breakpoint where the stub took one
before, planted there again, which stops the program at the second call. A removal of a breakpoint that the stub does
not have gets the stub's answer.

  $ printf 'int f(int x) { return x + 1; }\nint main(void) { return f(f(5)); }\n' > twice.c
  $ pelk twice.c -o twice
  $ f=$(address twice f)
  $ talk twice -- '?' "Z0,$f,4" c "z0,$f,4" c
  ? -> T05thread:01;
  Z0,*,4 -> OK (glob)
  c -> T05thread:01;
  z0,*,4 -> OK (glob)
  c -> W07
  [7]
  $ talk twice -- '?' "Z0,$f,4" c "z0,$f,4" "Z0,$f,4" c "z0,$f,4" "z0,$f,4" c
  ? -> T05thread:01;
  Z0,*,4 -> OK (glob)
  c -> T05thread:01;
  z0,*,4 -> OK (glob)
  Z0,*,4 -> OK (glob)
  c -> T05thread:01;
  z0,*,4 -> OK (glob)
  z0,*,4 -> E22 (glob)
  c -> W07
  [7]

A debugger may go before the monitor has answered it, and not wait for the acknowledgement of its last packet: a
write that finds the connection closed is its going too, and the monitor says nothing of it.

  $ python3 - <<'END'
  > import os, subprocess
  > reader, writer = os.pipe()
  > os.close(reader)
  > board = subprocess.run(['leon3-monitor', 'hello'], input=b'$?#3f', stdout=writer, stderr=subprocess.PIPE)
  > print(board.returncode, board.stderr.decode() or '(nothing on standard error)')
  > END
  137 (nothing on standard error)

Before the debugger first writes into the stack at a stop, the program's register windows are stored there, so
that a write to a caller's frame is what the caller finds when it returns: main keeps 7 in %l0 across a call, and
the debugger, having read it, changes its saved copy to 42. Until then the windows stay in the registers, but the debugger is shown
the window mask that saving them leaves, only the window above the current one invalid, so that registers it writes
back are right after the windows were saved. The registers come with each stop, that mask among them, so that the
debugger need not ask for them.

  $ cat > frames.s <<'END'
  >         .global main
  > main:   save    %sp, -96, %sp
  >         mov     7, %l0
  >         call    inner
  >          nop
  >         mov     %l0, %i0
  >         ret
  >          restore
  > inner:  save    %sp, -96, %sp
  >         nop
  >         ret
  >          restore
  > END
  $ pelk frames.s -o frames
  $ stop=$(address frames inner 4)
  $ talk frames -- '?' "Z0,$stop,4" c:66 g:66 'm{r30},4' g:66 'M{r30},4:0000002a' 'm{r30},4' "z0,$stop,4" c
  ? -> T05thread:01;
  Z0,*,4 -> OK (glob)
  c -> T05thread:01; r66=40
  g -> r66=40
  m*,4 -> 00000007 (glob)
  g -> r66=40
  M*,4:0000002a -> OK (glob)
  m*,4 -> 0000002a (glob)
  z0,*,4 -> OK (glob)
  c -> W2a
  [42]

A debugger that writes back the registers it read before the windows were saved writes the mask that saving them
left, so that the caller still loads its frame from the stack and finds the debugger's write.

  $ talk frames -- '?' "Z0,$stop,4" c g:66 'm{r30},4' 'M{r30},4:0000002a' 'G{g}' "z0,$stop,4" c | tail -3
  G* -> OK (glob)
  z0,*,4 -> OK (glob)
  c -> W2a

A read of a save area whose window is still in the registers is answered from the registers, as the save area
will hold them, without the program being made to store its windows: here each function stores zero over its own
saved %l0, and the stops come after a recursion has stored all the windows, at main (the only one in the registers)
and then at inner, two calls further down; a read longer than the simulator's stub takes is answered alike.

  $ cat > windows.s <<'END'
  >         .global main
  > main:   save    %sp, -96, %sp
  >         call    down
  >          mov    10, %o0
  >         mov     7, %l0
  >         st      %g0, [%sp]
  >         call    mid
  >          nop
  >         mov     %l0, %i0
  >         ret
  >          restore
  > mid:    save    %sp, -96, %sp
  >         mov     8, %l0
  >         st      %g0, [%sp]
  >         mov     %fp, %g5
  >         call    inner
  >          nop
  >         ret
  >          restore
  > inner:  save    %sp, -96, %sp
  >         mov     9, %l0
  >         st      %g0, [%sp]
  >         nop
  >         ret
  >          restore
  > down:   save    %sp, -96, %sp
  >         cmp     %i0, 0
  >         be      1f
  >          nop
  >         call    down
  >          sub    %i0, 1, %o0
  > 1:      ret
  >          restore
  > END
  $ pelk windows.s -o windows
  $ at_main=$(address windows main 20) at_inner=$(address windows inner 12)
  $ talk windows -- qSupported '?' "Z0,$at_main,4" c g:66 'm{r14},4' "z0,$at_main,4" "Z0,$at_inner,4" c g:66 \
  >   'm{r14},4' 'm{r30},4' 'm{r5},4' 'm{r14},40' 'm{r14},1000' "z0,$at_inner,4" c | sed 's/^qSupported -> .*/qSupported/'
  qSupported
  ? -> T05thread:01;
  Z0,*,4 -> OK (glob)
  c -> T05thread:01;
  g -> r66=80
  m*,4 -> 00000007 (glob)
  z0,*,4 -> OK (glob)
  Z0,*,4 -> OK (glob)
  c -> T05thread:01;
  g -> r66=20
  m*,4 -> 00000009 (glob)
  m*,4 -> 00000008 (glob)
  m*,4 -> 00000007 (glob)
  m*,40 -> 00000009*00000009*00000000* (glob)
  m*,1000 -> 00000009*00000009*00000000* (glob)
  z0,*,4 -> OK (glob)
  c -> W07

A look at those windows leaves the processor as the stop left it: a register read here finds the registers of the
window the program stopped in, as it found them before, and the program goes on from there to return main's %l0.

  $ talk windows -- '?' "Z0,$at_inner,4" c g:65,14,16,30 'm{r14},40' g:65,14,16,30 'm{r30},4' g:65,16 \
  >   "z0,$at_inner,4" c | awk '/^g / {
  >     key = $3; for (i = 4; i <= NF; ++i) if ($i ~ /^r16=/) key = key " " $i
  >     print (seen[key]++ ? "the same as before:" : "at the stop:"), key }
  >   /^c -> W/ { print "then:", $3 }'
  at the stop: r65=* r16=9 (glob)
  the same as before: r65=* r16=9 (glob)
  the same as before: r65=* r16=9 (glob)
  then: W07

A trap is reported as the signal it stands for, with the registers as they were at the trapping instruction, and
the board stays there.

  $ printf '        .global main\nmain:   save %%sp, -96, %%sp\n        nop\n        unimp 0\n' > trap.s
  $ pelk trap.s -o trap
  $ talk trap -- '?' c g:68 c k
  ? -> T05thread:01;
  c -> T04thread:01;
  g -> r68=* (glob)
  c -> T04thread:01;
  k
  [125]
  $ talk trap -- '?' c g:68 k | grep -c "r68=$(address trap main 8)"
  1

Told to end while the program runs, the monitor ends the simulator with it and goes as the signal says.

  $ printf 'int main(void) { for (;;) ; }\n' > loop.c
  $ pelk loop.c -o loop
  $ talk "$PWD/loop" -- '?' '&c' '!TERM'
  ? -> T05thread:01;
  c -> (running)
  SIGTERM -> ended by SIGTERM
  $ pgrep -f -- "-kernel $PWD/loop" || echo no simulator left
  no simulator left
  $ talk "$PWD/loop" -- '?' '&c' '!HUP'
  ? -> T05thread:01;
  c -> (running)
  SIGHUP -> ended by SIGHUP
  $ pgrep -f -- "-kernel $PWD/loop" || echo no simulator left
  no simulator left

On a port of the loopback, for `target remote :PORT`; a missing program is refused, and so is a wrong command line,
with what is wrong before the usage, all on standard error, since standard output may be the debugger's end.

  $ leon3-monitor missing
  leon3-monitor: missing: No such file or directory
  [1]
  $ for arguments in '--port 0 hello' '--port' '--no-such-option hello' '--check' 'hello hello.c' '--check --port 1 hello'; do
  >   leon3-monitor $arguments > out 2> errors; echo "status $?"; head -2 errors; cat out
  > done
  status 2
  leon3-monitor: not a port: 0
  Usage: leon3-monitor [--port PORT] PROGRAM
  status 2
  leon3-monitor: --port needs a port
  Usage: leon3-monitor [--port PORT] PROGRAM
  status 2
  leon3-monitor: unrecognized option '--no-such-option'
  Usage: leon3-monitor [--port PORT] PROGRAM
  status 2
  leon3-monitor: no program given
  Usage: leon3-monitor [--port PORT] PROGRAM
  status 2
  leon3-monitor: one program only, not both hello and hello.c
  Usage: leon3-monitor [--port PORT] PROGRAM
  status 2
  leon3-monitor: --check and --port do not go together
  Usage: leon3-monitor [--port PORT] PROGRAM
