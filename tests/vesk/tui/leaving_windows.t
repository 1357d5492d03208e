However the debugger ends while its windows are up, it gives the terminal back as it found it: in its line mode, with
the typed keys echoed, and off the windows' screen. Each way out is taken at a terminal of each of the types here:
quit, end of input (control-D), quit with the board's program live and the question answered, an internal error that
ends the debugger, one that ends it with a core file, the maintenance command that has it dump core, and a signal that
tells it to end. After each, the shell that started the debugger asks the terminal for its mode and tells how the
debugger ended, and the terminal multiplexer says whether the alternate screen is still on (vt100 has none).

The debugger raises its core-file limit before it aborts. So that no core file is left, it runs with a limit of one
byte that it may not raise, not even as the superuser: the kernel then writes none, whatever the system does with
core files. The limit is not 0, which would keep the debugger from trying.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cp "$TESTDIR/../run/samples/three_functions.c" prog.c
  $ pelk -g -O0 prog.c -o prog
  $ cat > quit <<'STEPS'
  > send quit\n
  > STEPS
  $ cat > end-of-input <<'STEPS'
  > send \x04
  > STEPS
  $ cat > board <<'STEPS'
  > send target remote | leon3-monitor prog\n
  > expect Remote debugging using
  > expect (vesk)
  > send quit\n
  > expect (y or n)
  > send y\n
  > STEPS
  $ cat > internal-error <<'STEPS'
  > send maint set internal-error quit yes\n
  > expect (vesk)
  > send maint set internal-error corefile no\n
  > expect (vesk)
  > send maint internal-error gone\n
  > STEPS
  $ cat > core-file <<'STEPS'
  > send maint set internal-error quit yes\n
  > expect (vesk)
  > send maint set internal-error corefile yes\n
  > expect (vesk)
  > send maint internal-error gone\n
  > STEPS
  $ cat > dump-me <<'STEPS'
  > send maint dump-me\n
  > expect (y or n)
  > send y\n
  > STEPS
  $ cat > terminated <<'STEPS'
  > send shell kill -TERM $PPID\n
  > STEPS
  $ limited=$(if [ "$(id -u)" = 0 ]; then echo setpriv --inh-caps -sys_resource --bounding-set -sys_resource; fi)
  $ limited="$limited prlimit --core=1:1"
  $ leave() {
  >   { echo 'expect (vesk)'; cat "$2"; echo wait; } |
  >     screen-session -- sh -c "TERM=$1 $limited sparc-qel-elf-vesk -nx -q -tui prog; echo \$? > status
  >       stty -a > mode; tmux display-message -p '#{alternate_on}' > alternate" > session || cat session
  >   printf '%-15s %-15s status %3s, %s, alternate screen %s\n' $1 $2 "$(cat status)" \
  >     "$(tr ' ;' '\n\n' < mode | grep -x -e -icanon -e icanon -e -echo -e echo | paste -sd' ')" "$(cat alternate)"
  > }
  $ for term in xterm xterm-256color tmux-256color vt100; do
  >   for way in quit end-of-input board internal-error core-file dump-me terminated; do leave $term $way; done
  > done
  xterm           quit            status   0, icanon echo, alternate screen 0
  xterm           end-of-input    status   0, icanon echo, alternate screen 0
  xterm           board           status   0, icanon echo, alternate screen 0
  xterm           internal-error  status   1, icanon echo, alternate screen 0
  xterm           core-file       status 134, icanon echo, alternate screen 0
  xterm           dump-me         status 131, icanon echo, alternate screen 0
  xterm           terminated      status 143, icanon echo, alternate screen 0
  xterm-256color  quit            status   0, icanon echo, alternate screen 0
  xterm-256color  end-of-input    status   0, icanon echo, alternate screen 0
  xterm-256color  board           status   0, icanon echo, alternate screen 0
  xterm-256color  internal-error  status   1, icanon echo, alternate screen 0
  xterm-256color  core-file       status 134, icanon echo, alternate screen 0
  xterm-256color  dump-me         status 131, icanon echo, alternate screen 0
  xterm-256color  terminated      status 143, icanon echo, alternate screen 0
  tmux-256color   quit            status   0, icanon echo, alternate screen 0
  tmux-256color   end-of-input    status   0, icanon echo, alternate screen 0
  tmux-256color   board           status   0, icanon echo, alternate screen 0
  tmux-256color   internal-error  status   1, icanon echo, alternate screen 0
  tmux-256color   core-file       status 134, icanon echo, alternate screen 0
  tmux-256color   dump-me         status 131, icanon echo, alternate screen 0
  tmux-256color   terminated      status 143, icanon echo, alternate screen 0
  vt100           quit            status   0, icanon echo, alternate screen 0
  vt100           end-of-input    status   0, icanon echo, alternate screen 0
  vt100           board           status   0, icanon echo, alternate screen 0
  vt100           internal-error  status   1, icanon echo, alternate screen 0
  vt100           core-file       status 134, icanon echo, alternate screen 0
  vt100           dump-me         status 131, icanon echo, alternate screen 0
  vt100           terminated      status 143, icanon echo, alternate screen 0

