At a terminal the debugger shows its prompt, and an empty line repeats the command before it. terminal.py plays the
steps on a pseudo-terminal of 24 lines and prints the screen up to each text it waits for.

  $ run() { python3 "$SOURCE_ROOT/tests/vesk/console/terminal.py" TERM=dumb VESKHISTFILE=$PWD/history HOME=$PWD -- sparc-qel-elf-vesk -nx -q; }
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
  shell  show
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
  > send echo after\\n\n
  > expect \nafter
  > send \x04
  > wait
  > END
  (vesk) 
  Quit
  
  (vesk) echo after\n
  after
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
  exit 0
  $ cat history
  set history save on
