At a terminal the debugger shows its prompt, and an empty line repeats the command before it. pty-session plays the
steps on a pseudo-terminal of 24 lines and prints the screen up to each text it waits for. While a command runs the
line editor has let go of the terminal, which echoes keys itself and may take a control-D as the end of a line; so
keys are typed only once a prompt shows, or together with the line before them.

  $ run() { pty-session TERM=dumb VESKHISTFILE=$PWD/history HOME=$PWD -- sparc-qel-elf-vesk -nx -q; }
  $ run <<'END'
  > expect (vesk) 
  > send echo x\\n\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  echo x\n
  x
  (vesk) 
  
  x
  (vesk) 
  exit 0

TAB completes a command's name, and a second TAB lists the choices.

  $ run <<'END'
  > expect (vesk) 
  > send interp\t
  > expect interpreter-exec 
  > send \x15sh\t\t
  > expect show
  > send \x15quit\n
  > wait
  > END
  (vesk) 
  interpreter-exec 
  (vesk) sh
  sharedlibrary  shell          show
  exit 0

The input rules of a typed line: a "server " command is not remembered, so an empty line repeats the one before it; a
trailing backslash continues the line; a backslash alone and then an empty line run nothing and leave nothing to
repeat; and a comment runs nothing, so an empty line after it does nothing either.

  $ run <<'END'
  > expect (vesk) 
  > send echo one\\n\n
  > expect (vesk) 
  > send server echo two\\n\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send echo th\\\nree\\n\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send \\\n\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send echo four\\n\n
  > expect (vesk) 
  > send # a comment\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  echo one\n
  one
  (vesk) 
  server echo two\n
  two
  (vesk) 
  
  one
  (vesk) 
  echo th\
  ree\n
  three
  (vesk) 
  
  three
  (vesk) 
  \
  (vesk) 
  
  (vesk) 
  echo four\n
  four
  (vesk) 
  # a comment
  (vesk) 
  
  (vesk) 
  exit 0

With saving on, the history outlives the session: the next one shows it.

  $ run <<'END'
  > expect (vesk) 
  > send set history save on\n
  > expect (vesk) 
  > send echo remembered\\n\n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  set history save on
  (vesk) 
  echo remembered\n
  remembered
  (vesk) 
  exit 0
  $ run <<'END'
  > expect (vesk) 
  > send show commands\n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  show commands
      1  set history save on
      2  echo remembered\n
      3  quit
      4  show commands
  (vesk) 
  exit 0

Output stops after a screen of 23 lines, and control-C at the page prompt ends the command and gives the prompt back.

  $ run <<'END'
  > expect (vesk) 
  > send set $i = 0\n
  > expect (vesk) 
  > send while $i < 40\n
  > expect >
  > send echo line\\n\n
  > expect >
  > send set $i = $i + 1\n
  > expect >
  > send end\n
  > expect ---Type <return> to continue, or q <return> to quit---
  > send \x03
  > expect (vesk) 
  > send echo still here\\n\n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  set $i = 0
  (vesk) 
  while $i < 40
   >
  echo line\n
   >
  set $i = $i + 1
   >
  end
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  line
  ---Type <return> to continue, or q <return> to quit---
  Quit
  (vesk) 
  echo still here\n
  still here
  (vesk) 
  exit 0

Control-C at the prompt drops the line being typed.

  $ run <<'END'
  > expect (vesk) 
  > send echo never\x03
  > expect Quit
  > expect (vesk) 
  > send echo after\\n\n
  > expect \nafter
  > expect (vesk) 
  > send \x04
  > wait
  > END
  (vesk) 
  Quit
  
  (vesk) 
  echo after\n
  after
  
  (vesk) 
  exit 0

The termination signal ends the debugger as quit does, from its event loop rather than inside the signal handler: the
history is still saved.

  $ rm history
  $ run <<'END'
  > expect (vesk) 
  > send set history save on\n
  > expect (vesk) 
  > signal TERM
  > wait
  > END
  (vesk) 
  set history save on
  (vesk) 
  exit 143
  $ cat history
  set history save on

So does a hangup, and the debugger then ends by the hangup signal (-1), as a process that does not catch it would:
a session whose terminal went away did not succeed.

  $ rm history
  $ run <<'END'
  > expect (vesk) 
  > send set history save on\n
  > expect (vesk) 
  > signal HUP
  > wait
  > END
  (vesk) 
  set history save on
  (vesk) 
  exit -1
  $ cat history
  set history save on