The lines that come as the windows close are left on the terminal's own screen, after the shell's: quit answered
yes detaches, and the program then runs on to its end on the board. The shell asks the multiplexer for that screen
once the debugger has ended. The debugger's lines and the program's are each checked in their own order, however
the two come together.

  $ printf '#include <stdio.h>\nint main(void)\n{\n  puts("ran to its end");\n  return 0;\n}\n' > ends.c
  $ pelk -g -O0 ends.c -o ends
  $ screen-session -- sh -c "echo before the debugger; sparc-qel-elf-vesk -nx -q -tui ends \
  >   -ex 'target remote | leon3-monitor ends' -ex 'break main' -ex continue; tmux capture-pane -p -J > after" <<'STEPS'
  > expect (vesk)
  > send quit\n
  > expect (y or n)
  > send y\n
  > wait
  > STEPS
  exit 0
  $ python3 - after "$PWD" <<'CHECK'
  > import sys
  > screen = open(sys.argv[1]).read().replace(sys.argv[2], "PWD").split("\n")
  > shown = "".join(screen[screen.index("before the debugger") + 1:])
  > ours = "Detaching from program: PWD/ends, process 1" "Ending remote debugging."
  > theirs = "ran to its end"
  > # The program writes to the terminal as the debugger ends, so its characters may come among the debugger's.
  > woven = {(0, 0)}
  > for c in shown:
  >     woven = {(i + 1, j) for i, j in woven if i < len(ours) and ours[i] == c} | \
  >             {(i, j + 1) for i, j in woven if j < len(theirs) and theirs[j] == c}
  > print("each in its order" if (len(ours), len(theirs)) in woven else shown)
  > CHECK
  each in its order

The termination signal ends the debugger at once also while the windows are up and the board's program is live:
the detach's line, however full the command window, waits for no key at the page's end.

  $ pty-session TERM=xterm -- sparc-qel-elf-vesk -nx -q -tui ends -ex 'target remote | leon3-monitor ends' \
  >   -ex 'break main' -ex continue <<'END' | tail -2
  > expect (vesk)
  > signal TERM
  > wait
  > modes
  > END
  exit 143
  icanon echo

So it does while the windows' question waits for its answer, quit's own as any other's.

  $ for command in quit kill; do
  >   pty-session TERM=xterm -- sparc-qel-elf-vesk -nx -q -tui ends -ex 'target remote | leon3-monitor ends' \
  >     -ex 'break main' -ex continue <<END | tail -3
  > expect (vesk)
  > send $command\n
  > expect (y or n)
  > signal TERM
  > wait
  > modes
  > END
  > done
  Quit anyway? (y or n)
  exit 143
  icanon echo
  Kill the program being debugged? (y or n)
  exit 143
  icanon echo

An interrupt ends the question as the console's does, and the answer it would have given is not taken: the
breakpoint stays.

  $ pty-session TERM=xterm -- sparc-qel-elf-vesk -nx -q -tui ends -ex 'break main' \
  >   <<'END' | grep -o -e 'Quit$' -e 'keep y' -e 'exit 0'
  > expect (vesk)
  > send delete\n
  > expect (y or n)
  > send \x03
  > expect Quit
  > expect (vesk)
  > send info breakpoints\n
  > expect in main at ends.c:4
  > send quit\n
  > wait
  > END
  Quit
  keep y
  exit 0

A command runs in a mode of its own, in which an interrupt keeps the keys typed ahead; windows that a command
switches on keep the mode from before it as the one to give back. After each way out, the terminal's modes that are
not as the debugger found them: the windows switched on, off and on again by their key, then quit; quit answered
yes on the board; the termination signal at the prompt.

  $ mkdir ways
  $ cat > ways/toggled <<'STEPS'
  > expect (vesk)
  > send tui enable\n
  > expect (vesk)
  > send \x18a
  > expect (vesk)
  > send \x18a
  > expect (vesk)
  > send quit\n
  > STEPS
  $ cat > ways/board <<'STEPS'
  > expect (vesk)
  > send target remote | leon3-monitor prog\n
  > expect Remote debugging using
  > expect (vesk)
  > send tui enable\n
  > expect (vesk)
  > send quit\n
  > expect (y or n)
  > send y\n
  > STEPS
  $ cat > ways/terminated <<'STEPS'
  > expect (vesk)
  > send tui enable\n
  > expect (vesk)
  > signal TERM
  > STEPS
  $ for term in xterm xterm-256color screen; do
  >   for way in toggled board terminated; do
  >     printf '%-15s %-11s %s\n' $term $way "$({ cat ways/$way; printf 'wait\nchanges\n'; } |
  >       pty-session TERM=$term -- sparc-qel-elf-vesk -nx -q prog | tail -2 | paste -sd ' ')"
  >   done
  > done
  xterm           toggled     exit 0 as found
  xterm           board       exit 0 as found
  xterm           terminated  exit 143 as found
  xterm-256color  toggled     exit 0 as found
  xterm-256color  board       exit 0 as found
  xterm-256color  terminated  exit 143 as found
  screen          toggled     exit 0 as found
  screen          board       exit 0 as found
  screen          terminated  exit 143 as found
  $ rm -r ways

Nothing but what the test made is left, no core file among it.

  $ ls
  after
  alternate
  board
  core-file
  dump-me
  end-of-input
  ends
  ends.c
  internal-error
  mode
  prog
  prog.c
  quit
  session
  status
  terminated
