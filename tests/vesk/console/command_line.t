A command from -ex runs, and quiet batch mode prints nothing else.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'echo Hello\n'
  Hello

quit gives the exit status; an undefined command is an error, and batch mode still exits with 0 after it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'quit 3'
  [3]
  $ sparc-qel-elf-vesk -nx -q -batch -ex xyzzy -ex 'echo after\n'
  Undefined command: "xyzzy".  Try "help".
  after

Options take one dash or two and any unambiguous prefix. Files and commands run in the order given, the -ix and -iex
ones first, and each failure is reported without stopping the others.

  $ printf 'echo one\\n\n' > one.vesk
  $ printf 'echo init\\n\n' > init.vesk
  $ sparc-qel-elf-vesk --nx --qui --batch -ex 'echo two\n' -x one.vesk -x missing.vesk -ex 'echo three\n' -ix init.vesk -iex 'echo first\n'
  init
  first
  two
  one
  warning: missing.vesk: No such file or directory
  three

-xdb is known before the commands are made, and brings that debugger's ones for paging.

  $ sparc-qel-elf-vesk -xdb -nx -q -batch -ex 'help am' -ex 'help sm'
  Enable pagination
  Disable pagination

Without -q the banner comes first; batch mode implies -q.

  $ sparc-qel-elf-vesk -nx -batch -ex 'echo x\n'
  x
  $ sparc-qel-elf-vesk -nx -ex 'echo x\n' -ex quit < /dev/null > banner; head -2 banner
  Ostrel vesk (VESK) 7.7
  Copyright (C) 2026 The Ostrel authors.

The init file of the home directory runs first. The one of the current directory comes with the directory, not from
the user, so it runs only where the auto-load safe path allows, "$debugdir:$datadir/auto-load" unless set otherwise;
elsewhere it is declined with a warning. -nh leaves out the first, -nx both, and the same file reached both ways is
read once, as the home file.

  $ mkdir -p home data/auto-load data/python/vesk
  $ touch data/python/vesk/__init__.py
  $ printf 'echo home\\n\n' > home/.veskinit
  $ printf 'echo local\\n\n' > data/auto-load/.veskinit
  $ cd data/auto-load
  $ HOME=$PWD/../../home sparc-qel-elf-vesk -q -batch --data-directory=$PWD/.. -ex 'echo command\n'
  home
  local
  command
  $ HOME=$PWD/../../home sparc-qel-elf-vesk -nh -q -batch --data-directory=$PWD/..
  local
  $ HOME=$PWD/../../home sparc-qel-elf-vesk -nx -q -batch --data-directory=$PWD/..
  $ HOME=$PWD sparc-qel-elf-vesk -q -batch
  local
  $ HOME=$PWD/../../home sparc-qel-elf-vesk -nh -q -batch 2>&1 | sed "s|$PWD|DIR|g"
  warning: File "DIR/.veskinit" auto-loading has been declined by your `auto-load safe-path' set to "$debugdir:$datadir/auto-load".
  To enable execution of this file add
  \tadd-auto-load-safe-path DIR/.veskinit (esc)
  line to your configuration file "DIR/../../home/.veskinit".
  To completely disable this security protection add
  \tset auto-load safe-path / (esc)
  line to your configuration file "DIR/../../home/.veskinit".
  For more information about this security protection see the
  "Auto-loading safe path" section in the VESK manual.  E.g., run from the shell:
  \tinfo "(vesk)Auto-loading safe path" (esc)
  $ cd ../..

--version, --help and --configuration print their texts and exit with 0.

  $ sparc-qel-elf-vesk --version
  Ostrel vesk (VESK) 7.7
  Copyright (C) 2026 The Ostrel authors.
  This program has absolutely no warranty.
  It is not promised to be fit for any particular purpose.
  It may be copied only as its authors allow.
  Type "show copying" and "show warranty" for the notices in full.
  This VESK was configured as "--host=x86_64-linux-gnu --target=sparc-qel-elf".
  Type "show configuration" for configuration details.
  For bug reporting instructions, please see:
  <bugs@ostrel.example>.
  Find the VESK manual and other documentation resources online at:
  <https://ostrel.example/vesk/documentation/>.
  For help, type "help".
  Type "apropos word" to search for commands related to "word".
  $ sparc-qel-elf-vesk --help | head -4
  This is the Ostrel debugger.  Usage:
  
      vesk [options] [executable-file [core-file or process-id]]
      vesk [options] --args executable-file [inferior-arguments ...]

The help lists the init files that start-up reads before it points to more help, and with none it names none.

  $ HOME=/nonexistent sparc-qel-elf-vesk -help | tail -5
    --cd=DIR           Change current directory to DIR.
  
  For more information, type "help" from within VESK, or see the manual page sparc-qel-elf-vesk(1).
  Report bugs to "<bugs@ostrel.example>".
  
  $ mkdir help-home && touch help-home/.veskinit
  $ HOME=$PWD/help-home sparc-qel-elf-vesk -help | tail -6 | sed "s|$PWD|PWD|"
  At startup, VESK reads the following init files and executes their commands:
     * user-specific init file: PWD/help-home/.veskinit
  
  For more information, type "help" from within VESK, or see the manual page sparc-qel-elf-vesk(1).
  Report bugs to "<bugs@ostrel.example>".
  
  $ sparc-qel-elf-rtems4.11-vesk --configuration 2>/dev/null || sparc-qel-rtems4.11-vesk --configuration | head -3
  This VESK was configured as follows:
     configure --host=x86_64-linux-gnu --target=sparc-qel-rtems4.11
               --with-auto-load-dir=$debugdir:$datadir/auto-load

An unknown option, and --args without a program, fail with status 1; so does an interpreter that does not exist.

  $ sparc-qel-elf-vesk --frobnicate
  sparc-qel-elf-vesk: unrecognized option '--frobnicate'
  Use `sparc-qel-elf-vesk --help' for a complete list of options.
  [1]
  $ sparc-qel-elf-vesk -nx -batch --args
  sparc-qel-elf-vesk: `--args' specified but no program specified
  [1]
  $ sparc-qel-elf-vesk -nx -batch -i nowhere
  Interpreter `nowhere' unrecognized
  [1]

