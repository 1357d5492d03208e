A script may end the session from where it runs: a breakpoint's `stop` method that detaches, disconnects or kills
the program leaves the debugger with nothing to stop at, and it goes on with no program; `sys.exit` in a `python`
command leaves the debugger as `quit` does, detaching the board's program first, so that it runs on to its end,
and the debugger's status is the one given to `sys.exit`.

  $ printf '#include <stdio.h>\nint main(void) { puts("hello"); return 7; }\n' > hello.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g hello.c -o hello
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch hello "$@" 2>&1; }
  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ cat > leave.py <<'END'
  > class Leave(vesk.Breakpoint):
  >     def __init__(self, spec, how):
  >         super().__init__(spec)
  >         self.how = how
  >     def stop(self):
  >         vesk.execute(self.how)
  >         return self.how != "detach"
  > END

The stop method leaves in each of the three ways. The debugger then has no program and no thread, the breakpoint
stays, and the board's program runs on to its end after the detach and is ended after the other two.

  $ for how in detach disconnect kill; do
  >   simulate --debug $port hello > board.out 2>&1 &
  >   vesk -ex "target remote :$port" -ex 'source leave.py' -ex "python Leave('main', '$how')" -ex continue \
  >     -ex 'info program' -ex 'python print(vesk.selected_thread())' -ex 'info breakpoints'
  >   wait $!; echo "status $?"; cat board.out
  > done
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file hello.c, line 2. (glob)
  The program being debugged is not being run.
  None
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x* in main at hello.c:2 (glob)
  status 7
  hello
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file hello.c, line 2. (glob)
  The program being debugged is not being run.
  None
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x* in main at hello.c:2 (glob)
  \tbreakpoint already hit 1 time (esc)
  status 137
  leon3-monitor: the debugger's connection closed; the program was ended
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file hello.c, line 2. (glob)
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  The program being debugged is not being run.
  None
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x* in main at hello.c:2 (glob)
  \tbreakpoint already hit 1 time (esc)
  status 137
  leon3-monitor: the debugger killed the program