The user's hook on quit still runs before a hangup ends the session.

  $ run <<'END' | tail -n 1
  > expect (vesk) 
  > send define hook-quit\n
  > expect >
  > send shell echo the hook ran > hooked\n
  > expect >
  > send end\n
  > expect (vesk) 
  > signal HUP
  > wait
  > END
  exit -1
  $ cat hooked
  the hook ran

The terminal is given back as quit gives it, in its line mode and with the typed keys echoed, also when the signal
(a termination request or a hangup) comes while the line editor waits for a line, and also with the board's program live, whose question the signal
does not ask.

  $ printf 'int main(void) { return 0; }\n' > live.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g live.c -o live
  $ for signal in TERM HUP; do run <<END
  > expect (vesk) 
  > signal $signal
  > wait
  > modes
  > END
  > done
  (vesk) 
  exit 143
  icanon echo
  (vesk) 
  exit -1
  icanon echo
  $ pty-session TERM=xterm -- sparc-qel-elf-vesk -nx -q live -ex 'target remote | leon3-monitor live' <<'END'
  > expect (vesk) 
  > signal TERM
  > wait
  > modes
  > END
  Reading symbols from live...done.
  Remote debugging using | leon3-monitor live
  0x00000000 in ?? ()
  (vesk) 
  exit 143
  icanon echo

A command that never returns to the event loop stops at its next interrupt check, as it does on an interrupt, and
then the debugger ends as quit does, at the prompt with the history saved. The loop says once that it runs.

  $ rm history
  $ run <<'END'
  > expect (vesk) 
  > send set history save on\n
  > expect (vesk) 
  > send set $i = 0\n
  > expect (vesk) 
  > send while 1\n
  > expect >
  > send if $i == 0\n
  > expect >
  > send echo looping\\n\n
  > expect >
  > send end\n
  > expect >
  > send set $i = 1\n
  > expect >
  > send end\n
  > expect looping
  > signal TERM
  > expect Quit
  > wait
  > END
  (vesk) 
  set history save on
  (vesk) 
  set $i = 0
  (vesk) 
  while 1
   >
  if $i == 0
    >
  echo looping\n
    >
  end
   >
  set $i = 1
   >
  end
  looping
  
  Quit
  exit 143
  $ tail -1 history
  end

So does a loop in batch mode, and what the command line gave after it does not run. Should the debugger not end,
timeout ends the wait for it and then the debugger.

  $ printf 'echo looping\\n\nwhile 1\nend\n' > loop.vesk
  $ sparc-qel-elf-vesk -nx -batch -x loop.vesk -ex 'echo not reached\n' > out 2>&1 &
  $ pid=$!
  $ timeout 300 sh -c 'until grep -qs looping out; do sleep 0.05; done'
  $ kill -TERM $pid
  $ timeout 300 tail --pid=$pid -f /dev/null || kill -KILL $pid
  $ wait $pid
  [143]
  $ cat out
  looping
  Quit

The history keeps HISTSIZE lines, none when it is negative, and 256 when it is not set.

  $ for size in -5 7; do
  >   printf 'expect (vesk) \nsend show history size\\n\nexpect \\n(vesk) \nsend quit\\n\nwait\n' |
  >     pty-session TERM=dumb HISTSIZE=$size -- sparc-qel-elf-vesk -nx -q |
  >     grep 'is [0-9]'
  > done
  The size of the command history is 0.
  The size of the command history is 7.
  $ printf 'expect (vesk) \nsend show history size\\n\nexpect \\n(vesk) \nsend quit\\n\nwait\n' |
  >   env -u HISTSIZE pty-session TERM=dumb -- sparc-qel-elf-vesk -nx -q |
  >   grep 'is [0-9]'
  The size of the command history is 256.

The history is not saved over a file the debugger is reading, such as the program.

  $ printf '\t.text\n\t.global start\nstart:\tretl\n\t nop\n' > prog.s
  $ sparc-qel-elf-as prog.s -o prog.o && sparc-qel-elf-ld -e start -o prog prog.o && cp prog prog.orig
  $ pty-session TERM=dumb HOME=$PWD -- sparc-qel-elf-vesk -nx -q prog <<'END' | sed "s#$PWD#/WORK#"
  > expect (vesk) 
  > send set history filename prog\n
  > expect (vesk) 
  > send set history save on\n
  > expect (vesk) 
  > send quit\n
  > expect reading.
  > wait
  > END
  Reading symbols from prog...(no debugging symbols found)...done.
  (vesk) 
  set history filename prog
  (vesk) 
  set history save on
  (vesk) 
  quit
  warning: Refusing to write over "/WORK/prog", which the debugger is reading.
  exit 0
  $ cmp prog prog.orig