A baud rate or a timeout that is not a number is warned of, on a line of its own, and the setting keeps its value.

  $ sparc-qel-elf-vesk -nx -q -batch -b fast -l 5 -ex 'show serial baud' -ex 'show remotetimeout' 2>&1
  warning: could not set baud rate to `fast'.
  Baud rate for remote serial I/O is -1.
  Timeout limit to wait for target to respond is 5.
  $ sparc-qel-elf-vesk -nx -q -batch -b 4800 -l soon -ex 'show serial baud' -ex 'show remotetimeout' 2>&1
  warning: could not set timeout limit to `soon'.
  Baud rate for remote serial I/O is 4800.
  Timeout limit to wait for target to respond is 2.

--batch-silent drops what goes to standard output from the moment it is read, but not the errors.

  $ sparc-qel-elf-vesk -nx -batch-silent -ex 'echo hidden\n' -ex xyzzy
  Undefined command: "xyzzy".  Try "help".
  $ sparc-qel-elf-vesk -batch-silent --version

Commands read from a pipe, not a terminal, run without line editing after a plain prompt; a last line without a
newline still runs, and the end of the input quits.

  $ printf 'echo piped\\n\necho last\\n' | sparc-qel-elf-vesk -nx -q
  (vesk) piped
  (vesk) last
  (vesk) quit

A working directory that is gone by the time the debugger starts is warned about, and start-up goes on with "." as its
name.

  $ mkdir gone && cd gone && rmdir ../gone
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'echo on\n'
  sparc-qel-elf-vesk: warning: error finding working directory: No such file or directory
  on
  $ cd ..

--statistics reports the time and space of start-up, and of each command after it.

  $ printf 'echo a\\n\n' | sparc-qel-elf-vesk -nx -q --statistics | sed 's/-\{0,1\}[0-9][0-9.]*/N/g'
  Startup time: N (cpu), N (wall)
  Space used: N (+N during startup)
  (vesk) a
  Command execution time: N (cpu), N (wall)
  Space used: N (+N for this command)
  (vesk) quit

A closed standard input is the end of input, as /dev/null is: no descriptor of the debugger's own takes its place.
Closed standard output and error are open on /dev/null too, for what is written to them.

  $ timeout -k 5 30 sparc-qel-elf-vesk -nx -q <&-; echo "status $?"
  (vesk) quit
  status 0
  $ timeout -k 5 30 sparc-qel-elf-vesk -nx -q -batch -ex 'print 1' -ex 'print nosuch' \
  >   -ex 'shell readlink /proc/$PPID/fd/0 /proc/$PPID/fd/1 /proc/$PPID/fd/2 >&3' 3>&1 <&- >&- 2>&-
  /dev/null
  /dev/null
  /dev/null
