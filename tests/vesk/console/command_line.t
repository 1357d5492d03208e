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

Without -q the banner comes first; batch mode implies -q.

  $ sparc-qel-elf-vesk -nx -batch -ex 'echo x\n'
  x
  $ sparc-qel-elf-vesk -nx -ex 'echo x\n' -ex quit < /dev/null | head -2
  Ostrel vesk (VESK) 7.7
  Copyright (C) 2026 The Ostrel authors.

The init file of the home directory runs first, then the one of the current directory; -nh leaves out the first,
-nx both, and the same file reached both ways is read once.

  $ mkdir home work
  $ printf 'echo home\\n\n' > home/.veskinit
  $ printf 'echo local\\n\n' > work/.veskinit
  $ cd work
  $ HOME=$PWD/../home sparc-qel-elf-vesk -q -batch -ex 'echo command\n'
  home
  local
  command
  $ HOME=$PWD/../home sparc-qel-elf-vesk -nh -q -batch
  local
  $ HOME=$PWD/../home sparc-qel-elf-vesk -nx -q -batch
  $ HOME=$PWD sparc-qel-elf-vesk -q -batch
  local
  $ cd ..

--version, --help and --configuration print their texts and exit with 0.

  $ sparc-qel-elf-vesk --version
  Ostrel vesk (VESK) 7.7
  Copyright (C) 2026 The Ostrel authors.
  This program has absolutely no warranty.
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
  $ HOME=/nonexistent sparc-qel-elf-vesk -help | tail -6
  At startup, VESK reads the following init files and executes their commands:
  
  For more information, type "help" from within VESK, or consult the
  VESK manual (available as on-line info or a printed manual).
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
  $ sparc-qel-elf-vesk -nx -q -batch -b fast -l 5
  
  warning: could not set baud rate to `fast'.

--batch-silent drops what goes to standard output, but not the errors.

  $ sparc-qel-elf-vesk -nx -batch-silent -ex 'echo hidden\n' -ex xyzzy
  Undefined command: "xyzzy".  Try "help".

Commands read from a pipe, not a terminal, run without line editing after a plain prompt; a last line without a
newline still runs, and the end of the input quits.

  $ printf 'echo piped\\n\necho last\\n' | sparc-qel-elf-vesk -nx -q
  (vesk) piped
  (vesk) last
  (vesk) quit
