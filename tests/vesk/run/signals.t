The signal table lists every signal the debugger knows, one line each (148 of them), padded to the description
columns; a name of 13 characters or more is followed by one space.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info signals' > table
  $ sed -n '1,5p' table
  Signal        Stop	Print	Pass to program	Description
  
  SIGHUP        Yes	Yes	Yes		Hangup
  SIGINT        Yes	Yes	No		Interrupt
  SIGQUIT       Yes	Yes	Yes		Quit
  $ grep -c '	' table
  149
  $ tail -3 table
  EXC_BREAKPOINT Yes	Yes	Yes		Breakpoint
  
  Use the "handle" command to change these tables.
  $ grep -e '^SIGALRM' -e '^SIGTRAP' -e '^SIG32 ' -e '^SIGCANCEL' table
  SIGTRAP       Yes	Yes	No		Trace/breakpoint trap
  SIGALRM       No	No	Yes		Alarm clock
  SIGCANCEL     No	No	Yes		LWP internal signal
  SIG32         Yes	Yes	Yes		Real-time event 32

One signal is named, or numbered 1 to 15 by an expression; `info handle` is the same command.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info signals EXC_BAD_ACCESS' -ex 'info handle 7*2' -ex 'info signals 3+13'
  Signal        Stop	Print	Pass to program	Description
  EXC_BAD_ACCESS Yes	Yes	Yes		Could not access memory
  Signal        Stop	Print	Pass to program	Description
  SIGALRM       No	No	Yes		Alarm clock
  Signal        Stop	Print	Pass to program	Description
  Only signals 1-15 are valid as numeric signals.
  Use "info signals" for a list of symbolic signals.

handle refuses what it does not know; the words before the bad one still take effect.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'handle' -ex 'handle 16 stop' -ex 'handle SIGHUP nostop SIGFOO' \
  >   -ex 'info signals SIGHUP'
  Argument required (signal to handle).
  Only signals 1-15 are valid as numeric signals.
  Use "info signals" for a list of symbolic signals.
  Unrecognized or ambiguous flag word: "SIGFOO".
  Signal        Stop	Print	Pass to program	Description
  SIGHUP        No	Yes	Yes		Hangup

At a terminal handle shows the lines of the signals it changed, in the order of their numbers, and asks before it
changes the signals the debugger uses itself.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send handle SIGUSR1 nostop noprint\n
  > expect (vesk) 
  > send handle 14-10 nostop\n
  > expect (vesk) 
  > send handle SIGINT pass\n
  > expect (y or n) 
  > send n\n
  > expect (vesk) 
  > send handle SIGALRM\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps
  (vesk) 
  handle SIGUSR1 nostop noprint
  Signal        Stop	Print	Pass to program	Description
  SIGUSR1       No	No	Yes		User defined signal 1
  (vesk) 
  handle 14-10 nostop
  Signal        Stop	Print	Pass to program	Description
  SIGBUS        No	Yes	Yes		Bus error
  SIGSEGV       No	Yes	Yes		Segmentation fault
  SIGSYS        No	Yes	Yes		Bad system call
  SIGPIPE       No	Yes	Yes		Broken pipe
  SIGALRM       No	No	Yes		Alarm clock
  (vesk) 
  handle SIGINT pass
  SIGINT is used by the debugger.
  Are you sure you want to change it? (y or n) 
  n
  Not confirmed, unchanged.
  (vesk) 
  handle SIGALRM
  Signal        Stop	Print	Pass to program	Description
  SIGALRM       No	No	Yes		Alarm clock
  (vesk) 
  exit 0

The older single-letter commands toggle one flag.

  $ sparc-qel-elf-vesk -nx -q -batch -xdb -ex 'z SIGUSR1 s' -ex 'lz SIGUSR1' -ex 'z SIGUSR1 s' -ex 'lz SIGUSR1' \
  >   -ex 'z SIGUSR1 x'
  Signal        Stop	Print	Pass to program	Description
  SIGUSR1       No	Yes	Yes		User defined signal 1
  Signal        Stop	Print	Pass to program	Description
  SIGUSR1       Yes	Yes	Yes		User defined signal 1
  Invalid signal handling flag.

$_siginfo is void without a thread, and handle completes signal names and its actions.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'ptype $_siginfo' -ex 'complete handle SIGUSR' -ex 'complete handle nos'
  type = void
  handle SIGUSR1
  handle SIGUSR2
  handle nostop
